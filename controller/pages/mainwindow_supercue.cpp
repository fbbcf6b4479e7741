// The cue grid of the super DMX page: cell texts and running colours, the arrows of rows out of
// view, the key faces, paging through the cue pages, selecting a cue into the cue panel, and the
// links between neighbouring keys with their bars.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/key_pictures.h"
#include "hw/loop_handler.h"

#include "dmx/cue_keys.h"
#include "dmx/superdmx_scene.h"
#include "hw/dataroot.h"
#include "link/key_lamps.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// Indexed by a cue's dir pattern 0 to 4, in the same order as the direction buttons in updata_dir:
// together, right, left, center, side.
const char *const kArrows[] = {"↑↑↑", "→", "←", "→←", "←→"};

QString direction_arrow(int pattern)
{
    // Any other pattern, such as the 5 that updata_dir takes to clear the buttons, gives an empty
    // arrow.
    return pattern >= 0 && pattern <= 4 ? QString::fromUtf8(kArrows[pattern]) : QString();
}

} // namespace

QString MainWindow::time_proc(int ms, int decimals)
{
    // Turns milliseconds into seconds with the given decimals: 1500 with 1 gives "1.5", and 100
    // with 2 gives "0.10".
    return QString::number(float(ms) / 1000.0f, 'f', decimals);
}

// Builds three lines: the library product name of the cue's first device, the effect name, and the
// device range with all_or_not and the direction arrow. An empty dev_id leaves the name and both
// range numbers empty.
QString MainWindow::cue_cell_text(const cue_table &row) const
{
    const device_super *first = row.dev_id.isEmpty() ? nullptr : scene_device(row.dev_id.first());
    const device *type = first ? library_type(*first) : nullptr;
    const QString name = type ? type->productName : QString();
    QString effect;
    if (row.custom) {
        effect = QStringLiteral("custom");
    } else if (type) {
        // value(0, -1) turns an empty effect_select into -1, so the effect line stays empty, as it
        // also does for an index outside the type's effect list.
        const int index = row.effect_select.value(0, -1);
        if (index >= 0 && index < type->effects.size())
            effect = type->effects.at(index).effectName;
    }
    const QString firstNumber = row.dev_id.isEmpty() ? QString() : QString::number(row.dev_id.first());
    const QString lastNumber = row.dev_id.isEmpty() ? QString() : QString::number(row.dev_id.last());
    // The range uses the first and last entries of dev_id as they are stored, not the lowest and
    // highest: dev_id {3, 4, 5} with dir 1 gives " 3~5 / ", then all_or_not, then " / →".
    QString third = QStringLiteral(" %1~%2 / %3 / %4").arg(firstNumber, lastNumber, row.all_or_not,
                                                             direction_arrow(row.dir));
    if (row.custom_value_used)
        third += QStringLiteral(" / V");
    return name + '\n' + effect + '\n' + third;
}

QString MainWindow::key_face_sheet(const QString &picture, bool locked, bool selected, bool editing) const
{
    const QString background = QStringLiteral("QPushButton{background-image: url(%1);}").arg(picture);
    // The padlock stands at the key's right end, beside its text, not over it.
    const QString lock = locked ? QStringLiteral("QPushButton{image: url(\":/lock.png\");image-position: right;}") : QString();
    // Editing overrides selection and lock when the base style is chosen, but the padlock and the
    // picture are still appended after it.
    if (editing)
        return style_cue_key_editing + lock + background;
    if (selected)
        return (locked ? style_cue_key_locked_selected : style_cue_key_selected) + lock + background;
    return (locked ? style_cue_key_locked : style_cue_key) + lock + background;
}

void MainWindow::show_key_face(int column, bool editing)
{
    // Key index across pages: page index 1, column 2 is key 10, which is labelled "key11" when it
    // has no picture.
    const int key = 8 * current_cue_page + column;
    const cue_table &first = cue[key][0];
    const QString picture = key_pictures->name(column);
    // The padlock shows only on a key whose first row holds a cue that is both enabled and locked.
    const QString sheet = key_face_sheet(picture, first.enable && first.key_locked, false, editing);
    const QString text = picture.isEmpty() ? QStringLiteral("key%1").arg(key + 1) : QString();
    // Both key buttons of the column get the same face: index column and index column + 8, which
    // setup_super_dmx_page binds to pushButton_keyN and pushButton_keyN_2.
    for (QPushButton *button : {pushbutton_super_locked_key[column], pushbutton_super_locked_key[column + 8]}) {
        button->setStyleSheet(sheet);
        button->setText(text);
    }
}

