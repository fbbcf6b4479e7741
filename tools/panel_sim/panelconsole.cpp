/*
 * Reads commands from standard input one line at a time and applies them to the PanelSimulator. A
 * command sets a panel field, sets a fixed time code, or starts a running time code. A running
 * code sends its own status frames on a single-shot precise timer that is re-armed after each
 * frame. It walks a list of pieces laid end to end on the board clock, and the simulator's
 * periodic frames stay off until it stops. Every second it prints the new DMX frames and lit
 * channels of the last one, and it resends the version frame.
 */
#include "panelconsole.h"

#include "hw/board_clock.h"

#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <ctime>
#include <limits>
#include <unistd.h>

namespace {

// One shared stream keeps the help text, reports and plan lines in the order they were written.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

const char *kHelp =
    "commands: keys HEX | supply MV | version N | status-ms N | reply ADDR VALUE\n"
    "          ltc H M S F | midi H M S RATECODE FRAMES | notc | frame\n"
    "          midi-run RATECODE | ltc-run FPS (running time code from 0, one status frame a frame)\n"
    "          plan ltc|midi FPS|RATECODE AT_US FROM_MS:SPEED:MS... (a code from monotonic time AT_US, 0 now,\n"
    "          in pieces: from FROM_MS, -1 on from the last frame, at SPEED, 0 lost, for MS;\n"
    "          each status frame sent is told as \"sent FROM_US TO_US CODE_US\" (the write began and\n"
    "          ended between FROM_US and TO_US), CODE_US -1 without code,\n"
    "          then \"plan done\")\n";

constexpr qint64 kLostFrameUs = 40000;   // status frames of a lost code: one a 40 ms step

// The system's monotonic clock, which every process on the machine shares.
qint64 monotonic_us()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 2 s and 500000 ns give 2000500 µs.
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

PanelConsole::PanelConsole(PanelSimulator &sim, QObject *parent)
    : QObject(parent), m_sim(sim)
{
    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, &PanelConsole::readStdin);
    connect(&m_report, &QTimer::timeout, this, &PanelConsole::report);
    // Single-shot, because each timeout works out how long to wait until the next frame or piece
    // end.
    m_timeCode.setSingleShot(true);
    m_timeCode.setTimerType(Qt::PreciseTimer);
    connect(&m_timeCode, &QTimer::timeout, this, &PanelConsole::sendRunningTimeCode);
    m_report.start(1000);
    // The program flushes its input when it opens the link: repeat the version.
    connect(&m_version, &QTimer::timeout, &m_sim, &PanelSimulator::sendVersionFrame);
    m_version.start(1000);
    out() << kHelp;
    out().flush();
}

void PanelConsole::readStdin()
{
    char line[4096];
    if (!fgets(line, sizeof line, stdin)) {
        // If the notifier stayed enabled, a stdin at end of file would keep reporting itself
        // readable.
        m_input->setEnabled(false);   // end of input: keep simulating
        return;
    }
    command(QString::fromLocal8Bit(line).trimmed());
}

