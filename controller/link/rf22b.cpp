#include "link/rf22b.h"

#include "hw/board_clock.h"
#include "app/globals.h"
#include "link/gpio.h"

#include <QDebug>
#include <atomic>

namespace {

constexpr unsigned kMiso = 0, kClock = 1, kSelect2 = 2, kMosi = 3, kSelect1 = 7, kIrq1 = 8, kIrq2 = 9;
constexpr quint8 kWriteBit = 0x80;
constexpr quint8 kIntStatus1 = 0x03, kIntStatus2 = 0x04, kIntEnable1 = 0x05, kOpMode1 = 0x07, kOpMode2 = 0x08;
constexpr quint8 kFifo = 0x7F;
constexpr quint8 kModeReady = 0x01, kModeTx = 0x09, kModeRx = 0x05, kClearFifos = 0x03, kMultiPacket = 0x10;
constexpr quint8 kPacketSentOrValid = 0x06;

std::atomic<int> sendTimeouts{0};
// Per radio (index 0: radio 1), the board clock until which sends do not wait for it.
qint64 radioFaultUntilMs[2] = {0, 0};

void select(quint8 radio, unsigned level)
{
    if (radio & kRadio1)
        GPIO_SetPin(PC, kSelect1, level);
    if (radio & kRadio2)
        GPIO_SetPin(PC, kSelect2, level);
}

quint8 read_register(quint8 radio, quint8 address)
{
    const PortCBusHold bus;
    select(radio, 0);
    SPI2_Send(address & 0x7F);
    const quint8 value = SPI2_Receive();
    select(radio, 1);
    return value;
}

void write_register(quint8 radio, quint8 address, quint8 value)
{
    const PortCBusHold bus;
    select(radio, 0);
    SPI2_Send(address | kWriteBit);
    SPI2_Send(value);
    select(radio, 1);
}

void ready(quint8 radio)
{
    const PortCBusHold bus;
    read_register(radio, kIntStatus1);   // reading clears the interrupt status
    read_register(radio, kIntStatus2);
    write_register(radio, kOpMode1, kModeReady);
}

void receive(quint8 radio, quint8 opMode2 = 0x00)
{
    const PortCBusHold bus;
    ready(radio);
    write_register(radio, kOpMode2, kClearFifos);
    write_register(radio, kOpMode2, opMode2);
    write_register(radio, kOpMode1, kModeRx);
    write_register(radio, kIntEnable1, kPacketSentOrValid);
}

// The radios of mask whose interrupt line is low: the packet has gone.
quint8 sent_now(quint8 mask)
{
    quint8 sent = 0;
    if ((mask & kRadio1) && GPIO_GetPin(PC, kIrq1) == 0)
        sent |= kRadio1;
    if ((mask & kRadio2) && GPIO_GetPin(PC, kIrq2) == 0)
        sent |= kRadio2;
    return sent;
}

// Waits until every radio of awaited has pulled its interrupt line low (it stays low until the
// next status read) or the deadline has passed; returns the radios that did. The lines are looked
// at after the clock was read, so that the last look follows the deadline: a thread that loses its
// core past the deadline does not report a packet that left meanwhile as timed out.
quint8 sent_within(quint8 awaited, qint64 deadlineMs)
{
    BoardClock &clock = board_clock();
    quint8 sent = 0;
    for (;;) {
        const bool pastDeadline = clock.nowMs() >= deadlineMs;
        sent |= sent_now(quint8(awaited & ~sent));
        if (sent == awaited || pastDeadline)
            return sent;
        clock.idle();
    }
}

// Register table of the initialisation (register, value), before and after tuning.
struct RegisterValue { quint8 address; quint8 value; };

} // namespace

void SPI2_Send(quint8 byte)
{
    for (int bit = 7; bit >= 0; --bit) {
        GPIO_SetPin(PC, kMosi, (byte >> bit) & 1);
        GPIO_SetPin(PC, kClock, 1);
        GPIO_SetPin(PC, kClock, 0);
    }
}

quint8 SPI2_Receive()
{
    quint8 value = 0;
    GPIO_SetPin(PC, kMosi, 0);
    for (int i = 0; i < 8; ++i) {
        GPIO_SetPin(PC, kClock, 1);
        value = quint8((value << 1) | (GPIO_GetPin(PC, kMiso) == 1 ? 1 : 0));
        GPIO_SetPin(PC, kClock, 0);
    }
    return value;
}

quint8 ReadRawRC1(quint8 address) { return read_register(kRadio1, address); }
quint8 ReadRawRC2(quint8 address) { return read_register(kRadio2, address); }
quint8 ReadRawRC(quint8 address) { return read_register(kBothRadios, address); }
void WriteRawRC1(quint8 address, quint8 value) { write_register(kRadio1, address, value); }
void WriteRawRC2(quint8 address, quint8 value) { write_register(kRadio2, address, value); }
void WriteRawRC(quint8 address, quint8 value) { write_register(kBothRadios, address, value); }

