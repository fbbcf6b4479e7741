// Off Windows: the tools are recorded and never run, so that nothing re-addresses this machine's
// interfaces; the adapter list holds the interfaces a plugged controller gives (RNDIS host driver).
// On Linux the kernel's routing messages tell when an interface or address comes or goes.

#include "hostnetwork.h"

#ifndef Q_OS_WIN

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkInterface>

#include <unistd.h>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#endif

namespace {

#ifdef Q_OS_LINUX
/** The kernel's link and IPv4 address messages, read as they come; each batch is one change. */
class NetlinkChanges : public HostNetworkChanges
{
public:
    explicit NetlinkChanges(int socket) : socket(socket), notifier(socket, QSocketNotifier::Read)
    {
        connect(&notifier, &QSocketNotifier::activated, this, &NetlinkChanges::read_Messages);
    }
    ~NetlinkChanges() override { ::close(socket); }

private:
    void read_Messages()
    {
        // What they say is not needed: the link looks at the adapters itself. A full receive
        // queue (ENOBUFS) lost messages, which is a change too.
        char messages[8192];
        for (;;) {
            const ssize_t read = ::recv(socket, messages, sizeof messages, MSG_DONTWAIT);
            if (read <= 0 && !(read < 0 && errno == ENOBUFS))
                break;
        }
        emit changed();
    }

    const int socket;
    QSocketNotifier notifier;
};
#endif

/** The interfaces a plugged controller gives, by name in the order the kernel lists them: those
 *  whose driver is the RNDIS host driver. Read from the kernel's listing alone, a link per
 *  interface, so that the link's look for a controller costs next to nothing while none is plugged. */
QStringList rndis_Interfaces()
{
    QStringList names;
    const QDir interfaces(QStringLiteral("/sys/class/net"));
    const QDir::Filters every = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    for (const QString &name : interfaces.entryList(every, QDir::NoSort)) {
        const QByteArray driver = QFile::encodeName(interfaces.filePath(name + QStringLiteral("/device/driver")));
        char target[256];
        const ssize_t length = ::readlink(driver.constData(), target, sizeof target);
        if (length > 0 && QByteArray::fromRawData(target, int(length)).endsWith("/rndis_host"))
            names << name;
    }
    return names;
}

class RecordingNetwork : public HostNetwork
{
public:
    bool is_Wow64() override { return false; }

    QByteArray run_Tool(const QString &program, const QStringList &arguments, int) override
    {
        qDebug().noquote() << "not run off Windows:" << program << arguments.join(QLatin1Char(' '));
        return {};
    }

    bool adapters(QList<HostAdapter> &list) override
    {
        for (const QString &name : rndis_Interfaces()) {
            QString ipv4;
            for (const QNetworkAddressEntry &entry : QNetworkInterface::interfaceFromName(name).addressEntries()) {
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                    ipv4 = entry.ip().toString();
                    break;
                }
            }
            list.append({QString::fromLatin1(HostAdapter::rndis_Description), ipv4});
        }
        return true;
    }

#ifdef Q_OS_LINUX
    HostNetworkChanges *watch_Changes() override
    {
        const int socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
        if (socket < 0)
            return nullptr;
        sockaddr_nl local = {};
        local.nl_family = AF_NETLINK;
        local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
        if (::bind(socket, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
            qWarning() << "network changes are not watched:" << strerror(errno);
            ::close(socket);
            return nullptr;
        }
        return new NetlinkChanges(socket);
    }
#endif
};

} // namespace

HostNetwork &platform_Host_Network()
{
    static RecordingNetwork network;
    return network;
}

#endif
