// The panel microcontroller links' frame scanners on any bytes, arriving in pieces as a serial link
// delivers them: the first byte of each piece gives its length.

#include "fuzzinput.h"

#include "link/panel_link.h"

#include <algorithm>
#include <cstring>

namespace {

/** Appends piece to buf as read_link does, up to the buffer's capacity. */
void arrive(quint8 *buf, int *len, const std::uint8_t *piece, int size)
{
    const int taken = std::min(size, kLinkBufferBytes - *len);
    std::memcpy(buf + *len, piece, size_t(taken));
    *len += taken;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quint8 panel[kLinkBufferBytes];
    quint8 dmx[kLinkBufferBytes];
    int panelLength = 0;
    int dmxLength = 0;
    std::size_t at = 0;
    while (at < size) {
        const int piece = std::min<int>(data[at] + 1, int(size - at - 1));
        ++at;
        arrive(panel, &panelLength, data + at, piece);
        arrive(dmx, &dmxLength, data + at, piece);
        at += std::size_t(piece);
        scan_panel_frames(panel, &panelLength, [](const quint8 *frame) { take_power_reading(frame); });
        scan_device_replies(dmx, &dmxLength, [](quint8, int) {});
    }
    return 0;
}
