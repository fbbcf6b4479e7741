#include "mytab.h"

#include "addcue.h"
#include "cuegui.h"
#include "dev/pyrodev.h"
#include "model/cueexpand.h"
#include "model/globals.h"
#include "model/timeformat.h"
#include "mytablewidget.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <iterator>

namespace {

const int reference_Role = Qt::UserRole + 1;

/** The article's text fields shown in columns 18 to 33 (19, the quantity, is a number). */
QString Pyrodata_t::*const article_Texts[] = {
    &Pyrodata_t::art,     nullptr,           &Pyrodata_t::supplier, &Pyrodata_t::price1, &Pyrodata_t::price2,
    &Pyrodata_t::height,  &Pyrodata_t::color, &Pyrodata_t::type,    &Pyrodata_t::cal,    &Pyrodata_t::fanshape,
    &Pyrodata_t::f_class, &Pyrodata_t::weight, &Pyrodata_t::safe,   &Pyrodata_t::Group,  &Pyrodata_t::note1,
    &Pyrodata_t::note2};
constexpr int article_Column = 18;
constexpr int quantity_Column = 19;

QString seconds_Text(int ms)
{
    return QString::number(ms / 1000.0, 'f', 2);
}

bool whole_Match(const char *pattern, const QString &text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
}

/** Seconds "0.0" to "99.99" with one or two decimals, or whole seconds 1 to 99, as ms. */
bool read_Seconds(const QString &text, int &ms)
{
    if (!whole_Match("[1-9]?[0-9]\\.[0-9]{1,2}", text) && !whole_Match("[1-9][0-9]{0,1}", text))
        return false;
    ms = AddCue::to_Ms(text.toDouble());
    return true;
}

/** A count 1 to 99. */
bool read_Count(const QString &text, int &count)
{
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
    ms = ((match.captured(1).toInt() * 60 + match.captured(2).toInt()) * 60 + match.captured(3).toInt()) * 1000 +
         match.captured(4).leftJustified(3, QLatin1Char('0')).toInt();
    return true;
}

QString address_Text(const Cuedata_t *cue)
{
    QStringList parts;
    if (cue->type == 1) {
        for (const DmxDev_t *device : cue->devices)
            parts << QString::number(device->address);
    } else {
        const QStringList &digits = PyroDev::hex_Digits;
        for (const Addr_t &addr : cue->addrs)
            parts << digits.at(addr.ex / 16) + digits.at(addr.ex % 16) + digits.at(addr.ch % 16);
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

MyTab::MyTab(QObject *parent)
    : QObject(parent)
    , state_Names({QStringLiteral("Ready"), QStringLiteral("Done"), QStringLiteral("Queued"),
                   QStringLiteral("Active"), QStringLiteral("Ready"), QStringLiteral("Prefire")})
    , state_Colors({QColor("#484d52"), QColor("#808080"), QColor("#FFFFFF"), QColor(255, 0, 0), QColor("#484d52"),
                    QColor(255, 255, 0)})
{
    change_Action = new QAction(this);
    multi_Action = new QAction(this);
    delete_Action = new QAction(this);
    retranslate();
}

void MyTab::init(CueGui *cue_Gui, MyTableWidget *table)
{
    this->cue_Gui = cue_Gui;
    this->table = table;
    AddCue *add_Cue = cue_Gui->add_Cue;
    table_Menu = new QMenu(table);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(add_Cue, &AddCue::cue_Insert_Table_Sig, this, &MyTab::insert_Rows);
    connect(add_Cue, &AddCue::cue_Change_Table_Sig, this, &MyTab::change_Rows);
    connect(add_Cue, &AddCue::cue_Move_Sig, this, &MyTab::change_Rows);
    connect(add_Cue, &AddCue::cue_Delete_Table_Sig, this, &MyTab::delete_Rows);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &MyTab::sort_Rows);
    connect(add_Cue, &AddCue::cue_Select_Sig, this, &MyTab::select_Rows);
    connect(table, &QTableWidget::itemSelectionChanged, this, &MyTab::table_Selection);
    connect(table, &QWidget::customContextMenuRequested, this, &MyTab::show_Table_Menu);
    connect(change_Action, &QAction::triggered, add_Cue, &AddCue::change_Cue);
    connect(delete_Action, &QAction::triggered, add_Cue, [add_Cue] { emit add_Cue->cue_Delete_Sig(add_Cue->sele_Cue_List); });
    connect(multi_Action, &QAction::triggered, add_Cue, &AddCue::change_More_Cue);
    connect(table, &QTableWidget::itemChanged, this, &MyTab::edit_Cell);

    const int widths[] = {65, 135, 65, 90, 220, 50, 100, 90, 70, 100, 100, 50};
    for (int column = 0; column < int(std::size(widths)); ++column)
        table->setColumnWidth(column, widths[column]);
    QFont font = table->font();
    font.setPixelSize(12);
    table->setFont(font);
    table->horizontalHeader()->setFont(font);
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

Cuedata_t *MyTab::row_Cue(int row) const
{
    const QTableWidgetItem *first = table->item(row, 0);
    return first ? reinterpret_cast<Cuedata_t *>(first->data(reference_Role).value<quintptr>()) : nullptr;
}

int MyTab::cue_Row(const Cuedata_t *cue) const
{
    return rows.value(cue, -1);
}

void MyTab::index_Rows()
{
    rows.clear();
    for (int row = 0; row < table->rowCount(); ++row)
        rows.insert(row_Cue(row), row);
}

QVector<QString> MyTab::row_Texts(const Cuedata_t *cue) const
{
    QVector<QString> texts(MyTableWidget::column_Count);
    // An empty field writes an empty text; only the columns a type does not write stay null.
    const auto put = [&texts](int column, const QString &text) {
        texts[column] = text.isNull() ? QStringLiteral("") : text;
    };
    put(0, table->type_Names.value(cue->type));
    put(2, state_Names.at(Ready));
    put(3, time_Format(cue->timecode, 3));
    switch (cue->type) {
    case 1:
    case 2: {
        const Devdata_t *type = cue->type == 1 && !cue->devices.isEmpty() ? cue->devices.first()->devdata : nullptr;
        put(1, cue->type == 1 ? (type ? type->name : QString()) : cue->pyro.name);
        put(4, address_Text(cue));
        put(5, cue_Gui->add_Cue->mode_Names.value(cue->mode));
        put(7, seconds_Text(cue->durf));
        put(8, seconds_Text(cue->prefire));
        put(9, seconds_Text(cue->inter));
        put(10, seconds_Text(cue->cycf));
        put(11, QString::number(cue->times));
        put(12, cue->position);
        put(13, cue->angle);
        if (cue->type == 1) {
            put(6, type ? type->effects.value(cue->effindex).effectName : QString());
            put(14, type ? type->power : QString());
            put(15, type ? type->size : QString());
            put(16, type ? type->weight : QString());
            put(17, type ? type->safe : QString());
        } else {
            for (int i = 0; i < int(std::size(article_Texts)); ++i)
                put(article_Column + i,
                    article_Texts[i] ? cue->pyro.*article_Texts[i] : QString::number(cue->pyro.quantity));
        }
        break;
    }
    case 3:
        put(1, cue->angle);
        break;
    default:
        put(1, table->type_Names.at(0));
        break;
    }
    return texts;
}

void MyTab::fill_Row(int row, Cuedata_t *cue, bool insert)
{
    const QVector<QString> texts = row_Texts(cue);
    const QVector<int> editable = table->edit_Columns.value(cue->type);
    // One brush each for the whole row, shared by its cells: a large show inserts many rows.
    const QBrush background(cue->type == 3 ? QColor("#FF9900") : state_Colors.at(Ready));
    const QBrush foreground(QColor("#FFFFFF"));
    if (insert)
        cue->row_Items.clear();
    for (int column = 0; column < MyTableWidget::column_Count; ++column) {
        QTableWidgetItem *item = insert ? new QTableWidgetItem : table->item(row, column);
        if (!texts.at(column).isNull())
            item->setText(texts.at(column));
        const Qt::ItemFlags flags = item->flags() & ~Qt::ItemIsEditable;
        item->setFlags(editable.contains(column) ? flags | Qt::ItemIsEditable : flags);
        if (insert) {
            // Set up before the item enters the table, which then reports one change only.
            item->setTextAlignment(Qt::AlignCenter);
            item->setData(reference_Role, column == 0 ? QVariant::fromValue(reinterpret_cast<quintptr>(cue))
                                                      : QVariant(column));
            item->setBackground(background);
            if (cue->type != 3)
                item->setForeground(foreground);
            table->setItem(row, column, item);
            cue->row_Items.append(item);
        }
    }
    if (insert)
        shown_States.insert(cue, Ready);
    else
        shown_States.remove(cue);
}

void MyTab::sort_Rows(int column)
{
    sort_Column = column;
    table->sortItems(column, Qt::AscendingOrder);
    index_Rows();
}

void MyTab::insert_Rows(QVector<Cuedata_t *> &cues)
{
    table->edit_Armed = false;
    {
        const QSignalBlocker quiet(table);
        const int first = table->rowCount();
        table->setRowCount(first + cues.size());
        for (int i = 0; i < cues.size(); ++i)
            fill_Row(first + i, cues.at(i), true);
    }
    sort_Rows(sort_Column);
    follow_Time(cue_Gui->play_Ms(), false);
}

void MyTab::change_Rows(QVector<Cuedata_t *> &cues)
{
    table->edit_Armed = false;
    {
        const QSignalBlocker quiet(table);
        for (Cuedata_t *cue : qAsConst(cues)) {
            const int row = cue_Row(cue);
            if (row >= 0)
                fill_Row(row, cue, false);
        }
    }
    sort_Rows(sort_Column);
    follow_Time(cue_Gui->play_Ms(), false);
}

void MyTab::delete_Rows(QVector<Cuedata_t *> &cues)
{
    following_Timeline = true;
    table->edit_Armed = false;
    table->edit_Item = nullptr;
    // Whole runs of rows go at once, from the bottom, so that emptying a large show stays quick.
    QVector<int> gone;
    for (Cuedata_t *cue : qAsConst(cues)) {
        const int row = cue_Row(cue);
        if (row < 0)
            continue;
        gone.append(row);
        cue->row_Items.clear();
        shown_States.remove(cue);
    }
    std::sort(gone.begin(), gone.end(), std::greater<int>());
    for (int i = 0; i < gone.size();) {
        int count = 1;
        while (i + count < gone.size() && gone.at(i + count) == gone.at(i) - count)
            ++count;
        table->model()->removeRows(gone.at(i) - count + 1, count);
        i += count;
    }
    index_Rows();
    follow_Time(cue_Gui->play_Ms(), false);
    following_Timeline = false;
}

// ---- selection and menu ----

void MyTab::select_Rows(QVector<Cuedata_t *> &cues)
{
    following_Timeline = true;
    table->clearSelection();
    QItemSelection selection;
    int last = -1;
    for (const Cuedata_t *cue : qAsConst(cues)) {
        const int row = cue_Row(cue);
        if (row < 0)
            continue;
        selection.select(table->model()->index(row, 0), table->model()->index(row, MyTableWidget::column_Count - 1));
        last = row;
    }
    table->selectionModel()->select(selection, QItemSelectionModel::Select);
    if (last >= 0)
        table->verticalScrollBar()->setValue(last);
    following_Timeline = false;
}

void MyTab::table_Selection()
{
    if (following_Timeline)
        return;
    QVector<Cuedata_t *> cues;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        if (Cuedata_t *cue = row_Cue(index.row()))
            cues.append(cue);
    emit cue_Select_Sig(cues);
    const QVector<Cuedata_t *> &selected = cue_Gui->add_Cue->sele_Cue_List;
    if (selected.size() == 1)
        cue_Gui->show_In_Libraries(selected.first());
}

void MyTab::show_Table_Menu(const QPoint &)
{
    table_Menu->clear();
    const int selected_Rows = table->selectionModel()->selectedRows().size();
    if (selected_Rows == 0)
        return;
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
        if (!read_Time_Code(text, number) || number - value.prefire < 0)
            return false;
        value.timecode = number;
        return true;
    case 7:
        if (!read_Seconds(text, number) || number < 100)
            return false;
        value.durf = number;
        return true;
    case 8:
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
    case quantity_Column:
        if (!read_Count(text, number))
            return false;
        (column == 11 ? value.times : value.pyro.quantity) = number;
        return true;
    case 1:
    case 13:
        value.angle = text;
        return true;
    case 12:
        value.position = text;
        return true;
    default:
        if (column < article_Column || column >= MyTableWidget::column_Count)
            return false;
        value.pyro.*article_Texts[column - article_Column] = text;
        return true;
    }
}

void MyTab::edit_Cell(QTableWidgetItem *item)
{
    if (!table->edit_Armed)
        return;
    table->edit_Armed = false;
    Cuedata_t *cue = row_Cue(item->row());
    if (!cue)
        return;
    Cuedata_t value = *cue;
    if (!apply_Cell(item->column(), item->text(), value)) {
        const QSignalBlocker quiet(table);
        item->setText(table->edit_Text);
        return;
    }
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
    bar->setValue(row - bar->pageStep() / 2);
}

void MyTab::paint_Row(int row, const Cuedata_t *cue, int state)
{
    if (shown_States.value(cue, -1) == state)
        return;
    shown_States.insert(cue, state);
    const bool note_Colour = cue->type == 3 && state != Active;
    const QBrush background(note_Colour ? QColor("#FF9900") : state_Colors.at(state));
    const QBrush text(QColor(state == Queued || state == Prefire ? "#000000" : "#FFFFFF"));
    for (int column = 0; column < MyTableWidget::column_Count; ++column) {
        QTableWidgetItem *item = table->item(row, column);
        item->setBackground(background);
        if (!note_Colour)
            item->setForeground(text);
    }
    table->item(row, 2)->setText(state_Names.at(state));
}

void MyTab::show_Cue_State(Cuedata_t *cue, int state, bool scroll)
{
    table->edit_Armed = false;
    const QSignalBlocker quiet(table);
    if (!cue || state == Ready) {
        for (int row = 0; row < table->rowCount(); ++row)
            if (const Cuedata_t *shown = row_Cue(row))
                paint_Row(row, shown, Ready);
        return;
    }
    const int row = cue_Row(cue);
    if (row < 0 || state < 0 || state >= state_Names.size())
        return;
    if (scroll)
        scroll_To(row);
    paint_Row(row, cue, state);
}

void MyTab::follow_Time(int ms, bool scroll)
{
    table->edit_Armed = false;
    cur_Cue_Row = 0;
    const QVector<Cuedata_t *> &cues = cue_Gui->add_Cue->cue_List;
    bool active_Found = false;
    const Cuedata_t *queue_Head = nullptr;
    bool in_Queue = false;
    int last_Queued = -1;
    const QSignalBlocker quiet(table);
    for (int i = 0; i < cues.size(); ++i) {
        const Cuedata_t *cue = cues.at(i);
        const qint64 start = qint64(cue->timecode) - cue->prefire;
        int state = Ready;
        if (ms >= qint64(cue->timecode) + cue->length) {
            state = Done;
            if (!active_Found)
                cur_Cue_Row = i;
        } else if (ms >= cue->timecode) {
            state = Active;
            active_Found = true;
        } else if (ms >= start) {
            state = Prefire;
        } else if (!queue_Head || (in_Queue && cue->timecode == queue_Head->timecode &&
                                   cue->prefire == queue_Head->prefire)) {
            if (!queue_Head)
                queue_Head = cue;
            state = Queued;
        }
        in_Queue = state == Queued;
        const int row = cue_Row(cue);
        if (row < 0)
            continue;
        paint_Row(row, cue, state);
        if (state == Queued)
            last_Queued = row;
    }
    if (scroll && last_Queued >= 0)
        scroll_To(last_Queued);
}