void MainWindow::update_tableWidget_super_cue()
{
    for (int c = 0; c < 8; ++c) {
        const int key = 8 * current_cue_page + c;
        // Read anew each time the page is drawn: a picture may have come since.
        key_pictures->ask(c, cue_key_picture(key));
        show_key_face(c);
        for (int r = 0; r < CUE_ROWS; ++r) {
            const cue_table &row = cue[key][r];
            QTableWidgetItem *item = ui->tableWidget_super_cue->item(r, c);
            // A row without an enabled cue shows empty. The tool tip carries the full text because
            // the cells do not wrap.
            item->setText(row.enable ? cue_cell_text(row) : QString());
            item->setToolTip(item->text());
        }
    }
    // Icons are set last, after all texts, and they read the enabled flags of every row on the
    // page.
    update_have_next_cue_tips();
}

void MainWindow::update_tableWidget_super_cue_d(int column)
{
    // A negative column recolours all eight columns, 0 to 7 recolours only that column, and
    // anything above 7 does nothing.
    const int from = column < 0 ? 0 : column;
    const int to = column < 0 ? 7 : column;
    if (from > 7)
        return;
    for (int c = from; c <= to; ++c) {
        for (int r = 0; r < CUE_ROWS; ++r) {
            const cue_table &row = cue[8 * current_cue_page + c][r];
            QBrush brush(Qt::transparent);
            // A running cue is red while safe_ch_key_flag is set and grey otherwise; a cue that is
            // not running is transparent.
            if (row.running)
                brush = safe_ch_key_flag ? QBrush(Qt::red) : QBrush(QColor(0x80, 0x80, 0x80));
            QTableWidgetItem *item = ui->tableWidget_super_cue->item(r, c);
            // A cell is recoloured only when its brush changes, so an unchanged cell is not
            // repainted.
            if (item->data(Qt::BackgroundRole).value<QBrush>() != brush)
                colour_cell(item, brush, ui->tableWidget_super_cue->palette().color(QPalette::Text));
        }
    }
}

void MainWindow::update_have_next_cue_tips()
{
    // The icons are built on the first call and kept.
    static const QIcon none(QStringLiteral(":/have_cue_null.png"));
    static const QIcon down(QStringLiteral(":/have_cue_down.png"));
    static const QIcon up(QStringLiteral(":/have_cue_up.png"));
    // The scroll bar value counts rows scrolled; the checks below act only on values 0 to 2.
    const int position = ui->tableWidget_super_cue->verticalScrollBar()->value();
    for (int c = 0; c < 8; ++c) {
        const int key = 8 * current_cue_page + c;
        for (int r = 0; r < CUE_ROWS; ++r) {
            QTableWidgetItem *item = ui->tableWidget_super_cue->item(r, c);
            // A row without an enabled cue always loses its icon.
            if (!cue[key][r].enable) {
                item->setIcon(none);
                continue;
            }
            // Scrolled to 0, row 1 points down if row 2 holds a cue. At 1, row 1 points up, and
            // row 2 points down if row 3 holds a cue. At 2, row 2 points up. Any other enabled
            // cell keeps the icon it had.
            if (position == 0 && r == 1)
                item->setIcon(cue[key][2].enable ? down : none);
            else if (position == 1 && r == 1)
                item->setIcon(up);
            else if (position == 1 && r == 2)
                item->setIcon(cue[key][3].enable ? down : none);
            else if (position == 2 && r == 2)
                item->setIcon(up);
        }
    }
}

// Only the upper key row, indices 0 to 7, is restyled. Column -1 leaves no key selected, and here
// the padlock follows key_locked alone.
void MainWindow::updata_lock_key(int column)
{
    for (int c = 0; c < 8; ++c) {
        const int key = 8 * current_cue_page + c;
        pushbutton_super_locked_key[c]->setStyleSheet(
            key_face_sheet(key_pictures->name(c), cue[key][0].key_locked, c == column));
    }
}

void MainWindow::updata_dir(int pattern)
{
    QPushButton *const buttons[] = {ui->pushButton_together, ui->pushButton_right, ui->pushButton_left,
                                    ui->pushButton_center, ui->pushButton_side};
    // Unstyles the button marked last and marks the new one. A pattern outside 0 to 4, such as 5,
    // leaves no button marked but is still remembered in dir_old.
    if (dir_old >= 0 && dir_old <= 4)
        buttons[dir_old]->setStyleSheet(style_button);
    if (pattern >= 0 && pattern <= 4)
        buttons[pattern]->setStyleSheet(style_button_selected);
    dir_old = pattern;
}

void MainWindow::reset_cue_panel()
{
    ui->tableWidget_super_dev->clearSelection();
    ui->tableWidget_super_cue->clearSelection();
    ui->lineEdit_super_dev_name->clear();
    ui->comboBox_super_effect->clear();
    updata_lock_key(-1);
    updata_dir(5);
}

