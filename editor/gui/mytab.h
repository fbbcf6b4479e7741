#pragma once

#include "cuetablemodel.h"
#include "model/records.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVector>

class CueGui;
class MyTableWidget;
class QAction;
class QMenu;
class QPoint;
class QModelIndex;

/** The cue table page: fills one row per cue of the show and keeps the rows in step with
 *  the show's cue list and the timeline's selection, turns an armed cell edit into a change
 *  request, and colours the rows by their play state during the preview. It never changes
 *  a cue itself. */
class MyTab : public QObject
{
    Q_OBJECT

public:
    /** Play states of a row, as the preview sends them. */
    enum State { Ready = CueTableModel::Ready, Done = CueTableModel::Done, Queued = CueTableModel::Queued,
                 Active = CueTableModel::Active, Prefire = CueTableModel::Prefire };

    explicit MyTab(QObject *parent = nullptr);

    /** Keeps the timeline (through which the cue dialog is reached) and the table, selects
     *  whole rows and connects both. */
    void init(CueGui *cue_Gui, MyTableWidget *table);
    /** Sets the menu's and the columns' texts again in the current language. */
    void retranslate();

    /** Shows state for cue's row, scrolling it to the middle when scroll is true; state 0
     *  (or a null cue) sets every row back to Ready. Cues without a row are skipped. */
    void show_Cue_State(Cuedata_t *cue, int state, bool scroll);
    /** Shows the states of every row for the play position ms: finished cues Done, running
     *  ones Active, those in their prefire Prefire, the next group of equal time code and
     *  prefire Queued (scrolled into view when scroll is true); sets cur_Cue_Row. */
    void follow_Time(int ms, bool scroll);

    void insert_Rows(QVector<Cuedata_t *> &cues);
    void change_Rows(QVector<Cuedata_t *> &cues);
    void delete_Rows(QVector<Cuedata_t *> &cues);
    /** The timeline's selection: selects exactly the rows of cues; nothing is sent back. */
    void select_Rows(QVector<Cuedata_t *> &cues);
    /** The row showing cue, -1 when it has none. */
    int cue_Row(const Cuedata_t *cue) const;

    QAction *change_Action = nullptr;
    QAction *multi_Action = nullptr;
    QAction *delete_Action = nullptr;
    int sort_Column = 3;
    QMenu *table_Menu = nullptr;
    const QStringList state_Names;
    const QVector<QColor> state_Colors;

signals:
    /** The cues of the selected rows. */
    void cue_Select_Sig(QVector<Cuedata_t *> &data);
    /** One accepted cell edit: the show's cue, its new value and its old value. */
    void cue_Change_Sig(QVector<Cuedata_t *> &showdata, QVector<Cuedata_t> &newdata, QVector<Cuedata_t> &olddata);

private:
    void sort_Rows(int column);
    void scroll_To(int row);
    void table_Selection();
    void show_Table_Menu(const QPoint &pos);
    void edit_Cell(const QModelIndex &index, const QString &text);
    /** Writes text into value's field of column; false when the column's rule refuses it. */
    bool apply_Cell(int column, const QString &text, Cuedata_t &value) const;

    CueGui *cue_Gui = nullptr;
    MyTableWidget *table = nullptr;
    CueTableModel *rows = nullptr;
    bool following_Timeline = false;
};
