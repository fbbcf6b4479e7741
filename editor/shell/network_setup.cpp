// The PC's side of the USB network: the link settings file, the RNDIS driver and the PC's address.

#include "network.h"

#include "hostnetwork.h"
#include "model/errorlog.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>

namespace {

const QString settings_Path = QStringLiteral("./IPinfo.ini");
const QString settings_Separator = QStringLiteral(" = ");
const QString no_Adapter = QStringLiteral("disaffinity");
const QString driver_Provider = QStringLiteral("Acer Incorporated");
// Passed to every run_Tool call here as its wait, in milliseconds.
constexpr int tool_Wait_Ms = 30000;

// The addresses of the USB network: the PC's end and the controller's (its rndis_ip).
const QString default_Ip_Addr = QStringLiteral("192.168.7.20");
const QString default_Server_Ip = QStringLiteral("192.168.7.2");

/** A dotted IPv4 address of four plain decimal numbers 0 to 255. */
bool is_Ipv4(const QString &text)
{
    // Exactly four dot-separated parts, so "1.2.3" and "1.2.3.4.5" fail.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool number = false;
        const int value = part.toInt(&number);
        // No signs, blanks or leading zeros: some readers take "010" as octal.
        if (!number || part.isEmpty() || part.size() > 3 || !part.at(0).isDigit()
            || (part.size() > 1 && part.at(0) == QLatin1Char('0')) || value > 255)
            return false;
    }
    return true;
}

bool is_Port(const QString &text)
{
    bool number = false;
    const int value = text.toInt(&number);
    // Unlike the address parts, leading zeros pass here: "09175" reads as port 9175, while 0 and
    // anything above 65535 fail.
    return number && !text.isEmpty() && text.at(0).isDigit() && value >= 1 && value <= 65535;
}

bool check_Driver(HostNetwork &host, const QString &pnputil)
{
    // The driver counts as present when the listing of pnputil -e names the provider; bytes from a
    // first NUL on are not searched.
    QByteArray output = host.run_Tool(pnputil, {QStringLiteral("-e")}, tool_Wait_Ms);
    const int end = output.indexOf('\0');
    if (end >= 0)
        output.truncate(end);
    return QString::fromLocal8Bit(output).contains(driver_Provider);
}

void install_Driver(HostNetwork &host, const QString &pnputil)
{
    const QString driver = QDir::currentPath() + QStringLiteral("/drive/RNDIS.inf");
    // Nothing is installed when the driver file is not under the current directory, and the tool's
    // result is not checked.
    if (QFileInfo(driver).isFile())
        host.run_Tool(pnputil, {QStringLiteral("-i"), QStringLiteral("-a"), QDir::toNativeSeparators(driver)},
                      tool_Wait_Ms);
}

} // namespace

void NetWork::init(QPushButton *downloadMusicBtn, QAction *downloadMusicAction)
{
    music_Btn = downloadMusicBtn;
    music_Action = downloadMusicAction;
    HostNetwork &host = HostNetwork::current();
    // A 32-bit process under WOW64 reaches the real System32 through sysnative.
    const QString pnputil = host.is_Wow64() ? QStringLiteral("C:\\Windows\\sysnative\\pnputil")
                                            : QStringLiteral("C:\\Windows\\System32\\pnputil");
    if (!check_Driver(host, pnputil))
        install_Driver(host, pnputil);
    // Settings come before the address, since set_Address and server_Is_Local read IP_Addr and
    // server_IP; a file that failed to read or held invalid values is rewritten with what is now
    // held.
    if (!read_Ip_Info())
        write_Ip_Info();
    QString address;
    QString interfaceName;
    // A loopback controller needs no adapter; when no adapter is found, setting the address is
    // left to re_Connect in the link thread.
    if (!server_Is_Local() && find_Adapter(address, interfaceName))
        set_Address(interfaceName);
}

void NetWork::set_Defaults()
{
    IP_Addr = default_Ip_Addr;
    port = QStringLiteral("9175");
    user = QStringLiteral("root");
    pass = QStringLiteral("vorp");
    server_IP = default_Server_Ip;
}

