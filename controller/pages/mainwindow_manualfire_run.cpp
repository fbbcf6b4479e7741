// A manual fire run: the panel keys of the manual fire page (group keys, PYRO ARM, READY and FIRE,
// the emergency stop), the main loop's block that steps the run, sends its fire commands and keeps
// the modules awake, and the sequencer that queues each row's due step.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "dmx/superdmx_scene.h"
#include "input/softkeyboardcontext.h"
#include "link/key_lamps.h"
#include "link/panel_keys.h"
#include "link/radio_messages.h"
#include "show/manual_fire_rows.h"
#include "show/showplayer.h"

#include <algorithm>

namespace {

/** Key word bits whose change relights the READY lamp: FIRE, READY, external ready, PYRO ARM. */
constexpr u16 kKeysOfReadyLamp = kKeyFire | kKeyReady | kKeyExternalReady | kKeyPyroArm;
constexpr int kGroupKeyRepeatMs = 200;

} // namespace

void MainWindow::show_manual_time()
{
    ui->label_manual_time->setText(time_process_ms(manual_timer));
}

void MainWindow::stop_manual_fire_clock()
{
    manual_timer_start = false;
    manual_timer = 0;
    show_manual_time();
}

void MainWindow::key_process_manualfire(u16 key, u16 changed)
{
    if (Emergency_stop) {
        stop_manual_fire_clock();
        manual_run = false;
        drop_fire_queue("emergency stop");
        manual_fire_clean_status();
        if (pyroarm_key_flag) {
            pyroarm_key_flag = false;
            ui->label_pyroarm->hide();
            ready_light = false;
            led_key2();
        }
        if (changed & kKeyEmergency)
            send_power_off_twice();
        return;
    }
    if (!manual_run && !manualfire_page_on)
        key_manualfire_group_keys(key, changed);
    if (changed & kKeyEmergency) {
        ui->label_pyroarm->setVisible(pyroarm_key_flag);
        // A super DMX scene running behind this page keeps its output on DMX ARM alone.
        if (!superdmx_page_on)
            safe_ch_key_flag = pyroarm_key_flag;
    }
    const bool ready = ready_held(key);
    ready_light_off = ready && !manualfire_page_on;
    if (!(key & kKeyFire))
        fire_key_released = true;
    if (changed & kKeyPyroArm) {
        if (pyroarm_key_flag) {
            send_power_on();
            ui->label_manual_fire_test_mode_tip->hide();
            // A test run started unarmed must not start firing now: it ends here.
            if (manual_run) {
                stop_manual_fire_clock();
                manual_run = false;
            }
            drop_fire_queue("PYRO ARM off");
        } else {
            send_power_off_twice();
            stop_manual_fire_clock();
            manual_run = false;
            drop_fire_queue("PYRO ARM off");
            // Firing without arming is a test run that sends nothing.
            if (!manualfire_must_pyroarmed)
                ui->label_manual_fire_test_mode_tip->show();
        }
    }
    if (changed & kKeysOfReadyLamp) {
        ui->label_pyroarm->setVisible(pyroarm_key_flag);
        if (!manualfire_page_on) {
            ready_light = pyroarm_key_flag;
            led_key2();
        }
    }
    key_manualfire_fire(key, ready || disable_deadman_buttom);
}

void MainWindow::key_manualfire_group_keys(u16 key, u16 changed)
{
    if (!(changed & (kKeyCue1 | kKeyCue2)))
        return;
    cue[0][0].key_active = key & kKeyCue1;
    cue[1][0].key_active = key & kKeyCue2;
    led_key2();
    const u16 held = key & (kKeyCue1 | kKeyCue2);
    if (held == kKeyCue1 || held == kKeyCue2) {
        manual_key_timer = 0;
        if (held == kKeyCue1)
            manual_fire_looking_next_group();
        else
            manual_fire_looking_previous_group();
        manual_fire_clean_group_checkbox();
    }
}