bool PanelConsole::command(const QString &line)
{
    // Only spaces separate words, and trimmed() has already removed outer whitespace.
    const QStringList w = line.split(' ', Qt::SkipEmptyParts);
    if (w.isEmpty())
        return true;
    // A missing word or one that does not parse gives 0; for example, "keys 1F" sets 31 through
    // base 16.
    const auto num = [&w](int i, int base = 10) { return i < w.size() ? w.at(i).toInt(nullptr, base) : 0; };
    const QString &cmd = w.first();
    PanelTimeCode code;
    if (cmd == "keys") {
        m_sim.setKeyWord(quint16(num(1, 16)));
    } else if (cmd == "supply") {
        m_sim.setSupplyMillivolts(quint16(num(1)));
    } else if (cmd == "version") {
        m_sim.setVersion(quint8(num(1)));
        m_sim.sendVersionFrame();
    } else if (cmd == "status-ms") {
        m_sim.setStatusPeriodMs(num(1));
    } else if (cmd == "reply") {
        m_sim.setDeviceReply(quint8(num(1)), quint8(num(2)));
    } else if (cmd == "midi-run" || cmd == "ltc-run") {
        const bool midi = cmd == "midi-run";
        // A MIDI rate code keeps its low two bits, so 5 becomes 1. An LTC rate that is missing or
        // not positive becomes 25 fps.
        const int rate = midi ? num(1) & 3 : (num(1) > 0 ? num(1) : 25);
        // A single untold piece from code time 0 at speed 1, lasting qint32's maximum in
        // milliseconds, so it runs until another command stops it.
        startRunningTimeCode(midi, rate, board_clock().nowUs(), {{0, 1.0, std::numeric_limits<qint32>::max()}}, false);
    } else if (cmd == "plan" && w.size() >= 5 && (w.at(1) == "ltc" || w.at(1) == "midi")) {
        QVector<Piece> pieces;
        for (int i = 4; i < w.size(); ++i) {
            const QStringList parts = w.at(i).split(':');
            if (parts.size() != 3) {
                out() << "unknown piece: " << w.at(i) << '\n' << kHelp;
                out().flush();
                return false;
            }
            pieces << Piece{parts.at(0).toLongLong(), parts.at(1).toDouble(), parts.at(2).toLongLong()};
        }
        const bool midi = w.at(1) == "midi";
        const qint64 at = w.at(3).toLongLong();
        // Shifts a monotonic time onto the board clock by their current offset, so AT_US equal to
        // monotonic now plus 500000 becomes board now plus 500000. A value of 0 or below means
        // now.
        const qint64 atUs = at > 0 ? at - monotonic_us() + board_clock().nowUs() : board_clock().nowUs();
        startRunningTimeCode(midi, midi ? num(2) & 3 : num(2), atUs, pieces, true);
    } else if (cmd == "ltc") {
        stopRunningTimeCode();
        code.flags = 1;
        for (int i = 0; i < 4; ++i)
            code.ltc[i] = quint8(num(1 + i));
        m_sim.setTimeCode(code);
    } else if (cmd == "midi") {
        stopRunningTimeCode();
        code.flags = 2;
        for (int i = 0; i < 3; ++i)
            code.midi[i] = quint8(num(1 + i));
        // The rate code goes in bit 6 and above, and frames in the low five bits: rate 3 with 24
        // frames gives 0xD8.
        code.midiRateFrames = quint8((num(4) << 6) | (num(5) & 0x1F));
        m_sim.setTimeCode(code);
    } else if (cmd == "notc") {
        stopRunningTimeCode();
        // Clears a fixed code set by "ltc" or "midi" too, which stopRunningTimeCode leaves alone.
        m_sim.setTimeCode(code);
    } else if (cmd == "frame") {
        m_sim.sendStatusFrame();
    } else {
        out() << "unknown command: " << line << '\n' << kHelp;
        out().flush();
        return false;
    }
    return true;
}

// Status frames then follow the time code's frames only, each sent when its frame is due: a
// repeated frame number reads as stopped.
void PanelConsole::startRunningTimeCode(bool midi, int rate, qint64 startUs, const QVector<Piece> &pieces, bool tell)
{
    // The period is saved only when no code is running, so a restart does not save the 0 set below
    // and restore it later.
    if (!m_code)
        m_statusMs = m_sim.statusPeriodMs();
    m_sim.setStatusPeriodMs(0);
    m_code = midi ? TimeCodeRun::midi(rate, 0) : TimeCodeRun::ltc(rate, 0);
    m_pieces = pieces;
    m_tell = tell;
    // Reset so that a first piece with fromMs -1 starts at frame 0.
    m_nextFrame = 0;
    enterPiece(0, startUs);
    // Rounds the wait up to whole milliseconds, so a start 1500 µs ahead waits 2 ms and one
    // already past waits 0.
    m_timeCode.start(int(qMax<qint64>(0, (startUs - board_clock().nowUs() + 999) / 1000)));
}

void PanelConsole::stopRunningTimeCode()
{
    if (!m_code)
        return;
    m_code.reset();
    m_run.reset();
    m_timeCode.stop();
    m_sim.setTimeCode({});
    // Restores the periodic status frames saved when the run started.
    m_sim.setStatusPeriodMs(m_statusMs);
}

