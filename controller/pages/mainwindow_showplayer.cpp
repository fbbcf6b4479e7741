// The show player's tick and the autofire page's controls that move the show.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "show/cuelist.h"
#include "dotformat.h"
#include "hw/board_clock.h"
#include "link/key_lamps.h"
#include "link/radio_messages.h"
#include "show/showplayer.h"
#include "show/showtime.h"

#include <QDebug>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

namespace {

constexpr int kOffsetLimitMs = 30000;

} // namespace

void MainWindow::send_dmx_auto_fire()
{
    const qint64 now = board_clock().nowMs();
    if (tick_last_ms >= 0 && (now - tick_last_ms < 35 || now - tick_last_ms > 45))
        qDebug() << "e" << now - tick_last_ms;
    tick_last_ms = now;
    if (dmxarm_key_flag != dmxarm_key_flag_old) {
        dmxarm_key_flag_old = dmxarm_key_flag;
        auto_fire_init_dmx_data();
    }
    if (dot_row <= 0)
        return;   // no show loaded: nothing to step, no slot length to divide by
    if (auto_fire_mode != 1)
        follow_external_time(true);
    play_show_step();
}

bool MainWindow::time_code_step_due() const
{
    if (auto_fire_mode == 1 || play_video_flag != 2 || dot_row <= 0)
        return false;
    const ShowTime &time = show_time();
    // A due slot that waited for its block plays once the block is there, not at the next frame.
    if (waiting_slot_can_play() && time.position() / dot_ratio >= time.nextSlot())
        return true;
    const bool fresh = auto_fire_mode == 2 ? time_midi.fresh : time_ltc.fresh;
    return fresh
           && (time.externalStartWaits() || time.externalJumpWaits() || time.position() / dot_ratio != time.lastPlayedSlot());
}

void MainWindow::step_on_time_code()
{
    follow_external_time(false);
    play_show_step();
}

void MainWindow::play_show_step()
{
    ShowTime &time = show_time();
    if (play_video_flag != 2) {
        time.stopInternalClock();
        ui->label_wav->hide();
        return;
    }

    // The internal clock is real time and time code moved the clock to itself, so a late pass
    // plays what came due meanwhile.
    if (auto_fire_mode == 1) {
        // The loop's 10 ms grid begins where the show clock does: no later step comes a fraction
        // of a millisecond before its slot, which would then wait for the next pass.
        if (time.internalClockStarts())
            loop_timer.start();
        time.readInternalClock();
    }
    const int t = qMax(0, time.clock() + time_offset);
    ui->label_time_cur->setText(time_process_ms(t));
    if (!no_wav_file && t > dot_wav_delay)
        pcm_data_process(t - dot_wav_delay);

    const int due = t / dot_ratio;
    const int played = play_due_slots(t, qMin(due, dot_row - 1));
    release_reached_fires();
    if (played == 0 && due >= dot_row && time.nextSlot() >= dot_row)
        pass_end_of_show(t);
}

// On the internal clock, or running on by it while the time code is lost, whether the playing show
// has reached a slot it has not played yet.
bool MainWindow::slot_due_between_ticks() const
{
    const ShowTime &time = show_time();
    if (play_video_flag != 2 || dot_row <= 0 || time.nextSlot() >= dot_row)
        return false;
    const int clock = time.internalClockNow();   // -1 while the time code leads the show
    return clock >= 0 && clock + time_offset >= time.nextSlot() * dot_ratio && slot_held(time.nextSlot());
}

// The show time now by what the show follows: the internal clock, or the board clock running on
// without code, or the time code by its last reading and the board time since it arrived.
int MainWindow::show_time_now() const
{
    const ShowTime &time = show_time();
    const bool byCode = auto_fire_mode != 1 && time.internalClockNow() < 0;
    return qMax(time.clock(), byCode ? time.externalNow() : -1) + time_offset;
}

int MainWindow::play_due_slots(int t, int lastDue)
{
    const int now = show_time_now();
    QVector<MissedFire> missed;
    // Slots come due more than a second ago are passed whole, their blocks unread: the show
    // catches up with the slots whose fires may still leave.
    const int inTime = now > ShowTime::kMissedAfterMs ? (now - ShowTime::kMissedAfterMs + dot_ratio - 1) / dot_ratio : 0;
    if (show_time().nextSlot() < qMin(inTime, lastDue + 1)) {
        const int to = qMin(inTime, lastDue + 1);
        miss_slots_before(to, now, missed);
        place_cue_states_at(qMin(t, to * dot_ratio));
    }
    int played = 0;
    for (int slot = show_time().nextSlot(); slot <= lastDue && played < kCatchUpSlotsPerTick && slot_arrived(slot);
         slot = show_time().nextSlot(), ++played) {
        current_nnn = slot / 16;
        if (!autofire_cue_list.isEmpty())
            advance_cue_states(qMin(t, (slot + 1) * dot_ratio - 1));
        play_slot_output(slot, now - slot * dot_ratio, missed);
        load_next_block(slot);
    }
    if (!missed.isEmpty())
        report_missed_fires(missed);
    return played;
}

