#pragma once
// The panel microcontroller as a program of its own (panel_sim, PANEL_SIM): it makes the two ptys
// the controller opens, sends the panel's status frames with the keys it is told, reads the DMX
// link, and sends a time code planned in pieces on its own clock, telling each status frame it
// sent with the machine's monotonic time. Being a process of its own, it goes on sending while
// the controller's process is stopped. A stopper (python3) stops a process for a while at a
// moment of the monotonic clock and tells when it did.

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>
#include <QtTest>

#include <ctime>

/** The machine's monotonic clock, which every process shares, in µs. */
inline qint64 monotonic_us()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

class TimeCodePeer
{
public:
    /** A status frame the peer sent: the monotonic times between which it was written, and the
     *  code's time it carried (-1: none). */
    struct Sent
    {
        qint64 fromUs;
        qint64 toUs;
        qint64 codeUs;
    };

    ~TimeCodePeer() { stop(); }

    /** Starts the program; true once it told the paths of its two ptys. */
    bool start()
    {
        panelPath.clear();
        dmxPath.clear();
        sent.clear();
        done = false;
        program.setProgram(QStringLiteral(PANEL_SIM));
        program.setArguments({QStringLiteral("--status-ms"), QStringLiteral("20")});
        program.start();
        if (!program.waitForStarted(10000))
            return false;
        QElapsedTimer waited;
        waited.start();
        // A busy machine may keep the program quiet for a while: only the whole wait ends it.
        while ((panelPath.isEmpty() || dmxPath.isEmpty()) && waited.elapsed() < 10000) {
            program.waitForReadyRead(1000);
            while (program.canReadLine()) {
                const QString line = QString::fromLocal8Bit(program.readLine()).trimmed();
                if (line.startsWith(QLatin1String("export TESSARON_STATUS_TTY=")))
                    panelPath = line.section('=', 1);
                else if (line.startsWith(QLatin1String("export TESSARON_DMX_TTY=")))
                    dmxPath = line.section('=', 1);
            }
        }
        return !panelPath.isEmpty() && !dmxPath.isEmpty();
    }

    void stop()
    {
        if (program.state() == QProcess::NotRunning)
            return;
        program.closeWriteChannel();
        program.kill();
        program.waitForFinished(5000);
    }

    /** A line command, as its standard input takes it. */
    void command(const QString &line) { program.write((line + '\n').toLocal8Bit()); }

    /** The code of kind ("ltc" or "midi") at rate (frames a second, or MIDI's rate code) from
     *  monotonic time atUs, in pieces "FROM_MS:SPEED:MS" (the panel simulator's plan). */
    void plan(const QString &kind, int rate, qint64 atUs, const QStringList &pieces)
    {
        sent.clear();
        done = false;
        command(QStringLiteral("plan %1 %2 %3 %4").arg(kind).arg(rate).arg(atUs).arg(pieces.join(' ')));
    }

    /** Takes what the program told since the last call; true once the plan has ended. */
    bool planDone()
    {
        static const QRegularExpression sentLine(QStringLiteral("^sent (\\d+) (\\d+) (-?\\d+)$"));
        while (program.canReadLine()) {
            const QString line = QString::fromLocal8Bit(program.readLine()).trimmed();
            const QRegularExpressionMatch match = sentLine.match(line);
            if (match.hasMatch())
                sent << Sent{match.captured(1).toLongLong(), match.captured(2).toLongLong(), match.captured(3).toLongLong()};
            else if (line == QLatin1String("plan done"))
                done = true;
        }
        return done;
    }

    QString panelPath;
    QString dmxPath;
    QVector<Sent> sent;

private:
    QProcess program;
    bool done = false;
};

/** Stops process pid for forUs from monotonic time atUs and lets it go on; tells both moments. */
class ProcessStopper
{
public:
    ~ProcessStopper()
    {
        program.waitForFinished(30000);
    }

    void start(qint64 pid, qint64 atUs, qint64 forUs)
    {
        const char *script =
            "import os, signal, sys, time\n"
            "pid, at, span = int(sys.argv[1]), int(sys.argv[2]) / 1e6, int(sys.argv[3]) / 1e6\n"
            "time.sleep(max(0.0, at - time.monotonic()))\n"
            "os.kill(pid, signal.SIGSTOP)\n"
            "stopped = time.monotonic()\n"
            "time.sleep(span)\n"
            "os.kill(pid, signal.SIGCONT)\n"
            "print(int(stopped * 1e6), int(time.monotonic() * 1e6), flush=True)\n";
        program.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), QString::fromLatin1(script), QString::number(pid), QString::number(atUs),
                       QString::number(forUs)});
    }

    /** Once it has let the process go on: when it stopped it and when it let it go, monotonic µs;
     *  both -1 before. */
    QPair<qint64, qint64> stopped()
    {
        if (times.first < 0 && program.state() == QProcess::NotRunning && program.canReadLine()) {
            const QStringList told = QString::fromLatin1(program.readLine()).trimmed().split(' ');
            if (told.size() == 2)
                times = qMakePair(told.at(0).toLongLong(), told.at(1).toLongLong());
        }
        return times;
    }

private:
    QProcess program;
    QPair<qint64, qint64> times{-1, -1};
};
