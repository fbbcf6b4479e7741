#pragma once

#include "model/cueshift.h"
#include "model/projectelements.h"
#include "model/records.h"

#include <QDialog>
#include <QPointF>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class QCPAxis;
class QAbstractSpinBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QXmlStreamReader;
class XmlText;
class AddDev;
class AddPyro;
class AddNote;
class DmxDev;
class PyroDev;
namespace Ui { class AddCue; }

/** The cue dialog: creates and changes cues, and holds the show's cue list, which owns the cues
 *  in it. It never changes cue_List itself; every edit leaves as a request signal. */
class AddCue : public QDialog
{
    Q_OBJECT

public:
    explicit AddCue(QWidget *parent = nullptr);
    ~AddCue() override;

    /** Keeps the pyro library, the device dialog and the timeline's time axis (not owned),
     *  lays out the firing-address grid and wires the pages. */
    void init(PyroDev *pyro, DmxDev *dmx, QCPAxis *time_axis);
    /** Applies the form's texts again after a language switch. */
    void retranslate();

    /** "Create": both cue tabs prepared for a new cue at the menu point. */
    void create_Cue();
    /** "Create Note": the note page at the menu point's time. */
    void create_Note();
    /** "Change": the page of the one selected cue; nothing unless exactly one is selected. */
    void change_Cue();
    /** "Multi Change": both multi-change pages showing what the selected cues share. */
    void change_More_Cue();
    /** A double-click on a label cell of the device multi-change page blanks its field. */
    void dev_Cell_Double_Clicked(int row, int column);
    /** The same for the pyro multi-change page. */
    void pyro_Cell_Double_Clicked(int row, int column);
    /** Sets a fresh record to the defaults of an empty cue at the menu point. */
    void init_Empty_Cue(Cuedata_t &cue) const;

    /** The menu point's time on the timeline in ms, 0 left of the time axis' 0. */
    int menu_Time() const;
    /** Shows ms in a start-time editor. */
    static void show_Time(QTimeEdit *edit, int ms);
    /** A start-time editor's time in ms; 0 when it holds no valid time. */
    static int read_Time(const QTimeEdit *edit);
    /** Seconds typed in a form as whole milliseconds, rounded to the nearest. */
    static int to_Ms(double seconds);

    QStringList mode_Names;
    /** The show's cues, freed with the dialog; a cue taken out is owned by the undo command that took it. */
    QVector<Cuedata_t *> cue_List;
    QPointF menu_Pos;
    QVector<Cuedata_t *> sele_Cue_List;
    PyroDev *pyro_Dev = nullptr;
    DmxDev *dmx_Dev = nullptr;
    QCPAxis *time_Axis = nullptr;
    AddDev *dev_Page = nullptr;
    AddPyro *pyro_Page = nullptr;
    AddNote *note_Page = nullptr;
    QTimeEdit *dev_Time_Edit = nullptr;
    QTimeEdit *pyro_Time_Edit = nullptr;
    QSpinBox *dev_Times_Box = nullptr;
    QComboBox *dev_Mode_Box = nullptr;
    QComboBox *pyro_Mode_Box = nullptr;
    QComboBox *effect_Box = nullptr;
    QPushButton *pyro_Btn = nullptr;
    QVector<QDoubleSpinBox *> dev_Spin_Boxes;   ///< duration, trigger delay, prefire, cycle
    QVector<QDoubleSpinBox *> pyro_Spin_Boxes;  ///< duration, trigger delay, prefire
    QSpinBox *quantity_Box = nullptr;
    Ui::AddCue *ui = nullptr;

    /** The pyro library's articles; entry 0 is the default article. */
    const QVector<Pyrodata_t *> &articles() const;
    /** The first placed device at a DMX start address, else null. */
    DmxDev_t *find_Dev(int address) const;
    /** Refills the device table from the placed devices, selecting those of selected. */
    void fill_Dev_Table(const QVector<DmxDev_t *> *selected);
    /** The first article position whose name equals name exactly, else -1. */
    int find_Pyro(const QString &name) const;
    /** Selects exactly the cells of addrs in the firing-address grid; null only clears. */
    void select_Pyro_Addr(const QVector<Addr_t> *addrs);

