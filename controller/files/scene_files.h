#pragma once
// files/: a super DMX scene's two text files, the device list ("sys_dev<n>.lib") and the cue file
// ("sys_cue<n>.lib"), read as files from outside (only regular files of a bounded size) into values
// that touch nothing of the program's, so that a job beside the loop reads them; the loop's thread
// takes them into dev_super and the cue grid. A scene is read device list first: the cue file's
// custom values are looked up among its devices.

#include "dmx/superdmx_scene.h"

#include <QList>
#include <QString>
#include <QVector>

/** A scene's device list as read. */
struct SceneDevicesRead
{
    QString path;
    bool opened = false;   ///< the devices below replace the scene's
    QList<device_super> devices;
};

/** One line of a cue file that names an entry of the grid. */
struct SceneCueLine
{
    int key = 0;
    int row = 0;
    QString entry;   ///< "cue[k][r]" as written
    QString field;
    QString value;
};

/** A scene's cue file as read. */
struct SceneCuesRead
{
    QString path;
    bool opened = false;   ///< the lines below replace the grid's cues
    QVector<SceneCueLine> lines;
};

/** A scene's two files as read together. */
struct SceneRead
{
    SceneDevicesRead devices;
    SceneCuesRead cues;
};

/** Reads a scene's device list; its lines go through LogLine. */
SceneDevicesRead read_scene_devices(const QString &path);
/** Reads a scene's cue file; its lines go through LogLine. */
SceneCuesRead read_scene_cues(const QString &path);
/** Reads both files of a scene while no set of files is renamed in (files/file_set.h): both are of
 *  one set. A scene whose set was cut while it was replaced is read as neither file opened. */
SceneRead read_scene(const QString &device_path, const QString &cue_path);

/** A scene read to change its files: a missing file reads as an empty one; a file that exists and
 *  could not be read leaves the scene's part of it out. */
struct SceneForChange
{
    SceneRead read;
    bool devices_readable = false;
    bool cues_readable = false;
};

/** read_scene() for a change of the scene's files. */
SceneForChange read_scene_for_change(const QString &device_path, const QString &cue_path);

/** Replaces dev_super with the devices read; -1 (nothing changes) when the file was not opened.
 *  A scene read for the first time since start has every device enabled. */
int take_scene_devices(const SceneDevicesRead &read);
/** Resets the cue grid and fills it with the cues read, then rebuilds the custom values; -1
 *  (nothing changes) when the file was not opened. */
int take_scene_cues(const SceneCuesRead &read);
