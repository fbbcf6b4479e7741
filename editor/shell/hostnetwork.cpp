/*
 * Holds the installed HostNetwork, falling back to the platform's layer, and lists addresses
 * through Qt's interface enumeration.
 */
#include "hostnetwork.h"

#include <QNetworkInterface>

HostNetwork &platform_Host_Network();

namespace {
HostNetwork *installed = nullptr;
}

QList<HostAddress> HostNetwork::addresses()
{
    QList<HostAddress> list;
    // Nothing is filtered out: every entry of every interface is listed.
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            list.append({interface.humanReadableName(), entry.ip().toString()});
    }
    return list;
}

HostNetwork &HostNetwork::current()
{
    return installed ? *installed : platform_Host_Network();
}

void HostNetwork::install(HostNetwork *layer)
{
    installed = layer;
}