void MainWindow::reset_cue_times()
{
    // Sets the defaults: d 1.0, t 0.10 with its field enabled, p 1.0 and count 1. The cg field is
    // left as it is.
    ui->lineEdit_time_d->setText(time_proc(1000, 1));
    ui->lineEdit_time_t->setEnabled(true);
    ui->lineEdit_time_t->setText(time_proc(100, 2));
    ui->lineEdit_time_p->setText(time_proc(1000, 1));
    ui->lineEdit_time_c->setText(QStringLiteral("1"));
}

void MainWindow::show_cue_page_labels()
{
    // Page index 2 gives "17~24", and both page labels show it.
    const QString range = QStringLiteral("%1~%2").arg(8 * current_cue_page + 1).arg(8 * (current_cue_page + 1));
    ui->label_cue_current_page->setText(range);
    ui->label_cue_current_page_2->setText(range);
}

// Shows another cue page; links being edited are saved first, so that no press acts with the
// old page's columns.
void MainWindow::change_cue_page(int page)
{
    if (cue_linkage_flag)
        end_linkage_editing();
    // The page is set before the redraws, which all find their cues through current_cue_page.
    current_cue_page = page;
    update_tableWidget_super_cue();
    update_tableWidget_super_cue_d(-1);
    update_tableWidget_super_dev_d();
    led_key2();
    reset_cue_panel();
    update_linkage_line();
}

void MainWindow::step_cue_page(int step)
{
    const int page = current_cue_page + step;
    // Pages run from 0 to CUE_KEYS / 8 - 1. A step outside that range changes nothing, but the
    // page number and labels are still shown again.
    if (page >= 0 && page < CUE_KEYS / 8) {
        change_cue_page(page);
        on_pushButton_cue_value_to_setting_clicked();
    }
    write_info(tr("Current page is ") + QString::number(current_cue_page + 1), 0xFFFFFF, 5);
    show_cue_page_labels();
}

void MainWindow::on_pushButton_page_sub_clicked()
{
    step_cue_page(-1);
}

void MainWindow::on_pushButton_page_add_clicked()
{
    step_cue_page(1);
}

// The second pair of page buttons steps the same way as the first pair.
void MainWindow::on_pushButton_page_sub_2_clicked()
{
    step_cue_page(-1);
}

void MainWindow::on_pushButton_page_add_2_clicked()
{
    step_cue_page(1);
}

void MainWindow::on_pushButton_more_clicked()
{
    show_page(PageDeviceGrid);
}

void MainWindow::show_cue_times(const cue_table &row)
{
    ui->lineEdit_time_d->setText(time_proc(row.time_d, 1));
    // Pattern 0 has no t time, so its field is disabled and empty.
    ui->lineEdit_time_t->setEnabled(row.dir != 0);
    ui->lineEdit_time_t->setText(row.dir != 0 ? time_proc(row.time_t, 2) : QString());
    updata_dir(row.dir);
    ui->lineEdit_time_p->setText(time_proc(row.time_p, 1));
    // A count of 11 reads "infinite": 3 shows "3", and 11 shows "infinite".
    auto count = [](int n) { return n == 11 ? QStringLiteral("infinite") : QString::number(n); };
    ui->lineEdit_time_c->setText(count(row.time_c));
    ui->lineEdit_time_cg->setText(count(row.time_cg));
}

void MainWindow::on_tableWidget_super_cue_itemPressed(QTableWidgetItem *)
{
    const QList<QTableWidgetItem *> selected = ui->tableWidget_super_cue->selectedItems();
    // An emptied selection also clears the device selection, while a multiple selection leaves the
    // panel as it is.
    if (selected.isEmpty()) {
        ui->tableWidget_super_dev->clearSelection();
        return;
    }
    if (selected.size() != 1)
        return;
    const int row = selected.first()->row();
    const int column = selected.first()->column();
    // During linkage editing a press changes the links instead of the panel, and edit_linkage
    // reports when the editing has ended.
    if (cue_linkage_flag) {
        const LinkageEdit edit = edit_linkage(row, column, &cue_linkage_col_left, &cue_linkage_col_right);
        if (edit == LinkageEdit::End)
            end_linkage_editing();
        else
            update_linkage_line();
        return;
    }
    show_cue_in_panel(row, column);
    // A press held for one second reaches cue_table_timer_out, which starts linkage editing; a
    // click, which completes on release, stops the timer before that.
    cue_table_timer.start(1000);
}

