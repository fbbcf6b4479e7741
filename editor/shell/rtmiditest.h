#pragma once

#include "midistate.h"

#include <QObject>
#include <memory>
#include <mutex>
#include <vector>

class QAction;
class QMenu;
class QThread;
class RtMidiIn;
class RtMidiOut;
class ShowClock;
class TimeThread;

/** The MIDI ports: fills the port menus, opens and closes a port on the user's choice,
 *  chooses the frame rate, and runs the time-code generator in its own thread. Without a
 *  MIDI system the port menus stay empty. */
class RtMidiTest : public QObject
{
    Q_OBJECT
public:
    /** clock is not owned and outlives the MIDI object. */
    explicit RtMidiTest(ShowClock *clock, QObject *parent = nullptr);
    /** Closes the ports and ends the time-code thread. */
    ~RtMidiTest() override;

    /** Keeps the menus and actions, opens the MIDI system, starts the time-code thread,
     *  connects the menus and fills the port menus. */
    void init(QMenu *menuWrite_Midi, QMenu *menuRead_Midi, QMenu *menuSmpte, QAction *actionRefresh,
              QAction *actiondisconnect);
    /** Lists the ports of each direction that has none open; retries a MIDI system that
     *  was not there before. */
    void refresh_Ports();
    /** Opens the input port of the chosen menu action. */
    void read_Midi(QAction *action);
    /** Opens the output port of the chosen menu action. */
    void write_Midi(QAction *action);
    /** Closes whatever port is open; sending has stopped before the output closes. */
    void disconnect_Midi();
    void set_Frame_Rate(QAction *action);

signals:
    void midi_read_Sig(int state, int ms);
    void set_midi_state_Sig(QString state);
    void set_midi_smpte_Sig(QString smpte);

private:
    /** In the time-code thread: passes one message to the open output port. */
    void send(const std::vector<unsigned char> *message);
    void close_Ports();
    void set_Port_Menus_Enabled(bool enabled);

    std::unique_ptr<RtMidiIn> midi_In;
    std::unique_ptr<RtMidiOut> midi_Out;
    TimeThread *time_Thread = nullptr;
    QThread *code_Thread = nullptr;
    QMenu *menuWrite_Midi = nullptr;
    QMenu *menuRead_Midi = nullptr;
    QMenu *menuSmpte = nullptr;
    QAction *actionRefresh = nullptr;
    QAction *actiondisconnect = nullptr;
    ShowClock *clock;
    MidiState midi_State;
    /** Held by a send and by the output's open and close, so that they never run at once. */
    std::mutex out_Lock;  // a standard lock, which the thread sanitizer sees
};
