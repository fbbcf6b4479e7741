#pragma once
// The device library dialog: its four short modal pages, the two library trees on the main
// window and the show's placed devices with their table.

#include "devplacement.h"
#include "model/projectelements.h"
#include "model/records.h"

#include <QDialog>
#include <QItemSelection>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <functional>

class DmxBase;
class LibTree;
class Krvl_Tree;
class User_Tree;
class Ui_DmxDev;
class QAction;
class QMenu;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QXmlStreamReader;
class XmlText;

class DmxDev : public QDialog
{
    Q_OBJECT

public:
    explicit DmxDev(QWidget *parent = nullptr);
    ~DmxDev() override;

    /** Item data of a device cell: how many running preview events light it. */
    static constexpr int use_Count_Role = Qt::UserRole + 4;

    /** Takes the main window's widgets and connects them. autoFlag (device window in Auto mode) and
     *  runningCues (running preview cues) may be null; when given they must outlive the dialog. */
    void init(QTreeWidget *korvalTree, QTreeWidget *userTree, QAction *openKorvalLib, QAction *openUserLib,
              QTableWidget *dmxWidget, QTabWidget *devtab, const bool *autoFlag = nullptr,
              const std::atomic<int> *runningCues = nullptr);
    void retranslate();

    /** The show's placed devices, sorted by start address, never overlapping or beyond channel 512. */
    const QVector<DmxDev_t *> &dev_List() const { return dev_Devices; }
    DmxBase *dmx_Base() const { return base; }
    Krvl_Tree *krvl_Tree() const { return krvl; }
    User_Tree *user_Tree() const { return user; }
    QTableWidget *dev_Table() const { return dmx_Widget; }
    Ui_DmxDev *form() const { return ui; }

    /** Places count devices of type back to back from start, keeping the list's order and its
     *  channels apart; the device table is left for the caller to refill. */
    PlaceResult place_Dev(const Devdata_t &type, int start, int count = 1)
    {
        return place_Devices(dev_Devices, type, start, count);
    }

    /** The build workbook's "dmx" sheet: one row per device type placed in the show. */
    void dev_Build_Sheet(QVariant &rows) const;

    /** The show's cues, asked before devices that cues use are removed; null for none. Not owned. */
    void set_Cue_List(const QVector<Cuedata_t *> *cues) { cue_List = cues; }
    /** Number of device cues that drive at least one of devices. */
    int cues_Using(const QVector<DmxDev_t *> &devices) const;

    /** Runs a page modally; a test may replace exec() by its own runner (null restores exec()). */
    void set_Page_Runner(std::function<void(DmxDev *)> runner) { page_Runner = std::move(runner); }
    /** Shows the current page at a fixed size, modally. */
    void run_Page(int width, int height);

    /** Ok of the add page opened from the maker or the user tree. */
    void add_Krvl_Dev();
    void add_User_Dev();
    /** Selects (or deselects) the cells of devices, which must be sorted by address, after clearing the
     *  table's selection; shows the device tab. */
    void select_Dev(const QVector<DmxDev_t *> *devices, bool select);
    /** Counts a running use of the device at address up (showflag) or down and colours its cell. */
    void set_Dev_Show(int address, bool showflag);
    /** Removes the devices of the selected cells. */
    void delete_Sele_Dev();
    /** Pops up the device table's menu when a cell is selected. */
    void show_Menu(const QPoint &pos);
    /** Removes every placed device, after delete_Dev. */
    void clear_Dev();
    /** The main window's Return and Delete keys: acts when focus is one of the library trees or the
     *  device table; true when the key was taken. */
    bool key_Pressed(int key, const QWidget *focus);

    /** Writes devices, all of one type, as one "device" element; nothing for an empty list. */
    static void dev_Write_Xml(XmlText &xml, const QVector<DmxDev_t *> &devices);
    /** Reads the run of "device" elements at (or after) the reader's position, places their devices
     *  in the show (reusing a placed device of the same type at the same address) and lists them in
     *  out. Addresses that clash with placed devices are shown in one "warning" box while warn holds;
     *  "Ok don't show" clears warn. Values out of range are refused and added to problems. */
    void dev_Read_Xml(QWidget *parent, QXmlStreamReader &xml, QVector<DmxDev_t *> &out, bool &warn,
                      QStringList *problems = nullptr);
    /** The reading half of dev_Read_Xml: the run's usable elements; the show is left alone. */
    static QVector<DevElement_t> read_Dev_Run(QXmlStreamReader &xml, QStringList *problems = nullptr);
    /** The placing half of dev_Read_Xml, for elements read by read_Dev_Run. */
    void place_Dev_Run(QWidget *parent, const QVector<DevElement_t> &run, QVector<DmxDev_t *> &out, bool &warn,
                       QStringList *problems = nullptr);

signals:
    /** The devices are about to be deleted; receivers must not keep the pointers. */
    void delete_Dev(QVector<DmxDev_t *> *dmxdevdata);

private:
    friend class DmxBase;

    void add_Dev(const LibTree *tree);
    /** The table's cells of devices, sorted by address, found in one walk over the cells. */
    QItemSelection device_Cells(const QVector<DmxDev_t *> &devices) const;

    QVector<DmxDev_t *> dev_Devices;
    DmxBase *base = nullptr;
    QTableWidget *dmx_Widget = nullptr;
    Krvl_Tree *krvl = nullptr;
    User_Tree *user = nullptr;
    QTabWidget *dev_Tab = nullptr;
    Ui_DmxDev *ui = nullptr;
    QMenu *table_Menu = nullptr;
    QAction *delete_Action = nullptr;
    const bool *auto_Flag = nullptr;
    const std::atomic<int> *running_Cues = nullptr;
    const QVector<Cuedata_t *> *cue_List = nullptr;
    std::function<void(DmxDev *)> page_Runner;
};
