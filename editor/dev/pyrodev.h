#pragma once

#include "model/records.h"

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <atomic>

class ExcelBase;
class PyroBase;
class QAction;
class QDoubleSpinBox;
class QMenu;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QXmlStreamReader;
class XmlText;
class Ui_PyroDev;

/** One firing address in use by the show's pyro cues. */
struct AddrUse_t {
    QString first_Name;   ///< article of the oldest registration left, which the cells show
    int count = 1;        ///< cue registrations holding the address
    quint8 module = 0;
    quint8 channel = 0;
    QVector<int> times;   ///< time codes (ms) of the registering cues
    QStringList names;    ///< their article names, parallel to times
};

/** Fills tree with one top-level item per article name, in list order. */
void fill_Pyro_Tree(QTreeWidget *tree, const QVector<Pyrodata_t *> &list);

/** The pyro article library (shown in the main window's pyro tree, edited in this dialog's
 *  small modal form) and the show's firing addresses in use with their two tables. */
class PyroDev : public QDialog
{
    Q_OBJECT

public:
    /** Item data role of a show-table cell: fire events of the address running in the preview. */
    static constexpr int preview_Role = Qt::UserRole + 4;
    /** "0" to "F": the digits of module and channel labels. */
    static const QStringList hex_Digits;

    /** Row label of a module: two upper-case hexadecimal digits. */
    static QString module_Label(int module);

    explicit PyroDev(QWidget *parent = nullptr);
    ~PyroDev() override;

    /** Takes the main window's widgets: the "Open Pyro Lib" action, the library tree, the
     *  show's address table and the device tab widget (page 1 "Pyro"). autoWindow and
     *  runningCues, when given, let the preview bring the "Pyro" page to the front. */
    void init(QAction *openLibAction, QTreeWidget *tree, QTableWidget *table, QTabWidget *tabs,
              const bool *autoWindow = nullptr, const std::atomic<int> *runningCues = nullptr);
    void retranslate();

    /** Lets the designer pick a workbook and appends its articles to the library. */
    void open_Lib();
    /** Appends the articles of the workbook named by pyro_Lib_Path. */
    void reload_Lib();
    /** Empties the library down to a fresh default article; the address tables stay. */
    void close_Lib();
    /** Form Ok on the create page: inserts the new article before the selected one. */
    void create_Pyro();
    /** Form Ok on the change page: rewrites the selected article. */
    void change_Pyro();
    /** Deletes the selected article (never the default one); asks first when it was created
     *  or changed and not exported. True when an article went. */
    bool delete_Pyro();
    /** Save page Ok: exports the library into the project's "xml" folder. */
    void save_Pyro_Lib();
    void show_Menu();
    /** Position of the first article called name, or -1. */
    int find_Pyro(const QString &name) const;
    /** The article picked in the library tree, or none. */
    const Pyrodata_t *picked_Pyro() const;
    /** The show's address table handed in by init. */
    QTableWidget *show_Table() const;
    /** True when created or changed articles have not been exported yet. */
    bool has_Unsaved() const { return !unsaved_Pyro.isEmpty(); }

    /** True with the row of module in the show's table, or false with the row where it belongs. */
    bool find_Module_Row(int module, int &row) const;
    /** Registers a pyro cue's addresses (any order; channels outside 0-15 are skipped). */
    void add_Pyro_Row(const QVector<Addr_t> &addrs, const QString &name, int timecode,
                      QTableWidget *showTable, QTableWidget *picker);
    /** Releases what add_Pyro_Row registered for the same cue values. */
    void mark_Pyro_Addr(const QVector<Addr_t> &addrs, const QString &name, int timecode,
                        QTableWidget *showTable, QTableWidget *picker);
    /** A cue's addresses, registered by add_Pyro_Row under its article's name at old_Time,
     *  held for new_Time now. */
    struct Retiming {
        const QVector<Addr_t> *addrs;
        const QString *name;
        int old_Time;
        int new_Time;
    };
    /** What add_Pyro_Row registered for each retiming's cue at its old time now holds for its
     *  new one: the tables show what they showed. */
    void retime_Pyro_Addrs(const QVector<Retiming> &retimings);
    /** Selects exactly the cells of addrs in the picker; nullptr only clears. */
    static void select_Pyro_Addr(QTableWidget *picker, const QVector<Addr_t> *addrs);
    /** Shows the "Pyro" page and sets the selection of the addresses' cells to select. */
    void select_Pyro(const QVector<Addr_t> &addrs, bool select);
    /** Preview lighting: a fire event of (ex, ch) starts (on) or ends. */
    void set_Pyro_Show(int ex, int ch, bool on);
    /** Firing modules the download file counts: the highest module in use + 1, 0 when none. */
    int module_Count() const;

    /** Writes article (its name made free of line feeds and ",", in place) with addrs as one
     *  "pyro" element; nothing when addrs is empty. */
    static void pyro_Write_Xml(XmlText &xml, Pyrodata_t &article, const QVector<Addr_t> &addrs);
    /** Reads the "pyro" element at the reader's position into article and addrs; addresses and
     *  values out of range are refused and added to problems. */
    static void pyro_Read_Xml(QXmlStreamReader &xml, Pyrodata_t &article, QVector<Addr_t> &addrs,
                              QStringList *problems = nullptr);

    /** The library; position 0 holds a copy of default_Pyro. Owned. */
    QVector<Pyrodata_t *> pyro_List;
    /** Addresses in use, sorted by module, then channel. Owned. */
    QVector<AddrUse_t *> addr_Use;
    const Pyrodata_t default_Pyro;
    PyroBase *pyro_Base = nullptr;
    ExcelBase *excel_Base = nullptr;

private:
    friend class PyroBase;

    /** addr's entry in addr_Use, null when addr is not in use; place becomes where addr is or
     *  belongs. */
    AddrUse_t *use_At(const Addr_t &addr, int &place) const;
    /** Each entry of addr_Use as a number, module by 16 plus channel, in its order: searched
     *  without reaching for the entries, which lie apart in memory. */
    QVector<quint16> addr_Keys;

    void set_Connect();
    /** Position of item's top-level item in the tree. */
    int top_Position(QTreeWidgetItem *item) const;
    /** Top-level position of the selected tree item, -1 when none. */
    int selected_Position() const;
    bool confirm_Discard(const QString &text);
    void close_Lib_Asked();
    void refill_Tree();
    /** Appends the articles of the workbook named by pyro_Lib_Path; false when it gave none. */
    bool load_Lib();

    QPointer<QTableWidget> pyro_Table;
    QTreeWidget *pyro_Tree = nullptr;
    QTabWidget *dev_Tab = nullptr;
    const bool *auto_Window = nullptr;
    const std::atomic<int> *running_Cues = nullptr;
    QDoubleSpinBox *prefire_Box = nullptr;
    QDoubleSpinBox *dura_Box = nullptr;
    Ui_PyroDev *ui = nullptr;
    QMenu *pyro_Menu = nullptr;
    QAction *open_Lib_Action = nullptr;
    QAction *open_Action = nullptr;
    QAction *create_Action = nullptr;
    QAction *delete_Action = nullptr;
    QAction *save_Action = nullptr;
    QAction *close_Action = nullptr;
    /** Articles created or changed since they were last exported. */
    QSet<const Pyrodata_t *> unsaved_Pyro;
};
