#pragma once
// The simulated air between the controller's two radios and the firing modules.
// Every packet is logged with its time; TESSARON_AIR_LOG names a file that gets
// one line per packet and per fired channel, so the air can be watched from outside.

#include "sim/air_packet.h"
#include "sim/firing_module.h"

#include <QFile>
#include <QVector>
#include <memory>

class Si4432Model;

/** Carries packets between radios and modules, with a reply delay. */
class Air
{
public:
    Air();

    /** A radio that hears module replies (not owned). */
    void attachRadio(Si4432Model *radio);
    /** Adds a module; returns it (owned by the air). */
    FiringModule &addModule(quint8 address, quint16 customId, int bands = FiringModule::Band433 | FiringModule::Band868);
    FiringModule *module(quint8 address);
    void clearModules();

    /** A radio sent packet: logged, heard by the modules, replies scheduled; a cut packet is
     *  only logged. */
    void transmit(const AirPacket &packet);
    /** A packet sent by something other than the controller reaches the radios at packet.timeMs. */
    void putOnAir(const AirPacket &packet) { m_pending.append(packet); }
    /** Delivers module replies and other packets that are due by nowMs to the radios. */
    void deliverDue(qint64 nowMs);
    /** True while module replies are on their way. */
    bool hasPending() const { return !m_pending.isEmpty(); }
    /** Delay between a request and its reply. */
    void setReplyDelayMs(int ms) { m_replyDelayMs = ms; }

    /** Whether packets and the modules' fires are kept in memory for reading back (log(),
     *  FiringModule::fires()); on at first. Off, the log file alone has them. */
    void setRecording(bool on);

    const QVector<AirPacket> &log() const { return m_log; }
    /** Packets of the log sent by sender ("radio1", "radio2"). */
    QVector<AirPacket> sentBy(const QString &sender) const;
    /** Packets of the log that were cut short. */
    int cutPackets() const;
    void clearLog() { m_log.clear(); }
    /** Writes each packet as a text line to path as well (empty: no file). */
    void setLogFile(const QString &path);

    /** One log line: time, sender, band, carrier in kHz, header and data in hex. */
    static QString describe(const AirPacket &packet);

private:
    void record(const AirPacket &packet);
    void writeLine(const QString &line);

    QVector<Si4432Model *> m_radios;
    std::vector<std::unique_ptr<FiringModule>> m_modules;
    QVector<AirPacket> m_pending;
    QVector<AirPacket> m_log;
    QFile m_file;
    int m_replyDelayMs = 2;
    bool m_recording = true;
};
