// The back button: leaving each page, with the refusals that keep an armed or running page open.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/my_icon.h"
#include "dmx/dev_disable.h"
#include "dmx/superdmx_scene.h"
#include "link/gpio.h"
#include "link/key_lamps.h"
#include "link/radio_messages.h"
#include "app/startup.h"

#include <QDebug>
#include <QPushButton>

#include <algorithm>

namespace {

// Clears data_dmx from index 3 up to but not including 515, which is 512 entries; the first three
// entries keep their values.
void zero_dmx_channels()
{
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
}

} // namespace

// Every refusal uses the same red colour and the same 5 as write_info's last argument. It returns
// void, so a void handler can end with `return refuse(...)` in one line.
void MainWindow::refuse(const QString &text)
{
    write_info(text, 0xFF0000, 5);
}

// Picks the exit by the page the stacked widget shows. A page with no case of its own goes
// straight to go_home.
void MainWindow::on_pushButton_back_clicked()
{
    switch (ui->stackedWidget->currentIndex()) {
    case PageSuperDmx:
        back_from_super_dmx();
        break;
    case PageLibraryEditor:
        back_from_library_editor();
        break;
    case PageSimpleDmx:
        back_from_simple_dmx();
        break;
    case PageDeviceGrid:
        // The device grid returns to the super DMX page, not home, so the dialogs it may have
        // opened are closed first and do not stay over that page.
        close_enable_dialog();
        close_picture_editor();
        show_page(PageSuperDmx);
        break;
    case PageAutoFire:
        back_from_autofire();
        break;
    case PageUsb:
        back_from_usb();
        break;
    case PageCheckSlave:
        back_from_check_slave();
        break;
    case PageManualFire:
        back_from_manual_fire();
        break;
    case PageAnalyser:
        // The analyser flag is cleared before going home, so it does not stay set once the page is
        // gone.
        wireless_analyzer_start = false;
        go_home();
        break;
    default:
        go_home();
        break;
    }
}

// This is the shared stop for the super DMX output, used by the super DMX exit and by the manual
// fire exit. The order is: drop the safe channel flag and refresh the device table, put the lamp
// out, zero the channels, stop every cue row and redraw all of them (-1), then turn the ready
// light off and update the lamps.
void MainWindow::stop_super_dmx_output()
{
    safe_ch_key_flag = false;
    update_tableWidget_super_dev_d();
    led_key(0);
    zero_dmx_channels();
    stop_all_cue_rows();
    update_tableWidget_super_cue_d(-1);
    ready_light = false;
    led_key2();
    // This only acts when the cue value page is showing; it puts the panel back on its setting
    // page.
    on_pushButton_cue_value_to_setting_clicked();
    close_enable_dialog();
    // The check button's own handler runs only while check_flag is set, so check mode is left the
    // way its button leaves it.
    if (check_flag)
        on_pushButton_check_clicked();
}

void MainWindow::close_picture_editor()
{
    // Only a picture editor in character mode leaves the window free for the back button.
    if (picture_editor->isVisible())
        picture_editor->close();
}

void MainWindow::close_enable_dialog()
{
    if (dev_disable_dialog->isVisible())
        dev_disable_dialog->close();
}

// The manual fire status is cleaned and saved before its timer and run flags are reset. Then any
// queued fire is dropped, with a reason text.
void MainWindow::stop_manual_fire_run()
{
    manual_fire_clean_status();
    save_manual_fire();
    manual_timer = 0;
    manual_run = false;
    manual_timer_start = false;
    drop_fire_queue("manual fire page left");
}

void MainWindow::back_from_super_dmx()
{
    // DMX ARM is tested first. PYRO ARM only blocks this exit while the manual fire page runs
    // alongside super DMX.
    if (dmxarm_key_flag)
        return refuse(tr("Please Disarm : DMX!"));
    if (manualfire_page_on && pyroarm_key_flag)
        return refuse(tr("Please Disarm : PYRO!"));
    stop_super_dmx_output();
    close_picture_editor();
    // Leaving super DMX also ends a manual fire run that was on alongside it.
    // back_from_manual_fire does the same for super DMX through superdmx_page_on.
    if (manualfire_page_on) {
        manualfire_page_on = false;
        stop_manual_fire_run();
    }
    go_home();
}

void MainWindow::back_from_library_editor()
{
    // If the library scenes job is busy, the press does nothing and no message is shown. The
    // operator presses back again later.
    if (dmxarm_key_flag)
        return refuse(tr("Please Disarm : DMX!"));
    // The scenes the editor changes are read and written beside the loop: the super DMX page
    // takes the scene in use once they are.
    if (loop_jobs().busy(LibraryScenesJob))
        return;
    // On the first press with unsaved edits, only the warning runs. Once its blink ends,
    // library_edits_warned is set, so the next press reaches the reload below and the edits are
    // thrown away.
    if (change_but_not_save)
        return warn_unsaved_library();
    if (library_edits_warned)
        read_user_library_again();
    // The scene in use is read again, then both tables and the cue panel are rebuilt from it
    // before the super DMX page is shown.
    zero_dmx_channels();
    read_current_scene();
    update_tableWidget_super_dev(65535);
    update_tableWidget_super_cue();
    reset_cue_panel();
    reset_cue_times();
    tableWidget_super_dev_id_old = -1;
    show_page(PageSuperDmx);
}