void RFM2xB_Init(quint16 customId, quint8 channel)
{
    const quint8 idHigh = quint8(customId >> 8), idLow = quint8(customId & 0xFF);
    static const RegisterValue beforeTuning[] = {
        {0x06, 0x00}, {0x07, 0x01}, {0x09, 0x7F}, {0x0A, 0x05}, {0x0B, 0xF2}, {0x0C, 0xF5},
        {0x0D, 0x0E}, {0x0E, 0x00}, {0x0F, 0x70}, {0x10, 0x00}, {0x12, 0x00}, {0x13, 0x00},
        {0x70, 0x00}, {0x1C, 0x01}, {0x1D, 0x40}, {0x1E, 0x0A}, {0x1F, 0x03}, {0x20, 0x6F},
        {0x21, 0x01}, {0x22, 0x26}, {0x23, 0xDF}, {0x24, 0x04}, {0x25, 0x97}, {0x2A, 0x1E},
        {0x6E, 0x09}, {0x6F, 0x37}, {0x30, 0x8C}, {0x32, 0x8C}, {0x33, 0x22}, {0x34, 0x0B},
        {0x35, 0x32}, {0x36, 0x5E}, {0x37, 0xFA}, {0x38, 0x00}, {0x39, 0x00},
    };
    const RegisterValue headers[] = {
        {0x3A, idHigh}, {0x3B, idLow}, {0x3C, 0x03}, {0x3D, 0x04}, {0x3E, 0x03},
        {0x3F, idHigh}, {0x40, idLow}, {0x41, 0x03}, {0x42, 0x04},
        {0x43, 0xFF}, {0x44, 0xFF}, {0x45, 0xFF}, {0x46, 0xFF},
        {0x6D, 0x0F}, {0x79, 0x00}, {0x7A, 0x00}, {0x71, 0x22}, {0x72, 0x1D}, {0x73, 0x00}, {0x74, 0x00},
    };
    static const RegisterValue afterTuning[] = {{0x7E, 0x37}, {0x7C, 0x37}, {0x7D, 0x04}};

    const PortCBusHold bus;
    // Freshly initialised radios get the full send wait again.
    radioFaultUntilMs[0] = radioFaultUntilMs[1] = 0;
    for (const RegisterValue &r : beforeTuning)
        WriteRawRC(r.address, r.value);
    for (const RegisterValue &r : headers)
        WriteRawRC(r.address, r.value);
    change_channel(channel);
    for (const RegisterValue &r : afterTuning)
        WriteRawRC(r.address, r.value);
}

void RFM2xB_Init()
{
    RFM2xB_Init(custom_id, rf22_channel);
}

void change_channel(quint8 channel)
{
    // Band select, nominal carrier high and low of each band's four channels.
    static const quint8 band868[4][2] = {{0x65, 0x40}, {0x69, 0x00}, {0x72, 0x10}, {0x7A, 0x30}};
    static const quint8 band433[4][2] = {{0x66, 0x80}, {0x6E, 0x00}, {0x80, 0x20}, {0x90, 0x60}};
    if (channel > 3)
        return;
    const PortCBusHold bus;
    WriteRawRC2(0x75, 0x73);
    WriteRawRC2(0x76, band868[channel][0]);
    WriteRawRC2(0x77, band868[channel][1]);
    WriteRawRC1(0x75, 0x53);
    WriteRawRC1(0x76, band433[channel][0]);
    WriteRawRC1(0x77, band433[channel][1]);
}

void to_ready_mode() { ready(kBothRadios); }
void to_ready_mode1() { ready(kRadio1); }
void to_ready_mode2() { ready(kRadio2); }

const char *radio_name(RadioBit radio)
{
    return radio == kRadio1 ? "radio 1 (433 MHz)" : "radio 2 (868 MHz)";
}

quint8 to_tx_mode(const quint8 *buf, quint8 len)
{
    const PortCBusHold bus;
    to_ready_mode();
    WriteRawRC(kOpMode2, kClearFifos);
    WriteRawRC(kOpMode2, 0x00);
    for (int i = 0; i < len; ++i)
        WriteRawRC(kFifo, buf[i]);
    WriteRawRC(kIntEnable1, kPacketSentOrValid);
    WriteRawRC2(kOpMode1, kModeTx);
    WriteRawRC1(kOpMode1, kModeTx);

    // A radio that timed out is not waited for during its hold-off, so that a missing chip
    // cannot slow every pass of the loop; the radio that works is always waited for.
    const qint64 start = board_clock().nowMs();
    quint8 awaited = 0;
    for (RadioBit radio : {kRadio1, kRadio2})
        if (start >= radioFaultUntilMs[radio - 1])
            awaited |= radio;
    quint8 sent = sent_within(awaited, start + kRadioSendWaitMs);
    sent |= sent_now(quint8(~awaited & kBothRadios));

    for (RadioBit radio : {kRadio1, kRadio2}) {
        qint64 &faultUntil = radioFaultUntilMs[radio - 1];
        if (sent & radio) {
            if (faultUntil != 0)
                qInfo("%s sends again", radio_name(radio));
            faultUntil = 0;
        } else if (awaited & radio) {
            ++sendTimeouts;
            faultUntil = board_clock().nowMs() + kRadioFaultHoldOffMs;
            qWarning().noquote() << QStringLiteral("radio send timed out on %1 after %2 ms: %3")
                                        .arg(QLatin1String(radio_name(radio)))
                                        .arg(kRadioSendWaitMs)
                                        .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(buf), len).toHex(' ')));
        }
    }
    return sent;
}

void to_rx_mode() { receive(kBothRadios); }
void to_rx_mode1() { receive(kRadio1); }
void to_rx_mode2() { receive(kRadio2); }
void to_rx_mode_multi_packet1() { receive(kRadio1, kMultiPacket); }
void to_rx_mode_multi_packet2() { receive(kRadio2, kMultiPacket); }

qint64 packet_air_time_us(int dataBytes)
{
    // Preamble of 11 nibbles (register 34), two sync bytes, two header bytes and the length byte
    // (register 33), the data and the CRC, at 0x0937 x 1 MHz / 2^16 bits a second (registers 6E, 6F).
    const qint64 bits = 4 * 11 + 8 * (2 + 2 + 1 + dataBytes) + 16;
    return bits * (1 << 16) / 0x0937;
}

int take_radio_send_timeouts()
{
    return sendTimeouts.exchange(0);
}
