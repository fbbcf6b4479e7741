#pragma once
// files/: a scene's cue-key pictures packed as the tar archive that the USB page copies with the
// scene and unpacks again on a controller.

#include <QString>

/** Replaces archivePath, whole or not at all, with an ustar archive of folder: the member folder
 *  memberFolder + "/" and, under it, every picture of folder (files named p<key>). False, with
 *  the old archive kept and a log line, when the archive could not be written. */
bool write_picture_archive(const QString &archivePath, const QString &folder, const QString &memberFolder);
