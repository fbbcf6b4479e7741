#pragma once
// The controller link's surroundings in tests: the PC's network tools (recorded, with set answers),
// a controller on 127.0.0.1 that answers heartbeats, and the settings file naming it.

#include "shell/hostnetwork.h"

#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class FakeHostNetwork : public HostNetwork
{
public:
    FakeHostNetwork() { HostNetwork::install(this); }
    ~FakeHostNetwork() override { HostNetwork::install(nullptr); }

    bool is_Wow64() override { return wow64; }
    QByteArray run_Tool(const QString &program, const QStringList &arguments, int) override
    {
        runs.append(QStringList{program} + arguments);
        return program.endsWith(QLatin1String("pnputil")) ? pnputilOutput : QByteArray();
    }
    bool adapters(QList<HostAdapter> &list) override
    {
        ++adapterQueries;
        list = adapterList;
        return adapterQueryWorks;
    }
    QList<HostAddress> addresses() override { return addressList; }
    HostNetworkChanges *watch_Changes() override
    {
        if (!watched)
            return nullptr;
        changes = new HostNetworkChanges;
        return changes;
    }

    /** The runs of program (its path's end), each as program and arguments. */
    QList<QStringList> runsOf(const QString &program) const
    {
        QList<QStringList> found;
        for (const QStringList &run : runs) {
            if (run.first().endsWith(program))
                found.append(run);
        }
        return found;
    }

    bool wow64 = false;
    QByteArray pnputilOutput = "Published name : oem3.inf\r\nDriver package provider : Acer Incorporated\r\n";
    bool adapterQueryWorks = true;
    QList<HostAdapter> adapterList;
    QList<HostAddress> addressList;
    QList<QStringList> runs;
    int adapterQueries = 0;
    /** Whether the PC tells its network's changes, and the last watch handed out. */
    bool watched = true;
    QPointer<HostNetworkChanges> changes;
};

/** A controller's TCP end on 127.0.0.1: records what arrives and echoes each heartbeat. */
class FakeController : public QObject
{
public:
    FakeController()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                ++accepted;
                current = socket;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray bytes = socket->readAll();
                    received += bytes;
                    if (bytes == "heartbeat" && !answer.isEmpty())
                        socket->write(answer);
                });
                connect(socket, &QTcpSocket::disconnected, socket, [this] { ++closed; });
            }
        });
    }

    int port() const { return server.serverPort(); }
    /** What arrived besides the link's heartbeats. */
    QByteArray commands() const { return QByteArray(received).replace("heartbeat", ""); }

    QTcpServer server;
    QPointer<QTcpSocket> current;
    QByteArray received;
    /** What a heartbeat is answered with; empty for silence. */
    QByteArray answer = "heartbeat";
    int accepted = 0;
    int closed = 0;
};

/** Writes "./IPinfo.ini" for a controller at server (this PC unless told) and port. */
inline void write_Link_Settings(int port, const QString &server = QStringLiteral("127.0.0.1"))
{
    QFile file(QStringLiteral("IPinfo.ini"));
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("IP_Addr = 127.0.0.2\nport = %1\nuser = root\npass = vorp\nserver_IP = %2\n")
                   .arg(port)
                   .arg(server)
                   .toLatin1());
}
