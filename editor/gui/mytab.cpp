/*
 * Ties the cue table to the cue editor: AddCue's insert, change, move and delete signals update
 * CueTableModel's rows, re-sort them by the last clicked column and recompute play states.
 * Selections pass both ways between the table and AddCue, with following_Timeline keeping changes
 * made here from being sent back. Cell edits arrive from the model as cell_Edited, are parsed per
 * column into a copy of the cue and sent on with the old values as cue_Change_Sig. init must run
 * before the row, selection and edit handlers, which use table and rows unchecked.
 */
#include "mytab.h"

#include "addcue.h"
#include "cuegui.h"
#include "model/cueexpand.h"
#include "model/globals.h"
#include "mytablewidget.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>
#include <optional>

namespace {

bool whole_Match(const char *pattern, const QString &text)
{
    // The expression is built anew on each call; anchoredPattern makes the whole text match, not
    // just a part of it.
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
}

/** Seconds "0.0" to "99.99" with one or two decimals, or whole seconds 1 to 99, as ms. */
bool read_Seconds(const QString &text, int &ms)
{
    // "1.5" and "12.25" pass the first pattern, "7" and "42" the second; "0", "05", "100" and
    // "1.234" fail both.
    if (!whole_Match("[1-9]?[0-9]\\.[0-9]{1,2}", text) && !whole_Match("[1-9][0-9]{0,1}", text))
        return false;
    ms = AddCue::to_Ms(text.toDouble());
    return true;
}

/** A count 1 to 99. */
bool read_Count(const QString &text, int &count)
{
    // "0", "05" and "100" are refused.
    if (!whole_Match("[1-9][0-9]{0,1}", text))
        return false;
    count = text.toInt();
    return true;
}

/** "h:mm:ss:z" with a one- or two-digit hour and one to three millisecond digits read as a
 *  fraction of the second (":5" is 500 ms), before 24:00:00:000. */
bool read_Time_Code(const QString &text, int &ms)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([01]?[0-9]|2[0-3]):([0-5][0-9]):([0-5][0-9]):([0-9]{1,3})")));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    // Worked: "1:02:03:5" gives ((1*60+2)*60+3)*1000 + 500 = 3723500; the millisecond digits are
    // padded on the right, so ":05" gives 50.
    ms = ((match.captured(1).toInt() * 60 + match.captured(2).toInt()) * 60 + match.captured(3).toInt()) * 1000 +
         match.captured(4).leftJustified(3, QLatin1Char('0')).toInt();
    return true;
}

} // namespace

MyTab::MyTab(QObject *parent)
    : QObject(parent)
    , state_Names(CueTableModel::state_Names())
    , state_Colors(CueTableModel::state_Colors())
{
    change_Action = new QAction(this);
    multi_Action = new QAction(this);
    delete_Action = new QAction(this);
    // Names the actions now, so they already have their texts before init.
    retranslate();
}

