// Patching devices of a library type into the scene, selecting devices by type, assigning the
// selected devices to cue rows, and deleting devices and cues. Every change that succeeds is
// written to the scene's files at once.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/startup.h"
#include "dmx/cue_values.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"

#include <QHash>
#include <QItemSelectionModel>

#include <algorithm>

namespace {

/** DMX channels a scene device occupies; a device whose type the libraries lack counts one. */
int channels_of(const device_super &patched)
{
    // library_type yields null when the libraries no longer hold the device's type; such a device
    // is counted as one channel, so address arithmetic and gap searches still step past it.
    const device *type = library_type(patched);
    return type ? type->channelNum : 1;
}

/** The device type selected in the library editor, or nullptr. */
const device *selected_library_type()
{
    // Only 0 and 1 index dev, so any other lib_disp value means no library is shown and nothing is
    // selected.
    if (lib_disp != 0 && lib_disp != 1)
        return nullptr;
    // current_node is checked against the shown library's size, so a stale node index left from
    // another library gives nullptr rather than an out-of-range access.
    return current_node >= 0 && current_node < dev[lib_disp].size() ? &dev[lib_disp].at(current_node) : nullptr;
}

/** "Y" when the numbers, first to last, are one unbroken run. */
QString run_mark(const QList<int> &numbers)
{
    // Needs a non-empty list sorted ascending without duplicates, which selected_device_positions
    // and the renumbering keep. For example {3,4,5} gives 5-3 == 3-1, so "Y"; {3,5} gives 2
    // against 1, so "N".
    return numbers.last() - numbers.first() == numbers.size() - 1 ? QStringLiteral("Y") : QStringLiteral("N");
}

/** Device number `number` was inserted: later numbers move up by one. */
void renumber_cues_after_insert(int number)
{
    // Device numbers in cues are 1-based list positions, so inserting a device shifts the numbers
    // of every enabled row in every key.
    for (auto &key : cue) {
        for (cue_table &row : key) {
            if (!row.enable)
                continue;
            // Both tests run before the shift. A row lying wholly on one side of the insertion
            // stays as contiguous as it was, but one that straddles it gets a gap. For example
            // {2,3} with number 3 becomes {2,4} and is marked "N".
            const bool below = std::any_of(row.dev_id.cbegin(), row.dev_id.cend(), [&](int d) { return d < number; });
            const bool above = std::any_of(row.dev_id.cbegin(), row.dev_id.cend(), [&](int d) { return d >= number; });
            for (int &d : row.dev_id) {
                if (d >= number)
                    ++d;
            }
            if (below && above)
                row.all_or_not = QStringLiteral("N");
        }
    }
}

/** Device number `number` was removed: it leaves every cue with its effect, later numbers move
 *  down by one, a cue left without devices is emptied. */
void renumber_cues_after_removal(int number)
{
    for (auto &key : cue) {
        for (cue_table &row : key) {
            if (!row.enable)
                continue;
            // The walk runs backwards so that removeAt does not skip the element that slides into
            // the removed slot.
            for (int i = row.dev_id.size() - 1; i >= 0; --i) {
                if (row.dev_id.at(i) == number) {
                    row.dev_id.removeAt(i);
                    // effect_select can be shorter than dev_id, so its entry is removed only when
                    // it exists.
                    if (i < row.effect_select.size())
                        row.effect_select.removeAt(i);
                } else if (row.dev_id.at(i) > number) {
                    --row.dev_id[i];
                }
            }
            // A row whose last device went is cleared whole. Otherwise the run mark is computed
            // again, because removal can close a gap: {2,4} losing number 3 becomes {2,3}, a run.
            if (row.dev_id.isEmpty())
                cue_clean(&row);
            else
                row.all_or_not = run_mark(row.dev_id);
        }
    }
}

// Deletion is refused while dev_running_flag is set or any cue row of any key reports running.
bool any_cue_row_running()
{
    if (dev_running_flag)
        return true;
    for (const auto &key : cue) {
        for (const cue_table &row : key) {
            if (row.running)
                return true;
        }
    }
    return false;
}

} // namespace

void MainWindow::on_pushButton_dev_count_sub_clicked()
{
    bool ok = false;
    const int n = ui->lineEdit_dev_count->text().toInt(&ok);
    // Unparsable or out-of-range text falls back to 1. For example "5" gives 4, "1" stays 1, and
    // "abc" gives 1.
    ui->lineEdit_dev_count->setText(QString::number(ok && n >= 2 && n <= DEV_SUPER_MAX ? n - 1 : 1));
}

