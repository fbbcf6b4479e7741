#pragma once
// A simulated wireless firing module: one address, 16 channels, a battery, the
// bands it listens on. It answers check and battery requests and records every
// fire command with its time.

#include "sim/air_packet.h"

#include <QVector>

/** A fire command as a module received it. */
struct ModuleFire
{
    qint64 timeMs;
    int channel;
    int bandMHz;
};

/** One firing module on the simulated air. */
class FiringModule
{
public:
    enum Band { Band433 = 1, Band868 = 2 };

    explicit FiringModule(quint8 address, quint16 customId, int bands = Band433 | Band868);

    quint8 address() const { return m_address; }
    /** Channels that answer ready (bit c = channel c). */
    void setReadyChannels(quint16 ready) { m_ready = ready; }
    /** Battery percent reported; above 100 reads as no valid reading. */
    void setBattery(int percent) { m_battery = percent; }
    int radioChannel() const { return m_channel; }
    void setRadioChannel(int channel) { m_channel = channel; }
    bool asleep() const { return m_asleep; }
    bool powered() const { return m_powered; }
    /** Fire commands received, while recording (see Air::setRecording). */
    const QVector<ModuleFire> &fires() const { return m_fires; }
    void setRecording(bool on);
    /** Fire commands received in all, and the last one, recorded or not. */
    int fireCount() const { return m_fireCount; }
    const ModuleFire &lastFire() const { return m_lastFire; }

    /** Handles a packet heard on air; returns the reply to send, if any. */
    bool hear(const AirPacket &packet, AirPacket *reply);
    /** Carrier this module listens on in band. */
    qint64 carrierHz(int bandMHz) const { return channel_carrier_hz(bandMHz, m_channel); }

private:
    bool listensOn(const AirPacket &packet) const;
    AirPacket makeReply(const AirPacket &request, quint8 type, quint8 b1, quint8 b2) const;

    quint8 m_address;
    quint16 m_customId;
    int m_bands;
    int m_channel = 0;
    quint16 m_ready = 0xFFFF;
    int m_battery = 100;
    bool m_asleep = false;
    bool m_powered = false;
    QVector<ModuleFire> m_fires;
    bool m_recording = true;
    int m_fireCount = 0;
    ModuleFire m_lastFire{0, 0, 0};
};
