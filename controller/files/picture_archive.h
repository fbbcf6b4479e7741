#pragma once
// The picture archive of a scene ("sys_pic<d>.lib"): a tar archive of the scene's cue-key picture
// folder "picture<d>". It comes from USB sticks, so it is read in-process and only what it is
// meant to hold is written: regular files ".../picture<d>/<plain name>" of the scene's own digit,
// each of a bounded size and a picture that fits a cue key, into "<root>/picture<d>/".

#include <QString>

/** Largest picture taken from an archive, bytes. */
constexpr qint64 PICTURE_MEMBER_MAX = 4 << 20;
/** Most archive entries looked at. */
constexpr int PICTURE_ENTRIES_MAX = 4096;

/** Writes the pictures of scene's archive into picture_folder; every other member is skipped with
 *  a log line. Returns the number of pictures written, -1 when the archive could not be read. */
int unpack_scene_pictures(const QString &archive, int scene, const QString &picture_folder);
