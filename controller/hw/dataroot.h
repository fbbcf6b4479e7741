#pragma once
// Every controller path is built from one data root: "/korval" on the board, $TESSARON_ROOT (by
// default "/korval" too) on the simulated board and in tests.

#include <QString>

/** The data root without a trailing "/". */
QString data_root();
/** path inside the data root; relative is what follows "/korval/" (e.g. "autofire/namelist"). */
QString korval_path(const QString &relative);
/** Mount point of the USB stick: "/mnt/usb" on the board, "<root>/mnt/usb" on the simulated board. */
QString usb_mount_path();