void MyTab::init(CueGui *cue_Gui, MyTableWidget *table)
{
    this->cue_Gui = cue_Gui;
    this->table = table;
    // rows is the table's own model; every row lookup below goes through it.
    rows = table->cue_Model();
    AddCue *add_Cue = cue_Gui->add_Cue;
    // The model keeps only this pointer, so AddCue's mode names must outlive it.
    rows->set_Mode_Names(&add_Cue->mode_Names);
    table_Menu = new QMenu(table);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(add_Cue, &AddCue::cue_Insert_Table_Sig, this, &MyTab::insert_Rows);
    connect(add_Cue, &AddCue::cue_Change_Table_Sig, this, &MyTab::change_Rows);
    // A move is handled like a change: its cues' rows are refreshed, re-sorted and given new
    // states.
    connect(add_Cue, &AddCue::cue_Move_Sig, this, &MyTab::change_Rows);
    connect(add_Cue, &AddCue::cue_Delete_Table_Sig, this, &MyTab::delete_Rows);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &MyTab::sort_Rows);
    connect(add_Cue, &AddCue::cue_Select_Sig, this, &MyTab::select_Rows);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MyTab::table_Selection);
    connect(table, &QWidget::customContextMenuRequested, this, &MyTab::show_Table_Menu);
    connect(change_Action, &QAction::triggered, add_Cue, &AddCue::change_Cue);
    connect(delete_Action, &QAction::triggered, add_Cue, [add_Cue] { emit add_Cue->cue_Delete_Sig(add_Cue->sele_Cue_List); });
    connect(multi_Action, &QAction::triggered, add_Cue, &AddCue::change_More_Cue);
    connect(rows, &CueTableModel::cell_Edited, this, &MyTab::edit_Cell);

    // Widths in pixels for the first twelve columns; the others keep the table's default.
    const int widths[] = {65, 135, 65, 90, 220, 50, 100, 90, 70, 100, 100, 50};
    for (int column = 0; column < int(std::size(widths)); ++column)
        table->setColumnWidth(column, widths[column]);
    QFont font = table->font();
    font.setPixelSize(12);
    table->setFont(font);
    // The header gets the same 12-pixel font as the cells.
    table->horizontalHeader()->setFont(font);
    // The style sheet paints the grounds of the rows and titles itself and leaves them unfilled,
    // so that every repaint of them, as a sort makes, paints the timeline and the frame under
    // them first. Filled with the same ground after its polish, they cover their place.
    table->ensurePolished();
    for (QWidget *ground : {table->viewport(), table->horizontalHeader()->viewport(), table->verticalHeader()->viewport()})
        ground->setAutoFillBackground(true);
}

void MyTab::retranslate()
{
    change_Action->setText(tr("Change"));
    delete_Action->setText(tr("Delete"));
    multi_Action->setText(tr("Multi Change"));
    if (table)
        table->retranslate();
}

// ---- rows ----

int MyTab::cue_Row(const Cuedata_t *cue) const
{
    // -1 while rows is not set or when the cue has no row.
    return rows ? rows->row_Of(cue) : -1;
}

void MyTab::sort_Rows(int column)
{
    // Remembered so that inserts and changes re-sort by the column clicked last.
    sort_Column = column;
    rows->sort_By(column);
}

void MyTab::insert_Rows(QVector<Cuedata_t *> &cues)
{
    // Clearing edit_Armed makes edit_Cell drop a cell edit that commits after the rows have
    // changed under it.
    table->edit_Armed = false;
    rows->append_Rows(cues);
    sort_Rows(sort_Column);
    // New rows start Ready and the sort has moved rows, so the states are worked out again at the
    // current play position.
    follow_Time(cue_Gui->play_Ms(), false);
}

void MyTab::change_Rows(QVector<Cuedata_t *> &cues)
{
    table->edit_Armed = false;
    rows->refresh_Rows(cues);
    sort_Rows(sort_Column);
    follow_Time(cue_Gui->play_Ms(), false);
}

void MyTab::delete_Rows(QVector<Cuedata_t *> &cues)
{
    // Set while rows go, so the selection changes their removal causes are not reported by
    // table_Selection.
    following_Timeline = true;
    table->edit_Armed = false;
    rows->remove_Rows(cues);
    follow_Time(cue_Gui->play_Ms(), false);
    following_Timeline = false;
}

// ---- selection and menu ----

