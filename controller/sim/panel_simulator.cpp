/*
 * Simulates the panel microcontroller on two pty pairs. Status and version frames are built from
 * the set fields and written to the panel link's master side. Bytes the program writes on the DMX
 * link gather in m_pending and are cut into 515-byte frames that start with FA AF. Each frame is
 * kept with its board-clock time and answered when it polls a device that has a reply set. Without
 * a successful open(), sends and reads do nothing.
 */
#include "sim/panel_simulator.h"

#include "hw/board_clock.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
constexpr quint8 kStatus = 0x7E, kVersion = 0x7D;
constexpr quint8 kPollCommand = 0xAD, kReplyStart = 0xA3;
// The program keeps at most this many frames' worth of history for tests.
constexpr int kMaxFrames = 10000;
}

PanelSimulator::PanelSimulator(QObject *parent)
    : QObject(parent)
{
    connect(&m_statusTimer, &QTimer::timeout, this, &PanelSimulator::sendStatusFrame);
}

PanelSimulator::~PanelSimulator()
{
    close_pty_pair(&m_panel);
    close_pty_pair(&m_dmx);
}

bool PanelSimulator::open()
{
    if (open_pty_pair(&m_panel) && open_pty_pair(&m_dmx))
        return true;
    qWarning("panel simulator: cannot create a pty (%s)", strerror(errno));
    close_pty_pair(&m_panel);
    return false;
}

QByteArray PanelSimulator::statusFrame() const
{
    // The supply and key word go out big-endian, the time code fills bytes 5 to 13, and the frame
    // ends with CR LF. For example, 12000 mV goes out as 0x2E 0xE0.
    QByteArray f(kFrameBytes, '\0');
    f[0] = char(kStatus);
    f[1] = char(m_supply >> 8);
    f[2] = char(m_supply & 0xFF);
    f[3] = char(m_keys >> 8);
    f[4] = char(m_keys & 0xFF);
    f[5] = char(m_timeCode.flags);
    for (int i = 0; i < 4; ++i)
        f[6 + i] = char(m_timeCode.ltc[i]);
    for (int i = 0; i < 3; ++i)
        f[10 + i] = char(m_timeCode.midi[i]);
    f[13] = char(m_timeCode.midiRateFrames);
    f[14] = '\r';
    f[15] = '\n';
    return f;
}

QByteArray PanelSimulator::versionFrame() const
{
    QByteArray f(kFrameBytes, '\0');
    f[0] = char(kVersion);
    f[13] = char(m_version);
    f[14] = '\r';
    f[15] = '\n';
    return f;
}

void PanelSimulator::sendRaw(const QByteArray &bytes)
{
    if (m_panel.master < 0)
        return;
    // A short or failed write is only reported, never retried.
    if (write(m_panel.master, bytes.constData(), size_t(bytes.size())) != bytes.size())
        qWarning("panel simulator: panel link write failed (%s)", strerror(errno));
}

int PanelTimeCode::midiFramesPerSecond(int rateCode)
{
    static const int fps[4] = {24, 25, 30, 30};
    return fps[rateCode & 3];
}

namespace {

// Hours, minutes, seconds and frames of ms at fps.
void split_time(qint64 ms, int fps, quint8 *hms, quint8 *frames)
{
    // For 3723500 ms at 25 fps this gives 1 h, 2 min, 3 s and frame 500 x 25 / 1000 = 12.
    hms[0] = quint8(ms / 3600000);
    hms[1] = quint8(ms / 60000 % 60);
    hms[2] = quint8(ms / 1000 % 60);
    *frames = quint8(ms % 1000 * fps / 1000);
}

} // namespace

PanelTimeCode PanelTimeCode::midiAt(qint64 ms, int rateCode)
{
    PanelTimeCode code;
    code.flags = 0x02;
    quint8 frames = 0;
    split_time(ms, midiFramesPerSecond(rateCode), code.midi, &frames);
    // Rate code 1 with frame 12 gives 0x4C; the LTC fields stay zero.
    code.midiRateFrames = quint8((rateCode & 3) << 6 | (frames & 0x1F));
    return code;
}

PanelTimeCode PanelTimeCode::ltcAt(qint64 ms, int fps)
{
    PanelTimeCode code;
    code.flags = 0x01;
    // The frame number goes into the fourth LTC byte; the MIDI fields stay zero.
    split_time(ms, fps, code.ltc, &code.ltc[3]);
    return code;
}

void PanelSimulator::setStatusPeriodMs(int ms)
{
    // If the timer is already running, it restarts with the new period.
    if (ms > 0)
        m_statusTimer.start(ms);
    else
        m_statusTimer.stop();
}

int PanelSimulator::readDmxLink()
{
    if (m_dmx.master < 0)
        return 0;
    char chunk[4096];
    ssize_t got;
    while ((got = read(m_dmx.master, chunk, sizeof chunk)) > 0)
        m_pending.append(chunk, int(got));
    int completed = 0;
    for (;;) {
        // Resynchronise on FA AF: anything else before a frame start is dropped.
        int start = m_pending.indexOf(QByteArray("\xFA\xAF", 2));
        if (start < 0)
            start = m_pending.endsWith('\xFA') ? m_pending.size() - 1 : m_pending.size();
        m_skipped += start;
        m_pending.remove(0, start);
        // An incomplete frame stays pending until the next call.
        if (m_pending.size() < kDmxFrameBytes)
            return completed;
        handleFrame(m_pending.left(kDmxFrameBytes));
        m_pending.remove(0, kDmxFrameBytes);
        ++completed;
    }
}

void PanelSimulator::watchDmxLink()
{
    if (m_dmx.master < 0)
        return;
    // The notifier is a child of the simulator, and each call adds another one.
    auto *notifier = new QSocketNotifier(m_dmx.master, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &PanelSimulator::readDmxLink);
}

void PanelSimulator::handleFrame(const QByteArray &frame)
{
    const ReceivedDmxFrame received{board_clock().nowMs(), frame};
    // At 10000 stored frames, the oldest 5000 are dropped before appending.
    if (m_frames.size() >= kMaxFrames)
        m_frames.remove(0, kMaxFrames / 2);
    m_frames.append(received);
    if (received.command() == kPollCommand) {
        // A poll carries the device address low byte in byte 3. The A3 reply is written before the
        // signal is emitted.
        const quint8 addr = quint8(frame.at(3));
        const auto reply = m_replies.constFind(addr);
        if (reply != m_replies.constEnd()) {
            const char bytes[] = {char(kReplyStart), char(addr), char(*reply)};
            if (write(m_dmx.master, bytes, 3) != 3)
                qWarning("panel simulator: DMX link write failed (%s)", strerror(errno));
        }
    }
    emit dmxFrameReceived(received);
}
