// The library editor's hold on the four super DMX scenes: stopping their output, reading the four
// beside the loop, changing what each names of the library and writing back what changed.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/loopjobs.h"
#include "app/startup.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"
#include "files/scene_files.h"
#include "link/gpio.h"
#include "link/key_lamps.h"

#include <QDebug>

#include <algorithm>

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

// The page waits while its files are read: an edit asked meanwhile would work on what the read
// is about to replace.
void MainWindow::read_every_scene(std::function<void(const ScenesForChange &scenes)> taken)
{
    ui->page_3->setEnabled(false);
    QStringList devices, cues;
    for (int scene = 0; scene < 4; ++scene) {
        devices << current_sys_dev_path[scene];
        cues << current_sys_cue_path[scene];
    }
    loop_jobs().run(LibraryScenesJob, [devices, cues](const JobStop &stop) {
        ScenesForChange scenes;
        for (int scene = 0; scene < devices.size() && !stop.requested(); ++scene)
            scenes << read_scene_for_change(devices.at(scene), cues.at(scene));
        return scenes;
    }, [this, taken = std::move(taken)](const ScenesForChange &scenes) {
        ui->page_3->setEnabled(true);
        taken(scenes);
        // A read of the scene in use asked before these changes were written holds the old files.
        if (loop_jobs().busy(SceneReadJob))
            read_current_scene();
    });
}

bool MainWindow::take_scene_for_change(const SceneForChange &scene, bool devices, bool cues)
{
    bool readable = true;
    if (devices) {
        dev_super.clear();
        // A scene read for the library keeps the devices its file switched off: only opening it
        // on the super DMX page counts as its first read.
        const int index = int(std::find(current_sys_dev_path, current_sys_dev_path + 4, scene.read.devices.path)
                              - current_sys_dev_path);
        const bool readBefore = index < 4 && sys_dev_read_before[index];
        if (index < 4)
            sys_dev_read_before[index] = true;
        take_scene_devices(scene.read.devices);
        if (index < 4)
            sys_dev_read_before[index] = readBefore;
        readable = scene.devices_readable;
    }
    if (cues) {
        cue_clean_grid();
        take_scene_cues(scene.read.cues);
        readable = scene.cues_readable && readable;
    }
    if (!readable)
        qDebug() << "scene" << scene.read.devices.path << "cannot be read; the library editor leaves it as it is";
    return readable;
}

bool MainWindow::any_scene(const ScenesForChange &scenes, bool cues, const std::function<bool()> &test)
{
    const bool found = std::any_of(scenes.cbegin(), scenes.cend(), [&](const SceneForChange &scene) {
        return take_scene_for_change(scene, true, cues) && test();
    });
    take_scene_in_use(scenes);
    return found;
}

void MainWindow::change_every_scene(const ScenesForChange &scenes, bool devices, bool cues,
                                    const std::function<bool()> &change)
{
    for (int scene = 0; scene < scenes.size(); ++scene) {
        if (!take_scene_for_change(scenes.at(scene), true, cues))
            continue;
        const QByteArray devicesBefore = sys_file_text();
        const QByteArray cuesBefore = cues ? cue_file_text() : QByteArray();
        if (!change())
            continue;
        save_scene(scene, devices && sys_file_text() != devicesBefore, cues && cue_file_text() != cuesBefore);
    }
    take_scene_in_use(scenes, change);
}

void MainWindow::take_scene_in_use(const ScenesForChange &scenes, const std::function<bool()> &change)
{
    if (current_sys_dev_cue_index >= scenes.size())
        return;
    // The scene in use as its files now hold it.
    if (take_scene_for_change(scenes.at(current_sys_dev_cue_index), true, true) && change)
        change();
    // The super DMX page refills its device table and cue grid when the editor is left.
}
