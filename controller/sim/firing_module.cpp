/*
 * Simulates one firing module on the air. hear() first filters a packet through listensOn(), which
 * checks the band, the carrier of the current radio channel, the header shape and the custom id.
 * It then acts on the command in the first of three data bytes, changing the sleep, power, channel
 * or fire state. Only check and battery requests get a reply, built by makeReply().
 */
#include "sim/firing_module.h"

namespace {
constexpr quint8 kFire = 0x04, kCheck = 0x11, kBattery = 0x07, kPowerOn = 0x01, kPowerOff = 0x02;
constexpr quint8 kChangeChannel = 0x5B, kSleep = 0xE6, kWake = 0xE7;
constexpr quint8 kChannelReply = 0x17, kBatteryReply = 0x1A;
}

// Maps radio channel 0 to 3 to a carrier in hertz: band 868 takes the second table and any other
// band the first. A channel outside 0 to 3 gives 0.
qint64 channel_carrier_hz(int bandMHz, int channel)
{
    static const qint64 low[4] = {434100000, 434400000, 435125000, 435775000};
    static const qint64 high[4] = {868100000, 868400000, 869125000, 869775000};
    if (channel < 0 || channel > 3)
        return 0;
    return bandMHz == 868 ? high[channel] : low[channel];
}

FiringModule::FiringModule(quint8 address, quint16 customId, int bands)
    : m_address(address), m_customId(customId), m_bands(bands)
{
}

void FiringModule::setRecording(bool on)
{
    m_recording = on;
    // Turning recording off also discards the fires already recorded; fireCount and lastFire are
    // kept.
    if (!on)
        m_fires = QVector<ModuleFire>();
}

bool FiringModule::listensOn(const AirPacket &packet) const
{
    const int band = packet.bandMHz == 868 ? Band868 : Band433;
    if (!(m_bands & band) || packet.carrierHz != carrierHz(packet.bandMHz))
        return false;
    if (packet.header.size() != 2 || packet.data.size() != 3)
        return false;
    const quint8 h3 = quint8(packet.header.at(0)), h2 = quint8(packet.header.at(1));
    // Header byte 1 must equal the custom id's low byte, and byte 0 its high byte or 0xFF: with
    // custom id 0x0102, both 01 02 and FF 02 are heard.
    return h2 == quint8(m_customId & 0xFF) && (h3 == quint8(m_customId >> 8) || h3 == 0xFF);
}

AirPacket FiringModule::makeReply(const AirPacket &request, quint8 type, quint8 b1, quint8 b2) const
{
    AirPacket reply;
    reply.bandMHz = request.bandMHz;
    reply.carrierHz = request.carrierHz;
    reply.header = request.header;
    const char bytes[] = {char(type), char(b1), char(b2)};
    reply.data = QByteArray(bytes, 3);
    reply.sender = QStringLiteral("module 0x%1").arg(m_address, 2, 16, QLatin1Char('0'));
    return reply;
}

bool FiringModule::hear(const AirPacket &packet, AirPacket *reply)
{
    if (!listensOn(packet))
        return false;
    const quint8 type = quint8(packet.data.at(0));
    const quint8 b1 = quint8(packet.data.at(1));
    const quint8 b2 = quint8(packet.data.at(2));
    // Wake is handled before the sleep check, so a sleeping module still wakes; it never replies.
    if (type == kWake) {
        m_asleep = false;
        return false;
    }
    if (m_asleep)
        return false;
    // The target byte is the address less 0x80 in 8 bits, so module 0x85 takes b1 0x05. Power,
    // channel-change and sleep commands ignore it and act on every listening module.
    const bool forMe = b1 == quint8(m_address - 0x80);
    switch (type) {
    case kFire:
        // Fire arguments 0x10 to 0x1F select channels 0 to 15; any other argument is ignored.
        if (forMe && b2 >= 0x10 && b2 <= 0x1F) {
            m_lastFire = {packet.timeMs, b2 - 0x10, packet.bandMHz};
            ++m_fireCount;
            if (m_recording)
                m_fires.append(m_lastFire);
        }
        return false;
    // Replies with the not-ready channels, low byte first: ready 0xFFFE gives 0x01 and 0x00.
    case kCheck:
        if (!forMe)
            return false;
        *reply = makeReply(packet, kChannelReply, quint8(~m_ready & 0xFF), quint8((~m_ready >> 8) & 0xFF));
        return true;
    case kBattery:
        if (!forMe)
            return false;
        *reply = makeReply(packet, kBatteryReply, quint8(m_battery), 0);
        return true;
    case kPowerOn:
        m_powered = true;
        return false;
    case kPowerOff:
        m_powered = false;
        return false;
    case kChangeChannel:
        // Channel numbers 1 to 4 must be sent twice alike. After a change the module hears only
        // the new channel's carrier.
        if (b1 >= 1 && b1 <= 4 && b1 == b2)
            m_channel = b1 - 1;
        return false;
    case kSleep:
        m_asleep = true;
        return false;
    default:
        return false;
    }
}
