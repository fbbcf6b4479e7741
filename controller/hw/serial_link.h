#pragma once
// The two serial links to the panel microcontroller: termios set-up of a link
// on a configurable device path, and pseudo-terminal pairs that stand in for
// the links on a PC (the panel simulator holds the master side). On the board
// the links are the UARTs; elsewhere their paths come from the environment (the
// panel simulator's pty ends) and are empty when not given, so that no serial
// port of a PC is ever opened by accident.

#include <QString>
#include <QStringList>

/** The 31 250 baud status and key link: "/dev/ttyS1" on the board, else $TESSARON_STATUS_TTY. */
QString panel_status_link_path();
/** The 1 500 000 baud DMX link: "/dev/ttyS2" on the board, else $TESSARON_DMX_TTY. */
QString panel_dmx_link_path();

/** Opens path raw and non-blocking at rate baud into *fd (closing a previous
 *  descriptor). -1 when it cannot be opened or the rate cannot be made. */
int uart_init(int *fd, const char *path, int rate);

/** Links that could not be opened since the last call, as texts for the status line. */
QStringList take_serial_link_failures();

/** A pseudo-terminal: the master end and the path of its slave end. */
struct PtyPair
{
    int master = -1;
    int slaveKeeper = -1;   ///< the slave held open in raw mode, so reopening never hangs up
    QString slavePath;
};

/** Creates a raw, non-blocking pty pair; false with errno set on failure. */
bool open_pty_pair(PtyPair *pty);
void close_pty_pair(PtyPair *pty);