void MainWindow::warn_unsaved_library()
{
    // The warning is red with a 10, longer than the 5 used by refusals.
    write_info(tr("Changed something,but not saved!\nIf you don't want to save, press back again."),
               0xFF0000, 10);
    // Back stays disabled for the whole blink, so a second press cannot skip the warning.
    ui->pushButton_back->setEnabled(false);
    // findChild returns null when no button has that name, which is why both lambdas test save.
    auto *save = findChild<QPushButton *>(QStringLiteral("pushButton_dev_save"));
    const auto lit = [this, save] {
        if (save)
            save->setStyleSheet(style_button_selected);
        return true;
    };
    const auto dark = [this, save] {
        if (save)
            save->setStyleSheet(style_button);
        return true;
    };
    // Back takes the next press once the save button has blinked twice.
    library_warning_blink.start({{0, lit}, {300, dark}, {300, lit}, {300, dark}}, [this](bool) {
        // Clearing change_but_not_save lets the next back press pass the unsaved test.
        // library_edits_warned makes that press reload the user library.
        change_but_not_save = false;
        library_edits_warned = true;
        ui->pushButton_back->setEnabled(true);
    });
}

void MainWindow::back_from_simple_dmx()
{
    if (dmxarm_key_flag)
        return refuse(tr("Please Disarm : DMX!"));
    zero_dmx_channels();
    led_key(0);
    safe_ch_key_flag = false;
    on_pushButton_simple_clear_all_clicked();
    go_home();
}

// Shows one message naming every armed key and returns true if any is armed, so the caller just
// returns. For example, with only PYRO armed it shows "Please Disarm : PYRO!" and returns true.
bool MainWindow::refuse_while_armed()
{
    if (dmxarm_key_flag && pyroarm_key_flag)
        refuse(tr("Please Disarm : DMX and PYRO!"));
    else if (dmxarm_key_flag)
        refuse(tr("Please Disarm : DMX!"));
    else if (pyroarm_key_flag)
        refuse(tr("Please Disarm : PYRO!"));
    return dmxarm_key_flag || pyroarm_key_flag;
}

void MainWindow::back_from_autofire()
{
    // play_video_flag == 2 is refused before the arm keys are tested, so "Stop first!" wins over a
    // disarm message.
    if (play_video_flag == 2)
        return refuse(tr("Stop first!"));
    if (refuse_while_armed())
        return;
    zero_dmx_channels();
    show_play_state(QT_TR_NOOP("Stop"));
    play_video_finished(0, 0);
    autofire_cue_list.clear();
    qDebug() << "DEBUG-";
    play_video_flag = 1;
    led_key(0);
    safe_ch_key_flag = false;
    fire_key_flag = false;
    ready_light_off = false;
    close_panic_notice();
    go_home();
}

void MainWindow::back_from_usb()
{
    // The page to go back to comes from usb_disk_page_open called with false. Only a return to the
    // auto fire page is held back, while blink_while_armed reports true.
    const int page = usb_disk_page_open(false, PageHome);
    if (page == PageAutoFire && blink_while_armed())
        return;
    show_page(page);
}

void MainWindow::back_from_check_slave()
{
    // A running scan is stopped, and the address reset to 00, even when the PYRO refusal below
    // keeps the page open.
    if (check_scan) {
        check_scan = false;
        current_slave = 0;
        ui->lineEdit_check_current_addr->setText(QStringLiteral("00"));
    }
    if (pyroarm_key_flag)
        return refuse(tr("Please Disarm : Pyro!"));
    ui->tableWidget_check_scan->setRowCount(0);
    // With open false, this only reads the page stored when the check page was opened.
    const int page = check_slave_page_open(false, PageHome);
    if (page == PageManualFire) {
        ui->label_check_which_proj->setText(check_slave_proj_back);
        // Going back to manual fire restores the project label and fire_dev_ch_used from their
        // back copies; the scan on this page reads fire_dev_ch_used.
        std::copy(std::begin(fire_dev_ch_used_back), std::end(fire_dev_ch_used_back), fire_dev_ch_used);
    }
    show_page(page);
}

void MainWindow::back_from_manual_fire()
{
    // This mirrors back_from_super_dmx: PYRO ARM always blocks, and DMX ARM blocks only while
    // super DMX runs alongside.
    if (pyroarm_key_flag)
        return refuse(tr("Please Disarm : Pyro!"));
    if (superdmx_page_on && dmxarm_key_flag)
        return refuse(tr("Please Disarm : DMX!"));
    stop_manual_fire_run();
    if (superdmx_page_on) {
        superdmx_page_on = false;
        stop_super_dmx_output();
    }
    go_home();
}
