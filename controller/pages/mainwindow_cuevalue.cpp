// The cue panel's live value page: eight sliders per page over the channels of a cue's first
// device, moving the values the cue sends while it runs. The values live in memory only.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/startup.h"
#include "dmx/cue_values.h"
#include "dmx/superdmx_scene.h"

#include <QLabel>
#include <QSlider>

namespace {

// This is the cue the value page edits. on_pushButton_cue_setting_to_value_clicked sets
// cue_selected_col to the key index (8 times the page plus the column) and cue_selected_row to the
// cue row.
cue_table &panel_cue()
{
    return cue[cue_selected_col][cue_selected_row];
}

} // namespace

void MainWindow::setup_cue_value_panel()
{
    // All three lists follow slider order, so index k names one slider with its two labels.
    // custom_value_channel_of relies on that order.
    cue_value_ch = {ui->horizontalSlider_cue_value_0, ui->horizontalSlider_cue_value_1, ui->horizontalSlider_cue_value_2,
                    ui->horizontalSlider_cue_value_3, ui->horizontalSlider_cue_value_4, ui->horizontalSlider_cue_value_5,
                    ui->horizontalSlider_cue_value_6, ui->horizontalSlider_cue_value_7};
    label_cue_value_ch = {ui->label_cue_value_ch_0, ui->label_cue_value_ch_1, ui->label_cue_value_ch_2,
                          ui->label_cue_value_ch_3, ui->label_cue_value_ch_4, ui->label_cue_value_ch_5,
                          ui->label_cue_value_ch_6, ui->label_cue_value_ch_7};
    label_cue_value = {ui->label_cue_value_0, ui->label_cue_value_1, ui->label_cue_value_2, ui->label_cue_value_3,
                       ui->label_cue_value_4, ui->label_cue_value_5, ui->label_cue_value_6, ui->label_cue_value_7};
    for (QSlider *slider : cue_value_ch) {
        connect(slider, &QSlider::valueChanged, this, &MainWindow::cue_value_ch_valueChanged);
        connect(slider, &QSlider::sliderPressed, this, &MainWindow::cue_value_ch_sliderPressed);
    }
}

void MainWindow::on_pushButton_cue_setting_to_value_clicked()
{
    const QList<QPoint> cells = selected_cue_cells();
    // Only one selected cue can be moved. A disabled cue, or one with no channels, is ignored
    // without a message.
    if (cells.size() != 1) {
        write_info(tr("Which cue you want change?"), 0xFFFFFF, 5);
        return;
    }
    const cue_table &row = cue_of_cell(cells.first());
    if (!row.enable)
        return;
    // A custom cue does not open the value page; the custom button flashes instead.
    if (row.custom) {
        flash_custom_button();
        return;
    }
    // A cue whose first device, type or effect names nothing has no values to move.
    if (cue_value_channels(row) == 0)
        return;
    ui->stackedWidget_cue_setting_and_value->setCurrentIndex(1);
    // The cell's x is the cue row and its y the column on the current cue page.
    cue_selected_row = cells.first().x();
    cue_selected_col = current_cue_page * 8 + cells.first().y();
    cue_custom_value_page = 0;
    // The page opens at its first eight channels with no slider selected, so the step buttons do
    // nothing until a slider is pressed.
    cue_value_ch_selected = -1;
    update_custom_value();
}

void MainWindow::flash_custom_button()
{
    // A flash under way goes on: its end puts back the button's own sheet.
    if (custom_button_flash.running())
        return;
    QPushButton *button = ui->pushButton_custom;
    const auto red = [this, button] {
        button->setStyleSheet(style_button_red);
        return true;
    };
    // The button's sheet is captured when the flash starts, so both "back" steps restore what the
    // button showed before.
    const auto back = [button, sheet = button->styleSheet()] {
        button->setStyleSheet(sheet);
        return true;
    };
    custom_button_flash.start({{0, red}, {300, back}, {300, red}, {300, back}});
}

void MainWindow::update_custom_value()
{
    const cue_table &row = panel_cue();
    const int channels = cue_value_channels(row);
    const dev_effect *effect = cue_first_effect(row);
    for (int k = 0; k < 8; ++k) {
        // Page p shows channels 8p to 8p+7. For example, with 11 channels, page 1 shows channels
        // 8, 9 and 10 and hides the last five sliders.
        const int i = 8 * cue_custom_value_page + k;
        const bool shown = i < channels;
        label_cue_value_ch[k]->setVisible(shown);
        cue_value_ch[k]->setVisible(shown);
        label_cue_value[k]->setVisible(shown);
        if (!shown)
            continue;
        const bool safe = effect->channels.at(i).is_safe;
        // A safe channel is labelled "S" and disabled, so it cannot be moved.
        label_cue_value_ch[k]->setText(safe ? QStringLiteral("S") : QString::number(i + 1));
        {
            // The blocker keeps this setValue from reaching cue_value_ch_valueChanged, which would
            // write the value back and redraw the table.
            const QSignalBlocker quiet(cue_value_ch[k]);
            cue_value_ch[k]->setValue(row.custom_value.at(i));
        }
        show_custom_value_label(k, row, i);
        for (QWidget *widget : {static_cast<QWidget *>(label_cue_value_ch[k]), static_cast<QWidget *>(cue_value_ch[k]),
                                static_cast<QWidget *>(label_cue_value[k])})
            widget->setEnabled(!safe);
    }
}