bool NetWork::read_Ip_Info()
{
    QFile file(settings_Path);
    const QString keys[] = {QStringLiteral("IP_Addr"), QStringLiteral("port"), QStringLiteral("user"),
                            QStringLiteral("pass"), QStringLiteral("server_IP")};
    QString *values[] = {&IP_Addr, &port, &user, &pass, &server_IP};
    // A missing or unreadable file, like any bad line below, gives all five defaults, even for
    // lines already read.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        set_Defaults();
        return false;
    }
    for (int line = 0; line < 5; ++line) {
        // Text mode turns CRLF into LF on read, so one newline is chopped; a line past the file's
        // end reads empty and fails the check.
        QString text = QString::fromLocal8Bit(file.readLine());
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        // The separator is exactly space, equals, space: "port = 9175" gives "port" and "9175",
        // while "port=9175" or a value holding " = " gives another count of parts and fails.
        const QStringList parts = text.split(settings_Separator);
        if (parts.size() != 2 || parts.at(0) != keys[line]) {
            qDebug().noquote() << "IPinfo.ini line" << line + 1 << "is not" << keys[line] << "= value: defaults used";
            set_Defaults();
            return false;
        }
        *values[line] = parts.at(1);
    }
    // A value the link cannot use is replaced by its default; the file is then written again.
    bool valid = true;
    const auto keep_Valid = [&valid](QString &value, bool ok, const QString &fallback, const char *key) {
        if (ok)
            return;
        qDebug().noquote() << "IPinfo.ini:" << key << "is not valid, default" << fallback << "used";
        value = fallback;
        valid = false;
    };
    // Only the two addresses and the port are checked; user and pass are taken as they stand.
    keep_Valid(IP_Addr, is_Ipv4(IP_Addr), default_Ip_Addr, "IP_Addr");
    keep_Valid(port, is_Port(port), QStringLiteral("9175"), "port");
    keep_Valid(server_IP, is_Ipv4(server_IP), default_Server_Ip, "server_IP");
    // False here makes init write the file again with the replaced values.
    return valid;
}

bool NetWork::write_Ip_Info()
{
    const QString text = QStringLiteral("IP_Addr = %1\nport = %2\nuser = %3\npass = %4\nserver_IP = %5\n")
                             .arg(IP_Addr, port, user, pass, server_IP);
    const QByteArray bytes = text.toLocal8Bit();
    SaveFile file(settings_Path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        LOG_ERR(QStringLiteral("IPinfo.ini not written: ") + file.errorString());
        return false;
    }
    return true;
}

QString NetWork::adapter_Ip()
{
    QList<HostAdapter> list;
    if (!HostNetwork::current().adapters(list))
        return no_Adapter;
    const QString description = QString::fromLatin1(HostAdapter::rndis_Description);
    // Only the first adapter whose description starts with the RNDIS text is looked at; it gives
    // no_Adapter when it has no IPv4 address, as does a failed listing.
    for (const HostAdapter &adapter : list) {
        if (adapter.description.startsWith(description))
            return adapter.ipv4.isEmpty() ? no_Adapter : adapter.ipv4;
    }
    return no_Adapter;
}

bool NetWork::find_Adapter(QString &address, QString &interfaceName)
{
    // The adapter's address is then looked up among the host's addresses to learn the name of the
    // interface holding it; an address that no entry holds gives false.
    const QString adapter = adapter_Ip();
    if (adapter == no_Adapter)
        return false;
    for (const HostAddress &entry : HostNetwork::current().addresses()) {
        if (entry.address == adapter) {
            address = entry.address;
            interfaceName = entry.interface_Name;
            return true;
        }
    }
    return false;
}

void NetWork::set_Address(const QString &interfaceName)
{
    // An argument list: netsh sees the interface name as one argument, whatever it holds.
    const QString gateway = IP_Addr.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".1");
    HostNetwork::current().run_Tool(QStringLiteral("netsh"),
                                    {QStringLiteral("interface"), QStringLiteral("ipv4"), QStringLiteral("set"),
                                     QStringLiteral("address"), QStringLiteral("name"), QStringLiteral("="),
                                     interfaceName, QStringLiteral("source"), QStringLiteral("="),
                                     QStringLiteral("static"), QStringLiteral("address"), QStringLiteral("="),
                                     IP_Addr, QStringLiteral("mask"), QStringLiteral("="),
                                     QStringLiteral("255.255.255.0"), QStringLiteral("gateway"),
                                     QStringLiteral("="), gateway},
                                    tool_Wait_Ms);
}

bool NetWork::server_Is_Local() const
{
    // A server_IP that does not parse is not loopback, so it takes the adapter path.
    return QHostAddress(server_IP).isLoopback();
}
