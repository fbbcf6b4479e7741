#pragma once
// The PC's own network tools, which the controller link uses to set up the USB network: the
// Windows process query, the driver and address tools (pnputil, netsh) and the adapter list.
// On Windows they are the system's; elsewhere the tools are only recorded, never run, and the
// adapter list holds the interfaces of a plugged controller. Tests install their own.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

/** One adapter of the system's adapter list. */
struct HostAdapter
{
    /** How Windows describes a controller's USB network adapter. */
    static constexpr const char *rndis_Description = "USB Ethernet/RNDIS Gadget";

    QString description;
    QString ipv4;   ///< its first IPv4 address, empty when it has none
};

/** One address of one network interface. */
struct HostAddress
{
    QString interface_Name;   ///< the interface's human-readable name
    QString address;
};

/** Tells when an interface or an address of the PC comes or goes, as when a controller is plugged. */
class HostNetworkChanges : public QObject
{
    Q_OBJECT

signals:
    void changed();
};

class HostNetwork
{
public:
    virtual ~HostNetwork() = default;

    /** True for a 32-bit process on 64-bit Windows. */
    virtual bool is_Wow64() = 0;
    /** Runs program with arguments (never through a shell), waits up to timeoutMs and returns its
     *  standard output; a tool still running then is left running. */
    virtual QByteArray run_Tool(const QString &program, const QStringList &arguments, int timeoutMs) = 0;
    /** The adapter list in the system's order; false when it could not be read. */
    virtual bool adapters(QList<HostAdapter> &list) = 0;
    /** Every address of every network interface, in the system's order. */
    virtual QList<HostAddress> addresses();
    /** A new watch on the interfaces and addresses, owned by the caller and living in its thread;
     *  nullptr where the platform tells no changes. */
    virtual HostNetworkChanges *watch_Changes() { return nullptr; }

    /** The installed layer; the platform's own unless a test installed another. */
    static HostNetwork &current();
    /** Installs layer (not owned); nullptr restores the platform's. */
    static void install(HostNetwork *layer);
};