void MainWindow::report_missed_fires(const QVector<MissedFire> &missed)
{
    const auto cue_text = [](int row) { return row >= 0 ? QString::number(row + 1) : QStringLiteral("?"); };
    for (const MissedFire &fire : missed) {
        qWarning().noquote() << QStringLiteral("fire missed: cue %1, module %2, channel %3, %4 ms late")
                                    .arg(cue_text(fire.cue), module_address_text(fire.module))
                                    .arg(fire.channel)
                                    .arg(fire.lateMs);
    }
    const MissedFire &first = missed.first();
    const QString text = missed.size() == 1 ? tr("Missed: cue %1, module %2, channel %3, %4 ms late")
                                                  .arg(cue_text(first.cue), module_address_text(first.module))
                                                  .arg(first.channel)
                                                  .arg(first.lateMs)
                                            : tr("Missed %1 fires: cue %2, module %3, channel %4, %5 ms late, ...")
                                                  .arg(missed.size())
                                                  .arg(cue_text(first.cue), module_address_text(first.module))
                                                  .arg(first.channel)
                                                  .arg(first.lateMs);
    write_info(text, 0xFF0000, 5);
}

void MainWindow::pass_end_of_show(int t)
{
    // Past the last slot the channels rest; the show stops once its music has ended and the fire
    // commands of its last slots have left.
    const bool musicPlays = !no_wav_file && t - dot_wav_delay < wav_time_max;
    const bool firesLeft = pyroarm_key_flag && (!fire_queue.isEmpty() || held_fire_count() > 0);
    if (!musicPlays && !firesLeft) {
        play_video_finished(0, 0);
        if (auto_fire_mode != 1)
            show_time().endRunOnCode();
    }
    auto_fire_init_dmx_data();
}

void MainWindow::advance_cue_states(int t)
{
    const int first = p_expect.value(0);
    if (first < autofire_cue_list.size() && autofire_cue_list.at(first).state == 1
        && autofire_cue_list.at(first).time <= t) {
        const int page = first / 16;
        for (int row : qAsConst(p_expect)) {
            autofire_cue &cue = autofire_cue_list[row];
            cue.state = 2;
            if (row / 16 != page)
                continue;
            const bool armed = safe_ch_key_flag || (cue.text[0] == QLatin1String("Dmx") && dmxarm_key_flag)
                               || (cue.text[0] == QLatin1String("Pyro") && pyroarm_key_flag);
            show_cue_state(row, armed ? QColor(Qt::red) : QColor(Qt::darkGray));
        }
        const int next = p_expect.last() + 1;
        if (next < autofire_cue_list.size()) {
            p_expect.clear();
            const int time = autofire_cue_list.at(next).time;
            for (int row = next; row < autofire_cue_list.size() && autofire_cue_list.at(row).time == time; ++row) {
                autofire_cue_list[row].state = 1;
                p_expect << row;
                if (row / 16 == page)
                    show_cue_state(row, Qt::darkGray);
            }
        }
    }

    const int group = p_expect.value(0);
    const int groupPage = group / 16;
    for (int row = qMax(0, (groupPage - 1) * 16); row < group; ++row) {
        autofire_cue &cue = autofire_cue_list[row];
        if (cue.state == 3 || cue.time_end > t)
            continue;
        cue.state = 3;
        if (row / 16 == groupPage)
            show_cue_state(row, Qt::transparent);
    }
    if (groupPage != p_expect_page) {
        p_expect_page = groupPage;
        autofire_change_page = true;
        autofire_change_page_count = 0;
    }
}

