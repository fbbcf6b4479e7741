#include "link/command_port.h"

#include <QDebug>

#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

/** Bytes the system holds for the socket beyond what Qt has read of them. */
int waiting_in_system(qintptr descriptor)
{
    int bytes = 0;
    return ::ioctl(int(descriptor), FIONREAD, &bytes) == 0 ? bytes : 0;
}

} // namespace

QString peer_name(const QTcpSocket &socket)
{
    return socket.peerAddress().toString() + QLatin1Char(':') + QString::number(socket.peerPort());
}

void log_received_message(const QByteArray &message)
{
    if (message.size() <= TCP_LOGGED_BYTES)
        qDebug() << "rev:" << message;
    else
        qDebug() << "rev:" << message.left(TCP_LOGGED_BYTES) << "..." << message.size() << "bytes";
}

CommandSocket::CommandSocket(QObject *parent)
    : QTcpSocket(parent)
{
    setReadBufferSize(TCP_MESSAGE_MAX);
    silence.setSingleShot(true);
    since_whole_message.start();
    connect(&silence, &QTimer::timeout, this, [this] {
        qDebug().noquote() << QStringLiteral("closing %1: no message for %2 ms")
                                  .arg(peer_name(*this))
                                  .arg(silence.interval());
        abort();
    });
    drop_pace.setSingleShot(true);
    drop_pace.setInterval(TCP_DROP_PACE_MS);
    connect(&drop_pace, &QTimer::timeout, this, &CommandSocket::drop_next_piece);
    connect(this, &QAbstractSocket::disconnected, this, [this] {
        silence.stop();
        drop_pace.stop();
        if (dropped_bytes > 0)
            end_dropped_message();
    });
}

CommandSocket::~CommandSocket()
{
    // Qt aborts a connection still open when it is destroyed: its notifications would reach this
    // object's handlers, and the window's, half destroyed.
    blockSignals(true);
}

void CommandSocket::close_without_messages(int ms)
{
    silence.start(ms);
}

void CommandSocket::heard_whole_message(bool heartbeat)
{
    since_whole_message.start();
    if (heartbeat)
        since_heartbeat.start();
    if (silence.isActive())
        silence.start();
}

qint64 CommandSocket::ns_without_message() const
{
    return since_whole_message.nsecsElapsed();
}

bool CommandSocket::leaves_before(const CommandSocket &other) const
{
    const auto rank = [](const CommandSocket &connection) {
        const qint64 without_heartbeat = connection.since_heartbeat.isValid()
                                             ? connection.since_heartbeat.nsecsElapsed()
                                             : std::numeric_limits<qint64>::max();
        return std::make_pair(without_heartbeat, connection.ns_without_message());
    };
    return rank(*this) > rank(other);
}

std::optional<QByteArray> CommandSocket::take_message()
{
    // While a message is dropped its pieces wait in the read buffer for the pace; a full buffer
    // makes Qt read no more meanwhile.
    if (dropped_bytes > 0)
        return std::nullopt;
    const QByteArray piece = readAll();
    if (!longer_than_a_message(piece))
        return piece;
    dropped_bytes = piece.size();
    drop_pace.start();
    return std::nullopt;
}

bool CommandSocket::longer_than_a_message(const QByteArray &piece) const
{
    // Qt reads no more than the read buffer holds.
    return piece.size() >= TCP_MESSAGE_MAX && waiting_in_system(socketDescriptor()) > 0;
}

void CommandSocket::drop_next_piece()
{
    const QByteArray piece = readAll();
    dropped_bytes += piece.size();
    if (longer_than_a_message(piece))
        drop_pace.start();
    else
        end_dropped_message();
}

void CommandSocket::end_dropped_message()
{
    qDebug().noquote() << QStringLiteral("dropped a message of %1 bytes from %2: longer than %3")
                              .arg(dropped_bytes)
                              .arg(peer_name(*this))
                              .arg(TCP_MESSAGE_MAX);
    dropped_bytes = 0;
}

CommandServer::CommandServer(int silence_ms, QObject *parent)
    : QTcpServer(parent)
    , silence_ms(silence_ms)
{
    accept_retry.setSingleShot(true);
    accept_retry.setInterval(TCP_ACCEPT_RETRY_MS);
    connect(&accept_retry, &QTimer::timeout, this, [this] { waiting->setEnabled(true); });
}

bool CommandServer::listen_for_commands(const QHostAddress &address, quint16 port)
{
    if (!listen(address, port))
        return false;
    // Qt's own accept takes a lack of file handles for a passing error once an accept has found
    // no connection waiting, and then tries again at once for as long as the lack lasts.
    pauseAccepting();
    waiting = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
    connect(waiting, &QSocketNotifier::activated, this, &CommandServer::accept_waiting);
    return true;
}

namespace {

QList<CommandSocket *> open_connections(const QObject &server)
{
    QList<CommandSocket *> open = server.findChildren<CommandSocket *>(QString(), Qt::FindDirectChildrenOnly);
    open.erase(std::remove_if(open.begin(), open.end(), [](const CommandSocket *connection) {
                   return connection->state() != QAbstractSocket::ConnectedState;
               }),
               open.end());
    return open;
}

} // namespace

int CommandServer::held_connections() const
{
    return open_connections(*this).size();
}

bool CommandServer::hasPendingConnections() const
{
    return !taken.isEmpty();
}

QTcpSocket *CommandServer::nextPendingConnection()
{
    return taken.isEmpty() ? nullptr : taken.takeFirst();
}

// One connection a notification: the notifier comes again while more are waiting, and the
// loop's timer gets its turn between them.
void CommandServer::accept_waiting()
{
    const int handle = ::accept4(int(socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC);
    if (handle >= 0)
        return take_connection(handle);
    // Nothing waiting, or a connection that went away before it was taken.
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
        accept_failed(errno);
}

void CommandServer::take_connection(qintptr handle)
{
    if (accept_failing) {
        qDebug() << "TCP accept works again";
        accept_failing = false;
    }
    auto *connection = new CommandSocket(this);
    connection->setSocketDescriptor(handle);
    if (held_connections() > TCP_CONNECTIONS_MAX)
        make_room(*connection);
    connection->close_without_messages(silence_ms);
    taken << connection;
    emit newConnection();
}

void CommandServer::make_room(const CommandSocket &newcomer)
{
    QList<CommandSocket *> held = open_connections(*this);
    held.removeOne(const_cast<CommandSocket *>(&newcomer));
    CommandSocket *leaving = *std::min_element(held.cbegin(), held.cend(), [](const CommandSocket *a, const CommandSocket *b) {
        return a->leaves_before(*b);
    });
    qDebug().noquote() << QStringLiteral("closing %1: no message for %2 ms, %3 connections held, %4 takes its place")
                              .arg(peer_name(*leaving))
                              .arg(leaving->ns_without_message() / 1000000)
                              .arg(TCP_CONNECTIONS_MAX)
                              .arg(peer_name(newcomer));
    // A connection not handed out yet has nobody to free it when it closes.
    if (taken.removeOne(leaving))
        leaving->deleteLater();
    leaving->abort();
}

void CommandServer::accept_failed(int error)
{
    // The connection stays waiting until the pause ends.
    if (!accept_failing) {
        qDebug().noquote() << QStringLiteral("TCP accept failed: %1; trying again every %2 ms")
                                  .arg(QString::fromLocal8Bit(strerror(error)))
                                  .arg(TCP_ACCEPT_RETRY_MS);
        accept_failing = true;
    }
    waiting->setEnabled(false);
    accept_retry.start();
}
