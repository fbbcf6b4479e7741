/*
 * Wraps RtMidi's input and output objects for the editor's MIDI menus. init opens the first
 * working MIDI system for each direction, starts a TimeThread generator in its own QThread and
 * connects the menus, so that choosing an action opens that port and disables both port menus
 * until disconnect closes it. The generator calls send directly in its own thread, so out_Lock
 * orders each send against the output's open, close and replacement in the GUI thread. midi_State
 * is shared by the GUI thread, the generator and the input callback, and init must run before any
 * other member is used.
 */
#include "rtmiditest.h"

#include "menucheck.h"
#include "showclock.h"
#include "threadend.h"
#include "timethread.h"

#include "model/errorlog.h"

#include <QMenu>
#include <QThread>
#include <rtmidi/RtMidi.h>

namespace {

// Handed to RtMidiIn as the size limit of its queue of received messages.
constexpr unsigned int input_Queue_Limit = 100;
// How long the destructor waits for the time-code thread to end before it logs that it did not.
constexpr unsigned long thread_Stop_Ms = 3000;

void log_Midi(const std::string &text)
{
    LOG_ERR(QStringLiteral("MIDI: %1").arg(QString::fromStdString(text)));
}

// Has the shape of RtMidi's error callback; the user-data pointer is ignored.
void log_Midi_Error(RtMidiError::Type, const std::string &text, void *)
{
    log_Midi(text);
}

// Used only while a system is probed: failed points to a bool local to open_Midi_System, and
// setting it makes the probe skip that system.
void note_Failure(RtMidiError::Type type, const std::string &text, void *failed)
{
    log_Midi_Error(type, text, nullptr);
    *static_cast<bool *>(failed) = true;
}

// The unused pointer only picks the overload, so one template can build ports of either direction.
std::unique_ptr<RtMidiIn> make_Port(RtMidiIn *, RtMidi::Api api, const std::string &client)
{
    return std::make_unique<RtMidiIn>(api, client, input_Queue_Limit);
}

std::unique_ptr<RtMidiOut> make_Port(RtMidiOut *, RtMidi::Api api, const std::string &client)
{
    return std::make_unique<RtMidiOut>(api, client);
}

/** A port object of the first compiled MIDI system that works, else null. A system that
 *  failed is never used: RtMidi's ALSA object crashes when its sequencer did not open, and a
 *  JACK object without a server reports it when it first lists the ports. */
template <typename Port> std::unique_ptr<Port> open_Midi_System(const std::string &client)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    for (RtMidi::Api api : apis) {
        if (api == RtMidi::RTMIDI_DUMMY)
            continue;
        try {
            std::unique_ptr<Port> port = make_Port(static_cast<Port *>(nullptr), api, client);
            // RtMidi may give an object of another API than the one asked for; such an object is
            // not used for this api.
            bool failed = port->getCurrentApi() != api;
            if (!failed) {
                // The callback writes into the local failed, so it is replaced below before the
                // port leaves this function.
                port->setErrorCallback(&note_Failure, &failed);
                // Listing the ports is the call through which a system such as JACK without a
                // server shows its failure.
                port->getPortCount();
            }
            if (failed)
                continue;
            port->setErrorCallback(&log_Midi_Error);
            return port;
        } catch (const RtMidiError &error) {
            log_Midi(error.getMessage());
        }
    }
    // No compiled system worked; callers keep a null port, and refresh_Ports tries again.
    return nullptr;
}

QStringList port_Names(RtMidi *port)
{
    QStringList names;
    // A null port, from a system that never opened, lists nothing.
    if (!port)
        return names;
    try {
        const unsigned int count = port->getPortCount();
        for (unsigned int i = 0; i < count; ++i)
            names << QString::fromStdString(port->getPortName(i));
    } catch (const RtMidiError &error) {
        log_Midi(error.getMessage());
    }
    return names;
}

void fill_Menu(QMenu *menu, const QStringList &names)
{
    // clear deletes the actions the menu owns, so no QAction from an earlier fill may be kept.
    menu->clear();
    for (const QString &name : names)
        menu->addAction(name);
}

/** The port the action of menu stands for now: its position, unless the ports have changed
 *  since the menu was filled; -1 when the port is gone. */
int port_Of(RtMidi *port, QMenu *menu, QAction *action)
{
    const QStringList names = port_Names(port);
    const int position = menu->actions().indexOf(action);
    if (position >= 0 && position < names.size() && names.at(position) == action->text())
        return position;
    // Example: the menu lists A, B, C; B is unplugged, so the names are now A, C; action C at
    // position 2 is past the list, and the name search gives 1.
    return names.indexOf(action->text());
}

