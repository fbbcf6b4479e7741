#pragma once
// Network addresses of the board's interfaces, set with ifconfig and route through the command
// runner. Only a checked IPv4 address ever reaches them, always as its own argument.

#include <QString>
#include <QStringList>

/** True for a dotted-quad IPv4 address ("192.168.1.20"). */
bool is_ipv4_address(const QString &text);

/** "ifconfig <interface> [up] <address>"; false (and a log line) when address is no IPv4 address. */
bool set_interface_address(const QString &interface, const QString &address, bool up = false);
/** "ifconfig <interface> netmask <mask>". */
bool set_interface_netmask(const QString &interface, const QString &mask);
/** The arguments of "ifconfig <interface> [up] <address> netmask <mask>", to run beside the loop;
 *  empty (and a log line) unless both are IPv4 addresses. */
QStringList configure_interface_arguments(const QString &interface, const QString &address, const QString &mask,
                                          bool up = false);
/** "route add default gw <gateway>". */
bool set_default_gateway(const QString &gateway);
