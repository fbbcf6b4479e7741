#pragma once
// The four lists of a USB stick folder that the USB page shows: device libraries, scene files,
// show files and manual-fire scenes, written by the program itself from the folder's entries.
// Stick names are outside input: they reach no shell, and a name that could not stand for one
// plain file is left out.

#include <QString>
#include <QStringList>

/** True for a name that names one file in a folder: not empty, not "." or "..", without a path
 *  separator, line break or other control character. */
bool plain_file_name(const QString &name);

/** The stick folder's files by the USB page's four kinds, each in C-locale name order. */
struct UsbFileLists
{
    QStringList libraries;     ///< "*.xml" but the manual-fire scenes
    QStringList scenes;        ///< per scene 0 to 3: its device list, cue file and picture archive
    QStringList shows;         ///< "*.csv", "*.dot2" and "*.wav"
    QStringList manualFire;    ///< "manual_fire_scene0.xml" to "manual_fire_scene3.xml"
};

/** Lists folder; names that are no plain file name, links and non-files are left out with a log line. */
UsbFileLists list_usb_folder(const QString &folder);

/** The text of the list file at list_path (a name a line); empty, and logged, when it is empty or
 *  cannot be read. Logs through LogLine: it also runs beside the loop. */
QString read_file_list(const QString &list_path);

/** The texts of the controller's own four list files that "read_local_sh" writes: device
 *  libraries, scene files, shows and manual-fire scenes. */
QStringList read_local_file_lists();

/** The texts of the four stick list files that write_usb_file_lists() writes. */
QStringList read_usb_file_lists();

/** Writes the four stick list files of the data root ("xml_file_list_usb", "scene_file_list_usb",
 *  "autofire_namelist_usb", "manualfire_namelist_usb") for folder, each whole, a name a line.
 *  An empty folder string gives four empty lists. False when a list could not be written. */
bool write_usb_file_lists(const QString &folder);