// Under time code the show clock follows the time code's readings (one a pass: the newest frame
// read) up to the furthest time the code has reached since it last jumped: it never runs ahead of
// the code, and a code a little behind it (less than the sync limit) is waited for rather than
// followed back over slots already played. Where the controller fell behind a code that ran on
// (late passes, a stall) or the code goes slower or faster, the slots in between play in order,
// each one's fires left unsent and named missed once the show reaches it more than a second late.
// A reading that breaks from what the one before and the board time since predict, ahead or back,
// is a jump: the show synchronises to it and no cue it passes over leaves, nor is it used up. No
// frame of the code for three 40 ms ticks' time is a loss (a code at half speed sends a frame at
// least every 83 ms): the show pauses (timecode_stop_firing_stop) or runs on by the board clock
// from where the code's last reading arrived, until the code comes back.
void MainWindow::follow_external_time(bool tick)
{
    ShowTime &time = show_time();
    if (play_video_flag == 2) {
        bool &fresh = auto_fire_mode == 2 ? time_midi.fresh : time_ltc.fresh;
        if (fresh) {
            fresh = false;
            time.stopInternalClock();
        } else if (!tick || !time.codeLost()) {
            return;
        } else if (timecode_stop_firing_stop) {
            qDebug() << "timeout";
            pause_show(QT_TR_NOOP("Paused"));
            auto_fire_init_dmx_data();
            fire_key_flag = false;
            if (auto_fire_mode == 3)
                clear_autofire_abnormal();
            led_key2();
            return;
        } else {
            time.runOnWithoutCode();
            if (!time.externalJumpWaits())
                return;
        }
    }

    const int start = time.takeExternalStart();
    if (start >= 0)
        sync_to_external_time(start);
    const int jump = time.takeExternalJump();
    if (jump >= 0)
        sync_to_external_time(jump);
    time.followExternal();
}

// The show repositioned to the time code's time ms, at a start or a jump: its slot plays next and
// fires only what begins in it. A fire lit across the landing began before the code got there:
// passed over, it stays unused for play that reaches its slot later (a jump back before it); one
// that left already leaves no more in this run, however often the code goes back over it.
void MainWindow::sync_to_external_time(int ms)
{
    ShowTime &time = show_time();
    qDebug() << "sync" << ms << time.clock();
    time.syncToExternal(ms);
    const int t = ms + time_offset;
    ui->label_time_cur->setText(time_process_ms(qMax(0, t)));
    load_block_for_slot(qMax(0, t) / dot_ratio);
    fire_only_rising_at(time.nextSlot());
    place_cue_states_at(t);
}

// The cue states after a move of the show to t: rows before it Done, the group at or after it
// Queued, its page redrawn when the Queued group moved to another.
void MainWindow::place_cue_states_at(int t)
{
    queue_group_at(t, false);
    const int groupPage = queued_page();
    if (groupPage != p_expect_page) {
        p_expect_page = groupPage;
        autofire_change_page = true;
        autofire_change_page_count = 0;
    }
    redraw_group_page_states();
}

void MainWindow::redraw_group_page_states()
{
    const int first = queued_page() * 16;
    for (int row = first; row < first + 16 && row < autofire_cue_list.size(); ++row)
        show_cue_state(row, autofire_cue_list.at(row).state == 1 ? QColor(Qt::darkGray) : QColor(Qt::transparent));
}

void MainWindow::reposition_show(int t, bool restart)
{
    load_block_for_slot(qMax(0, t) / dot_ratio);
    queue_group_at(t, restart);
    p_expect_page = queued_page();
    show_cue_window();
}

void MainWindow::pause_show(const char *state)
{
    play_video_flag = 3;
    show_time().stopInternalClock();
    hold_fire_queue("pause");
    show_play_state(state);
}

void MainWindow::show_play_state(const char *state)
{
    play_state = state;
    ui->label_auto_play->setText(tr(state));
}

void MainWindow::show_project_list_title(const char *title)
{
    project_list_title = title;
    ui->treeWidget_autofire_list->headerItem()->setText(0, tr(title));
}

void MainWindow::on_pushButton_auto_play_clicked()
{
    if (auto_fire_mode != 1 || dot_row < 1)
        return;
    switch (play_video_flag) {
    case 1:
        play_video_flag = 2;
        show_play_state(QT_TR_NOOP("Play"));
        show_project_list_title(QT_TR_NOOP("Autofire_proj   LOCK"));
        break;
    case 2:
        pause_show(QT_TR_NOOP("Pause"));
        auto_fire_init_dmx_data();
        break;
    default:
        play_video_flag = 2;
        show_play_state(QT_TR_NOOP("Play"));
        break;
    }
}

void MainWindow::play_video_finished(int exit_code, int exit_status)
{
    qDebug() << "play_video_finished" << exit_code << exit_status;
    QSlider *slider = ui->horizontalSlider;
    const auto slider_to_start = [slider] {
        const bool blocked = slider->blockSignals(true);
        slider->setValue(0);
        slider->blockSignals(blocked);
    };
    if (play_video_flag == 1) {
        qDebug() << "DEBUG11";
        if (slider->value() > 0)
            slider_to_start();
        return;
    }

    play_video_flag = 1;
    play_video_flag_n = 1;   // a drag of the position slider that outlives the stop resumes nothing
    auto_fire_init_dmx_data();
    show_play_state(QT_TR_NOOP("Stop"));
    show_project_list_title(QT_TR_NOOP("Autofire_proj"));
    slider_to_start();
    ui->label_time_now->setText(time_process_ms(0));
    have[0] = 2;
    ui->label_auto_slider->update();

    rewind_show_buffers();

    show_time().rewind();
    p_expect_page = 0;
    time_offset = 0;
    ui->label_time_offset->setText(QStringLiteral("0"));
    ui->label_time_cur->setText(QStringLiteral("00:00:00:000"));

    fire_key_flag = false;
    ready_light = safe_ch_key_flag;
    led_key2();
    drop_fire_queue("show stopped");
    ui->label_wav->hide();

    queue_first_group();
    show_cue_window();
}

