// The cue keys on the touch screen: a short touch makes a key latching or momentary, a long touch
// opens the key's picture; the direction buttons of the selected cue and the four scene buttons.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/key_pictures.h"
#include "dmx/cue_keys.h"
#include "hw/loop_handler.h"

#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"
#include "link/key_lamps.h"

#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

int MainWindow::cue_key_column(QObject *button) const
{
    const auto found = std::find(pushbutton_super_locked_key.begin(), pushbutton_super_locked_key.end(), button);
    // The list holds several rows of eight buttons, so the index modulo 8 gives the column 0 to 7
    // for any row. A sender not in the list gives -1.
    return found == pushbutton_super_locked_key.end() ? -1 : int(found - pushbutton_super_locked_key.begin()) % 8;
}

void MainWindow::pushbutton_super_locked_key_pressed()
{
    const int column = cue_key_column(sender());
    if (column < 0)
        return;
    // Each touch starts out short. The one-second timer runs only for an enabled key, so touching
    // a disabled key can never open a picture.
    key_long_touch = false;
    if (cue[8 * current_cue_page + column][0].enable) {
        // The column is remembered here because key_timer_out has no sender to ask.
        which_key = column;
        key_timer.start(1000);
    }
}

void MainWindow::pushbutton_super_locked_key_released()
{
    const int column = cue_key_column(sender());
    key_timer.stop();
    // The release that ends a long touch belongs to the picture, not to the lock.
    const bool longTouch = key_long_touch;
    // If key_timer_out fired during this touch, the release only clears the flag and the lock is
    // left as it is.
    key_long_touch = false;
    if (column >= 0 && !longTouch)
        pushbutton_super_locked_key_clicked(column);
}

void MainWindow::pushbutton_super_locked_key_clicked(int column)
{
    cue_table &first = cue[8 * current_cue_page + column][0];
    if (first.enable) {
        // Only the key's first row holds the lock. The scene is saved even when the key is
        // disabled and nothing changed.
        first.key_locked = !first.key_locked;
        show_key_face(column);
    }
    save_current_scene(false, true);
}

void MainWindow::key_timer_out()
{
    const LoopHandler handler;
    key_timer.stop();
    // Setting key_long_touch here is what makes the coming release skip the lock toggle.
    key_long_touch = true;
    pushbutton_super_locked_key_double_clicked(which_key);
}

void MainWindow::pushbutton_super_locked_key_double_clicked(int column)
{
    // The key index is 8 times the cue page plus the column; for example, page 2, column 3 gives
    // key 19.
    const int key = 8 * current_cue_page + column;
    if (!cue[key][0].enable)
        return;
    open_picture_editor(key);
    show_key_face(column, true);
}

void MainWindow::n_my_icon_accept()
{
    report_picture_save();
    // After the editor accepts, the picture of every enabled key on the current page is asked for
    // again, then the scene is saved.
    for (int c = 0; c < 8; ++c) {
        const int key = 8 * current_cue_page + c;
        if (cue[key][0].enable) {
            // The editor may have drawn it anew.
            key_pictures->ask(c, cue_key_picture(key));
            show_key_face(c);
        }
    }
    save_current_scene(false, true);
}

void MainWindow::set_cue_direction(int pattern, const QString &refusal)
{
    const QList<QTableWidgetItem *> selected = ui->tableWidget_super_cue->selectedItems();
    // Exactly one cell must be selected. With none or with several, updata_dir(5) is called and
    // the refusal text is shown.
    if (selected.size() != 1) {
        updata_dir(5);
        write_info(refusal, 0xFFFFFF, 5);
        return;
    }
    // The cell's column picks the key on the current page and its row picks the cue row. The
    // direction is stored even on a disabled row, but only an enabled row redraws the table and
    // saves.
    cue_table &row = cue[8 * current_cue_page + selected.first()->column()][selected.first()->row()];
    row.dir = pattern;
    if (row.enable) {
        update_tableWidget_super_cue();
        save_current_scene(false, true);
    }
    updata_dir(pattern);
}

void MainWindow::on_pushButton_together_clicked()
{
    set_cue_direction(0, tr("Which cue you want change?"));
}

void MainWindow::on_pushButton_right_clicked()
{
    set_cue_direction(1, tr("Which cue you want change?"));
}

void MainWindow::on_pushButton_left_clicked()
{
    set_cue_direction(2, tr("which cue you want change?"));
}

void MainWindow::on_pushButton_center_clicked()
{
    set_cue_direction(3, tr("Which cue you want change?"));
}

void MainWindow::on_pushButton_side_clicked()
{
    set_cue_direction(4, tr("Which cue you want change?"));
}

void MainWindow::pushButton_dev_cue_Fx_clicked()
{
    // The scene cannot change while DMX is armed.
    if (dmxarm_key_flag) {
        write_info(QStringLiteral("DMX Arm"), 0xFFFFFF, 5);
        return;
    }
    const int pressed = int(std::find(std::begin(pushButton_dev_cue_Fx), std::end(pushButton_dev_cue_Fx), sender())
                            - std::begin(pushButton_dev_cue_Fx));
    // A sender that is not one of the four scene buttons gives 4 and is ignored.
    if (pressed >= 4)
        return;
    if (pressed != current_sys_dev_cue_index) {
        // Timing edits live in memory until a save: the scene being left keeps them, and stays
        // shown, its key still marked, when its file cannot be written.
        const bool saved = cue_linkage_flag ? end_linkage_editing() : save_current_scene(false, true);
        if (!saved)
            return;
        // Only after the save succeeds are the output zeroed and the cues cleared. Then the index
        // moves, and the new scene is read; its callback moves the panel back to the setting page.
        std::fill(data_dmx + 3, data_dmx + 515, u8(0));
        cue_clean_all();
        update_tableWidget_super_cue_d(-1);
        led_key2();
        reset_cue_panel();
        current_sys_dev_cue_index = pressed;
        update_tableWidget_super_cue();
        update_linkage_line();
        read_current_scene([this] {
            on_pushButton_cue_value_to_setting_clicked();
            if (check_flag)
                check_twinkle_count = -1;
        });
    }
    // Pressing the scene already in use skips the switch and only restyles the four buttons.
    for (int i = 0; i < 4; ++i)
        pushButton_dev_cue_Fx[i]->setStyleSheet(i == pressed ? style_button_selected : style_button);
}
