#pragma once
// hw/: interfaces to the board and the board's own back ends; sim/ holds what a PC runs instead.
// Board or simulated board is chosen once, by main, before anything reaches the hardware layers:
// the board's back ends run only in the ARM build made for the board and only where it finds its
// board; the simulated board only where it is asked for. The environment chooses nothing. Until
// main has chosen (and in every test) it is the simulated board.

#include <QString>
#include <QStringList>

/** True on the controller board itself, once main has found it there. */
bool on_board();

/** The command-line option that asks for the simulated board. */
constexpr char SIMULATED_BOARD_OPTION[] = "--simulated-board";

enum class PlatformChoice {
    Board,       ///< the board's back ends: radios, panel links, audio and commands are real
    Simulated,   ///< asked for: the simulated board, commands only recorded
    Refused,     ///< neither: the program does not start
};

/**
 * Chooses from the program's arguments, removing the simulated board's option from them (argv
 * keeps its null end): the simulated board when asked for, else the board where this build is
 * for it and finds it. Refused says why in why.
 */
PlatformChoice choose_platform(int &argc, char **argv, QString *why);

/** What the controller's package installs as board_identity beside the program: what tells the
 *  controller's board from another board of its SoC. */
constexpr char BOARD_IDENTITY[] = "Tessaron2 controller board";

/**
 * What of the controller board is missing, as texts; empty on the board. device_tree is the
 * kernel's device tree ("/proc/device-tree"), devices the device folder ("/dev"), identity the
 * board identity file ("/korval/board_identity"): an Allwinner SoC with its PIO block at
 * 0x01C20800, the board identity, the two serial ports of the panel links and "/dev/mem". A stock
 * board of the same SoC has all but the identity: its device tree's model is named then.
 */
QStringList missing_board_parts(const QString &device_tree, const QString &devices, const QString &identity);
