// The controller's readers of its data files on any bytes: a device library, a scene device list,
// a scene cue file and a manual-fire scene.

#include "fuzzinput.h"

#include "files/lib_file_process.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzFile library(data, size, QStringLiteral("dev_USER_fuzz.xml"));
    // A library file is read only directly in the data root.
    qputenv("TESSARON_ROOT", library.folder.path().toUtf8());
    lib_file_process->read_lib_file(library.path);
    lib_file_process->read_sys_file(library.path);
    lib_file_process->read_cue_file(library.path);
    read_manual_fire_file(library.path);
    return 0;
}
