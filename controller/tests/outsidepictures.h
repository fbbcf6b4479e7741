#pragma once
// The pictures of the outside-picture tests, made by the fixtures' scripts: bombs and pictures of
// every cost (make_picture_archives.py, make_picture_bombs.py) and valid large ones
// (make_large_pictures.py), and the bound of the loop's thread's work on their roads.

#include "filebytes.h"
#include "usbpagetest.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace outsidepictures {

/** The pictures of make_picture_archives.py and make_picture_bombs.py, written to folder. */
inline bool make_pictures(const QString &folder)
{
    return QDir().mkpath(folder)
        && usbpage::runTool("/usr/bin/python3", {FIXTURES_DIR "/archives/make_picture_archives.py", folder, folder + "/escape"})
        && usbpage::runTool("/usr/bin/python3", {FIXTURES_DIR "/archives/make_picture_bombs.py", folder});
}

/** A picture of make_picture_bombs.py, made once for the test program. */
inline QByteArray made(const QString &name)
{
    static QTemporaryDir folder;
    static const bool written = make_pictures(folder.path());
    return written ? file_bytes(folder.filePath(name)) : QByteArray();
}

/** The file of make_large_pictures.py named name, made once in the test's working folder for the
 *  test program and the children it runs its functions in (its largest is 100 MB: places link to
 *  it). */
inline QString made_large(const QString &name)
{
    static const QString folder = QDir::current().absoluteFilePath("large_pictures");
    static const bool written = QFile::exists(folder + "/made")
                                || (QDir().mkpath(folder)
                                    && usbpage::runTool("/usr/bin/python3", {FIXTURES_DIR "/archives/make_large_pictures.py", folder})
                                    && write_file(folder + "/made", "made"));
    return written ? folder + '/' + name : QString();
}

/** Thread CPU time that one period of the loop may take on these roads: the pass, a page drawn, a
 *  scene's files or an archive read. Decoding a bomb takes seconds. */
constexpr double kHeldMsMax = 1000;

} // namespace outsidepictures
