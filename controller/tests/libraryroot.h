#pragma once
// A test's data root with what the program reads at start-up besides the settings: the sample
// root's maker and user device libraries and its list script, so that a window starts without
// the library question.

#include "app/globals.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <iterator>

/** Copies the sample root's two libraries and read_local_sh into root; false when a copy failed. */
inline bool install_device_libraries(const QString &root)
{
    for (const char *name : {"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml", "read_local_sh"}) {
        const QString target = root + QLatin1Char('/') + QLatin1String(name);
        QFile::remove(target);
        if (!QFile::copy(QStringLiteral(SOURCE_ROOT "/tools/sample_root/") + QLatin1String(name), target))
            return false;
    }
    return true;
}

/** Makes root the program's data root, with the device libraries installed and every path set
 *  from it; false when a library could not be copied. */
inline bool use_library_root(const QString &root)
{
    qputenv("TESSARON_ROOT", root.toUtf8());
    if (!install_device_libraries(root))
        return false;
    init_data_paths();
    return true;
}

/** Forgets the device libraries and scenes the program has read, as a fresh start has read none. */
inline void forget_read_libraries()
{
    for (QList<device> &library : dev)
        library.clear();
    DEV_LIB_PATH_KORVAL.clear();
    DEV_LIB_PATH_USER.clear();
    dev_super.clear();
    cue_clean_all();
    std::fill(std::begin(sys_dev_read_before), std::end(sys_dev_read_before), false);
    current_sys_dev_cue_index = 0;
}