void PanelConsole::enterPiece(int index, qint64 startUs)
{
    m_piece = index;
    const Piece &piece = m_pieces.at(index);
    m_pieceEndUs = startUs + piece.boardMs * 1000;
    if (piece.speed <= 0) {
        m_run.reset();
        m_lostFrameUs = startUs;
        return;
    }
    // With fromMs -1 the code goes on from the first frame not yet sent.
    const qint64 first = piece.fromMs < 0 ? m_nextFrame : m_code->firstFrameAtOrAfter(piece.fromMs);
    m_run = m_code->from(first, startUs, piece.speed);
    m_nextFrame = first;
}

void PanelConsole::sendRunningTimeCode()
{
    const qint64 now = board_clock().nowUs();
    // A late timer may have passed several pieces. Each piece starts at the previous one's end
    // rather than now, so the schedule does not drift.
    while (now >= m_pieceEndUs) {
        if (m_piece + 1 >= m_pieces.size()) {
            const bool told = m_tell;
            stopRunningTimeCode();
            if (told) {
                out() << "plan done\n";
                out().flush();
            }
            return;
        }
        enterPiece(m_piece + 1, m_pieceEndUs);
    }
    qint64 nextUs = 0;
    if (m_run) {
        // A frame is sent only when it is due; an early wake only re-arms the timer.
        if (now >= m_run->dueUs(m_nextFrame)) {
            // The frame decoded by now; frames the timer came too late for are passed over, as a
            // panel reports the time it has.
            m_nextFrame = qMax(m_nextFrame, m_run->frameAt(now));
            m_sim.setTimeCode(m_run->fields(m_nextFrame));
            sendTold(m_run->codeUs(m_nextFrame));
            ++m_nextFrame;
        }
        nextUs = m_run->dueUs(m_nextFrame);
    } else {
        if (now >= m_lostFrameUs) {
            m_sim.setTimeCode({});
            sendTold(-1);
            // Moves to the first 40 ms step after now: lost from 0 and now 95000, 95000 / 40000 +
            // 1 = 3 steps gives 120000.
            m_lostFrameUs += kLostFrameUs * ((now - m_lostFrameUs) / kLostFrameUs + 1);
        }
        nextUs = m_lostFrameUs;
    }
    // Wakes for whichever comes first, the next frame or the end of the piece.
    const qint64 waitUs = qMin(nextUs, m_pieceEndUs) - board_clock().nowUs();
    m_timeCode.start(int(qMax<qint64>(0, (waitUs + 999) / 1000)));
}

void PanelConsole::sendTold(qint64 codeUs)
{
    // The write is bracketed on the monotonic clock so another process on the same machine can
    // place it.
    const qint64 before = monotonic_us();
    m_sim.sendStatusFrame();
    if (!m_tell)
        return;
    out() << "sent " << before << ' ' << monotonic_us() << ' ' << codeUs << '\n';
    out().flush();
}

void PanelConsole::report()
{
    const QVector<ReceivedDmxFrame> &frames = m_sim.dmxFrames();
    // m_reported counts the frames already summarised; only the rest are new.
    const int fresh = frames.size() - m_reported;
    m_reported = frames.size();
    if (fresh <= 0) {
        out() << "no DMX frames\n";
        out().flush();
        return;
    }
    const QByteArray &last = frames.last().bytes;
    QStringList lit;
    // At most 16 nonzero channels are listed, with channel n read at byte 2 + n.
    for (int channel = 1; channel <= 512 && lit.size() < 16; ++channel)
        if (last.at(2 + channel))
            lit << QStringLiteral("%1=%2").arg(channel).arg(quint8(last.at(2 + channel)));
    out() << fresh << " DMX frames, last command " << QString::number(frames.last().command(), 16).toUpper()
          << ", channels " << (lit.isEmpty() ? QStringLiteral("all 0") : lit.join(' ')) << '\n';
    out().flush();
    // Clears the simulator's list after 5000 frames to bound its size, and resets the count to
    // match the emptied list.
    if (m_reported > 5000) {
        m_sim.clearDmxFrames();
        m_reported = 0;
    }
}
