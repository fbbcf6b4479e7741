#pragma once
// link/: the panel microcontroller links, GPIO access, the transceiver driver, radio messages and key lamps.
// Frames of the two panel microcontroller links: reading a link into its
// receive buffer, finding 16-byte panel frames and A3 device replies in it,
// and the supply and version texts the panel frames lead to.

#include "app/globals.h"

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

/** Hands every complete A3 reply (address, value x 5) of buf to apply; keeps the last 2 bytes. */
void scan_device_replies(quint8 *buf, int *len, const std::function<void(quint8 address, int value)> &apply);

/** Battery label text for a supply of mv millivolts. */
QString power_text(int mv);
/** Battery label style sheet (picture P1 to P5) for mv millivolts. */
QString power_style(int mv);
/** "V1.2" for version 12. */
QString version_text(quint8 version);

/** The patched devices the DMX link polls in check mode: the super DMX page's
 *  device list provides them; until one is set there are none. */
class PolledDevices
{
public:
    virtual ~PolledDevices() = default;
    virtual int count() const = 0;
    /** DMX start address (1-512) of device index. */
    virtual int address(int index) const = 0;
    /** Poll reply value of device index; -1 while a poll is outstanding. */
    virtual void setReply(int index, int value) = 0;
    /** Shows the reply of device index (the device table of the super DMX page). */
    virtual void showReply(int index) = 0;
};
/** Installs devices (not owned); nullptr for none. */
void set_polled_devices(PolledDevices *devices);

/** Writes all of data_dmx with FA AF command in bytes 0 to 2 to the DMX link. */
void send_dmx_frame(u8 command);
/** The 40 ms frame: plain, or in check mode every second frame a device poll. */
void write_dmx_frame();
/** Reads the DMX link and stores the device replies found. */
void read_dmx_link();
/** Reads the panel link and hands each complete frame to handle. */
void read_panel_link(const std::function<void(const u8 *frame)> &handle);
/** Takes the supply of a status frame into power_value; true when the display
 *  must follow (it moved 100 mV or more from the value last shown). */
bool take_power_reading(const u8 *frame);
