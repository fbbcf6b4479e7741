#pragma once
// Device paths of the two panel microcontroller links. On the board they are the UARTs; elsewhere
// they come from the environment (the panel simulator's pty ends) and are empty when not given,
// so that no serial port of a PC is ever opened by accident.

#include <QString>

/** The 31 250 baud status and key link: "/dev/ttyS1" on the board, else $TESSARON_STATUS_TTY. */
QString panel_status_link_path();
/** The 1 500 000 baud DMX link: "/dev/ttyS2" on the board, else $TESSARON_DMX_TTY. */
QString panel_dmx_link_path();