void MainWindow::on_pushButton_dev_count_add_clicked()
{
    bool ok = false;
    const int n = ui->lineEdit_dev_count->text().toInt(&ok);
    // Unparsable text, or a count already at DEV_SUPER_MAX, gives DEV_SUPER_MAX, so the count
    // never passes the scene's device limit.
    ui->lineEdit_dev_count->setText(QString::number(ok && n >= 1 && n < DEV_SUPER_MAX ? n + 1 : DEV_SUPER_MAX));
}

void MainWindow::on_pushButton_dev_addr_auto_clicked()
{
    const device *type = selected_library_type();
    if (!type) {
        write_info(tr("No device selected."), 0xFFFFFF, 5);
        return;
    }
    bool ok = false;
    const int n = ui->lineEdit_dev_count->text().toInt(&ok);
    // An invalid count proposes nothing and gives no message; the add button reports it.
    if (!ok || n < 1 || n > DEV_SUPER_MAX)
        return;
    const int need = n * type->channelNum;
    int proposal = 1;
    // When the first device starts above need, the block fits in addresses 1..need before it, and
    // 1 is kept. Otherwise the default is the first address after the last device, and earlier
    // gaps are tried first.
    if (!dev_super.isEmpty() && dev_super.first().addr <= need) {
        const device_super &last = dev_super.last();
        proposal = last.addr + channels_of(last);
        for (int i = 0; i + 1 < dev_super.size(); ++i) {
            // end is the first free address after device i. The list is kept in address order by
            // the add button inserting at its position, so consecutive entries bound a gap.
            const int end = dev_super.at(i).addr + channels_of(dev_super.at(i));
            // This is the same as need <= next.addr - end, the gap's size. For example, a
            // 4-channel device at 1 gives end 5; with the next at 20 and need 12, 12 < 16 and 5 is
            // proposed.
            if (need < dev_super.at(i + 1).addr - (end - 1)) {
                proposal = end;
                break;
            }
        }
    }
    // The proposal after the last device may exceed 512; the add button's range checks refuse such
    // a start.
    ui->lineEdit_dev_start_addr->setText(QString::number(proposal));
}

void MainWindow::on_pushButton_dev_add_clicked()
{
    const device *type = selected_library_type();
    if (!type) {
        write_info(tr("No device selected."), 0xFFFFFF, 5);
        return;
    }
    // A type without effects is refused because cues take an effect index for each device.
    if (type->effects.isEmpty()) {
        message(tr("no effect!"));
        return;
    }
    bool ok = false;
    const int start = ui->lineEdit_dev_start_addr->text().toInt(&ok);
    if (!ok || start < 1 || start > 512) {
        write_info(tr("Error: start addr range : [1,512]"), 0xFF0000, 5);
        return;
    }
    const int n = ui->lineEdit_dev_count->text().toInt(&ok);
    if (!ok) {
        write_info(tr("Error: device count"), 0xFF0000, 5);
        return;
    }
    // The total after adding must also stay within DEV_SUPER_MAX, not just the count typed.
    if (n < 1 || n > DEV_SUPER_MAX || dev_super.size() + n > DEV_SUPER_MAX) {
        write_info(tr("Error: dev count range : [1,%1]").arg(DEV_SUPER_MAX), 0xFF0000, 5);
        return;
    }
    // end is the first address after the block, so its last channel is end-1. For example start
    // 510, n 1 and 3 channels give end 513, using 510 to 512. With 4 channels end is 514, which is
    // refused.
    const int end = start + n * type->channelNum;
    if (end > 513) {
        write_info(tr("Error: start_addr + dev_count > 512"), 0xFF0000, 5);
        return;
    }
    // The position the block goes to: the first gap it fits, or after the last device.
    int position = -1;
    // The block goes first when the scene is empty or it ends at or before the first device's
    // address.
    if (dev_super.isEmpty() || end <= dev_super.first().addr) {
        position = 0;
    } else {
        for (int i = 1; i < dev_super.size() && position < 0; ++i) {
            const device_super &before = dev_super.at(i - 1);
            // A gap qualifies only when the block starts after the previous device's last channel
            // and ends before the next device begins, so dev_super stays sorted by address without
            // overlaps.
            if (before.addr + channels_of(before) <= start && end <= dev_super.at(i).addr)
                position = i;
        }
        const device_super &last = dev_super.last();
        // With no inner gap, the block may still follow the last device. Any other placement
        // overlaps and is refused below.
        if (position < 0 && last.addr + channels_of(last) <= start)
            position = dev_super.size();
    }
    if (position < 0) {
        message(tr("Address error!"));
        return;
    }

    // New devices copy the disable flag of the first existing device of the same type, since the
    // disable dialog reads and sets that flag per type.
    const auto same_type = std::find_if(dev_super.cbegin(), dev_super.cend(), [](const device_super &d) {
        return d.lib == lib_disp && d.id == current_node;
    });
    const bool disable = same_type != dev_super.cend() && same_type->disable;
    // When the block is appended, no cue numbers move, so only the device file needs writing.
    const bool insertedBefore = position < dev_super.size();
    for (int k = 0; k < n; ++k) {
        device_super added;
        added.lib = lib_disp;
        added.id = current_node;
        added.addr = start + k * type->channelNum;
        added.disable = disable;
        // The device numbers from position+k+1 upward are shifted before the insert, so they still
        // name the same devices afterwards. For example, inserting at position 1 turns numbers 2
        // and above into 3 and above. Appends skip this.
        if (position + k < dev_super.size())
            renumber_cues_after_insert(position + k + 1);
        dev_super.insert(position + k, added);
    }
    // The success message appears only when the write succeeded; a failure is reported inside
    // save_scene.
    if (save_current_scene(true, insertedBefore))
        write_info(tr("Added successfully!"), 0x00FF00, 5);
}

