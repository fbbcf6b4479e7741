// Panel keys: the arm switches, the emergency stop, READY and FIRE on the pages that use them.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/emergency_stop2.h"
#include "link/key_lamps.h"
#include "link/panel_keys.h"
#include "link/radio_messages.h"
#include "link/rf22b.h"
#include "show/showplayer.h"

#include <QDebug>

#include <algorithm>

namespace {

// Turns the panel's key bitmask into the shared flags (arm switches, emergency stop, ready light)
// and into actions on the page shown. key_process compares each key word with the previous one and
// sets the arm and emergency flags first. It then hands the word and its changed bits to the
// handler of the current page, or of a page kept on, and stores the word as key_old last. On the
// auto fire page FIRE starts or stops the show, and the pyro arm switch sends the radio power-on
// or power-off messages.
constexpr u16 kKeyFireOrReady = kKeyFire | kKeyReady | kKeyExternalReady;
constexpr u16 kCalibration = kKeyReady | kKeyCue8;

// Clears the 512 bytes from index 3 through 514 (515 − 3 = 512); the three bytes before them keep
// their values.
void zero_dmx_channels()
{
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
}

} // namespace

void MainWindow::key_process(u16 key)
{
    // Set bits are the keys that went down or up since the last call. A zero word means nothing
    // changed, and the arm and emergency state is then left as it was.
    const u16 changed = u16(key ^ u16(key_old));
    const int page = ui->stackedWidget->currentIndex();

    if (changed) {
        pyroarm_key_flag = key & kKeyPyroArm;
        dmxarm_key_flag = key & kKeyDmxArm;
        if ((changed & kKeyPyroArm) && !pyroarm_key_flag)
            drop_fire_queue("PYRO ARM off");
        // Only the edge into the stop acts: while the key stays held, Emergency_stop is already
        // set, so neither branch runs again.
        if ((key & kKeyEmergency) && !Emergency_stop) {
            Emergency_stop = true;
            drop_fire_queue("emergency stop");
            static const int panicPages[] = {PageSuperDmx, PageSimpleDmx, PageDeviceGrid, PageAutoFire, PageManualFire};
            if (std::find(std::begin(panicPages), std::end(panicPages), page) != std::end(panicPages))
                panic_notice_dialog->show();
            // The lamp answers the button itself, whatever the page and its own lamps.
            led_key2();
        } else if (!(key & kKeyEmergency) && Emergency_stop) {
            Emergency_stop = false;
            close_panic_notice();
            led_key2();
        }
    }

    // Only a fresh press of the combination starts the calibration, never beside a playing show.
    if (page == PageHome && (key & kCalibration) == kCalibration && (key_old & kCalibration) != kCalibration
        && play_video_flag != 2)
        start_touch_calibration();

    // The super DMX and simple DMX pages act on the keys here, before the manual fire page.
    if (page == PageSuperDmx || page == PageDeviceGrid || superdmx_page_on) {
        // While the stop holds, the emergency handler runs on every key word, not only on a
        // change.
        if (Emergency_stop)
            key_process_superdmx_emergency();
        else if (changed)
            key_process_superdmx(key, changed);
    }

    if (page == PageSimpleDmx && changed)
        key_process_simpledmx(key, changed);

    // The manual fire handler is called on every key word, with changed zero when nothing moved.
    if (page == PageManualFire || manualfire_page_on)
        key_process_manualfire(key, changed);

    if (page == PageAutoFire) {
        if (Emergency_stop)
            key_process_autofire_emergency(changed);
        else if (changed)
            key_process_autofire(key, changed);
    }

    if (page == PageCheckSlave && (changed & kKeyPyroArm)) {
        ui->label_pyroarm->setVisible(pyroarm_key_flag);
        if (check_scan) {
            check_scan = false;
            write_info(tr("Stop scan"), 0xFFFFFF, 5);
        }
        ready_light = pyroarm_key_flag;
        led_key2();
    }

    // Stored last, so every handler above compared against the previous word; the calibration test
    // needs that to see a fresh press.
    key_old = key;
}

void MainWindow::close_panic_notice()
{
    if (panic_notice_dialog->isVisible())
        panic_notice_dialog->close();
}