bool MainWindow::buttons_locked()
{
    if (autofire_pushbutton_lock_3sec_flag <= 0)
        return false;
    write_info(tr("Wait %1 sec").arg(autofire_pushbutton_lock_3sec_flag), 0xFFFFFF,
               autofire_pushbutton_lock_3sec_flag);
    return true;
}

void MainWindow::on_pushButton_auto_reset_clicked()
{
    if (buttons_locked())
        return;
    if (play_video_flag == 2)
        return write_info(tr("Stop first!"), 0xFFFFFF, 5);
    play_video_finished(0, 0);
}

void MainWindow::update_data_fired()
{
    if (dot_row > 0)
        load_block_for_slot(qMax(0, show_time().clock() + time_offset) / dot_ratio);
}

void MainWindow::step_time_offset(int step)
{
    if (auto_fire_mode != 1)
        return write_info(tr("Only for manual mode"), 0xFFFFFF, 5);
    if (dot_row < 1 || buttons_locked())
        return;
    if (qAbs(time_offset + step) <= kOffsetLimitMs)
        time_offset += step;
    ui->label_time_offset->setText(QString::number(time_offset));
    show_offset_buttons();
    update_data_fired();
}

void MainWindow::show_offset_buttons()
{
    // Their two lines keep the form's font size in either look.
    const QString formFont = QStringLiteral("QPushButton{font-size:15px;}");
    set_widget_style("pushButton_auto_rewind", (time_offset < 0 ? style_button_selected : style_button) + formFont);
    set_widget_style("pushButton_auto_forward", (time_offset > 0 ? style_button_selected : style_button) + formFont);
}

void MainWindow::on_pushButton_auto_rewind_clicked()
{
    step_time_offset(-dotformat::SLOT_MS);
}

void MainWindow::on_pushButton_auto_forward_clicked()
{
    step_time_offset(dotformat::SLOT_MS);
}

void MainWindow::on_horizontalSlider_sliderPressed()
{
    if (auto_fire_mode != 1)
        return;
    flag_horizontalSlider = true;
    play_video_flag_n = play_video_flag;
    if (play_video_flag == 2) {
        play_video_flag = 3;
        show_time().stopInternalClock();
        hold_fire_queue("position slider pressed");
    }
}

void MainWindow::on_horizontalSlider_sliderReleased()
{
    if (auto_fire_mode != 1)
        return;
    flag_horizontalSlider = false;
    play_video_flag = play_video_flag_n;
}

void MainWindow::on_horizontalSlider_valueChanged(int value)
{
    if (!flag_horizontalSlider || dot_row < 1)
        return;
    show_time().moveTo(int(qint64(value) * dot_len_max / 4000) * dotformat::SLOT_MS);
    const int t = show_time().clock() + time_offset;
    ui->label_time_cur->setText(time_process_ms(qMax(0, t)));
    ui->label_time_now->setText(time_process_ms(qMax(0, t)));
    reposition_show(t, true);
}

void MainWindow::choose_time_source(int mode)
{
    if (auto_fire_mode == mode)
        return;
    if (play_video_flag != 1)
        return write_info(tr("Reset first!"), 0xFFFFFF, 5);
    auto_fire_mode = mode;
    show_time().forgetCodeRun();
    set_widget_style("pushButton_auto_manual", mode == 1 ? style_button_selected : style_button);
    set_widget_style("pushButton_auto_midi", mode == 2 ? style_button_selected : style_button);
    set_widget_style("pushButton_auto_ltc", mode == 3 ? style_button_selected : style_button);
    if (mode != 1) {
        time_offset = 0;
        ui->label_time_offset->setText(QStringLiteral("0"));
        show_offset_buttons();
    }
}

void MainWindow::on_pushButton_auto_manual_clicked()
{
    choose_time_source(1);
}

void MainWindow::on_pushButton_auto_midi_clicked()
{
    choose_time_source(2);
}

void MainWindow::on_pushButton_auto_ltc_clicked()
{
    choose_time_source(3);
}

bool MainWindow::refuse_play_during_reload()
{
    if (!show_reload_under_way())
        return false;
    const QString refusal = tr("Show list reloading, wait");
    // Time code asks again with every frame: the line is written once while it shows.
    if (ui->label_info->text() != refusal)
        write_info(refusal, 0xFF0000, 5);
    return true;
}
