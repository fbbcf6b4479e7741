#pragma once
// Every controller path is built from one data root: "/korval" on the board,
// $TESSARON_ROOT on a PC and in tests.

#include <QString>

/** The data root without a trailing "/". */
QString data_root();
/** path inside the data root; relative is what follows "/korval/" (e.g. "autofire/namelist"). */
QString korval_path(const QString &relative);
/** Mount point of the USB stick: "/mnt/usb" on the board, "<root>/mnt/usb" under any other root. */
QString usb_mount_path();
