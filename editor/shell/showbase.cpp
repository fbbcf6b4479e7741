/*
 * Plays one cue's DMX or fire events against a 5 ms tick. begin runs the first evaluation and
 * starts a precise timer in the worker's thread; each base_Tick advances the shared elapsed time
 * and switches the events whose on or off times have passed; the destructor switches off whatever
 * is still lit. Two cursors walk the event list, so the code relies on the events being ordered by
 * on time and by off time.
 */
#include "showbase.h"

#include <QTimer>

namespace {
constexpr int tick_Ms = 5;

int on_Time(const DmxEvent_t &event) { return event.on; }
int off_Time(const DmxEvent_t &event) { return event.off; }
int on_Time(const FireEvent_t &event) { return event.fire; }
int off_Time(const FireEvent_t &event) { return event.end; }
}

// lit_Events is sized to the longer of the two lists, so either kind of event indexes within it.
Showbase::Showbase(const ShowCue &cue, int elapsed, quint64 serial)
    : elapsed_Ms(elapsed)
    , show_Cue(cue)
    , serial_Number(serial)
    , lit_Events(qMax(cue.dmx_Events.size(), cue.fire_Events.size()), false)
{
}

Showbase::~Showbase()
{
    // Type 1 plays dmx_Events, type 2 plays fire_Events; any other type switches nothing.
    if (show_Cue.type == 1)
        switch_Off_Lit(show_Cue.dmx_Events);
    else if (show_Cue.type == 2)
        switch_Off_Lit(show_Cue.fire_Events);
}

void Showbase::begin()
{
    // Stepped back one tick so that the first base_Tick evaluates at the elapsed time given: 40
    // becomes 35, and the tick brings it back to 40.
    elapsed_Ms -= tick_Ms;
    base_Tick();
    // A cue already past its length ends here, without a timer.
    if (ended)
        return;
    base_Timer = new QTimer(this);
    base_Timer->setTimerType(Qt::PreciseTimer);
    connect(base_Timer, &QTimer::timeout, this, &Showbase::base_Tick);
    base_Timer->start(tick_Ms);
}

void Showbase::base_Tick()
{
    if (ended)
        return;
    // One step, so that a resync from the preview thread is never overwritten.
    const int t = elapsed_Ms.fetch_add(tick_Ms) + tick_Ms;
    if (t >= show_Cue.length) {
        ended = true;
        if (base_Timer)
            base_Timer->stop();
        emit destroy_thread_Sig();
        return;
    }
    if (show_Cue.type == 1)
        switch_Events(show_Cue.dmx_Events, t);
    else if (show_Cue.type == 2)
        switch_Events(show_Cue.fire_Events, t);
}

template <typename Event> void Showbase::switch_Events(const QVector<Event> &events, int t)
{
    // A cell counts the events that lit it, so each event goes off once, and only when it went on:
    // an event whose off time passed before its on time was reached is never switched.
    for (; on_Index < events.size() && on_Time(events[on_Index]) <= t; ++on_Index) {
        if (off_Time(events[on_Index]) >= t) {
            lit_Events[on_Index] = true;
            show_Event(events[on_Index], true);
        }
    }
    for (; off_Index < events.size() && off_Time(events[off_Index]) <= t; ++off_Index) {
        if (lit_Events[off_Index]) {
            lit_Events[off_Index] = false;
            show_Event(events[off_Index], false);
        }
    }
}

template <typename Event> void Showbase::switch_Off_Lit(const QVector<Event> &events)
{
    for (int i = 0; i < events.size(); ++i)
        if (lit_Events[i])
            show_Event(events[i], false);
}

void Showbase::show_Event(const DmxEvent_t &event, bool on)
{
    emit set_cue_Sig(event.address, on);
}

void Showbase::show_Event(const FireEvent_t &event, bool on)
{
    emit set_fire_Sig(event.ex, event.ch, on);
}

void Showbase::set_Timer(int ms)
{
    if (!base_Timer || ended)
        return;
    // 0 pauses the cue: elapsed_Ms advances only in base_Tick, so the position holds until the
    // timer restarts.
    if (ms != 0)
        base_Timer->start(ms);
    else
        base_Timer->stop();
}
