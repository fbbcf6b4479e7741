#pragma once
// The TCP command port's sockets, which any peer on the network can reach: a message is read up
// to a bound, a log line shows only its first bytes, the server holds a few connections, each for
// a peer that sends whole messages, and an accept that fails for want of file handles is tried
// again after a pause. Whatever a peer sends, however many connect at once, the GUI thread never
// reads, holds or logs more than one bound at a time.

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

/** The longest message taken as a command, bytes: the read buffer of every connection. */
constexpr qint64 TCP_MESSAGE_MAX = 1024;
/** Connections the server holds at once; a new one beyond them takes the place of the one that
 *  has gone longest without a heartbeat (one that never sent any first), of those the one that has
 *  gone longest without a whole message. */
constexpr int TCP_CONNECTIONS_MAX = 4;
/** Bytes of a message that its log line shows. */
constexpr int TCP_LOGGED_BYTES = 32;
/** A message too long to be a command is dropped one read buffer every this many ms: a peer that
 *  streams bytes costs the loop next to nothing and is held back by the system's flow control. */
constexpr int TCP_DROP_PACE_MS = 1;
/** Pause before accepting again after an accept failed (no file handle left), ms. */
constexpr int TCP_ACCEPT_RETRY_MS = 1000;

/** The peer's address, a colon and its port. */
QString peer_name(const QTcpSocket &socket);

/** Logs a received message ("rev:"), of a long one only its first bytes and its length. */
void log_received_message(const QByteArray &message);

/** A connection of the command port, read one bounded message at a time. */
class CommandSocket : public QTcpSocket
{
    Q_OBJECT
public:
    explicit CommandSocket(QObject *parent = nullptr);
    ~CommandSocket() override;

    /** Aborts the connection once no whole message has come on it for ms. */
    void close_without_messages(int ms);

    /** A message of the protocol came whole: the connection is kept for another while. */
    void heard_whole_message(bool heartbeat);

    /**
     * Since the last whole message, or since the connection was made when none came yet; in
     * nanoseconds, so that connections made within one millisecond still rank apart.
     */
    qint64 ns_without_message() const;

    /**
     * Whether this connection gives its place to a newcomer before other: the editor keeps the link
     * alive with heartbeats, so a peer that sends other commands, however often, leaves first.
     */
    bool leaves_before(const CommandSocket &other) const;

    /**
     * The message waiting on the connection (what one read takes). A message longer than
     * TCP_MESSAGE_MAX is no command: nothing is returned for it, its pieces are dropped at the
     * drop pace, and one log line gives its length when it has ended.
     */
    std::optional<QByteArray> take_message();

private:
    /** True when piece filled the read buffer and more is waiting behind it. */
    bool longer_than_a_message(const QByteArray &piece) const;
    void drop_next_piece();
    void end_dropped_message();

    QTimer silence;
    QElapsedTimer since_whole_message;
    QElapsedTimer since_heartbeat;   // invalid until the first
    QTimer drop_pace;
    qint64 dropped_bytes = 0;   // of the too long message being dropped; 0 while none is
};

/**
 * The command port's listening socket: at most TCP_CONNECTIONS_MAX connections, each closed after
 * silence_ms without a whole message. The server accepts every connection itself and hands it out
 * through nextPendingConnection(); Qt's own accept stays paused, since the sockets it would make
 * are bounded by nothing here.
 */
class CommandServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit CommandServer(int silence_ms, QObject *parent = nullptr);

    /** Listens at address and port, and accepts the connections itself (see accept_waiting). */
    bool listen_for_commands(const QHostAddress &address, quint16 port);

    /** Accepted connections that are still open. */
    int held_connections() const;

    bool hasPendingConnections() const override;
    /** The next accepted connection; unlike QTcpServer's, it leaves Qt's own accept paused. */
    QTcpSocket *nextPendingConnection() override;

private:
    void accept_waiting();
    void take_connection(qintptr handle);
    /** Closes the held connection that leaves before all others, for newcomer. */
    void make_room(const CommandSocket &newcomer);
    void accept_failed(int error);

    int silence_ms;
    QSocketNotifier *waiting = nullptr;
    QList<CommandSocket *> taken;   // accepted, not yet handed out
    QTimer accept_retry;
    bool accept_failing = false;   // logged once until an accept succeeds again
};