void MyTab::select_Rows(QVector<Cuedata_t *> &cues)
{
    following_Timeline = true;
    table->clearSelection();
    QVector<int> chosen;
    chosen.reserve(cues.size());
    // A selection made on the timeline lists its cues in time order, mostly the rows' order:
    // each row is looked for first after the one found before.
    int row = -1;
    for (const Cuedata_t *cue : qAsConst(cues)) {
        // Worked: cues in rows 4, 5, 6: guess 0 misses and row_Of finds 4, then guesses 5 and 6
        // hit at once. A missing cue gives -1, making the next guess row 0.
        row = rows->row_Of(cue, row + 1);
        if (row >= 0)
            chosen.append(row);
    }
    // Rows that follow each other are selected as one range, so that selecting every cue is one.
    QVector<int> sorted = chosen;
    // The timeline's order is mostly the rows' order already, so the sort is skipped then.
    if (!std::is_sorted(sorted.cbegin(), sorted.cend()))
        std::sort(sorted.begin(), sorted.end());
    QItemSelection selection;
    for (int first = 0; first < sorted.size();) {
        int last = first;
        // Worked: rows 2, 3, 4, 7 become the ranges 2 to 4 and 7 to 7; the <= also folds duplicate
        // rows into their range.
        while (last + 1 < sorted.size() && sorted.at(last + 1) <= sorted.at(last) + 1)
            ++last;
        selection.select(rows->index(sorted.at(first), 0),
                         rows->index(sorted.at(last), MyTableWidget::column_Count - 1));
        first = last + 1;
    }
    table->selectionModel()->select(selection, QItemSelectionModel::Select);
    if (!chosen.isEmpty())
        table->verticalScrollBar()->setValue(chosen.last());
    following_Timeline = false;
}

void MyTab::table_Selection()
{
    // Selections made by select_Rows or delete_Rows are not sent back.
    if (following_Timeline)
        return;
    QVector<Cuedata_t *> cues;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        if (Cuedata_t *cue = rows->cue_At(index.row()))
            cues.append(cue);
    emit cue_Select_Sig(cues);
    const QVector<Cuedata_t *> &selected = cue_Gui->add_Cue->sele_Cue_List;
    // When AddCue's selection now holds exactly one cue, the libraries are shown that cue.
    if (selected.size() == 1)
        cue_Gui->show_In_Libraries(selected.first());
}

void MyTab::show_Table_Menu(const QPoint &)
{
    table_Menu->clear();
    const int selected_Rows = table->selectionModel()->selectedRows().size();
    // The menu is cleared first so actions from the last opening do not pile up; with nothing
    // selected no menu opens.
    if (selected_Rows == 0)
        return;
    // One selected row gets the single-cue Change action, several rows get Multi Change.
    table_Menu->addAction(selected_Rows == 1 ? change_Action : multi_Action);
    table_Menu->addAction(delete_Action);
    table_Menu->exec(QCursor::pos());
}

// ---- cell edits ----

bool MyTab::apply_Cell(int column, const QString &text, Cuedata_t &value) const
{
    int number = 0;
    switch (column) {
    case 3:
        // A time code is refused when the prefire would start before zero, e.g. 0:00:01:0 (1000
        // ms) with a prefire of 1500 ms.
        if (!read_Time_Code(text, number) || number - value.prefire < 0)
            return false;
        value.timecode = number;
        return true;
    case 7:
        // Column 7 takes at least 100 ms.
        if (!read_Seconds(text, number) || number < 100)
            return false;
        value.durf = number;
        return true;
    case 8:
        // A prefire is 0 or at least 100 ms, and no longer than the time code, so the start never
        // falls before zero.
        if (!read_Seconds(text, number) || (number != 0 && number < 100) || value.timecode - number < 0)
            return false;
        value.prefire = number;
        return true;
    case 9:
    case 10:
        if (!read_Seconds(text, number))
            return false;
        (column == 9 ? value.inter : value.cycf) = number;
        return true;
    case 11:
    case CueTableModel::quantity_Column:
        if (!read_Count(text, number))
            return false;
        (column == 11 ? value.times : value.pyro.quantity) = number;
        return true;
    case 1:
    // Columns 1 and 13 both write angle.
    case 13:
        value.angle = text;
        return true;
    case 12:
        value.position = text;
        return true;
    default: {
        // Any other column is an article text field or is refused, leaving the cue unchanged.
        QString Pyrodata_t::*field = CueTableModel::article_Text(column);
        if (!field)
            return false;
        value.pyro.*field = text;
        return true;
    }
    }
}

