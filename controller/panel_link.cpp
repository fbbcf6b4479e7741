/*
 * Scans a receive buffer that the caller keeps, with its length, between reads. Each scan drops
 * the bytes it examined and keeps a tail that may still begin a frame or reply.
 */
#include "panel_link.h"

#include <cstring>
#include <unistd.h>

namespace {
constexpr int kPanelFrameBytes = 16;
constexpr int kShortestReply = 5;
constexpr quint8 kReplyStart = 0xA3;

void drop_front(quint8 *buf, int *len, int count)
{
    memmove(buf, buf + count, size_t(*len - count));
    *len -= count;
}
}

int read_link(int fd, quint8 *buf, int *len, int capacity)
{
    // Returns 0 without reading when fd is invalid or the buffer is already full.
    if (fd < 0 || *len >= capacity)
        return 0;
    const ssize_t got = read(fd, buf + *len, size_t(capacity - *len));
    if (got > 0)
        *len += int(got);
    return int(got);
}

void scan_panel_frames(quint8 *buf, int *len, const std::function<void(const quint8 *)> &handle)
{
    if (*len < kPanelFrameBytes)
        return;
    int p = 0;
    // A frame is only tried where all 16 of its bytes are present. With 20 bytes and no frame, p
    // stops at 5 and 15 bytes stay for the next read.
    while (p < *len - (kPanelFrameBytes - 1)) {
        const quint8 *f = buf + p;
        if ((f[0] == kPanelVersionFrame || f[0] == kPanelStatusFrame) && f[14] == 0x0D && f[15] == 0x0A) {
            handle(f);
            p += kPanelFrameBytes;
        } else {
            ++p;
        }
    }
    drop_front(buf, len, p);
}

void scan_device_replies(quint8 *buf, int *len, const std::function<void(quint8, int)> &apply)
{
    if (*len < kShortestReply)
        return;
    // An A3 in the last four bytes waits for the next scan, when the bytes after it have arrived.
    const int examined = *len - (kShortestReply - 1);
    for (int p = 0; p < examined; ++p)
        if (buf[p] == kReplyStart)
            apply(buf[p + 1], buf[p + 2] * 5);
    drop_front(buf, len, examined);
}

QString power_text(int mv)
{
    if (mv > 12099)
        return QStringLiteral("   Full");
    // 11500 mV shows as "11.50V".
    if (mv > 10000)
        return QStringLiteral("   %1V").arg(mv / 1000.0, 0, 'f', 2);
    return QStringLiteral("   Empty");
}

QString power_style(int mv)
{
    int picture = 1;
    // 11000 mV: 1400/750 = 1, so P3. From 11850 mV up, the cap gives P5.
    if (mv >= 9600)
        picture = qMin((mv - 9600) / 750 + 1, 4) + 1;
    return QStringLiteral("background-image: url(:/P%1.PNG);").arg(picture);
}

QString version_text(quint8 version)
{
    // Only the last two decimal digits count: 123 gives "V2.3".
    return QStringLiteral("V%1.%2").arg(version / 10 % 10).arg(version % 10);
}
