/*
 * Presents a cue list as a flat Qt table model. cues holds one pointer per row, and states,
 * row_Times, row_Types and row_Slots are parallel per-row vectors that every append, removal and
 * move keeps in step. Each cue also gets a slot number, kept by its address in cue_Slots, and
 * slot_Rows maps each slot to its current row; index_Rows rewrites that map from the first row
 * that shifted. Rows are added at the end, removed as one block, refreshed, or reordered by
 * sort_By through move_Rows, which also remaps persistent indexes. setData writes nothing to cues
 * itself and passes the text on through cell_Edited.
 */
#include "cuetablemodel.h"

#include "model/cuesheet.h"
#include "model/timeformat.h"
#include "textorder.h"

#include <QColor>
#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

/** The article's text fields shown in columns 18 to 33 (19, the quantity, is a number). */
QString Pyrodata_t::*const article_Texts[] = {
    &Pyrodata_t::art,     nullptr,           &Pyrodata_t::supplier, &Pyrodata_t::price1, &Pyrodata_t::price2,
    &Pyrodata_t::height,  &Pyrodata_t::color, &Pyrodata_t::type,    &Pyrodata_t::cal,    &Pyrodata_t::fanshape,
    &Pyrodata_t::f_class, &Pyrodata_t::weight, &Pyrodata_t::safe,   &Pyrodata_t::Group,  &Pyrodata_t::note1,
    &Pyrodata_t::note2};
/** The device type a device cue shows, null for other cues. */
const Devdata_t *shown_Type(const Cuedata_t *cue)
{
    // Only a type-1 cue with at least one device has a shown type, taken from its first device;
    // without one, its type-only columns stay blank.
    return cue->type == 1 && !cue->devices.isEmpty() ? cue->devices.first()->devdata : nullptr;
}

} // namespace

CueTableModel::CueTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , type_Names({QStringLiteral("Empty"), QStringLiteral("Dmx"), QStringLiteral("Pyro"), QStringLiteral("Note")})
    , note_Brush(QColor("#FF9900"))
    , note_Text(QColor("#000000"))
{
    // Each list holds the editable columns of one cue type, at the type's index in type_Names;
    // pyro rows can also edit every article column.
    const QVector<int> empty_Columns{3};
    const QVector<int> device_Columns{3, 7, 8, 9, 10, 11, 12, 13};
    QVector<int> pyro_Columns = device_Columns;
    for (int column = article_Column; column < column_Count; ++column)
        pyro_Columns.append(column);
    const QVector<int> note_Columns{1, 3};
    edit_Columns = {empty_Columns, device_Columns, pyro_Columns, note_Columns};
    for (const QVector<int> &columns : qAsConst(edit_Columns)) {
        // Each column becomes one bit of a 64-bit mask, so flags() tests it with one shift; a
        // column at 64 or beyond would not fit.
        quint64 mask = 0;
        for (const int column : columns)
            mask |= quint64(1) << column;
        edit_Masks.append(mask);
    }
    // The brushes are built once, each at the index of the state it colours, and data() looks them
    // up by state.
    for (const QColor &colour : state_Colors())
        state_Brushes.append(QBrush(colour));
    for (const QColor &colour : state_Text_Colors())
        state_Text_Brushes.append(QBrush(colour));
}

QString Pyrodata_t::*CueTableModel::article_Text(int column)
{
    // Columns outside the table, and the quantity's null entry, give null.
    const int field = column - article_Column;
    return field >= 0 && field < int(std::size(article_Texts)) ? article_Texts[field] : nullptr;
}

const QStringList &CueTableModel::state_Names()
{
    // The names are indexed by state number, and two states share the name Ready; value() gives an
    // empty name for any other number.
    static const QStringList names{QStringLiteral("Ready"),  QStringLiteral("Done"),  QStringLiteral("Queued"),
                                   QStringLiteral("Active"), QStringLiteral("Ready"), QStringLiteral("Prefire")};
    return names;
}

const QVector<QColor> &CueTableModel::state_Colors()
{
    static const QVector<QColor> colours{QColor("#484d52"), QColor("#808080"), QColor("#FFFFFF"),
                                         QColor(255, 0, 0),  QColor("#484d52"), QColor(255, 255, 0)};
    return colours;
}

const QVector<QColor> &CueTableModel::state_Text_Colors()
{
    // White would read at only 4.0:1 on the red and the grey.
    static const QVector<QColor> colours{QColor("#FFFFFF"), QColor("#000000"), QColor("#000000"),
                                         QColor("#000000"), QColor("#FFFFFF"), QColor("#000000")};
    return colours;
}

