#pragma once
// Driver of the two RFM22B / Si4432 transceivers on the bit-banged SPI bus of
// port C: radio 1 (433 MHz, select PC7, interrupt PC8) and radio 2 (868 MHz,
// select PC2, interrupt PC9). Every register access holds port_c_bus_lock().

#include <QtGlobal>

/** Clocks one byte out, most significant bit first. */
void SPI2_Send(quint8 byte);
/** Clocks one byte in. */
quint8 SPI2_Receive();

quint8 ReadRawRC1(quint8 address);
quint8 ReadRawRC2(quint8 address);
/** Read with both radios selected (the value is of no use). */
quint8 ReadRawRC(quint8 address);
void WriteRawRC1(quint8 address, quint8 value);
void WriteRawRC2(quint8 address, quint8 value);
/** The same value into the same register of both radios in one selection. */
void WriteRawRC(quint8 address, quint8 value);

/** Initialises both radios for customId and channel 0-3; leaves them ready, and forgets earlier
 *  send timeouts. */
void RFM2xB_Init(quint16 customId, quint8 channel);
/** Initialises both radios for the settings custom_id and rf22_channel. */
void RFM2xB_Init();
/** Tunes both radios to channel 0-3; other values change nothing. */
void change_channel(quint8 channel);

void to_ready_mode();
void to_ready_mode1();
void to_ready_mode2();
/** The two radios as bits of a mask. */
enum RadioBit : quint8 { kRadio1 = 1, kRadio2 = 2, kBothRadios = 3 };
/** "radio 1 (433 MHz)" or "radio 2 (868 MHz)". */
const char *radio_name(RadioBit radio);

/** Sends len bytes as one packet on both radios and waits, at most kRadioSendWaitMs, until each
 *  radio has sent it. Returns the radios that reported the packet sent (0: none). A radio whose
 *  wait ran out is logged by name and, for kRadioFaultHoldOffMs, only looked at once instead of
 *  waited for; the other radio is always waited for, so its packet is never cut by the next send. */
quint8 to_tx_mode(const quint8 *buf, quint8 len);
void to_rx_mode();
void to_rx_mode1();
void to_rx_mode2();
/** Radio 1 / radio 2 to receive several packets in a row: the FIFO keeps each one as its two
 *  header bytes, its length and its data (register 08 bit 4). */
void to_rx_mode_multi_packet1();
void to_rx_mode_multi_packet2();

/** Time on air of one packet of dataBytes as RFM2xB_Init sets the radios up, in microseconds. */
qint64 packet_air_time_us(int dataBytes);

/** Longest wait for a radio to report a packet sent. */
constexpr int kRadioSendWaitMs = 50;
/** How long sends skip the wait for a radio whose send timed out. */
constexpr int kRadioFaultHoldOffMs = 1000;

/** Number of sends that ran out of time since the last call (then reset). */
int take_radio_send_timeouts();