void MainWindow::send_power_on()
{
    to_tx_mode(RF_BUF_power_on, sizeof RF_BUF_power_on);
    wireless_power_on_timer = 0;   // the keep-alive counts from here
}

void MainWindow::send_power_off_twice()
{
    for (int i = 0; i < 2; ++i)
        to_tx_mode(RF_BUF_power_off, sizeof RF_BUF_power_off);
}

void MainWindow::key_process_autofire_emergency(u16 changed)
{
    // This runs on every key word while the stop holds, so the DMX bytes are zeroed each time.
    // Only the power-off waits for the emergency key's own edge.
    zero_dmx_channels();
    if (play_video_flag == 2) {
        pause_show(QT_TR_NOOP("Pause"));
        fire_key_flag = false;
        clear_autofire_abnormal();
        led_key2();
    }
    if (safe_ch_key_flag) {
        safe_ch_key_flag = false;
        ready_light = false;
        led_key2();
    }
    if (pyroarm_key_flag) {
        pyroarm_key_flag = false;
        ui->label_pyroarm->hide();
    }
    if (dmxarm_key_flag) {
        dmxarm_key_flag = false;
        ui->label_dmxarm->hide();
    }
    if (changed & kKeyEmergency)
        send_power_off_twice();
}

void MainWindow::key_process_autofire(u16 key, u16 changed)
{
    ready_light_off = ready_held(key);
    // Records that FIRE was let go, so the next press counts as a new one in key_autofire_fire.
    if (!(key & kKeyFire))
        fire_key_released = true;
    if (changed & kKeyPyroArm) {
        if (pyroarm_key_flag) {
            send_power_on();
            // What came due while the arm was off never leaves: the arm going off dropped it.
            drop_fire_queue("PYRO ARM off");
        } else {
            send_power_off_twice();
        }
    }
    ui->label_pyroarm->setVisible(pyroarm_key_flag);
    ui->label_dmxarm->setVisible(dmxarm_key_flag);
    autofire_ready_proc();
    if (fire_key_flag)
        autofire_abnormal_proc();
    else
        clear_autofire_abnormal();
    ready_light = safe_ch_key_flag;
    led_key2();
    if (key & kKeyFireOrReady)
        key_autofire_fire(key);
}

void MainWindow::key_autofire_fire(u16 key)
{
    const bool fire = key & kKeyFire;
    // Mode 1 is the mode the FIRE key drives. In the other modes (2 reads the MIDI timecode, any
    // other the LTC one) a fresh FIRE press can only pause a playing show whose timecode is
    // absent, and not when timecode_stop_firing_stop is set.
    if (auto_fire_mode != 1) {
        write_info(tr("MIDI and LTC mode not need pressed!"), 0xFFFFFF, 5);
        const bool present = auto_fire_mode == 2 ? time_midi.present : time_ltc.present;
        if (play_video_flag == 2 && !timecode_stop_firing_stop && !present && fire && fire_key_released) {
            pause_show(QT_TR_NOOP("Paused"));
            auto_fire_init_dmx_data();
            fire_key_flag = false;
            clear_autofire_abnormal();
            led_key2();
            fire_key_released = false;
            write_info(QString(), 0xFFFFFF, 5);
        }
        return;
    }
    if (dot_row <= 0)
        return write_info(tr("No autofire project!"), 0xFFFFFF, 5);

    bool pressed = false;
    // With a show running, a fresh FIRE press stops it through the same play button. Starting
    // needs FIRE with READY held, or disable_deadman_buttom set.
    if (fire_key_flag) {
        if (fire && fire_key_released) {
            fire_key_flag = false;
            on_pushButton_auto_play_clicked();
            pressed = true;
        }
    } else if (fire && (ready_held(key) || disable_deadman_buttom)) {
        if (refuse_play_during_reload())
            return;
        fire_key_flag = true;
        on_pushButton_auto_play_clicked();
        pressed = true;
    }
    if (!pressed)
        return;
    if (fire_key_flag)
        autofire_abnormal_proc();
    else
        clear_autofire_abnormal();
    led_key2();
    // Cleared so that FIRE still held on the next key word does not toggle the show again.
    fire_key_released = false;
}
