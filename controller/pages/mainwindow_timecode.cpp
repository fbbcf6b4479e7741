// LTC and MIDI time code from the panel's status frames on the autofire page: the two time
// displays, the frame rate, the stop of a MIDI clock, the external time for the show player and
// the start of the show when the time code starts running. The frames one pass reads are one
// reading of the code: the newest stands. MIDI frames carry their rate; LTC tells its own by its
// frames (LtcRate): until it has, LTC is read at the highest rate it still allows, the earliest
// time its frame can stand for, so that no cue leaves before the code has reached it.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "link/key_lamps.h"
#include "show/showplayer.h"
#include "show/showtime.h"
#include "show/timecode.h"
#include "hw/board_clock.h"
#include "dotformat.h"

#include <QDebug>
#include <QTreeWidget>

#include <utility>

namespace {

const char presentStyle[] = "QLabel{background:#FF0000;}";
const char absentStyle[] = "QLabel{background:Qt::transparent;}";

// Applying a style sheet restyles the label: every status frame shows the presence, only a change
// restyles.
void show_presence(QLabel *label, bool present)
{
    const QLatin1String style(present ? presentStyle : absentStyle);
    if (label->styleSheet() != style)
        label->setStyleSheet(style);
}

QString time_code_text(u8 hour, u8 minute, u8 second, u8 frame)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'))
        .arg(frame, 2, 10, QLatin1Char('0'));
}

} // namespace

void MainWindow::time_code_process(const u8 *frame)
{
    time_ltc.present = frame[5] & 0x01;
    time_midi.present = frame[5] & 0x02;
    show_presence(ui->label_ltc, time_ltc.present);
    show_presence(ui->label_midi, time_midi.present);

    if (time_ltc.present) {
        ltc_frame_process(frame);
    } else {
        time_ltc.frame_max = 0;
        time_ltc.frame_max_wrap = 0;
        ltc_rate.forget();
    }
    if (time_midi.present)
        midi_frame_process(frame);
}

void MainWindow::ltc_frame_process(const u8 *frame)
{
    const LTC previous = time_ltc;
    time_ltc.hour = frame[6];
    time_ltc.minute = frame[7];
    time_ltc.second = frame[8];
    time_ltc.frame = frame[9];
    ui->label_time_ltc->setText(time_code_text(time_ltc.hour, time_ltc.minute, time_ltc.second, time_ltc.frame));

    if (time_ltc.frame > time_ltc.frame_max)
        time_ltc.frame_max = time_ltc.frame;
    if (time_ltc.frame == 0 && time_ltc.frame_max != time_ltc.frame_max_wrap) {
        time_ltc.frame_max_wrap = time_ltc.frame_max;
        const int rate = ltc_rate_from_highest_frame(time_ltc.frame_max);
        if (rate > 0)
            ltc_rate.wrapShows(rate);
    }
    const LtcRate::Arrival arrival = ltc_rate.take(time_ltc, board_clock().nowUs());
    const int told = ltc_rate.rate(ltc_chosen_rate);
    if (told > 0 && told != time_frame) {
        time_frame = told;
        select_frame_rate_button(told);
    }

    if (auto_fire_mode != 3 || dot_row <= 0 || arrival == LtcRate::Arrival::Repeat)
        return;
    // Every new frame, in sequence or not, is one of the code's: it shows where the code breaks.
    const int reading = ltc_rate.readingRate();
    show_time().externalFrame(external_time_ms(time_ltc.hour, time_ltc.minute, time_ltc.second, time_ltc.frame, reading),
                              1000 / reading, ltc_rate.readingLagMs(time_ltc.frame), arrival == LtcRate::Arrival::New);
    if (arrival == LtcRate::Arrival::New) {
        // The code ran from the frame before, in sequence, or from where the frames this pass read
        // began to run in sequence.
        time_ltc.fresh = true;
        const LTC from = code_reading.source == CodeReading::Ltc ? code_reading.ltcFrom : previous;
        code_reading = CodeReading{CodeReading::Ltc, from, 0, 0};
    } else {
        // Out of sequence: the code goes on from where its next frame in sequence will confirm.
        // Until then the show waits where the code last led it, rather than running on by the
        // board clock.
        code_reading = CodeReading{};
        if (play_video_flag == 2)
            show_time().stopInternalClock();
    }
}

void MainWindow::midi_frame_process(const u8 *frame)
{
    const int rate = table_midi_frame[frame[13] >> 6];
    time_midi.frame = frame[13] & 0x1F;
    time_midi.hour = frame[10];
    time_midi.minute = frame[11];
    time_midi.second = frame[12];
    if (rate != time_frame) {
        time_frame = rate;
        select_frame_rate_button(rate);
    }
    ui->label_time_midi->setText(time_code_text(time_midi.hour, time_midi.minute, time_midi.second, time_midi.frame));

    // A clock that keeps repeating its frame number has stopped.
    if (time_midi.frame == time_midi_frame_previous) {
        if (time_midi_frame_same_count < 2)
            ++time_midi_frame_same_count;
        else
            time_midi.present = false;
    } else {
        time_midi_frame_same_count = 0;
        time_midi_frame_previous = time_midi.frame;
        time_midi.fresh = true;
    }

    // The frames carry their rate: the time is known from the first. The code ran from the first
    // frame this pass read, unless it went back or jumped since.
    if (time_midi.present && auto_fire_mode == 2 && dot_row > 0) {
        const int ms = external_time_ms(time_midi.hour, time_midi.minute, time_midi.second, time_midi.frame, rate);
        show_time().externalFrame(ms, 1000 / rate);
        const bool runs = code_reading.source == CodeReading::Midi && ms >= code_reading.ms
                          && ms - code_reading.ms <= ShowTime::kSyncLimitMs;
        code_reading = CodeReading{CodeReading::Midi, {}, ms, runs ? code_reading.fromMs : ms};
    }
}

void MainWindow::take_time_code_reading()
{
    const CodeReading reading = std::exchange(code_reading, CodeReading{});
    show_time().takeFrames();
    if (reading.source == CodeReading::None || dot_row <= 0)
        return;
    show_time().takeExternal();
    if (reading.source == CodeReading::Ltc) {
        const int rate = ltc_rate.readingRate();
        const LTC &from = reading.ltcFrom;
        start_show_by_time_code("Ltc_start", external_time_ms(from.hour, from.minute, from.second, from.frame, rate));
        return;
    }
    start_show_by_time_code("Midi_start", reading.fromMs);
}

void MainWindow::start_show_by_time_code(const char *source, int fromMs)
{
    if (play_video_flag == 2 || refuse_play_during_reload())
        return;
    ShowTime &time = show_time();
    if (time.external() >= dot_len_max && time.external() >= wav_time_max)
        return;   // nothing left to play at that time
    if (time.codeRunEnded())
        return;   // the show ended on this run of the code: its frames play it no more
    play_video_flag = 2;
    show_play_state(QT_TR_NOOP("Play"));
    qDebug() << source << time.clock() << time.external();
    time.startOnExternal(fromMs);
    // The main loop's 40 ms slots begin on this pass's grid.
    system_tick = system_tick / 40 * 40;
    show_project_list_title(QT_TR_NOOP("Autofire_proj   LOCK"));
    fire_key_flag = true;
    autofire_abnormal_proc();
    led_key2();
}
