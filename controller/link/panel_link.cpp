#include "link/panel_link.h"

#include <QByteArray>
#include <QDebug>

#include <cstring>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kPanelFrameBytes = 16;
constexpr int kReplyBytes = 3;
constexpr quint8 kReplyStart = 0xA3;
// A pass reads the panel link at most this many times over: some 30 s of a stalled board's frames.
constexpr int kMostLinkReadsAPass = 16;

PolledDevices *polled = nullptr;

/** The bytes of the last DMX frame the link did not take, and the device they are owed to. */
class UnsentFrameRest
{
public:
    /** After written bytes of a frame of size went to fd, keeps what did not. */
    void keep(int fd, const u8 *frame, int size, ssize_t written)
    {
        rest.clear();
        if (written < 0 || written >= size || !identify(fd, &device))
            return;
        rest = QByteArray(reinterpret_cast<const char *>(frame) + written, int(size - written));
    }
    /** Writes the rest still owed to fd's device; true when none is left. A rest owed to a device
     *  that is no longer the link's is dropped. */
    bool sendTo(int fd)
    {
        if (rest.isEmpty())
            return true;
        dev_t now = 0;
        if (!identify(fd, &now) || now != device) {
            rest.clear();
            return true;
        }
        const ssize_t written = write(fd, rest.constData(), size_t(rest.size()));
        if (written > 0)
            rest.remove(0, int(written));
        return rest.isEmpty();
    }

private:
    static bool identify(int fd, dev_t *device)
    {
        struct stat st{};
        if (fstat(fd, &st) != 0)
            return false;
        *device = st.st_rdev;
        return true;
    }

    QByteArray rest;
    dev_t device = 0;
};
UnsentFrameRest unsent_dmx;

void drop_front(quint8 *buf, int *len, int count)
{
    memmove(buf, buf + count, size_t(*len - count));
    *len -= count;
}
}

int read_link(int fd, quint8 *buf, int *len, int capacity)
{
    if (fd < 0 || *len >= capacity)
        return 0;
    // Only what the line discipline already holds is read: a read that finds it empty first waits
    // for the kernel's worker to move newly arrived bytes, and on a busy system that worker waits
    // for a core, holding the pass for tens of milliseconds. Bytes still on their way are read
    // by a later pass.
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) == 0 && waiting <= 0)
        return 0;
    const int room = capacity - *len;
    const ssize_t got = read(fd, buf + *len, size_t(waiting > 0 ? qMin(waiting, room) : room));
    if (got > 0)
        *len += int(got);
    return int(got);
}

void scan_panel_frames(quint8 *buf, int *len, const std::function<void(const quint8 *)> &handle)
{
    if (*len < kPanelFrameBytes)
        return;
    int p = 0;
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
    // A reply is applied as soon as its three bytes are in: the poll shows it 80 ms later. Its
    // address and value may hold the start byte too, so the scan goes on after the whole reply;
    // an unfinished reply at the end waits for the rest.
    int p = 0;
    while (p <= *len - kReplyBytes) {
        if (buf[p] == kReplyStart) {
            apply(buf[p + 1], buf[p + 2] * 5);
            p += kReplyBytes;
        } else {
            ++p;
        }
    }
    drop_front(buf, len, p);
}

QString power_text(int mv)
{
    if (mv > 12099)
        return QStringLiteral("   Full");
    if (mv > 10000)
        return QStringLiteral("   %1V").arg(mv / 1000.0, 0, 'f', 2);
    return QStringLiteral("   Empty");
}

QString power_style(int mv)
{
    int picture = 1;
    if (mv >= 9600)
        picture = qMin((mv - 9600) / 750 + 1, 4) + 1;
    return QStringLiteral("background-image: url(:/P%1.PNG);").arg(picture);
}

QString version_text(quint8 version)
{
    return QStringLiteral("V%1.%2").arg(version / 10 % 10).arg(version % 10);
}

void set_polled_devices(PolledDevices *devices)
{
    polled = devices;
}

void send_dmx_frame(u8 command)
{
    data_dmx[0] = 0xFA;
    data_dmx[1] = 0xAF;
    data_dmx[2] = command;
    if (fd_stm32_uart3 < 0)
        return;
    // The panel takes the frame from its start bytes on: the rest of a frame the link took only in
    // part goes before anything else, or the panel would read the next frame's first bytes as
    // channels of the cut one. While that rest waits, a full link loses this frame; the next one
    // follows 40 ms later.
    if (!unsent_dmx.sendTo(fd_stm32_uart3))
        return;
    const ssize_t written = write(fd_stm32_uart3, data_dmx, sizeof data_dmx);
    unsent_dmx.keep(fd_stm32_uart3, data_dmx, sizeof data_dmx, written);
}

void write_dmx_frame()
{
    if (Emergency_stop || !check_flag) {
        send_dmx_frame(kDmxPlain);
        return;
    }
    if (check_twinkle) {
        check_twinkle = false;
        send_dmx_frame(kDmxPlain);
        return;
    }
    check_twinkle = true;
    data_dmx_3 = data_dmx[3];
    const int devices = polled ? polled->count() : 0;
    if (devices > 0) {
        if (check_twinkle_count >= devices || check_twinkle_count < 0)
            check_twinkle_count = 0;
        polled->showReply(check_twinkle_count);
        check_twinkle_count = (check_twinkle_count + 1) % devices;
        data_dmx[3] = u8(polled->address(check_twinkle_count) & 0xFF);
        polled->setReply(check_twinkle_count, -1);
    } else {
        data_dmx[3] = 0;
    }
    send_dmx_frame(kDmxPoll);
    data_dmx[3] = data_dmx_3;
}

void read_dmx_link()
{
    if (read_link(fd_stm32_uart3, data_from_uart3, &rev3_len) <= 0)
        return;
    scan_device_replies(data_from_uart3, &rev3_len, [](quint8 address, int value) {
        const int devices = polled ? polled->count() : 0;
        for (int i = 0; i < devices; ++i) {
            if (polled->address(i) == address) {
                polled->setReply(i, value);
                return;
            }
        }
    });
}

void read_panel_link(const std::function<void(const u8 *)> &handle)
{
    // Every frame that waits is read in the pass, also more than the buffer holds after a stall:
    // the newest of them tells the panel's state now.
    for (int round = 0; round < kMostLinkReadsAPass && read_link(fd_stm32_uart2, data_from_uart2, &rev2_len) > 0; ++round)
        scan_panel_frames(data_from_uart2, &rev2_len, handle);
}

bool take_power_reading(const u8 *frame)
{
    power_value = u16((frame[1] << 8) | frame[2]);
    if (qAbs(int(power_value) - int(power_value_old)) < 100)
        return false;
    qDebug() << "power" << power_value;
    power_value_old = power_value;
    return true;
}
