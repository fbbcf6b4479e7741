#pragma once

#include "showcue.h"

#include <QObject>
#include <atomic>

class QThread;
class QTimer;

/** The worker of one running cue: in its own thread, every 5 ms, it switches the device
 *  and pyro cells of the cue's events on and off, and reports its end at the cue's length. */
class Showbase : public QObject
{
    Q_OBJECT
public:
    /** A worker for cue, elapsed ms after its time code; it starts with begin(). serial tells
     *  it from a later worker that the allocator puts at the same address. */
    Showbase(const ShowCue &cue, int elapsed, quint64 serial = 0);
    /** Switches off every cell that an event of the cue lit and has not switched off. */
    ~Showbase() override;

    /** In the worker's own thread: the first evaluation, then the 5 ms tick. */
    void begin();
    /** One evaluation, 5 ms after the last. */
    void base_Tick();
    /** ms != 0: (re)starts the tick with that period; 0: stops it, keeping the position. */
    void set_Timer(int ms);
    /** Sets the time since the cue's time code, from any thread. */
    void resync(int elapsed) { elapsed_Ms = elapsed; }
    int elapsed() const { return elapsed_Ms; }
    const ShowCue &cue() const { return show_Cue; }
    quint64 serial() const { return serial_Number; }

    QThread *base_Thread = nullptr;

signals:
    void set_cue_Sig(int dmx, bool showflag);
    void set_fire_Sig(int ex, int ch, bool showflag);
    /** Its cue has ended. It carries nothing: the preview finds the worker by its serial. */
    void destroy_thread_Sig();

private:
    template <typename Event> void switch_Events(const QVector<Event> &events, int t);
    template <typename Event> void switch_Off_Lit(const QVector<Event> &events);
    void show_Event(const DmxEvent_t &event, bool on);
    void show_Event(const FireEvent_t &event, bool on);

    int on_Index = 0;
    int off_Index = 0;
    std::atomic<int> elapsed_Ms;
    const ShowCue show_Cue;
    const quint64 serial_Number;
    /** Per event of the cue: switched on and not yet off. */
    QVector<bool> lit_Events;
    QTimer *base_Timer = nullptr;
    bool ended = false;
};
