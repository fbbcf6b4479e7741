// The 10 ms main loop: one pass per timer tick, its blocks in a fixed order.
// The pages only change global state; the loop consumes it.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "hw/loop_handler.h"
#include "dmx/cue_engine.h"
#include "dmx/send_dmx_super.h"
#include "dmx/simple_dmx.h"
#include "dmx/superdmx_scene.h"
#include "link/key_lamps.h"
#include "link/panel_link.h"
#include "link/radio_messages.h"
#include "link/rf22b.h"
#include "show/showplayer.h"
#include "hw/serial_link.h"

#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QSlider>

int MainWindow::current_page() const
{
    return ui->stackedWidget->currentIndex();
}

void MainWindow::timer_out0()
{
    const LoopHandler pass;
    // 1
    system_tick += 10;

    // 2
    if (current_page() == PageAnalyser)
        exchange_wireless_analyzer_buffers();

    // 3
    if (current_page() == PageCheckSlave)
        receive_module_replies();

    // 4
    if (system_tick % 1000 == 0)
        loop_once_a_second();

    // 5
    read_dmx_link();

    // 6: the time code of the frames read is one reading, the newest frame's.
    read_panel_link([this](const u8 *frame) { handle_panel_frame(frame); });
    take_time_code_reading();

    // 7
    if ((current_page() == PageSuperDmx || current_page() == PageDeviceGrid || superdmx_page_on) && !Emergency_stop)
        run_super_dmx();

    // 8
    if (current_page() == PageSuperDmx || superdmx_page_on)
        super_dmx_idle_tick();
    // 9
    if (current_page() == PageSimpleDmx)
        send_dmx_simple();

    // 10: show player block.
    if (current_page() == PageAutoFire && !Emergency_stop) {
        if (play_video_flag != 1 && autofire_abnormal && system_tick % 300 == 0)
            led_key2();   // blinks the FIRE lamp
        // A step that came a little before its slot, or passes that fell behind their 10 ms grid,
        // leave the 40 ms steps off the slots: a slot that came due between two steps is played
        // now, and the steps begin at this pass.
        if (system_tick % 40 != 0 && slot_due_between_ticks())
            system_tick -= system_tick % 40;
        // Under time code the slots that the time read in this pass reaches leave in this pass
        // too; the 40 ms steps go on beside them (the code's loss is counted in those).
        const bool tick = system_tick % 40 == 0;
        if (tick || time_code_step_due()) {
            if (tick)
                send_dmx_auto_fire();
            else
                step_on_time_code();
            if (autofire_change_page)
                rewrite_autofire_row();
        } else if (pyroarm_key_flag) {
            // Fire commands leave only while the show plays; the keep-alive goes on regardless.
            send_fire_or_keep_alive(play_video_flag == 2);
        }
    }

    // 11: the DMX frame leaves every 40 ms on every page, also under Emergency_stop.
    if (system_tick % 40 == 0) {
        write_dmx_frame();
        show_dmx_frame_sent();
    }

    // 12: the stick commands run beside the loop; a detection starts only when the last has ended,
    // and an installer taken off the stick before it.
    if (!usb_command_under_way()) {
        if (!staged_installer.isEmpty())
            start_staged_installer();
        else if (current_page() == PageUsb && system_tick % 1000 == 0)
            usb_disk_detect();
    }

    // 13
    if (current_page() == PageCheckSlave)
        poll_module();

    // 14: manual fire stepping
    if ((current_page() == PageManualFire || manualfire_page_on) && !Emergency_stop)
        manual_fire_pass();

    // 15
    if (current_page() == PageNoise && system_tick % 1000 == 0)
        show_noise_levels();

    // The results of the work beside the loop (the show's reads, and what peers and the operator
    // asked for) are taken after the loop's own work, for the next pass.
    loop_jobs().take();
    tell_show_load_progress();

    report_hardware_faults();
}

// The super DMX cue engine, then the scene's DMX output.
void MainWindow::run_super_dmx()
{
    const CuePassReport report = run_cue_engine(system_tick);
    dev_running_flag = report.any_running;
    for (int column = 0; column < 8; ++column) {
        if (report.changed_columns & (1u << column))
            update_tableWidget_super_cue_d(column);
    }
    if (report.key_went_dark)
        led_key2();
    update_tableWidget_super_dev_d();
    send_dmx_super();
}

// One of the 16 visible rows of the show's cue table per 40 ms slot.
void MainWindow::rewrite_autofire_row()
{
    write_cue_window_row(autofire_change_page_count);
    if (++autofire_change_page_count >= 16) {
        autofire_change_page_count = 0;
        autofire_change_page = false;
    }
}

void MainWindow::loop_once_a_second()
{
    ui->dateTimeEdit->setDateTime(QDateTime::currentDateTime());
    if (language_changed) {
        language_changed = false;
        // Retranslation overwrote these texts.
        ui->label_power->setText(power_text(power_value));
        ui->comboBox_Wireless_DMX_id->setCurrentIndex(wireless_dmx_id);
        ui->comboBox_Wireless_DMX_id->blockSignals(false);
        show_stm32_version();
        ui->label_setup_backlight_value->setText(QString::number(backlight_pwm) + "%");
    }
    info_second_tick();
    if (autofire_pushbutton_lock_3sec_flag > 0)
        --autofire_pushbutton_lock_3sec_flag;
}

void MainWindow::handle_panel_frame(const u8 *frame)
{
    if (frame[0] == kPanelVersionFrame) {
        version_stm32 = frame[13];
        show_stm32_version();
        return;
    }
    if (take_power_reading(frame))
        show_power();
    key_process(u16((frame[3] << 8) | frame[4]));
    if (current_page() == PageAutoFire && !Emergency_stop)
        time_code_process(frame);
}

void MainWindow::show_power()
{
    ui->label_power->setStyleSheet(power_style(power_value));
    ui->label_power->setText(power_text(power_value));
}

void MainWindow::show_stm32_version()
{
    ui->label_setup_version_stm32_value->setText(version_text(version_stm32));
}

void MainWindow::report_hardware_faults()
{
    for (const QString &failure : take_serial_link_failures())
        write_info(failure, 0xFF0000, 5);
    if (take_radio_send_timeouts() > 0)
        write_info(tr("Radio send timed out"), 0xFF0000, 5);
}

void MainWindow::rf22_rev_data_process(const u8 *data)
{
    const ModuleReply reply = decode_module_reply(data);
    if (reply.kind == ModuleReply::Channels) {
        const u16 used = fire_dev_ch_used[current_slave & 0xFF];
        for (int i = 0; i < 16; ++i) {
            QLabel *label = check_channel_labels[i];
            label->show();
            label->setStyleSheet(channel_indicator_style((reply.channelState >> i) & 1, (used >> i) & 1));
        }
    } else if (reply.kind == ModuleReply::Battery) {
        const QString level = reply.battery < 0 ? tr("ERR") : QString::number(reply.battery) + "%";
        ui->label_check_bat->setText(tr("Bat:") + level);
    }
}