void MainWindow::key_manualfire_fire(u16 key, bool readySatisfied)
{
    const bool otherCueKeys = key & kKeyCues3To8;
    if (!(key & kKeyFire)) {
        if (otherCueKeys && !manualfire_page_on)
            write_info(tr("Nothing to do"), 0xFFFFFF, 5);
        return;
    }
    if (manualfire_page_on)
        return;
    if (!readySatisfied) {
        if (fire_key_released)
            write_info(tr("Press Ready and Fire together to fire test"), 0xFFFFFF, 5);
        if (otherCueKeys)
            write_info(tr("Nothing to do"), 0xFFFFFF, 5);
        return;
    }
    if (!fire_key_released)
        return write_info(tr("Release key,Press again"), 0xFFFFFF, 5);
    fire_key_released = false;
    if (!pyroarm_key_flag && manualfire_must_pyroarmed)
        return write_info(tr("Enable Pyro Arm first!"), 0xFFFFFF, 5);
    if (!manual_timer_start) {
        manual_timer_start = true;
        manual_fire_clean_keytime();
        drop_fire_queue("manual fire clock started");
    }
    if (manual_run)
        return write_info(tr("Fire not completed!"), 0xFFFFFF, 5);
    manual_run = true;
    // The loop sees a start even when the last run was stopped while its block did not run
    // (emergency stop, another page).
    manual_run_old = false;
    manual_run_time_base = manual_timer;
}

void MainWindow::manual_fire_pass()
{
    QTableWidget *table = ui->tableWidget_manual_fire;
    if (manual_run != manual_run_old) {
        manual_run_old = manual_run;
        if (manual_run) {
            if (manual_selected[0] == -1)
                manual_fire_looking_next_group();
            queue_completed_all.clear();
            for (int row = 0; row < manual_selected[1]; ++row)
                queue_completed_all << false;
            manual_fire_clean_group_checkbox();
        }
    }

    if (manual_run) {
        manual_fire_process_fire_queue();
    } else {
        table->setEnabled(true);
        repeat_manual_group_keys();
    }

    if (pyroarm_key_flag) {
        // The pass that locks the table against edits sends nothing.
        const bool locking = manual_run && table->isEnabled();
        if (locking) {
            table->setEnabled(false);
            if (ic)
                ic->close_keypanel();
        }
        send_fire_or_keep_alive(manual_run && !locking);
    } else if (!manualfire_must_pyroarmed && !fire_queue.isEmpty()) {
        // A test run steps through its queue, one command a pass, and sends nothing.
        fire_queue.removeFirst();
    }

    if (manual_timer_start) {
        manual_timer += 10;
        show_manual_time();
    }
}

void MainWindow::repeat_manual_group_keys()
{
    if (manualfire_page_on)
        return;
    const u16 held = u16(key_old) & (kKeyCue1 | kKeyCue2);
    if (held != kKeyCue1 && held != kKeyCue2)
        return;
    manual_key_timer += 10;
    if (manual_key_timer % kGroupKeyRepeatMs != 0)
        return;
    if (held == kKeyCue1)
        manual_fire_looking_next_group();
    else
        manual_fire_looking_previous_group();
}

void MainWindow::manual_fire_process_fire_queue()
{
    if (current_manual_fire_scene == -1) {
        write_info(tr("No scene selected"), 0xFFFFFF, 5);
        manual_run = false;
        drop_fire_queue("manual fire run without a scene");
        return;
    }
    const int first = manual_selected[0];
    const int count = std::min<int>(manual_selected[1], queue_completed_all.size());
    if (manual_fire_scene.isEmpty() || first < 0 || first + count > manual_fire_scene.size()) {
        manual_run = false;
        // What this run queued must not go out first in the next armed run.
        drop_fire_queue("manual fire rows gone");
        return;
    }
    const int elapsed = manual_timer - manual_run_time_base;
    for (int i = 0; i < count; ++i) {
        const int row = first + i;
        Manual_fire_scene &entry = manual_fire_scene[row];
        if (entry.key_time != manual_run_time_base)
            set_manual_fire_key_time(row, manual_run_time_base);
        if (queue_completed_all.at(i))
            continue;
        const int k = manual_fire_due_step(entry, elapsed);
        if (k < 0)
            continue;
        const ManualFireStep step = manual_fire_step(entry, k);
        for (const fire_data &fire : step.fires)
            queue_fire_command(fire.addr, fire.channel);
        if (!step.fires.isEmpty() || step.done)
            entry.state = 2;
        if (step.done) {
            set_manual_fire_status(row, QT_TR_NOOP("Queue_Done"));
            queue_completed_all[i] = true;
        } else if (!step.fires.isEmpty()) {
            set_manual_fire_status(row, QT_TR_NOOP("Active"));
        }
    }
    if (!fire_queue.isEmpty() || queue_completed_all.contains(false))
        return;
    for (int i = 0; i < count; ++i)
        set_manual_fire_status(first + i, QT_TR_NOOP("Done"));
    manual_run = false;
    manual_fire_looking_next_group();
}
