#pragma once
// hw/: interfaces to the board and the board's own back ends; sim/ holds what a PC runs instead.
// Board or PC: the hardware layers ask this once per use. Only an ARM build running on the
// default data root is the board; everything else (a PC, CI, any TESSARON_ROOT) is the
// simulated board, so nothing here can touch the machine it runs on.

/** True on the controller board itself. */
bool on_board();
