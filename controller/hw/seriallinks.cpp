/*
 * Picks each panel link's device path: the fixed UART on the board, otherwise the named
 * environment variable, which is empty when unset.
 */
#include "seriallinks.h"

#include "platform.h"

namespace {

QString linkPath(const char *boardDevice, const char *variable)
{
    if (on_board())
        return QString::fromLatin1(boardDevice);
    return qEnvironmentVariable(variable);
}

} // namespace

QString panel_status_link_path()
{
    return linkPath("/dev/ttyS1", "TESSARON_STATUS_TTY");
}

QString panel_dmx_link_path()
{
    return linkPath("/dev/ttyS2", "TESSARON_DMX_TTY");
}