void CueTableModel::set_Titles(const QStringList &titles)
{
    this->titles = titles;
    // Every column's header is reported, since the number of titles may have changed.
    emit headerDataChanged(Qt::Horizontal, 0, column_Count - 1);
}

int CueTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : cues.size();
}

int CueTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : column_Count;
}

QString CueTableModel::text(int row, int column) const
{
    // append_Text writes into a caller's string, so sort_By can fill one TextOrder buffer without
    // a string per cell.
    QString written;
    append_Text(row, column, written);
    return written;
}

void CueTableModel::append_Text(int row, int column, QString &out) const
{
    const Cuedata_t *cue = cues.at(row);
    // Type, state and time are shown for every cue type.
    switch (column) {
    case 0:
        out += type_Names.value(cue->type);
        return;
    case 2:
        out += state_Names().value(states.at(row));
        return;
    case time_Column:
        append_Time(out, cue->timecode, 3);
        return;
    default:
        break;
    }
    // A note (type 3) shows its angle field in column 1 and is blank in the other columns.
    if (cue->type == 3) {
        if (column == 1)
            out += cue->angle;
        return;
    }
    // Any type other than 1 and 2 shows the first type name in column 1 and is blank elsewhere.
    if (cue->type != 1 && cue->type != 2) {
        if (column == 1)
            out += type_Names.at(0);
        return;
    }

    // From here on the type is 1 or 2. The columns below are shared by both, except that a pyro
    // cue takes its name from its article.
    const Devdata_t *type = shown_Type(cue);
    switch (column) {
    case 1:
        out += cue->type == 1 ? (type ? type->name : QString()) : cue->pyro.name;
        return;
    case 4:
        append_Addresses(out, *cue);
        return;
    case 5:
        // mode_Names is optional; without it the mode column stays blank.
        if (mode_Names)
            out += mode_Names->value(cue->mode);
        return;
    case 7:
        append_Seconds(out, cue->durf);
        return;
    case 8:
        append_Seconds(out, cue->prefire);
        return;
    case 9:
        append_Seconds(out, cue->inter);
        return;
    case 10:
        append_Seconds(out, cue->cycf);
        return;
    case 11:
        append_Decimal(out, cue->times);
        return;
    case 12:
        out += cue->position;
        return;
    case 13:
        out += cue->angle;
        return;
    default:
        break;
    }
    // A type-1 cue takes its remaining columns from its device type, which are blank when it has
    // none; it never reaches the article columns.
    if (cue->type == 1) {
        if (!type)
            return;
        switch (column) {
        case 6:
            // An effect index outside the type's effects shows nothing.
            if (cue->effindex >= 0 && cue->effindex < type->effects.size())
                out += type->effects.at(cue->effindex).effectName;
            return;
        case 14:
            out += type->power;
            return;
        case 15:
            out += type->size;
            return;
        case 16:
            out += type->weight;
            return;
        case 17:
            out += type->safe;
            return;
        default:
            return;
        }
    }
    // A pyro cue's quantity is a number; its other article columns are text fields reached by
    // member pointer.
    if (column == quantity_Column) {
        append_Decimal(out, cue->pyro.quantity);
        return;
    }
    if (QString Pyrodata_t::*field = article_Text(column))
        out += cue->pyro.*field;
}

QVariant CueTableModel::data(const QModelIndex &index, int role) const
{
    // cue_At gives null for a row with no cue, and data() then returns an empty value for every
    // role.
    const Cuedata_t *cue = cue_At(index.row());
    if (!cue || index.column() < 0 || index.column() >= column_Count)
        return QVariant();
    const int state = states.at(index.row());
    // A note keeps its own colour but while it plays.
    const bool note_Colour = cue->type == 3 && state != Active;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // value() gives a default brush for a state with no entry.
        return note_Colour ? note_Brush : state_Brushes.value(state);
    case Qt::ForegroundRole:
        return note_Colour ? note_Text : state_Text_Brushes.value(state);
    default:
        return QVariant();
    }
}

QVariant CueTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return titles.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CueTableModel::flags(const QModelIndex &index) const
{
    const int row = index.row();
    const int column = index.column();
    // Cells out of range get no flags at all, not even selectable.
    if (row < 0 || row >= row_Types.size() || column < 0 || column >= column_Count)
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The row's kept type picks the mask; >> binds before &, so this tests the column's bit.
    return editable_Columns(row_Types.at(row)) >> column & 1 ? flags | Qt::ItemIsEditable : flags;
}

