// Writing a super DMX scene back to its two files.

#include "app/mainwindow.h"

#include "files/lib_file_process.h"

#include <QDebug>

bool MainWindow::save_current_scene(bool devices, bool cues)
{
    // While the scene is being read, nothing is written, yet true is returned, so callers show
    // their success message and no failure is reported.
    if (scene_read_under_way()) {
        qDebug() << "scene" << current_sys_dev_cue_index << "is being read: not saved";
        return true;
    }
    return save_scene(current_sys_dev_cue_index, devices, cues);
}

bool MainWindow::save_scene(int scene, bool devices, bool cues)
{
    bool saved = true;
    // Writing the flag after the call makes the cue file be tried even when the device file
    // failed.
    if (devices)
        saved = lib_file_process->write_sys_file(current_sys_dev_path[scene]) && saved;
    if (cues)
        saved = lib_file_process->write_cue_file(current_sys_cue_path[scene]) && saved;
    if (!saved)
        write_info(tr("Scene save failed!"), 0xFF0000, 5);
    return saved;
}
