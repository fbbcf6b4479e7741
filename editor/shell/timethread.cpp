#include "timethread.h"

#include "midistate.h"
#include "showclock.h"

#include "model/globals.h"

#include <QDebug>
#include <QTimer>
#include <cstdlib>

namespace {
constexpr int tick_Ms = 3;
constexpr int on_Time_Ms = 4;        // a piece goes out within 4 ms of its due time
constexpr int late_From_Ms = 6;      // from 6 ms late pieces are skipped without sending
constexpr int late_Until_Ms = 500;   // further behind counts as ahead
constexpr int absent_Ticks = -30;    // watch value at which time code counts as gone
constexpr int max_Step_Ms = 150;     // received time further off moves the clock

/** The data byte of quarter-frame piece i. */
unsigned char piece_Byte(int i, int g, int t, int rate)
{
    const int hours = t / 3600000;
    const int minutes = (t / 60000) % 60;
    const int seconds = (t / 1000) % 60;
    switch (i) {
    case 0: return 0x00 + (g & 0x0F);
    case 1: return 0x10 + ((g >> 4) & 0x0F);
    case 2: return 0x20 + (seconds & 0x0F);
    case 3: return 0x30 + ((seconds >> 4) & 0x0F);
    case 4: return 0x40 + (minutes & 0x0F);
    case 5: return 0x50 + ((minutes >> 4) & 0x0F);
    case 6: return 0x60 + (hours & 0x0F);
    default: return 0x70 + (rate << 1) + ((hours >> 4) & 0x01);
    }
}
} // namespace

TimeThread::TimeThread(ShowClock *clock, MidiState *state, QObject *parent)
    : QObject(parent), clock(clock), state(state)
{
}

void TimeThread::start()
{
    tick_Timer = new QTimer(this);
    tick_Timer->setTimerType(Qt::PreciseTimer);
    tick_Timer->setInterval(tick_Ms);
    connect(tick_Timer, &QTimer::timeout, this, &TimeThread::time_Tick);
    resume();
}

void TimeThread::wake()
{
    // Received times come every few frames: one resume waits at a time.
    if (!resume_Queued.exchange(true))
        // Asked by name: no call object of the waking thread's making is read by this one's.
        QMetaObject::invokeMethod(this, "resume", Qt::QueuedConnection);
}

void TimeThread::resume()
{
    resume_Queued = false;
    if (tick_Timer && !tick_Timer->isActive() && has_Work())
        tick_Timer->start();
}

bool TimeThread::ticking() const
{
    return tick_Timer && tick_Timer->isActive();
}

bool TimeThread::has_Work() const
{
    return (clock->running() && state->midi_Write_On) || (state->midi_Read_On && state->midi_Watch > absent_Ticks);
}

void TimeThread::time_Tick()
{
    const int t = clock->show_Ms();
    if (clock->running() && state->midi_Write_On && t >= 0)
        send_Quarter_Frame(t);
    if (state->midi_Read_On)
        watch_Received(t);
    // An idle editor is not woken every few milliseconds: the next start, port or received time
    // wakes the generator.
    if (tick_Timer && !has_Work())
        tick_Timer->stop();
}

int TimeThread::due_Ms() const
{
    const double quarter_Ms = midi_Quarter_Ms_Table.at(state->midi_Rate);
    return int(quarter_Ms * (piece + 4 * frame_Pair)) % 1000;
}

void TimeThread::next_Piece()
{
    if (piece < 7) {
        ++piece;
        return;
    }
    piece = 0;
    frame_Pair += 2;
    const int fps = midi_Fps_Table.at(state->midi_Rate);
    if (frame_Pair >= fps)
        frame_Pair -= fps;
}

int TimeThread::behind_Ms(int m) const
{
    return ((m - due_Ms()) % 1000 + 1000) % 1000;
}

void TimeThread::send_Quarter_Frame(int t)
{
    const int m = t % 1000;
    const int behind = behind_Ms(m);
    if (behind <= on_Time_Ms || behind >= 1000 - on_Time_Ms) {
        message[1] = piece_Byte(piece, frame_Pair, t, state->midi_Rate);
        emit midiout_Send_Sig(&message);
        next_Piece();
        return;
    }
    // Late pieces are dropped rather than sent in a burst, however late the tick came:
    // the generator goes on with the piece due now.
    auto late = [this, m] {
        const int by = behind_Ms(m);
        return by >= late_From_Ms && by < late_Until_Ms;
    };
    if (!late())
        return;
    do
        next_Piece();
    while (late());
}

void TimeThread::watch_Received(int t)
{
    // One step, so that a time received meanwhile is never overwritten.
    int watch = state->midi_Watch;
    int next = 0;
    do
        next = qMax(watch - 1, absent_Ticks);
    while (!state->midi_Watch.compare_exchange_weak(watch, next));
    if (next <= 0) {
        if (next <= absent_Ticks)
            emit midi_read_Sig(0, state->midi_Get_Ms);
        return;
    }
    const int received = state->midi_Get_Ms;
    const int d = t - received;
    if (d > max_Step_Ms || d < -max_Step_Ms) {
        qDebug() << "timer" << d << "music" << t << "midi_get" << received;
        clock->shift_Back(d);
    }
    emit midi_read_Sig(1, received);
    emit set_midi_smpte_Sig(midi_Rate_Text(state->midi_Get_Rate));
}
