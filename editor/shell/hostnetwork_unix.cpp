// Off Windows: the tools are recorded and never run, so that nothing re-addresses this machine's
// interfaces; the adapter list holds the interfaces a plugged controller gives (RNDIS host driver).

#include "hostnetwork.h"

#ifndef Q_OS_WIN

#include <QDebug>
#include <QFileInfo>
#include <QNetworkInterface>

namespace {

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
        for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
            const QFileInfo driver(QStringLiteral("/sys/class/net/%1/device/driver").arg(interface.name()));
            if (QFileInfo(driver.symLinkTarget()).fileName() != QLatin1String("rndis_host"))
                continue;
            QString ipv4;
            for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                    ipv4 = entry.ip().toString();
                    break;
                }
            }
            list.append({QString::fromLatin1(HostAdapter::rndis_Description), ipv4});
        }
        return true;
    }
};

} // namespace

HostNetwork &platform_Host_Network()
{
    static RecordingNetwork network;
    return network;
}

#endif