void MainWindow::on_pushButton_select_even_clicked()
{
    select_devices_by_type(0);
}

void MainWindow::on_pushButton_select_odd_clicked()
{
    select_devices_by_type(1);
}

void MainWindow::on_pushButton_select_same_clicked()
{
    select_devices_by_type(2);
}

// parity 0: the 2nd, 4th, ... device of each selected type; 1: the 1st, 3rd, ...; 2: all of them.
void MainWindow::select_devices_by_type(int parity)
{
    const QList<int> selected = selected_device_positions();
    if (selected.isEmpty()) {
        write_info(tr("Need a benchmark"), 0xFFFFFF, 5);
        return;
    }
    // Devices of each selected type, counted from 0 in list order.
    QHash<QPair<int, int>, int> counted;
    // Each type of a selected device starts a counter at 0. Types with no selected device are left
    // untouched below.
    for (int p : selected)
        counted.insert(qMakePair(dev_super.at(p).lib, dev_super.at(p).id), 0);
    QItemSelectionModel *selection = ui->tableWidget_super_dev->selectionModel();
    // For example, type A devices at positions 0, 2 and 5 count 0, 1 and 2. Parity 0 selects
    // position 2 and deselects 0 and 5, parity 1 the reverse, and parity 2 selects all three.
    for (int p = 0; p < dev_super.size(); ++p) {
        const auto type = counted.find(qMakePair(dev_super.at(p).lib, dev_super.at(p).id));
        if (type == counted.end())
            continue;
        const int count = (*type)++;
        const bool select = parity == 2 || count % 2 == (parity == 0 ? 1 : 0);
        // The device table has 8 columns, so position p sits at row p/8, column p%8, the mapping
        // selected_device_positions reverses.
        selection->select(ui->tableWidget_super_dev->model()->index(p / 8, p % 8),
                          select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    }
    // The settings panel is refreshed from the new selection.
    on_pushButton_cue_value_to_setting_clicked();
}

void MainWindow::on_pushButton_superdmx_ok_clicked()
{
    const QList<QPoint> cells = selected_cue_cells();
    if (cells.isEmpty()) {
        write_info(tr("Save nothing!"), 0xFFFFFF, 5);
        return;
    }
    // The timing fields are compared as text with their zero forms, so a zero typed another way
    // (e.g. "0") is not caught here.
    if (ui->lineEdit_time_d->text() == QLatin1String("0.0") || ui->lineEdit_time_t->text() == QLatin1String("0.00")
        || ui->lineEdit_time_p->text() == QLatin1String("0.0") || ui->lineEdit_time_c->text() == QLatin1String("0")) {
        message(tr("Timing error!"));
        return;
    }
    for (const QPoint &cell : cells) {
        // Keys come 8 to a cue page. The cell's y is the key column on that page and x the row
        // within the key.
        const int key = current_cue_page * 8 + cell.y();
        const int r = cell.x();
        // A key's rows fill from the top.
        if (r > 0 && !cue[key][r - 1].enable) {
            int empty = 0;
            // This stops at most at r-1, which is known empty, and points the user at the first
            // free row instead of saving.
            while (cue[key][empty].enable)
                ++empty;
            point_out_cue_cell(empty, cell.y());
            return;
        }
        // The same device selection is assigned to every selected cell.
        const QList<int> positions = selected_device_positions();
        if (positions.isEmpty()) {
            write_info(tr("Selected device NULL!"), 0xFFFFFF, 5);
            return;
        }
        const device_super &first = dev_super.at(positions.first());
        for (int p : positions) {
            // All devices of a cue must share one library type, since one effect list is offered
            // per cue.
            if (dev_super.at(p).lib != first.lib || dev_super.at(p).id != first.id) {
                message(tr("Different devices!"));
                return;
            }
        }
        cue_table &row = cue_of_cell(cell);
        QList<int> numbers;
        // Cue rows store 1-based device numbers.
        for (int p : positions)
            numbers << p + 1;
        QList<int> effects;
        // In a custom row a device already in the cue keeps its own effect, and a newly added
        // device gets effect 0. For example, dev_id {1,2} with effects {3,5} and the new selection
        // {2,3} give {5,0}, which stays custom. Effects that turn out all equal make the row plain
        // again.
        if (row.custom) {
            // Each kept device keeps its effect; a new one starts with the type's first.
            for (int number : qAsConst(numbers)) {
                const int kept = row.dev_id.indexOf(number);
                effects << (kept >= 0 ? row.effect_select.value(kept, 0) : 0);
            }
            row.custom = std::any_of(effects.cbegin(), effects.cend(), [&](int e) { return e != effects.first(); });
        } else {
            // currentIndex is -1 for an empty combo; it is clamped to effect 0.
            const int chosen = std::max(ui->comboBox_super_effect->currentIndex(), 0);
            effects = QVector<int>(numbers.size(), chosen).toList();
        }
        row.enable = true;
        row.dev_id = numbers;
        row.effect_select = effects;
        row.all_or_not = run_mark(numbers);
        row.key_locked = true;
        // The row's values are set from its effect after dev_id and effect_select are in place.
        set_custom_values_from_effect(row);
    }
    update_tableWidget_super_cue();
    // Only the cue file is written, since devices did not change.
    save_current_scene(false, true);
}

void MainWindow::point_out_cue_cell(int row, int column)
{
    QTableWidget *table = ui->tableWidget_super_cue;
    const auto select = [table, row, column](QItemSelectionModel::SelectionFlags flags) {
        return [table, row, column, flags] {
            // Each step returns true.
            table->selectionModel()->select(table->model()->index(row, column), flags);
            return true;
        };
    };
    table->selectionModel()->clearSelection();
    // The cell is selected, deselected and selected again in turn, the later steps after the 300
    // given with them, so the free row visibly blinks.
    cue_cell_pointing.start({{0, select(QItemSelectionModel::Select)}, {300, select(QItemSelectionModel::Deselect)},
                             {300, select(QItemSelectionModel::Select)}});
}

bool MainWindow::refuse_delete_while_running()
{
    // The function returns true when deletion must be refused, after telling the user why.
    if (!any_cue_row_running())
        return false;
    write_info(tr("Device running,can't delete!"), 0xFFFFFF, 5);
    return true;
}

// The rows are looked at again after the answer: a panel key may have started one meanwhile.
void MainWindow::confirm_delete(const QString &question, bool always, std::function<void()> remove)
{
    // The running check is repeated when the answer comes, and not only before asking.
    auto checked = [this, remove = std::move(remove)] {
        if (!refuse_delete_while_running())
            remove();
    };
    // always forces the question regardless of the del_confirm setting; otherwise, without
    // confirmation, the removal runs at once.
    if (always || del_confirm)
        ask_yes_no(question, std::move(checked));
    else
        checked();
}

void MainWindow::on_pushButton_delete_dev_clicked()
{
    // Checking first avoids asking a question whose answer would then be refused.
    if (refuse_delete_while_running())
        return;
    if (selected_device_positions().isEmpty()) {
        write_info(tr("Which device you want delete?"), 0xFFFFFF, 5);
        return;
    }
    confirm_delete(tr("Delete?"), false, [this] { delete_selected_devices(); });
}

void MainWindow::delete_selected_devices()
{
    // The selection as it is when the answer comes: the link may have replaced the scene meanwhile.
    const QList<int> positions = selected_device_positions();
    if (positions.isEmpty())
        return;
    // Removing from the highest position down keeps the lower positions valid. Each removal
    // renumbers cues at once: deleting positions {1,3} removes number 4, then number 2.
    for (auto p = positions.crbegin(); p != positions.crend(); ++p) {
        dev_super.removeAt(*p);
        if (check_flag)
            check_twinkle_count = 0;
        renumber_cues_after_removal(*p + 1);
    }
    // The 512 bytes of data_dmx from index 3 are zeroed, matching the 1 to 512 address range that
    // adding accepts.
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
    ui->tableWidget_super_dev->clearSelection();
    update_tableWidget_super_dev(65535);
    update_tableWidget_super_cue();
    // Devices and cues are both written, because removal renumbers cues. The settings panel is
    // refreshed whether or not the write succeeded.
    const bool written = save_current_scene(true, true);
    on_pushButton_cue_value_to_setting_clicked();
    if (written)
        write_info(tr("Delete success!"), 0xFFFFFF, 5);
}

void MainWindow::on_pushButton_delete_all_clicked()
{
    if (refuse_delete_while_running())
        return;
    confirm_delete(tr("delete_all?"), true, [this] { delete_all_devices(); });
}

void MainWindow::delete_all_devices()
{
    dev_super.clear();
    // cue_clean_all runs alongside clearing the devices, since cues without devices would name
    // nothing.
    cue_clean_all();
    update_tableWidget_super_dev(65535);
    update_tableWidget_super_cue();
    on_pushButton_cue_value_to_setting_clicked();
    if (save_current_scene(true, true))
        write_info(tr("Delete all dev and cue success!"), 0xFFFFFF, 5);
}

void MainWindow::on_pushButton_delete_cue_clicked()
{
    if (refuse_delete_while_running())
        return;
    if (selected_cue_cells().isEmpty()) {
        write_info(tr("Which cue you want delete?"), 0xFFFFFF, 5);
        return;
    }
    confirm_delete(tr("Delete?"), false, [this] { delete_selected_cues(); });
}

void MainWindow::delete_selected_cues()
{
    const QList<QPoint> cells = selected_cue_cells();
    if (cells.isEmpty())
        return;
    for (const QPoint &cell : cells) {
        const int key = current_cue_page * 8 + cell.y();
        cue_table &row = cue[key][cell.x()];
        // Only row 0 of a key carries linkage with neighbouring keys, so other rows need just the
        // clean.
        cue_clean(&row);
        if (cell.x() != 0)
            continue;
        // The neighbour's opposite flag is cleared so no key stays linked to an emptied one. The
        // key > 0 and key + 1 < CUE_KEYS bounds keep the edge keys from reaching outside cue.
        if (row.linkage_left && key > 0)
            cue[key - 1][0].linkage_right = false;
        if (row.linkage_right && key + 1 < CUE_KEYS)
            cue[key + 1][0].linkage_left = false;
        row.linkage_left = row.linkage_right = false;
    }
    update_linkage_line();
    update_tableWidget_super_cue();
    update_tableWidget_super_cue_d(-1);
    // Only the cue file is written; the success message depends on it, while the directory update
    // and panel refresh run either way.
    const bool written = save_current_scene(false, true);
    if (written)
        write_info(tr("Delete cue success!"), 0xFFFFFF, 5);
    updata_dir(5);
    on_pushButton_cue_value_to_setting_clicked();
}

QList<QPoint> MainWindow::selected_cue_cells() const
{
    QList<QPoint> cells;
    const QModelIndexList indexes = ui->tableWidget_super_cue->selectionModel()->selectedIndexes();
    // The resulting QPoint holds the row in x and the column in y. Indexes past CUE_ROWS or the 8
    // key columns are dropped.
    for (const QModelIndex &index : indexes) {
        if (index.row() < CUE_ROWS && index.column() < 8)
            cells << QPoint(index.row(), index.column());
    }
    return cells;
}

cue_table &MainWindow::cue_of_cell(const QPoint &cell) const
{
    // The returned reference is into the global cue array, so it stays valid only while
    // current_cue_page is unchanged.
    return cue[current_cue_page * 8 + cell.y()][cell.x()];
}

QList<int> MainWindow::selected_device_positions() const
{
    QList<int> positions;
    const QModelIndexList indexes = ui->tableWidget_super_dev->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : indexes) {
        // Cells beyond the last device are dropped. Sorting gives the ascending order that
        // run_mark and the reverse deletion depend on.
        const int p = index.row() * 8 + index.column();
        if (index.column() < 8 && p < dev_super.size())
            positions << p;
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}