/** Opens port number n of port; false (with the reason in the log) when it did not open. */
bool open_Port(RtMidi *port, int n, const std::string &name)
{
    // -1 from port_Of: the port the action named no longer exists.
    if (n < 0)
        return false;
    try {
        port->openPort(unsigned(n), name);
    } catch (const RtMidiError &error) {
        log_Midi(error.getMessage());
    }
    // With an error callback set, RtMidi reports through it rather than throwing, so the port's
    // state decides the result.
    return port->isPortOpen();
}

void close_Port(RtMidi *port)
{
    try {
        port->closePort();
    } catch (const RtMidiError &error) {
        log_Midi(error.getMessage());
    }
}

} // namespace

RtMidiTest::RtMidiTest(ShowClock *clock, QObject *parent) : QObject(parent), clock(clock) {}

RtMidiTest::~RtMidiTest()
{
    close_Ports();
    // No one wakes the generator once it is gone.
    clock->on_Start(nullptr);
    // The input callback must not wake a generator that is about to be deleted.
    midi_State.time_Received = nullptr;
    if (code_Thread) {
        quit_thread(code_Thread);
        if (!wait_thread_ended(code_Thread, thread_Stop_Ms))
            LOG_ERR(QStringLiteral("the time-code thread did not stop"));
        delete code_Thread;
    }
    // Before the state their callback writes into goes.
    midi_In.reset();
    // Taken so that no send is in progress when the output goes, even if the thread did not stop
    // in time.
    const std::lock_guard<std::mutex> locker(out_Lock);
    midi_Out.reset();
}

void RtMidiTest::init(QMenu *menuWrite_Midi, QMenu *menuRead_Midi, QMenu *menuSmpte, QAction *actionRefresh,
                      QAction *actiondisconnect)
{
    this->menuWrite_Midi = menuWrite_Midi;
    this->menuRead_Midi = menuRead_Midi;
    this->menuSmpte = menuSmpte;
    this->actionRefresh = actionRefresh;
    this->actiondisconnect = actiondisconnect;
    // Either may be null when no system works; refresh_Ports retries it.
    midi_In = open_Midi_System<RtMidiIn>("RtMidi Input Client");
    midi_Out = open_Midi_System<RtMidiOut>("RtMidi Output Client");

    // The generator holds midi_State by pointer, so the destructor ends its thread before the
    // state goes.
    time_Thread = new TimeThread(clock, &midi_State);
    // The generator rests while there is no time code to send or watch.
    clock->on_Start([generator = time_Thread] { generator->wake(); });
    midi_State.time_Received = [generator = time_Thread] { generator->wake(); };
    // Has no parent: the destructor deletes it once it has ended.
    code_Thread = new QThread;
    time_Thread->moveToThread(code_Thread);
    connect(code_Thread, &QThread::started, time_Thread, &TimeThread::start);
    // Deleted in its own thread, where its timer lives.
    end_with_thread(code_Thread, time_Thread);

    connect(menuRead_Midi, &QMenu::triggered, this, &RtMidiTest::read_Midi);
    connect(menuWrite_Midi, &QMenu::triggered, this, &RtMidiTest::write_Midi);
    connect(actiondisconnect, &QAction::triggered, this, &RtMidiTest::disconnect_Midi);
    connect(actionRefresh, &QAction::triggered, this, &RtMidiTest::refresh_Ports);
    connect(menuSmpte, &QMenu::triggered, this, &RtMidiTest::set_Frame_Rate);
    // Queued: these signals come from the generator's thread and are re-emitted in this object's
    // thread.
    connect(time_Thread, &TimeThread::midi_read_Sig, this, &RtMidiTest::midi_read_Sig, Qt::QueuedConnection);
    connect(time_Thread, &TimeThread::set_midi_smpte_Sig, this, &RtMidiTest::set_midi_smpte_Sig,
            Qt::QueuedConnection);
    // Direct: send runs in the generator's thread, which is why it takes out_Lock.
    connect(time_Thread, &TimeThread::midiout_Send_Sig, this, &RtMidiTest::send, Qt::DirectConnection);
    // Started once every connection of the generator is made: the thread reads them.
    code_Thread->start(QThread::TimeCriticalPriority);
    refresh_Ports();
}

