// The library editor's hold on the four super DMX scenes: stopping their output, reading each
// scene in turn to change what it names of the library, and writing back what changed.

#include "app/mainwindow.h"

#include "app/startup.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"
#include "link/gpio.h"
#include "link/key_lamps.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>

namespace {

/** Reads one scene file with reader; a missing file leaves the emptied records. False when the
 *  file exists but cannot be read. */
bool read_scene_file(const QString &path, int (lib_file_process::*reader)(const QString &))
{
    if (!QFileInfo::exists(path))
        return true;
    if ((lib_file_process->*reader)(path) == 0)
        return true;
    qDebug() << "scene file" << path << "cannot be read; the library editor leaves it as it is";
    return false;
}

} // namespace

void MainWindow::stop_output_for_library_edit(bool ready_off)
{
    safe_ch_key_flag = false;
    led_key(0);
    std::fill(data_dmx + 3, data_dmx + 515, u8(0));
    stop_all_cue_rows();
    if (ready_off)
        ready_light = false;
    led_key2();
}

bool MainWindow::load_scene(int scene, bool devices, bool cues)
{
    bool readable = true;
    if (devices) {
        dev_super.clear();
        // A scene read for the library keeps the devices its file switched off: only opening it
        // on the super DMX page counts as its first read.
        const bool readBefore = sys_dev_read_before[scene];
        sys_dev_read_before[scene] = true;
        readable = read_scene_file(current_sys_dev_path[scene], &lib_file_process::read_sys_file);
        sys_dev_read_before[scene] = readBefore;
    }
    if (cues) {
        cue_clean_grid();
        readable = read_scene_file(current_sys_cue_path[scene], &lib_file_process::read_cue_file) && readable;
    }
    return readable;
}

bool MainWindow::any_scene(bool cues, const std::function<bool()> &test)
{
    bool found = false;
    for (int scene = 0; scene < 4 && !found; ++scene)
        found = load_scene(scene, true, cues) && test();
    reload_scene_in_use();
    return found;
}

void MainWindow::change_every_scene(bool devices, bool cues, const std::function<bool()> &change)
{
    for (int scene = 0; scene < 4; ++scene) {
        if (!load_scene(scene, true, cues))
            continue;
        const QByteArray devicesBefore = sys_file_text();
        const QByteArray cuesBefore = cues ? cue_file_text() : QByteArray();
        if (!change())
            continue;
        save_scene(scene, devices && sys_file_text() != devicesBefore, cues && cue_file_text() != cuesBefore);
    }
    reload_scene_in_use();
}

void MainWindow::reload_scene_in_use()
{
    load_scene(current_sys_dev_cue_index, true, true);
    // The super DMX page refills its device table and cue grid when the editor is left.
}