void MyTab::edit_Cell(const QModelIndex &index, const QString &text)
{
    // Only an armed edit is applied, and it is disarmed at once so the same edit applies once.
    if (!table->edit_Armed)
        return;
    table->edit_Armed = false;
    Cuedata_t *cue = rows->cue_At(index.row());
    if (!cue)
        return;
    // Works on a copy: the cue itself is changed only by whoever handles cue_Change_Sig, which
    // gets both new and old values.
    Cuedata_t value = *cue;
    if (!apply_Cell(index.column(), text, value))
        return;
    // Cues of type 1 and 2 go through their expand function before they are sent.
    if (value.type == 1)
        dmx_Cue_Expand(&value);
    else if (value.type == 2)
        pyro_Cue_Expand(&value);
    QVector<Cuedata_t *> showdata{cue};
    QVector<Cuedata_t> newdata{value};
    QVector<Cuedata_t> olddata{*cue};
    emit cue_Change_Sig(showdata, newdata, olddata);
}

// ---- play states ----

void MyTab::scroll_To(int row)
{
    QScrollBar *bar = table->verticalScrollBar();
    // Centres the row: row 100 with a page step of 20 sets the bar to 90.
    bar->setValue(row - bar->pageStep() / 2);
}

void MyTab::show_Cue_State(Cuedata_t *cue, int state, bool scroll)
{
    table->edit_Armed = false;
    // A null cue or Ready resets every row; only rows whose state changed widen first to last, so
    // one notice covers them, and with none changed states_Changed gets first above last.
    if (!cue || state == Ready) {
        int first = rows->rowCount();
        int last = -1;
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->set_State(row, Ready)) {
                first = qMin(first, row);
                last = row;
            }
        }
        rows->states_Changed(first, last);
        return;
    }
    const int row = cue_Row(cue);
    // Cues without a row and states outside the state names are ignored.
    if (row < 0 || state < 0 || state >= state_Names.size())
        return;
    if (scroll)
        scroll_To(row);
    // The views are told only when the row's state really changed.
    if (rows->set_State(row, state))
        rows->states_Changed(row, row);
}

void MyTab::follow_Time(int ms, bool scroll)
{
    table->edit_Armed = false;
    // cur_Cue_Row ends as the cue_List index of the last Done cue met before any Active cue, or 0
    // when there is none.
    cur_Cue_Row = 0;
    const QVector<Cuedata_t *> &cues = cue_Gui->add_Cue->cue_List;
    bool active_Found = false;
    std::optional<CueTimes> queue_Head;
    bool in_Queue = false;
    int last_Queued = -1;
    int first_Changed = rows->rowCount();
    int last_Changed = -1;
    for (int i = 0; i < cues.size(); ++i) {
        const Cuedata_t *cue = cues.at(i);
        // A cue with a row is read from what its row keeps of it, without reaching for the cue:
        // the cues lie apart in memory.
        const int row = rows->row_Of(cue, i);
        const CueTimes times = row >= 0 ? rows->times_At(row) : CueTimes::of(*cue);
        // Start and end are worked out in 64 bits, so time code minus prefire and time code plus
        // length cannot overflow an int.
        const qint64 start = qint64(times.timecode) - times.prefire;
        int state = Ready;
        // Worked: time code 10000, prefire 2000, length 3000: at 7000 ms Ready or Queued, at 8000
        // Prefire, at 10000 Active, at 13000 Done.
        if (ms >= qint64(times.timecode) + times.length) {
            state = Done;
            if (!active_Found)
                cur_Cue_Row = i;
        } else if (ms >= times.timecode) {
            state = Active;
            active_Found = true;
        } else if (ms >= start) {
            state = Prefire;
        } else if (!queue_Head || (in_Queue && times.timecode == queue_Head->timecode &&
                                   times.prefire == queue_Head->prefire)) {
            if (!queue_Head)
                queue_Head = times;
            state = Queued;
        }
        in_Queue = state == Queued;
        // Cues without a row still count for the queue and cur_Cue_Row but change no row.
        if (row < 0)
            continue;
        if (rows->set_State(row, state)) {
            first_Changed = qMin(first_Changed, row);
            last_Changed = qMax(last_Changed, row);
        }
        if (state == Queued)
            last_Queued = row;
    }
    // One notice for the span of rows whose state changed.
    rows->states_Changed(first_Changed, last_Changed);
    if (scroll && last_Queued >= 0)
        scroll_To(last_Queued);
}
