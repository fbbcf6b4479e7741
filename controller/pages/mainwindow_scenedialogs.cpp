// The super DMX page's dialogs: switching device types off, marking them ready, and giving the
// devices of one cue different effects.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "dmx/custom_effect.h"
#include "dmx/cue_values.h"
#include "dmx/dev_disable.h"
#include "dmx/dev_ready.h"
#include "dmx/superdmx_scene.h"

#include <algorithm>

namespace {

/** One row per device type of the scene, in order of first occurrence, with the flag of its
 *  first device; devices whose type the libraries lack give no row. */
template <typename Row>
QList<Row> type_rows(bool device_super::*flag)
{
    QList<Row> rows;
    for (const device_super &patched : qAsConst(dev_super)) {
        const device *type = library_type(patched);
        // The lookup is linear over the rows so far; order follows each type's first device in
        // dev_super.
        const bool listed = std::any_of(rows.cbegin(), rows.cend(), [&](const Row &row) {
            return row.lib == patched.lib && row.id == patched.id;
        });
        // The row is built positionally as name, flag, lib, id, so each Row type must declare its
        // fields in that order.
        if (type && !listed)
            rows.append(Row{type->productName, patched.*flag, patched.lib, patched.id});
    }
    return rows;
}

/** Copies each row's flag into every device of its type. */
template <typename Row>
void apply_type_rows(const QList<Row> &rows, bool Row::*rowFlag, bool device_super::*flag)
{
    // Devices whose type has no row, including those missing from the libraries, keep their flag.
    for (device_super &patched : dev_super) {
        const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const Row &r) {
            return r.lib == patched.lib && r.id == patched.id;
        });
        if (row != rows.cend())
            patched.*flag = (*row).*rowFlag;
    }
}

void show_modal(QDialog &dialog)
{
    dialog.setModal(true);
    dialog.show();
}

} // namespace

void MainWindow::on_pushButton_disable_clicked()
{
    // The table is rebuilt on each opening, so the dialog always starts from the scene's current
    // flags rather than an earlier edit.
    disable_table = type_rows<disable_table1>(&device_super::disable);
    dev_disable_dialog->update();
    show_modal(*dev_disable_dialog);
}

void MainWindow::on_pushButton_dev_ready_clicked()
{
    dev_ready_table = type_rows<dev_ready_table1>(&device_super::ready);
    dev_ready_dialog->update();
    show_modal(*dev_ready_dialog);
}

void MainWindow::n_dev_disable_accept()
{
    // Only the device file is written; cues do not hold these flags.
    apply_type_rows(disable_table, &disable_table1::disable, &device_super::disable);
    save_current_scene(true, false);
    update_tableWidget_super_dev(65535);
}

void MainWindow::n_dev_ready_accept()
{
    apply_type_rows(dev_ready_table, &dev_ready_table1::ready, &device_super::ready);
    save_current_scene(true, false);
    update_tableWidget_super_dev(65535);
    // The ready button is highlighted from safe_ch_key_flag_ready after the dialog's changes.
    ui->pushButton_dev_ready->setStyleSheet(safe_ch_key_flag_ready ? style_button_selected : style_button);
}

void MainWindow::on_pushButton_custom_clicked()
{
    const QList<QPoint> cells = selected_cue_cells();
    if (cells.isEmpty()) {
        write_info(tr("Which cue you want change?"), 0xFFFFFF, 5);
        return;
    }
    const int key = current_cue_page * 8 + cells.first().y();
    const int row = cells.first().x();
    if (cue[key][row].dev_id.isEmpty()) {
        write_info(tr("No device!"), 0xFFFFFF, 5);
        return;
    }
    // Only the first selected cell is edited, even if more are selected.
    custom_effect_dialog->fill(key, row);
    show_modal(*custom_effect_dialog);
}

void MainWindow::n_custom_effect_accept()
{
    const int key = custom_effect_dialog->cue_key();
    const int row = custom_effect_dialog->cue_row();
    // Negative key or row means the dialog holds no cue, so nothing is applied.
    if (key < 0 || row < 0)
        return;
    cue_table &edited = cue[key][row];
    const QList<int> chosen = custom_effect_dialog->chosen_effects();
    // The PC link may have cleared or redefined the cue while the dialog was open.
    if (chosen.size() != edited.dev_id.size() || chosen.isEmpty())
        return;
    edited.effect_select = chosen;
    // The cue counts as custom only when at least one device's effect differs from the first.
    edited.custom = std::any_of(chosen.cbegin(), chosen.cend(), [&](int e) { return e != chosen.first(); });
    const QList<QPoint> cells = selected_cue_cells();
    // The effect combo and custom button show the cue only when it is the single selected cell, so
    // only then are they updated.
    const bool shown = cells.size() == 1 && &cue_of_cell(cells.first()) == &edited;
    if (edited.custom) {
        reset_custom_values(edited);
        if (shown) {
            ui->pushButton_custom->setStyleSheet(style_button_selected);
            ui->comboBox_super_effect->clear();
        }
        on_pushButton_cue_value_to_setting_clicked();
    } else if (shown) {
        ui->pushButton_custom->setStyleSheet(style_button);
        ui->comboBox_super_effect->clear();
        // Back to one shared effect, the combo lists the first device type's effects and selects
        // the common one.
        if (const device *type = cue_first_type(edited)) {
            for (const dev_effect &effect : type->effects)
                ui->comboBox_super_effect->addItem(effect.effectName);
        }
        ui->comboBox_super_effect->setCurrentIndex(edited.effect_select.first());
    }
    update_tableWidget_super_cue();
    save_current_scene(false, true);
}

void MainWindow::on_comboBox_super_effect_currentIndexChanged(int index)
{
    // An index past the list is reset to effect 0.
    if (index >= ui->comboBox_super_effect->count()) {
        ui->comboBox_super_effect->setCurrentIndex(0);
        write_info(tr("Choose the right effect!"), 0xFFFFFF, 5);
    }
}