void RtMidiTest::refresh_Ports()
{
    if (!midi_In)
        midi_In = open_Midi_System<RtMidiIn>("RtMidi Input Client");
    if (!midi_Out) {
        // Probed outside the lock, which guards only the swap of the pointer, so a send is not
        // held up while the systems are tried.
        std::unique_ptr<RtMidiOut> opened = open_Midi_System<RtMidiOut>("RtMidi Output Client");
        const std::lock_guard<std::mutex> locker(out_Lock);
        midi_Out = std::move(opened);
    }
    // A direction with an open port keeps its menu as it is; that menu is disabled then.
    if (!midi_In || !midi_In->isPortOpen())
        fill_Menu(menuRead_Midi, port_Names(midi_In.get()));
    if (!midi_Out || !midi_Out->isPortOpen())
        fill_Menu(menuWrite_Midi, port_Names(midi_Out.get()));
}

void RtMidiTest::read_Midi(QAction *action)
{
    // A choice is ignored while an input port is open or no input system exists.
    if (!midi_In || midi_In->isPortOpen())
        return;
    if (!open_Port(midi_In.get(), port_Of(midi_In.get(), menuRead_Midi, action), "RtMidi Input")) {
        LOG_ERR(QStringLiteral("MIDI input %1 did not open").arg(action->text()));
        refresh_Ports();
        return;
    }
    emit set_midi_state_Sig(QStringLiteral("Read"));
    set_Port_Menus_Enabled(false);
    midi_In->setCallback(&midi_In_Callback, &midi_State);
    // None of sysex, timing and active sensing is ignored, so time-code messages reach the
    // callback.
    midi_In->ignoreTypes(false, false, false);
    // Nothing has been received on this port yet.
    midi_State.midi_Watch = 0;
    midi_State.midi_Read_On = true;
    time_Thread->wake();
}

void RtMidiTest::write_Midi(QAction *action)
{
    if (!midi_Out || midi_Out->isPortOpen())
        return;
    bool opened = false;
    {
        const std::lock_guard<std::mutex> locker(out_Lock);
        // Opened under the lock so that a send never runs against a port that is opening.
        opened = open_Port(midi_Out.get(), port_Of(midi_Out.get(), menuWrite_Midi, action), "RtMidi Output");
    }
    if (!opened) {
        LOG_ERR(QStringLiteral("MIDI output %1 did not open").arg(action->text()));
        refresh_Ports();
        return;
    }
    emit set_midi_smpte_Sig(midi_Rate_Text(midi_State.midi_Rate));
    emit set_midi_state_Sig(QStringLiteral("Write"));
    set_Port_Menus_Enabled(false);
    // Set only once the port is open: until then send drops each message.
    midi_State.midi_Write_On = true;
    time_Thread->wake();
}

void RtMidiTest::disconnect_Midi()
{
    close_Ports();
    emit set_midi_state_Sig(QStringLiteral("NULL"));
}

void RtMidiTest::close_Ports()
{
    // Each menu is enabled again only by a direction that had a port open; with nothing open the
    // menus stay as they are.
    if (midi_In && midi_In->isPortOpen()) {
        midi_State.midi_Read_On = false;
        close_Port(midi_In.get());
        midi_In->cancelCallback();
        set_Port_Menus_Enabled(true);
    }
    // Cleared before the lock is taken: any send that takes the lock after this drops its message.
    midi_State.midi_Write_On = false;
    const std::lock_guard<std::mutex> locker(out_Lock);
    if (midi_Out && midi_Out->isPortOpen()) {
        close_Port(midi_Out.get());
        set_Port_Menus_Enabled(true);
    }
}

void RtMidiTest::set_Frame_Rate(QAction *action)
{
    // The rate is the action's position in the SMPTE menu; only positions 0 to 3 are accepted, and
    // any other action is ignored.
    const int rate = menuSmpte->actions().indexOf(action);
    if (rate < 0 || rate > 3)
        return;
    check_Only(menuSmpte, action);
    // Read by the generator through midi_State.
    midi_State.midi_Rate = quint8(rate);
    emit set_midi_smpte_Sig(midi_Rate_Text(rate));
}

void RtMidiTest::send(const std::vector<unsigned char> *message)
{
    // Held for the whole send, so close_Ports cannot close the output during it.
    const std::lock_guard<std::mutex> locker(out_Lock);
    if (!midi_State.midi_Write_On || !midi_Out)
        return;
    try {
        midi_Out->sendMessage(message);
    } catch (const RtMidiError &error) {
        log_Midi(error.getMessage());
    }
}

void RtMidiTest::set_Port_Menus_Enabled(bool enabled)
{
    // Both together: through the menus only one port, of either direction, can be open at a time.
    menuRead_Midi->setEnabled(enabled);
    menuWrite_Midi->setEnabled(enabled);
}