void MainWindow::show_custom_value_label(int column, const cue_table &row, int channel)
{
    const dev_effect_ch &effect = cue_first_effect(row)->channels.at(channel);
    // A safe channel shows only its current value; any other shows the effect's value above the
    // current value.
    label_cue_value[column]->setText(effect.is_safe ? QString::number(row.custom_value.at(channel))
                                                    : QStringLiteral("%1\n%2").arg(effect.value).arg(row.custom_value.at(channel)));
}

void MainWindow::on_pushButton_cue_value_page_sub_clicked()
{
    if (cue_custom_value_page > 0) {
        --cue_custom_value_page;
        update_custom_value();
    }
}

void MainWindow::on_pushButton_cue_value_page_add_clicked()
{
    // For example, with 11 channels, page 0 moves on because 8 < 11, but page 1 stops because 16
    // is not less than 11.
    if (8 * (cue_custom_value_page + 1) < cue_value_channels(panel_cue())) {
        ++cue_custom_value_page;
        update_custom_value();
    }
}

int MainWindow::custom_value_channel_of(QObject *slider) const
{
    for (int k = 0; k < 8; ++k) {
        if (cue_value_ch[k] == slider)
            return k;
    }
    return -1;
}

void MainWindow::cue_value_ch_sliderPressed()
{
    const int k = custom_value_channel_of(sender());
    if (k < 0)
        return;
    cue_value_ch_selected = k;
    // Only the pressed slider is highlighted; it becomes the one the step buttons move.
    for (int other = 0; other < 8; ++other)
        cue_value_ch[other]->setStyleSheet(other == k ? style_slider_selected : style_slider);
}

void MainWindow::cue_value_ch_valueChanged(int value)
{
    const int k = custom_value_channel_of(sender());
    const int i = 8 * cue_custom_value_page + k;
    cue_table &row = panel_cue();
    // k is tested before i is used, so a sender that is not a value slider changes nothing.
    if (k < 0 || i >= cue_value_channels(row))
        return;
    row.custom_value[i] = value;
    show_custom_value_label(k, row, i);
    // After each change, custom_value_used is recomputed from all values and the cue table is
    // redrawn.
    row.custom_value_used = process_cue_custom_value();
    update_tableWidget_super_cue();
}

void MainWindow::on_pushButton_cue_value_sub_clicked()
{
    step_selected_custom_value(-1);
}

void MainWindow::on_pushButton_cue_value_add_clicked()
{
    step_selected_custom_value(1);
}

void MainWindow::step_selected_custom_value(int direction)
{
    if (cue_value_ch_selected < 0) {
        // With no slider selected, an empty message is written.
        write_info(QString(), 0xFFFFFF, 5);
        return;
    }
    const int i = 8 * cue_custom_value_page + cue_value_ch_selected;
    const cue_table &row = panel_cue();
    if (i >= cue_value_channels(row))
        return;
    const int value = row.custom_value.at(i) + direction;
    // The slider's valueChanged stores the value.
    if (value >= 0 && value <= 255)
        cue_value_ch[cue_value_ch_selected]->setValue(value);
}

void MainWindow::on_pushButton_cue_value_reset_clicked()
{
    // The values are reset in memory, then both the sliders and the cue table are redrawn from
    // them.
    reset_custom_values(panel_cue());
    update_custom_value();
    update_tableWidget_super_cue();
}

void MainWindow::on_pushButton_cue_value_to_setting_clicked()
{
    // This does nothing unless the value page is showing, so stop_super_dmx_output can call it at
    // any time.
    if (ui->stackedWidget_cue_setting_and_value->currentIndex() != 1)
        return;
    ui->stackedWidget_cue_setting_and_value->setCurrentIndex(0);
    cue_custom_value_page = 0;
    cue_value_ch_selected = -1;
    // Every slider drops its highlight, so the next opening starts unselected.
    for (QSlider *slider : cue_value_ch)
        slider->setStyleSheet(style_slider);
}
