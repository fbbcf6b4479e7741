#pragma once

#include <QObject>
#include <atomic>
#include <vector>

class QTimer;
class ShowClock;
struct MidiState;

/** The MIDI time-code generator, in its own thread: every 3 ms it sends the next quarter
 *  frame of the show time while the clock runs and an output port is open, and watches
 *  whether received time code is present and in step with the show clock. With nothing to
 *  send or watch it rests until woken. */
class TimeThread : public QObject
{
    Q_OBJECT
public:
    /** clock and state are not owned and outlive the generator. */
    TimeThread(ShowClock *clock, MidiState *state, QObject *parent = nullptr);

    /** In the generator's thread: starts the 3 ms tick when there is work. */
    void start();
    /** From any thread, after the clock started, a port opened or a time was received: the
     *  tick runs again while there is work. */
    void wake();
    void time_Tick();
    /** Whether the tick runs; in the generator's thread. */
    bool ticking() const;

signals:
    /** The next message (0xF1 and a data byte); valid during the emission only. */
    void midiout_Send_Sig(const std::vector<unsigned char> *message);
    void midi_read_Sig(int state, int ms);
    void set_midi_smpte_Sig(QString smpte);

private:
    void send_Quarter_Frame(int t);
    void watch_Received(int t);
    /** Due time of the next piece within a second of show time. */
    int due_Ms() const;
    /** How far m (ms into a second) is past that due time, 0 to 999. */
    int behind_Ms(int m) const;
    void next_Piece();
    /** Time code to send (the clock runs with an output port open) or received time code
     *  whose absence is still to be told. */
    bool has_Work() const;
    Q_INVOKABLE void resume();

    QTimer *tick_Timer = nullptr;
    ShowClock *clock;
    MidiState *state;
    int piece = 0;       ///< i: the quarter-frame piece 0 to 7 sent next
    int frame_Pair = 0;  ///< g: the frame number the pieces carry
    std::vector<unsigned char> message{0xF1, 0x00};
    std::atomic<bool> resume_Queued{false};
};