    /** Hands a new cue to the timeline: menu point as its place, dialog closed first. */
    void emit_New_Cue(Cuedata_t *cue);
    /** Emits value as the new value of the one selected cue, keeping its drawing and row. */
    void emit_Single_Change(Cuedata_t value);

    /** The whole-page check of a multi-change page's prefire and duration boxes (blank boxes
     *  pass): the message to show, or null when they pass. */
    static const char *multi_Page_Problem(const QDoubleSpinBox *prefire, const QDoubleSpinBox *duration);
    /** A multi change of the selected cues of type kind, and of the empty ones when
     *  can_Convert, through apply (false: the cue keeps its values and is listed in the
     *  "warning" box beside the empty cues that stay empty); then the change of every selected
     *  cue goes out as one request and the dialog closes. */
    void multi_Change_Cues(quint8 kind, bool can_Convert, const std::function<bool(Cuedata_t &)> &apply);
    /** True when a form box shows no value: the field keeps each cue's own. */
    static bool is_Blank(const QAbstractSpinBox *box);

    /** Runs the prepared dialog instead of the modal exec(); a test's stand-in (null restores exec()). */
    void set_Dialog_Runner(std::function<void(AddCue *)> runner) { dialog_Runner = std::move(runner); }

    /** The cue workbook's "cue" sheet, also the rows of the download file's twin: the titles, then
     *  one row per cue of cue_List that is not a note. */
    void cue_Sheet(QVariant &rows) const;
    /** The cue workbook's "dmx" sheet: one row per placed device. */
    void dmx_Sheet(QVariant &rows) const;
    /** The build workbook's "pyro" sheet: the bill of materials of the pyro cues. */
    void bom_Sheet(QVariant &rows) const;

    /** Sorts cues by time code, in place, and writes one "cue" element per cue. */
    static void cue_Write_Xml(XmlText &xml, QVector<Cuedata_t *> &cues);
    /** Reads the run of "cue" elements at (or after) the reader's position into new cues, owned
     *  by the caller, appended to out. With keep false the first cue moves to shift and the others
     *  keep their distances to it. Device cues left without a device and cues of an unknown type
     *  are dropped; cues with values out of range are dropped and added to problems. */
    void cue_Read_Xml(QXmlStreamReader &xml, bool keep, const CueShift_t *shift, QVector<Cuedata_t *> &out,
                      QStringList *problems = nullptr);
    /** The reading half of cue_Read_Xml: the run's cues of a known type with usable values, moved
     *  as cue_Read_Xml moves them, their devices not yet placed; the show is left alone. */
    static QVector<CueElement_t> read_Cue_Run(QXmlStreamReader &xml, bool keep, const CueShift_t *shift,
                                              QStringList *problems = nullptr);
    /** The placing half of cue_Read_Xml: places the devices of the device cues, drops those left
     *  without one and appends every cue, expanded, to out as a new record. */
    void place_Cues(QVector<CueElement_t> &run, QVector<Cuedata_t *> &out, QStringList *problems = nullptr);

signals:
    void cue_Insert_Sig(QVector<Cuedata_t *> &data);
    void cue_Insert_Table_Sig(QVector<Cuedata_t *> &data);
    void cue_Insert_Noundo_Sig(QVector<Cuedata_t *> &data);
    void cue_Change_Sig(QVector<Cuedata_t *> &showdata, QVector<Cuedata_t> &newdata,
                        QVector<Cuedata_t> &olddata);
    void cue_Change_Table_Sig(QVector<Cuedata_t *> &data);
    void cue_Move_Sig(QVector<Cuedata_t *> &data);
    void cue_Move_Table_Sig(QVector<Cuedata_t *> &data);
    void cue_Delete_Sig(QVector<Cuedata_t *> &data);
    void cue_Delete_Table_Sig(QVector<Cuedata_t *> &data);
    void cue_Select_Sig(QVector<Cuedata_t *> &data);

private:
    void run_Dialog();
    void build_Editors();
    void place_Editors();
    void style_Form_Table(class QTableWidget *table);
    void connect_Cancel();
    void show_Tabs(int typesta_page, int dmx_page, int pyro_page);
    void blank_Pages();

    std::function<void(AddCue *)> dialog_Runner;
};