// Fills the cue panel from the cue of cell (row, column) and marks its devices and key.
void MainWindow::show_cue_in_panel(int row, int column)
{
    const cue_table &selected = cue[8 * current_cue_page + column][row];
    ui->tableWidget_super_dev->clearSelection();
    updata_lock_key(column);
    on_pushButton_cue_value_to_setting_clicked();
    // A cell without a cue shows the default times and an empty device and effect, and forgets the
    // remembered device type.
    if (!selected.enable) {
        ui->lineEdit_time_d->setText(time_proc(1000, 1));
        ui->lineEdit_time_t->setEnabled(true);
        ui->lineEdit_time_t->setText(time_proc(100, 2));
        ui->lineEdit_time_p->setText(time_proc(1000, 1));
        ui->lineEdit_time_c->setText(QStringLiteral("1"));
        ui->lineEdit_time_cg->setText(QStringLiteral("1"));
        ui->lineEdit_super_dev_name->clear();
        ui->comboBox_super_effect->clear();
        ui->pushButton_custom->setStyleSheet(style_button);
        tableWidget_super_dev_id_old = -1;
        updata_dir(5);
        return;
    }
    // Device numbers are 1-based: number 10 selects row 1, column 1. Numbers outside 1 to the
    // scene's device count select nothing.
    for (int number : selected.dev_id) {
        if (QTableWidgetItem *cell = ui->tableWidget_super_dev->item((number - 1) / 8, (number - 1) % 8);
            cell && number >= 1 && number <= dev_super.size())
            cell->setSelected(true);
    }
    show_cue_times(selected);
    const device_super *first = selected.dev_id.isEmpty() ? nullptr : scene_device(selected.dev_id.first());
    const device *type = first ? library_type(*first) : nullptr;
    // Without a first device in the scene, the name and effects stay empty and the remembered type
    // is cleared.
    if (!first) {
        ui->lineEdit_super_dev_name->clear();
        ui->comboBox_super_effect->clear();
        ui->pushButton_custom->setStyleSheet(style_button);
        tableWidget_super_dev_id_old = -1;
        return;
    }
    // The selected cue's device type, as a device press compares it.
    tableWidget_super_dev_id_old = first->id;
    tableWidget_super_dev_lib_old = first->lib;
    ui->lineEdit_super_dev_name->setText(type ? type->productName : QString());
    ui->comboBox_super_effect->clear();
    // A custom cue leaves the effect box empty and marks the custom button.
    if (selected.custom) {
        ui->pushButton_custom->setStyleSheet(style_button_selected);
        return;
    }
    if (type) {
        for (const dev_effect &effect : type->effects)
            ui->comboBox_super_effect->addItem(effect.effectName);
    }
    // The box shows the first entry of effect_select, or effect 0 when the list is empty.
    ui->comboBox_super_effect->setCurrentIndex(selected.effect_select.value(0, 0));
    ui->pushButton_custom->setStyleSheet(style_button);
}

void MainWindow::on_tableWidget_super_cue_itemClicked(QTableWidgetItem *)
{
    cue_table_timer.stop();
}

void MainWindow::cue_table_timer_out()
{
    const LoopHandler handler;
    cue_table_timer.stop();
    const QList<QTableWidgetItem *> selected = ui->tableWidget_super_cue->selectedItems();
    // Linkage editing starts only for a single selected cell in row 0 that holds an enabled cue.
    if (selected.size() != 1 || selected.first()->row() != 0)
        return;
    const int key = 8 * current_cue_page + selected.first()->column();
    if (!cue[key][0].enable)
        return;
    cue_linkage_flag = true;
    // Grey bars mark the editing; end_linkage_editing turns them green again.
    for (QLabel *bar : label_cue_linkage)
        bar->setStyleSheet(QStringLiteral("background-color: rgb(200, 200, 200);"));
    label_cue_linkage[selected.first()->column()]->show();
    // Fills cue_linkage_col_left and cue_linkage_col_right for this key; later presses pass them
    // to edit_linkage.
    find_linkage_cue(key, &cue_linkage_col_left, &cue_linkage_col_right);
}

bool MainWindow::end_linkage_editing()
{
    cue_linkage_flag = false;
    for (QLabel *bar : label_cue_linkage)
        bar->setStyleSheet(QStringLiteral("background-color: rgb(115, 210, 22);"));
    // The scene is saved before the bars are redrawn, and the save's result is what this returns.
    const bool saved = save_current_scene(false, true);
    update_linkage_line();
    return saved;
}

void MainWindow::update_linkage_line()
{
    for (int c = 0; c < 8; ++c) {
        const cue_table &first = cue[8 * current_cue_page + c][0];
        QLabel *bar = label_cue_linkage[c];
        // A column's bar is hidden unless the cue in its first row links left or right.
        if (!first.linkage_left && !first.linkage_right) {
            bar->hide();
            continue;
        }
        const bool both = first.linkage_left && first.linkage_right;
        // x is 10 + 154c, or 20 + 154c for a right-only link; the width is 154 when both sides
        // link and 144 otherwise. Column 2 linked right only spans 328 to 472, and column 3 linked
        // left only spans 472 to 616, so the two bars meet.
        const int x = (first.linkage_right && !first.linkage_left ? 20 : 10) + 154 * c;
        bar->setGeometry(x, 545, both ? 154 : 144, 3);
        bar->show();
    }
}
