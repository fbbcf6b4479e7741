#pragma once
// Frames of the two panel microcontroller links: reading a link into its
// receive buffer, finding 16-byte panel frames and A3 device replies in it,
// and the supply and version texts the panel frames lead to.

#include <QString>
#include <functional>

/** Panel frame types (byte 0). */
constexpr quint8 kPanelStatusFrame = 0x7E;
constexpr quint8 kPanelVersionFrame = 0x7D;
/** DMX frame commands (byte 2). */
constexpr quint8 kDmxPlain = 0xAF, kDmxPoll = 0xAD, kDmxReadPower = 0xAE;
constexpr int kDmxFrameBytes = 515;
constexpr int kLinkBufferBytes = 2048;

/** Appends what fd has (non-blocking) to buf after *len bytes, up to capacity;
 *  returns the read's result (0 or less: nothing was read). */
int read_link(int fd, quint8 *buf, int *len, int capacity = kLinkBufferBytes);

/** Hands every complete panel frame (16 bytes, 7D or 7E first, CR LF last) of
 *  buf to handle, drops the scanned bytes and keeps an unfinished tail. */
void scan_panel_frames(quint8 *buf, int *len, const std::function<void(const quint8 *frame)> &handle);

/** Hands every A3 reply (address, value x 5) of buf to apply; keeps the last 4 bytes. */
void scan_device_replies(quint8 *buf, int *len, const std::function<void(quint8 address, int value)> &apply);

/** Battery label text for a supply of mv millivolts. */
QString power_text(int mv);
/** Battery label style sheet (picture P1 to P5) for mv millivolts. */
QString power_style(int mv);
/** "V1.2" for version 12. */
QString version_text(quint8 version);
