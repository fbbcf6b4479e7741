/*
 * Builds ifconfig and route commands for network settings and runs them through the command
 * runner, each only after its address passes an IPv4 check. A rejected address is logged and gives
 * false, or an empty argument list, without running anything. Success means exit code 0, which off
 * the board also holds for commands that are only recorded.
 */
#include "hw/netconfig.h"

#include "hw/commandrunner.h"

#include <QDebug>
#include <QHostAddress>
#include <QRegularExpression>

bool is_ipv4_address(const QString &text)
{
    static const QRegularExpression dottedQuad(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    QHostAddress address;
    return dottedQuad.match(text).hasMatch() && address.setAddress(text)
        && address.protocol() == QAbstractSocket::IPv4Protocol;
}

namespace {

bool runWithAddress(const QString &program, QStringList arguments, const QString &address)
{
    if (!is_ipv4_address(address)) {
        qDebug() << program << arguments << "not run: no IPv4 address:" << address;
        return false;
    }
    arguments << address;
    return CommandRunner::instance().run(program, arguments) == 0;
}

} // namespace

bool set_interface_address(const QString &interface, const QString &address, bool up)
{
    QStringList arguments{interface};
    if (up)
        arguments << QStringLiteral("up");
    return runWithAddress(QStringLiteral("ifconfig"), arguments, address);
}

bool set_interface_netmask(const QString &interface, const QString &mask)
{
    return runWithAddress(QStringLiteral("ifconfig"), {interface, QStringLiteral("netmask")}, mask);
}

bool set_default_gateway(const QString &gateway)
{
    return runWithAddress(QStringLiteral("route"),
                          {QStringLiteral("add"), QStringLiteral("default"), QStringLiteral("gw")}, gateway);
}

QStringList configure_interface_arguments(const QString &interface, const QString &address, const QString &mask, bool up)
{
    // Both address and mask must pass; otherwise the empty list marks that nothing is to run.
    if (!is_ipv4_address(address) || !is_ipv4_address(mask)) {
        qDebug() << "ifconfig" << interface << "not run: no IPv4 address or netmask:" << address << mask;
        return {};
    }
    QStringList arguments{interface};
    if (up)
        arguments << QStringLiteral("up");
    arguments << address << QStringLiteral("netmask") << mask;
    return arguments;
}
