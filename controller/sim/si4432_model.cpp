/*
 * Models an Si4432 as 128 registers, TX and RX FIFOs and a Ready/Transmitting/Receiving state.
 * Time advances only when the model is touched: each register access, hear() and irqActive() first
 * call finishTransmitWhenOut(). That call completes a packet whose air time has passed on the
 * board clock, passes it to the transmitter and raises packet-sent. Setting TX starts a packet
 * from the header registers and FIFO. Received packets pass carrier and header checks into the RX
 * FIFO.
 */
#include "sim/si4432_model.h"

#include "hw/board_clock.h"

namespace {
// Register addresses and bits of the Si4432 used here.
constexpr quint8 kIntStatus1 = 0x03, kIntStatus2 = 0x04, kIntEnable1 = 0x05, kIntEnable2 = 0x06;
constexpr quint8 kOpMode1 = 0x07, kOpMode2 = 0x08, kRssi = 0x26;
constexpr quint8 kDataAccess = 0x30, kHeaderControl1 = 0x32, kHeaderControl2 = 0x33, kPreambleLength = 0x34;
constexpr quint8 kModulation1 = 0x70, kTxRateHigh = 0x6E, kTxRateLow = 0x6F;
constexpr quint8 kTxHeader3 = 0x3A, kPacketLength = 0x3E, kCheckHeader3 = 0x3F, kHeaderEnable3 = 0x43;
constexpr quint8 kReceivedLength = 0x4B;
constexpr quint8 kBandSelect = 0x75, kCarrierHigh = 0x76, kCarrierLow = 0x77;
constexpr quint8 kFifo = 0x7F;
constexpr quint8 kPacketSent = 0x04, kPacketValid = 0x02;
constexpr quint8 kTxOn = 0x08, kRxOn = 0x04, kMultiPacket = 0x10;
constexpr int kFifoBytes = 64;

// Power-on values of the registers the controller reads back or relies on.
void loadResetValues(std::array<quint8, 128> &r)
{
    r[0x00] = 0x08;   // device type
    r[0x01] = 0x06;   // version
    r[kOpMode1] = 0x01;
    r[kDataAccess] = 0x8D;
    r[kHeaderControl1] = 0x0C;
    r[kHeaderControl2] = 0x22;
    r[kPreambleLength] = 0x08;
    r[kTxRateHigh] = 0x0A;   // 40 kbit/s
    r[kTxRateLow] = 0x3D;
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
    finishTransmitWhenOut();
    // Bit 7 is masked off, so address 0x80 + n reaches register n.
    address &= 0x7F;
    switch (address) {
    case kIntStatus1:
    case kIntStatus2: {
        // The interrupt status registers clear on read, so each pending bit is seen once.
        const quint8 value = m_regs[address];
        m_regs[address] = 0;
        return value;
    }
    case kFifo: {
        // Reading an empty RX FIFO returns 0 and changes nothing.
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
    finishTransmitWhenOut();
    address &= 0x7F;
    switch (address) {
    case kIntStatus1:
    case kIntStatus2:
        return;   // read-only
    case kOpMode1:
        setOperatingMode(value);
        return;
    case kOpMode2:
        // Bit 1 clears the RX FIFO. Bit 0 clears the TX FIFO and first cuts any packet still on
        // air.
        if (value & 0x02)
            m_rxFifo.clear();
        if (value & 0x01) {
            if (sending())
                cutTransmit();
            m_txFifo.clear();
        }
        m_regs[address] = value;
        return;
    case kFifo:
        // Bytes beyond 64 in the TX FIFO are dropped.
        if (m_txFifo.size() < kFifoBytes)
            m_txFifo.append(char(value));
        return;
    default:
        m_regs[address] = value;
    }
}

void Si4432Model::setOperatingMode(quint8 value)
{
    // Writing TX on during a transmission does not restart it, even for a silent chip.
    if (m_state == State::Transmitting && (value & kTxOn))
        return;   // already sending
    if (sending())
        cutTransmit();
    m_regs[kOpMode1] = value;
    if (value & kTxOn)
        startTransmit();
    else
        m_state = (value & kRxOn) ? State::Receiving : State::Ready;
}

qint64 Si4432Model::airTimeUs(int dataBytes) const
{
    // With the reset values (rate 0x0A3D = 2621, scale 16, 2 header bytes, 2 sync bytes, length
    // byte sent, CRC on, preamble 8 x 4 bits), 3 data bytes take 32 + 64 + 16 = 112 bits. That
    // gives (112 << 16) / 2621 = 2800 µs.
    const qint64 rate = (qint64(m_regs[kTxRateHigh]) << 8) | m_regs[kTxRateLow];
    if (rate == 0)
        return 0;
    // Bit rate = rate x 1 MHz / 2^16, or / 2^21 with the low-rate scale bit.
    const int scaleBits = (m_regs[kModulation1] & 0x20) ? 21 : 16;
    const int headerBytes = (m_regs[kHeaderControl2] >> 4) & 0x07;
    const int syncBytes = ((m_regs[kHeaderControl2] >> 1) & 0x03) + 1;
    const bool lengthSent = !(m_regs[kHeaderControl2] & 0x08);
    const bool crc = m_regs[kDataAccess] & 0x04;
    const qint64 bits = 4 * m_regs[kPreambleLength] + 8 * (syncBytes + headerBytes + (lengthSent ? 1 : 0) + dataBytes)
                        + (crc ? 16 : 0);
    // The rate counts units of 1 MHz / 2^scale, so shifting the bit count before dividing yields
    // microseconds.
    return (bits << scaleBits) / rate;
}

void Si4432Model::startTransmit()
{
    m_state = State::Transmitting;
    m_onAir = !m_silent;
    // A silent chip stays in Transmitting with nothing on air, so it is never completed and never
    // raises packet-sent.
    if (!m_onAir)
        return;   // a missing chip: the transmission never completes
    const qint64 nowUs = board_clock().nowUs();
    m_packet = AirPacket();
    m_packet.timeMs = nowUs / 1000;
    m_packet.bandMHz = m_band;
    m_packet.carrierHz = carrierHz();
    m_packet.sender = m_name;
    const int headerBytes = (m_regs[kHeaderControl2] >> 4) & 0x07;
    for (int i = 0; i < headerBytes && i < 4; ++i)
        m_packet.header.append(char(m_regs[kTxHeader3 + i]));
    // The data is the first packet-length bytes of the TX FIFO, which leave it only when the
    // packet finishes; the header takes at most four bytes.
    m_packet.data = m_txFifo.left(m_regs[kPacketLength]);
    m_packetEndUs = nowUs + airTimeUs(m_packet.data.size());
}

void Si4432Model::finishTransmitWhenOut()
{
    if (!sending())
        return;
    if (board_clock().nowUs() < m_packetEndUs)
        return;
    m_txFifo.remove(0, m_packet.data.size());
    // The chip leaves transmit by itself once the packet is out.
    m_onAir = false;
    m_state = State::Ready;
    m_regs[kOpMode1] &= quint8(~kTxOn);
    m_regs[kIntStatus1] |= kPacketSent;
    m_packet.endMs = m_packetEndUs / 1000;
    if (m_transmit)
        m_transmit(m_packet);
}

void Si4432Model::cutTransmit()
{
    // A cut packet is still passed on, marked cut and ending now, and its bytes stay in the TX
    // FIFO.
    m_onAir = false;
    m_state = State::Ready;
    ++m_cut;
    m_packet.cut = true;
    m_packet.endMs = board_clock().nowMs();
    if (m_transmit)
        m_transmit(m_packet);
}

bool Si4432Model::headersAccepted(const QByteArray &header) const
{
    // The high nibble enables broadcast per header and the low nibble enables checking; bit 3 is
    // header 3, which comes first. With the reset value 0x0C, headers 3 and 2 are checked without
    // broadcast.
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
        // A checked header passes if its enabled bits match the check register, or if broadcast is
        // on for it and it is 0xFF.
        const bool isBroadcast = (broadcast & (1 << bit)) && got == 0xFF;
        if (!matches && !isBroadcast)
            return false;
    }
    return true;
}

void Si4432Model::hear(const AirPacket &packet)
{
    finishTransmitWhenOut();
    // Only the carrier is compared, not the band.
    if (m_state != State::Receiving || packet.carrierHz != carrierHz() || !headersAccepted(packet.header))
        return;
    if (m_regs[kOpMode2] & kMultiPacket) {
        // The chip keeps receiving; each packet enters the FIFO with its headers and length, or not at all.
        const QByteArray entry = packet.header + QByteArray(1, char(packet.data.size())) + packet.data;
        if (m_rxFifo.size() + entry.size() > kFifoBytes)
            return;
        m_rxFifo += entry;
        m_regs[kIntStatus1] |= kPacketValid;
        ++m_received;
        return;
    }
    // Single-packet mode keeps only this packet, truncated to 64 bytes, and leaves receive, so
    // later packets are ignored until RX is set again.
    m_rxFifo = packet.data.left(kFifoBytes);
    m_regs[kReceivedLength] = quint8(m_rxFifo.size());
    m_regs[kIntStatus1] |= kPacketValid;
    m_state = State::Ready;
    m_regs[kOpMode1] &= quint8(~kRxOn);
    ++m_received;
}

bool Si4432Model::irqActive()
{
    finishTransmitWhenOut();
    // nIRQ is asserted while any status bit has its enable bit set.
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
