/*
 * Replaces the data root's device library files and empties the four scenes. library_kind sorts a
 * plain ".xml" name into the maker library (0), the user library (1) or neither (-1). A library
 * import checks that the source reads to its end, copies it in whole and only then removes the
 * other files of its kind. The factory reset does the same with both factory copies.
 * clean_all_scenes clears the scene in memory first, because the empty file texts are built from
 * that memory.
 */
#include "files/library_files.h"

#include "app/globals.h"
#include "app/loopjobs.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"
#include "files/outside_file.h"
#include "files/save_whole_file.h"
#include "files/usb_file_lists.h"
#include "hw/dataroot.h"
#include "hw/logline.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

int library_kind(const QString &name)
{
    // A name with a folder part, or without ".xml", is never a library; otherwise the kind is
    // library_of_path's answer for the name's path in the data root.
    if (!plain_file_name(name) || !name.endsWith(QLatin1String(".xml")))
        return -1;
    return library_of_path(korval_path(name));
}

namespace {

// True only when the file reads whole and equals data byte for byte; a missing file, or one larger
// than data (refused by the size bound), is false.
bool file_holds(const QString &path, const QByteArray &data)
{
    QByteArray held;
    QString why;
    return read_outside_file(path, data.size(), &held, &why) == OutsideFile::Read && held == data;
}

void remove_libraries_but(const QString &keep)
{
    const int kind = library_kind(keep);
    QDir root(data_root());
    // QDir::System also lists entries that are not plain files, so those of the same kind go too.
    for (const QString &name : root.entryList(QDir::Files | QDir::System)) {
        if (name != keep && library_kind(name) == kind && !root.remove(name))
            LogLine().noquote() << "cannot remove" << root.filePath(name);
    }
}

} // namespace

bool library_file_readable(const QString &path)
{
    QFile file;
    QString why;
    if (open_outside_file(path, OUTSIDE_DATA_MAX, &file, &why) != OutsideFile::Read) {
        LogLine().noquote() << "device library not read:" << path << why;
        return false;
    }
    QXmlStreamReader xml(&file);
    // Reads token by token only to prove the stream well formed; a stop request ends it early.
    while (!xml.atEnd() && !job_stop_requested())
        xml.readNext();
    if (!xml.atEnd())
        return false;   // its job was told to stop
    if (xml.hasError() || file.error() != QFileDevice::NoError) {
        LogLine().noquote() << "device library damaged:" << path << xml.errorString();
        return false;
    }
    return true;
}

bool replace_library_file(const QString &source, const QString &name)
{
    // The source is checked before the copy, and the copy is complete before any old file is
    // removed, so a failure leaves the old library in place.
    if (!library_file_readable(source) || !copy_whole_file(source, korval_path(name)))
        return false;
    remove_libraries_but(name);
    return true;
}

FactoryRestore restore_factory_libraries()
{
    const QString makerCopy = korval_path(QStringLiteral("dev_KORVAL.manufactor"));
    const QString userCopy = korval_path(QStringLiteral("dev_USER.manufactor"));
    if (!QFile::exists(makerCopy) || !QFile::exists(userCopy))
        return FactoryRestore::NoFactoryCopies;
    const QString maker = QStringLiteral("dev_KORVAL_manufactor.xml");
    const QString user = QStringLiteral("dev_USER_manufactor.xml");
    // When the maker file already existed, the copy replaced it in place and the file count did
    // not grow, so only a new file is taken back.
    const bool makerExisted = QFile::exists(korval_path(maker));
    if (!copy_whole_file(makerCopy, korval_path(maker)))
        return FactoryRestore::Failed;
    if (!copy_whole_file(userCopy, korval_path(user))) {
        // A maker library beside the old one would make three library files: take it back.
        if (!makerExisted)
            QFile::remove(korval_path(maker));
        return FactoryRestore::Failed;
    }
    // Old libraries are removed only after both factory files are written.
    remove_libraries_but(maker);
    remove_libraries_but(user);
    return FactoryRestore::Restored;
}

void clean_all_scenes()
{
    dev_super.clear();
    cue_clean_all();
    // Scenes cleared already are not written again: a flood of clear commands costs no writes.
    const QByteArray no_devices = sys_file_text();
    const QByteArray no_cues = cue_file_text();
    for (int scene = 0; scene < 4; ++scene) {
        if (!file_holds(current_sys_dev_path[scene], no_devices))
            save_whole_file(current_sys_dev_path[scene], no_devices);
        if (!file_holds(current_sys_cue_path[scene], no_cues))
            save_whole_file(current_sys_cue_path[scene], no_cues);
    }
    current_sys_dev_cue_index = 0;
}