bool CueTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const Cuedata_t *cue = cue_At(index.row());
    if (!cue || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // Text equal to what the cell already shows changes nothing: no signal is sent and false is
    // returned.
    if (text == this->text(index.row(), index.column()))
        return false;
    // The new text leaves only through cell_Edited, and true is returned whether or not the cue
    // takes it.
    emit cell_Edited(index, text);
    // What the cue refused is shown as it was again.
    emit dataChanged(index, index);
    return true;
}

void CueTableModel::index_Rows(int from)
{
    // Rows before from keep their slots' entries; each slot of a later row is pointed at that row.
    for (int row = from; row < cues.size(); ++row)
        slot_Rows[row_Slots.at(row)] = row;
}

void CueTableModel::append_Rows(const QVector<Cuedata_t *> &added)
{
    if (added.isEmpty())
        return;
    // Empty input emits nothing. Otherwise every parallel vector grows by the same count at the
    // end before index_Rows fills in the new slots.
    const int first = cues.size();
    beginInsertRows(QModelIndex(), first, first + added.size() - 1);
    cues += added;
    states.insert(states.end(), added.size(), quint8(Ready));
    row_Slots.reserve(cues.size());
    row_Times.reserve(cues.size());
    row_Types.reserve(cues.size());
    for (const Cuedata_t *cue : added) {
        row_Times.append(CueTimes::of(*cue));
        row_Types.append(quint8(cue->type));
        // A freed slot is reused, the latest freed first; otherwise a new slot is added at the end
        // of slot_Rows, holding -1 until index_Rows sets it.
        int slot = slot_Rows.size();
        if (free_Slots.isEmpty())
            slot_Rows.append(-1);
        else
            slot = free_Slots.takeLast();
        cue_Slots.insert(cue, slot);
        row_Slots.append(slot);
    }
    index_Rows(first);
    endInsertRows();
}

void CueTableModel::remove_Rows(const QVector<Cuedata_t *> &removed)
{
    // gone marks each row once, so a cue named twice is counted once and a cue with no row is not
    // counted.
    QVector<bool> gone(cues.size(), false);
    int first = cues.size();
    int last = -1;
    int count = 0;
    for (const Cuedata_t *cue : removed) {
        const int row = row_Of(cue);
        if (row >= 0 && !gone.at(row)) {
            gone[row] = true;
            ++count;
            first = qMin(first, row);
            last = qMax(last, row);
        }
    }
    if (count == 0)
        return;
    // Removing rows 2 and 5 of 8 spans 4 rows for 2 removed. The order 0, 1, 3, 4, 6, 7, 2, 5
    // moves them to rows 6 and 7, which then leave in one removal.
    if (last - first + 1 > count) {
        // Scattered rows, as an undone paste leaves them, are gathered at the end in one layout
        // change and leave there at once: each removal makes the views walk every row.
        QVector<int> order;
        order.reserve(cues.size());
        for (int pass : {0, 1})
            for (int row = 0; row < cues.size(); ++row)
                if (gone.at(row) == bool(pass))
                    order.append(row);
        move_Rows(order);
        first = cues.size() - count;
    }
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    for (int row = first; row < first + count; ++row) {
        // Each removed row frees its slot for a later append and drops its cue from cue_Slots.
        const int slot = row_Slots.at(row);
        slot_Rows[slot] = -1;
        free_Slots.append(slot);
        cue_Slots.remove(cues.at(row));
    }
    cues.erase(cues.begin() + first, cues.begin() + first + count);
    states.erase(states.begin() + first, states.begin() + first + count);
    row_Times.erase(row_Times.begin() + first, row_Times.begin() + first + count);
    row_Types.erase(row_Types.begin() + first, row_Types.begin() + first + count);
    row_Slots.erase(row_Slots.begin() + first, row_Slots.begin() + first + count);
    // The rows after the block have moved up, so their slots are pointed at their new rows before
    // the views are told.
    index_Rows(first);
    endRemoveRows();
}

void CueTableModel::refresh_Rows(const QVector<Cuedata_t *> &changed)
{
    int first = cues.size();
    int last = -1;
    int row = -1;
    for (const Cuedata_t *cue : changed) {
        // Each look-up is given the row after the last one found; when a cue is not found, row
        // becomes -1 and the next look-up is given 0.
        row = row_Of(cue, row + 1);
        if (row < 0)
            continue;
        // A refreshed row's state returns to Ready, and its kept time and type are read from the
        // cue again.
        states[row] = Ready;
        row_Times[row] = CueTimes::of(*cue);
        row_Types[row] = quint8(cue->type);
        first = qMin(first, row);
        last = qMax(last, row);
    }
    if (last >= 0)
        emit dataChanged(index(first, 0), index(last, column_Count - 1));
}

