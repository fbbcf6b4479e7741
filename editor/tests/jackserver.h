#pragma once
// A JACK server of the test's own, on the dummy back end: real MIDI ports without hardware.
// The server name is the test's own, so that it meets no other server on the machine.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <rtmidi/RtMidi.h>

/** No MIDI system for this process: a JACK server name that no server has, and none started. */
inline void without_Jack_Server()
{
    qputenv("JACK_DEFAULT_SERVER", QByteArray("velmora_none_") + QByteArray::number(QCoreApplication::applicationPid()));
    qputenv("JACK_NO_START_SERVER", "1");
}

class JackServer
{
public:
    /** Names the server in this process's environment; RtMidi's JACK clients find it there. */
    JackServer()
        : name(QStringLiteral("velmora_test_%1").arg(QCoreApplication::applicationPid()))
    {
        qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
        qputenv("JACK_NO_AUDIO_RESERVATION", "1");
        qputenv("JACK_NO_START_SERVER", "1");
    }

    ~JackServer() { stop(); }

    /** Starts jackd and waits until a client can reach it; false after 10 s. */
    bool start()
    {
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(QStringLiteral("jackd"), {"--no-realtime", "--name", name, "-d", "dummy", "-r", "48000", "-p",
                                               "256"});
        if (!server.waitForStarted(5000))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            if (server.state() != QProcess::Running)
                return false;
            if (reachable())
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    void stop()
    {
        if (server.state() == QProcess::NotRunning)
            return;
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished(5000);
        }
    }

    QString output() { return QString::fromLocal8Bit(server.readAll()); }

private:
    static void note_Failure(RtMidiError::Type, const std::string &, void *failed)
    {
        *static_cast<bool *>(failed) = true;
    }

    static bool reachable()
    {
        try {
            RtMidiOut probe(RtMidi::UNIX_JACK, "Velmora probe");
            bool failed = false;
            probe.setErrorCallback(&note_Failure, &failed);
            probe.getPortCount();
            return !failed;
        } catch (const RtMidiError &) {
            return false;
        }
    }

    const QString name;
    QProcess server;
};
