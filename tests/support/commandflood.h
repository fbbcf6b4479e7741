#pragma once
// Peers on the controller's command port, for the tests and benchmarks that press on it: each on a
// plain socket of a thread of its own, sending its messages as fast as the system takes them; the
// event loop run meanwhile, as the controller's own runs it; and the longest gap between the DMX
// frames the panel simulator read.

#include "rununtil.h"
#include "sim/panel_simulator.h"

#include <QByteArray>
#include <QVector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

/** A socket connecting to 127.0.0.1:port; with wait false the connection is under way. */
inline int connect_to_port(quint16 port, bool wait)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | (wait ? 0 : SOCK_NONBLOCK), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(socket);
        return -1;
    }
    return socket;
}

/** Peers on a thread of their own, each sending its messages in turn with a pause after each, as
 *  fast as the system takes them; a peer whose connection was closed connects again. */
class Flood
{
public:
    Flood(quint16 port, int peers, const QVector<QByteArray> &messages, int pauseUs)
        : thread([=] { stream(port, peers, messages, pauseUs); })
    {
    }
    ~Flood() { stop(); }
    void stop()
    {
        streaming = false;
        if (thread.joinable())
            thread.join();
    }
    qint64 sent() const { return bytes; }

private:
    void stream(quint16 port, int peers, const QVector<QByteArray> &messages, int pauseUs)
    {
        QVector<int> sockets(peers, -1);
        // A send the controller does not take within 50 ms returns, so that stop() is heard.
        const timeval wait{0, 50000};
        for (int turn = 0; streaming; ++turn) {
            for (int &socket : sockets) {
                if (socket < 0 && (socket = connect_to_port(port, true)) >= 0)
                    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
                const QByteArray &message = messages.at(turn % messages.size());
                const ssize_t written = socket < 0 ? -1 : ::send(socket, message.constData(), size_t(message.size()), MSG_NOSIGNAL);
                if (written > 0) {
                    bytes += written;
                } else if (socket >= 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                    ::close(socket);
                    socket = -1;
                }
            }
            if (pauseUs > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
        }
        for (int socket : qAsConst(sockets))
            ::close(socket);
    }

    std::atomic<bool> streaming{true};
    std::atomic<qint64> bytes{0};
    std::thread thread;
};

/** The longest time between two DMX frames that the panel read from fromMs to toMs. */
inline qint64 longest_dmx_gap(const QVector<ReceivedDmxFrame> &frames, qint64 fromMs, qint64 toMs)
{
    qint64 longest = 0;
    qint64 previous = fromMs;
    for (const ReceivedDmxFrame &frame : frames) {
        if (frame.timeMs < fromMs || frame.timeMs > toMs)
            continue;
        longest = qMax(longest, frame.timeMs - previous);
        previous = frame.timeMs;
    }
    return qMax(longest, toMs - previous);
}