void CueTableModel::sort_By(int column)
{
    int in_Order = 0;
    // Within the range every time is written at one width, so ordering the kept numbers gives the
    // same order as the written texts; outside it the time column is sorted as text.
    const bool by_Time = column == time_Column && times_Written_Alike(in_Order);
    // An edit mostly leaves the rows in time order: then nothing is sorted.
    if (by_Time && in_Order == cues.size())
        return;
    QVector<int> order(cues.size());
    std::iota(order.begin(), order.end(), 0);
    // Times 1000, 2000, 5000, 3000, 4000 give in_Order 3: the first three rows stay as a sorted
    // run, and rows 3 and 4 are merged into it.
    if (by_Time) {
        // The rows from the first out of order on, as an edit adds them at the end, are merged
        // in on their kept times.
        merge_Tail(order.begin(), order.begin() + in_Order, order.end(),
                   [this](int a, int b) { return row_Times.at(a).timecode < row_Times.at(b).timecode; });
    } else {
        // Every row's text in the column goes into one TextOrder, ended row by row, and order()
        // gives the permutation that move_Rows applies.
        TextOrder texts(cues.size());
        for (int row = 0; row < cues.size(); ++row) {
            append_Text(row, column, texts.text());
            texts.end_Row();
        }
        order = texts.order();
        // Rows already in order stay as they are, with no new layout for the views.
        if (std::is_sorted(order.begin(), order.end()))
            return;
    }
    move_Rows(order);
}

void CueTableModel::move_Rows(const QVector<int> &order)
{
    // For each new row, order names the old row that goes there, and it must hold every row once.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The rows before the first that moves, as those before a paste's first time, stay where
    // they are: only the rows from it on are copied, renumbered and followed.
    int first = 0;
    // Order 0, 1, 3, 2 leaves first at 2: only old rows 2 and 3 are copied, new row 2 takes old
    // row 3, and new_Row sends old row 3 to 2 and old row 2 to 3.
    while (first < order.size() && order.at(first) == first)
        ++first;
    const QVector<Cuedata_t *> old_Cues = cues.mid(first);
    const QVector<quint8> old_States = states.mid(first);
    const QVector<int> old_Slots = row_Slots.mid(first);
    const QVector<CueTimes> old_Times = row_Times.mid(first);
    const QVector<quint8> old_Types = row_Types.mid(first);
    QVector<int> new_Row(old_Cues.size());
    for (int row = first; row < order.size(); ++row) {
        const int old_Row = order.at(row) - first;
        cues[row] = old_Cues.at(old_Row);
        states[row] = old_States.at(old_Row);
        row_Slots[row] = old_Slots.at(old_Row);
        row_Times[row] = old_Times.at(old_Row);
        row_Types[row] = old_Types.at(old_Row);
        new_Row[old_Row] = row;
    }
    index_Rows(first);
    // Persistent indexes before first keep their rows; the others follow their old row through
    // new_Row.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &kept : before) {
        const int row = kept.row() < first ? kept.row() : new_Row.value(kept.row() - first);
        after.append(index(row, kept.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool CueTableModel::times_Written_Alike(int &in_Order) const
{
    // From 0 to under 100 hours a time is written with the same number of digits. One pass
    // over the rows tells that and how far they keep the times' order.
    constexpr int widest = 100 * 3600 * 1000;
    // in_Order stays at the row count while the times keep ascending, and otherwise becomes the
    // first row whose time falls below the one before it. A time out of range ends the pass at
    // once with false.
    in_Order = row_Times.size();
    int last = 0;
    for (int row = 0; row < row_Times.size(); ++row) {
        const int time = row_Times.at(row).timecode;
        if (time < 0 || time >= widest)
            return false;
        if (time < last && in_Order == row_Times.size())
            in_Order = row;
        last = time;
    }
    return true;
}

bool CueTableModel::set_State(int row, int state)
{
    // A row with no cue, or a state already set, returns false and changes nothing. set_State
    // emits nothing; states_Changed reports a range of rows afterwards.
    if (!cue_At(row) || states.at(row) == state)
        return false;
    states[row] = quint8(state);
    return true;
}

void CueTableModel::states_Changed(int first, int last)
{
    // An empty range, with first past last, emits nothing; the display role is included because
    // column 2 shows the state's name.
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, column_Count - 1),
                         {Qt::DisplayRole, Qt::BackgroundRole, Qt::ForegroundRole});
}
