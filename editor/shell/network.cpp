// The TCP connection to the controller: heartbeat, answer wait and reconnection.

#include "network.h"

#include "hostnetwork.h"

#include <QAction>
#include <QDebug>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>

#include "model/globals.h"

namespace {

const QByteArray heartbeat = QByteArrayLiteral("heartbeat");

} // namespace

NetWork::Options &NetWork::default_Options()
{
    static Options options;
    return options;
}

NetWork::NetWork(QObject *parent)
    : QObject(parent)
    , options(default_Options())
{
    set_Defaults();
}

NetWork::~NetWork()
{
    stop_Uploads();
}

void NetWork::thread_Init()
{
    socket = new QTcpSocket(this);
    heartbeat_Timer = new QTimer(this);
    heartbeat_Timer->setInterval(options.heartbeat_Ms);
    answer_Timer = new QTimer(this);
    answer_Timer->setInterval(options.answer_Ms);
    network_Changes = HostNetwork::current().watch_Changes();
    if (network_Changes)
        network_Changes->setParent(this);
    set_Connect();
    answer_Timer->start();
    start_Uploads();
}

void NetWork::set_Connect()
{
    connect(answer_Timer, &QTimer::timeout, this, &NetWork::re_Connect);
    if (network_Changes)
        connect(network_Changes, &HostNetworkChanges::changed, this, &NetWork::network_Changed);
    connect(socket, &QTcpSocket::connected, this, &NetWork::tcp_Connected);
    connect(socket, &QTcpSocket::disconnected, this, &NetWork::tcp_Disconnected);
    connect(heartbeat_Timer, &QTimer::timeout, this, &NetWork::send_Heartbeat);
    connect(socket, &QTcpSocket::readyRead, this, &NetWork::tcp_Read);
    // The music path is taken in the GUI thread, where it is written, and travels with the request.
    const auto request_Music = [this] {
        const QString path = music_Path;
        QMetaObject::invokeMethod(this, [this, path] { down_Music(path); }, Qt::QueuedConnection);
    };
    if (music_Btn)
        connect(music_Btn, &QPushButton::clicked, music_Btn, request_Music);
    if (music_Action)
        connect(music_Action, &QAction::triggered, music_Action, request_Music);
}

void NetWork::re_Connect()
{
    // A controller on this PC (loopback) has no USB adapter to find or address.
    if (!server_Is_Local()) {
        QString address;
        QString interfaceName;
        if (!find_Adapter(address, interfaceName)) {
            // Nothing to try until an adapter comes, which a watched network tells.
            if (network_Changes)
                answer_Timer->stop();
            else
                count_Try();
            return;
        }
        if (address != IP_Addr)
            set_Address(interfaceName);
    }
    count_Try();
    socket->abort();
    socket->connectToHost(server_IP, port.toUShort(), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void NetWork::count_Try()
{
    // A controller that has not answered for a while is likely off: the editor rests between tries.
    if (++tries == options.quick_Tries)
        answer_Timer->setInterval(options.rest_Ms);
}

void NetWork::network_Changed()
{
    // A connection that answers is kept; otherwise the tries start anew, one answer period on,
    // once however many changes come meanwhile.
    if (socket->state() == QAbstractSocket::ConnectedState && !answer_Timer->isActive())
        return;
    tries = 0;
    if (!answer_Timer->isActive() || answer_Timer->interval() != options.answer_Ms)
        answer_Timer->start(options.answer_Ms);
}

void NetWork::tcp_Connected()
{
    emit set_Icon(1, true);
    emit set_Icon(2, true);
    emit set_Icon(3, true);
    heartbeat_Timer->start();
    answer_Timer->stop();
    answer_Timer->setInterval(options.answer_Ms);
    tries = 0;
    // At once, not a period later: the controller counts the connection as the link's from its
    // first moment, and one that took it but does not answer is found out within one answer period.
    send_Heartbeat();
}

void NetWork::tcp_Disconnected()
{
    socket->abort();
    emit set_Icon(1, false);
    emit set_Icon(2, false);
    emit set_Icon(3, false);
    answer_Timer->start();
    heartbeat_Timer->stop();
}

void NetWork::send_Heartbeat()
{
    tcp_Send(heartbeat);
    qDebug() << "send heartbeat";
    answer_Timer->start();
}

void NetWork::tcp_Read()
{
    QByteArray answer = socket->readAll();
    const int end = answer.indexOf('\0');
    if (end >= 0)
        answer.truncate(end);
    if (answer == heartbeat) {
        answer_Timer->stop();
        qDebug() << "read heartbeat";
    }
}

void NetWork::tcp_Send(const QByteArray &bytes)
{
    if (!socket)
        return;
    const QAbstractSocket::SocketState state = socket->state();
    if (state == QAbstractSocket::UnconnectedState || state == QAbstractSocket::HostLookupState)
        return;
    socket->write(bytes);
}
