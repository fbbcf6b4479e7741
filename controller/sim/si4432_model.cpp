#include "sim/si4432_model.h"

#include "hw/board_clock.h"

namespace {
// Register addresses and bits of the Si4432 used here.
constexpr quint8 kIntStatus1 = 0x03, kIntStatus2 = 0x04, kIntEnable1 = 0x05, kIntEnable2 = 0x06;
constexpr quint8 kOpMode1 = 0x07, kOpMode2 = 0x08, kRssi = 0x26;
constexpr quint8 kHeaderControl1 = 0x32, kHeaderControl2 = 0x33;
constexpr quint8 kTxHeader3 = 0x3A, kPacketLength = 0x3E, kCheckHeader3 = 0x3F, kHeaderEnable3 = 0x43;
constexpr quint8 kReceivedLength = 0x4B;
constexpr quint8 kBandSelect = 0x75, kCarrierHigh = 0x76, kCarrierLow = 0x77;
constexpr quint8 kFifo = 0x7F;
constexpr quint8 kPacketSent = 0x04, kPacketValid = 0x02;
constexpr quint8 kTxOn = 0x08, kRxOn = 0x04;
constexpr int kFifoBytes = 64;

// Power-on values of the registers the controller reads back or relies on.
void loadResetValues(std::array<quint8, 128> &r)
{
    r[0x00] = 0x08;   // device type
    r[0x01] = 0x06;   // version
    r[kOpMode1] = 0x01;
    r[kHeaderControl1] = 0x0C;
    r[kHeaderControl2] = 0x22;
    r[kPacketLength] = 0x00;
    for (int i = 0; i < 4; ++i)
        r[kHeaderEnable3 + i] = 0xFF;
    r[kBandSelect] = 0x75;
    r[kCarrierHigh] = 0xBB;
    r[kCarrierLow] = 0x80;
}
} // namespace

Si4432Model::Si4432Model(QString name, int bandMHz)
    : m_name(std::move(name)), m_band(bandMHz)
{
    loadResetValues(m_regs);
}

quint8 Si4432Model::readRegister(quint8 address)
{
    address &= 0x7F;
    switch (address) {
    case kIntStatus1:
    case kIntStatus2: {
        const quint8 value = m_regs[address];
        m_regs[address] = 0;
        return value;
    }
    case kFifo: {
        if (m_rxFifo.isEmpty())
            return 0;
        const quint8 value = quint8(m_rxFifo.at(0));
        m_rxFifo.remove(0, 1);
        return value;
    }
    case kRssi:
        return m_rssi;
    default:
        return m_regs[address];
    }
}

void Si4432Model::writeRegister(quint8 address, quint8 value)
{
    address &= 0x7F;
    switch (address) {
    case kIntStatus1:
    case kIntStatus2:
        return;   // read-only
    case kOpMode1:
        setOperatingMode(value);
        return;
    case kOpMode2:
        if (value & 0x02)
            m_rxFifo.clear();
        if (value & 0x01)
            m_txFifo.clear();
        m_regs[address] = value;
        return;
    case kFifo:
        if (m_txFifo.size() < kFifoBytes)
            m_txFifo.append(char(value));
        return;
    default:
        m_regs[address] = value;
    }
}

void Si4432Model::setOperatingMode(quint8 value)
{
    m_regs[kOpMode1] = value;
    if (value & kTxOn) {
        m_state = State::Transmitting;
        if (!m_silent)
            transmit();
    } else if (value & kRxOn) {
        m_state = State::Receiving;
    } else {
        m_state = State::Ready;
    }
}

void Si4432Model::transmit()
{
    AirPacket packet;
    packet.timeMs = board_clock().nowMs();
    packet.bandMHz = m_band;
    packet.carrierHz = carrierHz();
    packet.sender = m_name;
    const int headerBytes = (m_regs[kHeaderControl2] >> 4) & 0x07;
    for (int i = 0; i < headerBytes && i < 4; ++i)
        packet.header.append(char(m_regs[kTxHeader3 + i]));
    packet.data = m_txFifo.left(m_regs[kPacketLength]);
    m_txFifo.remove(0, packet.data.size());
    // The chip leaves transmit by itself once the packet is out.
    m_state = State::Ready;
    m_regs[kOpMode1] &= quint8(~kTxOn);
    m_regs[kIntStatus1] |= kPacketSent;
    if (m_transmit)
        m_transmit(packet);
}

bool Si4432Model::headersAccepted(const QByteArray &header) const
{
    const quint8 broadcast = m_regs[kHeaderControl1] >> 4;
    const quint8 checked = m_regs[kHeaderControl1] & 0x0F;
    const int expected = (m_regs[kHeaderControl2] >> 4) & 0x07;
    if (header.size() != expected)
        return false;
    for (int i = 0; i < expected; ++i) {
        const int bit = 3 - i;   // header 3 travels first
        if (!(checked & (1 << bit)))
            continue;
        const quint8 got = quint8(header.at(i));
        const quint8 want = m_regs[kCheckHeader3 + i];
        const quint8 mask = m_regs[kHeaderEnable3 + i];
        const bool matches = ((got ^ want) & mask) == 0;
        const bool isBroadcast = (broadcast & (1 << bit)) && got == 0xFF;
        if (!matches && !isBroadcast)
            return false;
    }
    return true;
}

void Si4432Model::hear(const AirPacket &packet)
{
    if (m_state != State::Receiving || packet.carrierHz != carrierHz() || !headersAccepted(packet.header))
        return;
    m_rxFifo = packet.data.left(kFifoBytes);
    m_regs[kReceivedLength] = quint8(m_rxFifo.size());
    m_regs[kIntStatus1] |= kPacketValid;
    m_state = State::Ready;
    m_regs[kOpMode1] &= quint8(~kRxOn);
    ++m_received;
}

bool Si4432Model::irqActive() const
{
    return (m_regs[kIntStatus1] & m_regs[kIntEnable1]) || (m_regs[kIntStatus2] & m_regs[kIntEnable2]);
}

qint64 Si4432Model::carrierHz() const
{
    const quint8 band = m_regs[kBandSelect];
    const qint64 hbsel = (band >> 5) & 1;
    const qint64 fb = band & 0x1F;
    const qint64 fc = (qint64(m_regs[kCarrierHigh]) << 8) | m_regs[kCarrierLow];
    // 10 MHz x (hbsel + 1) x (fb + 24 + fc / 64000)
    return (hbsel + 1) * (10000000 * (fb + 24) + fc * 625 / 4);
}
