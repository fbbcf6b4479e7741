#include "link/mythread1.h"

#include "app/globals.h"
#include "link/gpio.h"
#include "link/rf22b.h"
#include "threadhandoff.h"

#include <atomic>
#include <cstring>

namespace {

constexpr quint8 kIntStatus1 = 0x03, kOpMode1 = 0x07, kOpMode2 = 0x08, kFifo = 0x7F;
constexpr quint8 kPacketValid = 0x02, kRxOn = 0x04, kMultiPacket = 0x10;
constexpr int kHalfBytes = 256;
constexpr int kPacketBytes = 3;
constexpr int kFifoBytes = 64;

std::atomic<int> droppedPackets{0};

/** One radio as the capture reads it, with the buffer of its band. */
struct CaptureBand
{
    quint8 (*read)(quint8);
    void (*listen)();
    unsigned irqPin;
    u8 (*buffer)[256];
    int *length;
};

const CaptureBand lowBand{ReadRawRC1, to_rx_mode_multi_packet1, 8, buffer_low, buffer_low_len};
const CaptureBand highBand{ReadRawRC2, to_rx_mode_multi_packet2, 9, buffer_high, buffer_high_len};

// The main loop shows a half only after this thread has said it switched away from it.
void hand_over_if_asked()
{
    const int half = which_buffer.load(std::memory_order_relaxed);
    if (!buffer_request_change.load(std::memory_order_acquire) || buffer_changed.load(std::memory_order_acquire))
        return;
    if (buffer_low_len[half] == 0 && buffer_high_len[half] == 0)
        return;   // nothing to show yet: the request stays pending
    which_buffer.store(1 - half, std::memory_order_release);
    buffer_request_change.store(false, std::memory_order_relaxed);
    buffer_changed.store(true, std::memory_order_release);
}

void store_packet(const CaptureBand &band, const u8 *packet)
{
    const int half = which_buffer.load(std::memory_order_relaxed);
    int &length = band.length[half];
    if (length + kPacketBytes > kHalfBytes) {
        ++droppedPackets;
        return;
    }
    std::memcpy(band.buffer[half] + length, packet, kPacketBytes);
    length += kPacketBytes;
}

void capture(const CaptureBand &band)
{
    // The GUI thread's sends and lamp shifts use the same pins: one holder at a time.
    const PortCBusHold bus;
    // A send of the GUI thread leaves the radio ready: it listens again before it is read.
    if (!(band.read(kOpMode1) & kRxOn) || !(band.read(kOpMode2) & kMultiPacket))
        band.listen();
    if (GPIO_GetPin(PC, band.irqPin) != 0 || !(band.read(kIntStatus1) & kPacketValid))
        return;
    // Each packet waits in the FIFO as two header bytes, its length and its data; an empty FIFO
    // reads as length 0. A packet to all customers (header FF) is read past, so that the next one
    // is read from its own first byte.
    for (;;) {
        const int headerHigh = band.read(kFifo);
        const int headerLow = band.read(kFifo);
        const int length = band.read(kFifo);
        if (length == 0 || length > kFifoBytes)
            return;
        u8 packet[kFifoBytes];
        for (int i = 0; i < length; ++i)
            packet[i] = band.read(kFifo);
        if (length == kPacketBytes && ((headerHigh << 8) | headerLow) == custom_id)
            store_packet(band, packet);
    }
}

} // namespace

void wireless_analyzer_capture_pass()
{
    hand_over_if_asked();
    const u8 bands = wireless_analyzer_band_select.load(std::memory_order_relaxed);
    if (bands & 1)
        capture(lowBand);
    if (bands & 2)
        capture(highBand);
}

int take_wireless_analyzer_drops()
{
    return droppedPackets.exchange(0);
}

void mythread1::run()
{
    // Packets the radios kept while the capture was stopped are not listed.
    const u8 bands = wireless_analyzer_band_select.load(std::memory_order_relaxed);
    if (bands & 1)
        lowBand.listen();
    if (bands & 2)
        highBand.listen();
    while (wireless_analyzer_start.load(std::memory_order_acquire)) {
        wireless_analyzer_capture_pass();
        msleep(1);
    }
    // The rest of the program reads one packet at a time.
    to_rx_mode();
    handing_over(this);
}

bool mythread1::stop_capture(int timeoutMs)
{
    wireless_analyzer_start.store(false, std::memory_order_release);
    return wait_for_end(timeoutMs);
}

bool mythread1::wait_for_end(int timeoutMs)
{
    if (!wait(unsigned(timeoutMs)))
        return false;
    taken_over(this);
    return true;
}

bool mythread1::ended()
{
    return wait_for_end(0);
}
