#include "panelconsole.h"

#include "hw/board_clock.h"

#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

const char *kHelp =
    "commands: keys HEX | supply MV | version N | status-ms N | reply ADDR VALUE\n"
    "          ltc H M S F | midi H M S RATECODE FRAMES | notc | frame\n"
    "          midi-run RATECODE | ltc-run FPS (running time code from 0, one status frame a frame)\n";

} // namespace

PanelConsole::PanelConsole(PanelSimulator &sim, QObject *parent)
    : QObject(parent), m_sim(sim)
{
    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, &PanelConsole::readStdin);
    connect(&m_report, &QTimer::timeout, this, &PanelConsole::report);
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
    char line[256];
    if (!fgets(line, sizeof line, stdin)) {
        m_input->setEnabled(false);   // end of input: keep simulating
        return;
    }
    command(QString::fromLocal8Bit(line).trimmed());
}

bool PanelConsole::command(const QString &line)
{
    const QStringList w = line.split(' ', Qt::SkipEmptyParts);
    if (w.isEmpty())
        return true;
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
    } else if (cmd == "midi-run") {
        startRunningTimeCode(true, num(1) & 3);
    } else if (cmd == "ltc-run") {
        startRunningTimeCode(false, num(1) > 0 ? num(1) : 25);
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
        code.midiRateFrames = quint8((num(4) << 6) | (num(5) & 0x1F));
        m_sim.setTimeCode(code);
    } else if (cmd == "notc") {
        stopRunningTimeCode();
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
void PanelConsole::startRunningTimeCode(bool midi, int rate)
{
    if (!m_run)
        m_statusMs = m_sim.statusPeriodMs();
    m_sim.setStatusPeriodMs(0);
    const qint64 now = board_clock().nowUs();
    m_run = midi ? TimeCodeRun::midi(rate, now) : TimeCodeRun::ltc(rate, now);
    m_nextFrame = 0;
    sendRunningTimeCode();
}

void PanelConsole::stopRunningTimeCode()
{
    if (!m_run)
        return;
    m_run.reset();
    m_timeCode.stop();
    m_sim.setStatusPeriodMs(m_statusMs);
}

void PanelConsole::sendRunningTimeCode()
{
    // The frame decoded by now; frames the timer came too late for are passed over, as a panel
    // reports the time it has.
    m_nextFrame = qMax(m_nextFrame, m_run->frameAt(board_clock().nowUs()));
    m_sim.setTimeCode(m_run->fields(m_nextFrame));
    m_sim.sendStatusFrame();
    ++m_nextFrame;
    const qint64 waitUs = m_run->dueUs(m_nextFrame) - board_clock().nowUs();
    m_timeCode.start(int(qMax<qint64>(0, (waitUs + 999) / 1000)));
}

void PanelConsole::report()
{
    const QVector<ReceivedDmxFrame> &frames = m_sim.dmxFrames();
    const int fresh = frames.size() - m_reported;
    m_reported = frames.size();
    if (fresh <= 0) {
        out() << "no DMX frames\n";
        out().flush();
        return;
    }
    const QByteArray &last = frames.last().bytes;
    QStringList lit;
    for (int channel = 1; channel <= 512 && lit.size() < 16; ++channel)
        if (last.at(2 + channel))
            lit << QStringLiteral("%1=%2").arg(channel).arg(quint8(last.at(2 + channel)));
    out() << fresh << " DMX frames, last command " << QString::number(frames.last().command(), 16).toUpper()
          << ", channels " << (lit.isEmpty() ? QStringLiteral("all 0") : lit.join(' ')) << '\n';
    out().flush();
    if (m_reported > 5000) {
        m_sim.clearDmxFrames();
        m_reported = 0;
    }
}
