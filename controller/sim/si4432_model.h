#pragma once
// Register, FIFO and state model of one Si4432 transceiver, enough for the
// controller's use: packet handler with headers, TX/RX FIFOs, interrupt status
// and the nIRQ line, carrier from the frequency registers. A packet takes its
// air time (from the data rate and the packet format registers); leaving
// transmit or clearing the TX FIFO before it is out cuts it.

#include "sim/air_packet.h"

#include <QByteArray>
#include <array>
#include <functional>

/** One simulated RFM22B / Si4432. */
class Si4432Model
{
public:
    enum class State { Ready, Transmitting, Receiving };

    Si4432Model(QString name, int bandMHz);

    /** Register read as the SPI bus does it (status and FIFO reads have effects). */
    quint8 readRegister(quint8 address);
    /** Register write as the SPI bus does it. */
    void writeRegister(quint8 address, quint8 value);
    /** Register value without side effects. */
    quint8 peek(quint8 address) const { return m_regs[address & 0x7F]; }

    /** True while nIRQ is driven low (an enabled interrupt is pending). */
    bool irqActive();
    State state() const { return m_state; }
    qint64 carrierHz() const;
    int bandMHz() const { return m_band; }
    const QString &name() const { return m_name; }

    /** A packet heard on air; kept when receiving on its carrier and the headers match. */
    void hear(const AirPacket &packet);
    /** Where a transmitted packet goes. */
    void setTransmitter(std::function<void(const AirPacket &)> transmit) { m_transmit = std::move(transmit); }
    /** A missing or broken chip: a transmission never completes. */
    void setSilent(bool silent) { m_silent = silent; }
    /** Level returned by the received-signal-strength register. */
    void setRssi(quint8 rssi) { m_rssi = rssi; }
    /** Packets accepted so far. */
    int packetsReceived() const { return m_received; }
    /** Packets cut short by a mode change or a FIFO clear so far. */
    int packetsCut() const { return m_cut; }
    /** Time on air of a packet of dataBytes with the current registers, in microseconds. */
    qint64 airTimeUs(int dataBytes) const;

private:
    bool headersAccepted(const QByteArray &header) const;
    void setOperatingMode(quint8 value);
    void startTransmit();
    void finishTransmitWhenOut();
    void cutTransmit();
    bool sending() const { return m_state == State::Transmitting && m_onAir; }

    QString m_name;
    int m_band;
    std::array<quint8, 128> m_regs{};
    QByteArray m_txFifo;
    QByteArray m_rxFifo;
    State m_state = State::Ready;
    AirPacket m_packet;          // the packet being sent
    bool m_onAir = false;        // m_packet is going out (a silent chip sends nothing)
    qint64 m_packetEndUs = 0;
    std::function<void(const AirPacket &)> m_transmit;
    bool m_silent = false;
    quint8 m_rssi = 0;
    int m_received = 0;
    int m_cut = 0;
};
