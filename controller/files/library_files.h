#pragma once
// Replacing the controller's device library files and emptying its scenes: the USB page's
// library import and the settings page's factory reset. A new library file is written whole
// before the old files of its kind go, so a failed copy leaves the old library in place.

#include <QString>

/** 0 for a maker library name ("dev_KORVAL*.xml"), 1 for a user library ("dev_USER*.xml"), -1 else. */
int library_kind(const QString &name);

/** True when path holds well-formed XML that reads to its end, as the library reader needs. */
bool library_file_readable(const QString &path);

/** Copies source whole into the data root as name, then removes the other library files of
 *  name's kind. False (nothing changed) when source is damaged or the copy failed. */
bool replace_library_file(const QString &source, const QString &name);

/** What the factory reset of the libraries came to. */
enum class FactoryRestore {
    Restored,          ///< both factory libraries written, every other library file removed
    NoFactoryCopies,   ///< a factory copy is missing: nothing changed
    Failed,            ///< a factory library could not be written: the old libraries stay
};

/** The factory copies "dev_KORVAL.manufactor" and "dev_USER.manufactor" become the only
 *  libraries, "dev_KORVAL_manufactor.xml" and "dev_USER_manufactor.xml". */
FactoryRestore restore_factory_libraries();

/** Empties the scene in memory and writes all four scenes empty; scene 0 becomes the current one.
 *  The files are not synced: the caller syncs once for them all. */
void clean_all_scenes();
