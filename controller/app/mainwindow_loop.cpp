// The 10 ms main loop: one pass per timer tick, its blocks in a fixed order.
// The pages only change global state; the loop consumes it.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "link/key_lamps.h"
#include "link/panel_link.h"
#include "link/radio_messages.h"
#include "link/rf22b.h"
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
    // 1
    system_tick += 10;

    // 2: wireless analyser buffer exchange.
    if (current_page() == PageAnalyser) {
        if (buffer_changed) {
            const int shown = which_buffer == 0 ? 1 : 0;
            // The analyser page's table (update_tableWidget_wireless_analyzer) shows half `shown` here.
            buffer_low_len[shown] = 0;
            buffer_high_len[shown] = 0;
            buffer_changed = false;
        } else {
            buffer_request_change = true;
        }
    }

    // 3: radio receive of module replies (module poll) runs here on the module check page.

    // 4
    if (system_tick % 1000 == 0)
        loop_once_a_second();

    // 5
    read_dmx_link();

    // 6
    read_panel_link([this](const u8 *frame) { handle_panel_frame(frame); });

    // 7: super DMX cue engine (pages 1 and 4 or superdmx_page_on, without Emergency_stop).
    // 8: idle countdown of the super DMX cue settings (page 1 or superdmx_page_on).
    // 9: send_dmx_simple() on the simple DMX page.

    // 10: show player block.
    if (current_page() == PageAutoFire && !Emergency_stop) {
        if (play_video_flag != 1 && autofire_abnormal && system_tick % 300 == 0)
            led_key2();   // blinks the FIRE lamp
        if (system_tick % 40 == 0) {
            send_dmx_auto_fire();
            if (autofire_change_page)
                rewrite_autofire_row();
        } else if (pyroarm_key_flag) {
            send_fire_or_keep_alive();
        }
    }

    // 11: the DMX frame leaves every 40 ms on every page, also under Emergency_stop.
    if (system_tick % 40 == 0)
        write_dmx_frame();

    // 12: USB stick detection on the USB page, once a second.
    // 13: module poll and scan on the module check page.
    // 14: manual fire stepping (page 11 or manualfire_page_on, without Emergency_stop).

    // 15
    if (current_page() == PageNoise && system_tick % 1000 == 0)
        show_noise_levels();

    report_hardware_faults();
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
        if (auto *combo = findChild<QComboBox *>(QStringLiteral("comboBox_Wireless_DMX_id"))) {
            combo->setCurrentIndex(wireless_dmx_id);
            combo->blockSignals(false);
        }
        show_stm32_version();
        set_named_text(QStringLiteral("label_setup_backlight_value"), QString::number(backlight_pwm) + "%");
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
    set_named_text(QStringLiteral("label_setup_version_stm32_value"), version_text(version_stm32));
}

void MainWindow::show_noise_levels()
{
    const struct { quint8 (*read)(quint8); const char *slider; const char *label; const char *log; } bands[] = {
        {ReadRawRC1, "horizontalSlider_noise_low", "label_noise_low_value", "NOSIE_LOW"},
        {ReadRawRC2, "horizontalSlider_noise_high", "label_noise_high_value", "NOSIE_HIGH"},
    };
    for (const auto &band : bands) {
        const int level = band.read(0x26);   // received signal strength
        if (auto *slider = findChild<QSlider *>(QLatin1String(band.slider)))
            slider->setValue(level);
        set_named_text(QLatin1String(band.label), QString::number(level));
        qDebug() << band.log << level;
    }
}

void MainWindow::report_hardware_faults()
{
    for (const QString &failure : take_serial_link_failures())
        write_info(failure, 0xFF0000, 5);
    if (take_radio_send_timeouts() > 0)
        write_info(tr("Radio send timed out"), 0xFF0000, 5);
}

// Labels of pages that other parts of the window build are looked up by name.
void MainWindow::set_named_text(const QString &name, const QString &text)
{
    if (auto *label = findChild<QLabel *>(name))
        label->setText(text);
}

void MainWindow::rf22_rev_data_process(const u8 *data)
{
    const ModuleReply reply = decode_module_reply(data);
    if (reply.kind == ModuleReply::Channels) {
        const u16 used = fire_dev_ch_used[current_slave & 0xFF];
        for (int i = 0; i < 16; ++i) {
            auto *label = findChild<QLabel *>(QStringLiteral("label_check_%1").arg(i));
            if (!label)
                continue;
            label->show();
            label->setStyleSheet(channel_indicator_style((reply.channelState >> i) & 1, (used >> i) & 1));
        }
    } else if (reply.kind == ModuleReply::Battery) {
        const QString level = reply.battery < 0 ? tr("ERR") : QString::number(reply.battery) + "%";
        set_named_text(QStringLiteral("label_check_bat"), tr("Bat:") + level);
    }
}
