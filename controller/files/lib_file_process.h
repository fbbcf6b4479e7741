#pragma once
// files/: the controller's device libraries in memory and the one reader and writer of its data
// files: the device library XML ("dev_KORVAL*.xml", "dev_USER*.xml"), the scene device lists
// ("sys_dev0.lib" to "sys_dev3.lib"), the scene cue files ("sys_cue0.lib" to "sys_cue3.lib") and
// the manual-fire scenes ("manualfire/manual_fire_scene0.xml" to "manual_fire_scene3.xml").
// Writers replace a file whole or not at all and run "sync" after a write that succeeded.

#include "app/globals.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

class QXmlStreamReader;

/** One DMX channel of an effect. */
struct dev_effect_ch
{
    bool is_safe = false;   ///< the channel is one of the device type's safe channels
    int value = 0;          ///< the effect's DMX value, 0 to 255
    int safe_value = 0;     ///< the safe value of that safe channel
};

/** One effect of a device type. */
struct dev_effect
{
    QString effectName;
    int duration = 0;                ///< ms
    QString description;
    QVector<dev_effect_ch> channels;   ///< one per channel of the type, index 0 = channel 1
};

/** One device type of a device library. */
struct device
{
    QString productName;
    QString manufactor;
    int channelNum = 0;             ///< DMX channels the device occupies, 0 to 128
    int safe_ch[3] = {};            ///< 1-based safe channels, filled slots first, 0 = none
    int safe_ch_value[3] = {};      ///< the safe value of each slot, 0 to 255
    QList<dev_effect> effects;
    // The PC editor's own texts, kept so that a library it wrote comes back to it whole.
    QString power;
    QString size;
    QString weight;
    QString safe_distance;
};

/** Most channels a device type may have. */
constexpr int DEV_CHANNELS_MAX = 128;
/** Longest effect duration read from a file, ms (9999.99 s). */
constexpr int DEV_DURATION_MAX = 9999990;

/** The slot (0-2) whose safe channel is channel (1-based); -1 when no filled slot names it. */
int safe_slot(const device &type, int channel);

/** The two libraries: 0 the maker library, 1 the user library. */
extern QList<device> dev[2];
/** Scratch records of the reader and of the library editor. */
extern device tmpdev;
extern dev_effect tmpeffect;
extern dev_effect_ch tmpch;
/** The maker and the user library file in use; empty until the start-up scan sets them. */
extern QString DEV_LIB_PATH_KORVAL;
extern QString DEV_LIB_PATH_USER;
/** Set once each scene device list has been read since start; its first read enables every device. */
extern bool sys_dev_read_before[4];

/**
 * The library a device library file belongs to: 0 for a file directly in the data root whose
 * name begins with "dev_KORVAL", 1 for "dev_USER", -1 for every other path.
 */
int library_of_path(const QString &path);

/** A device library file as read: the library it belongs to and its device types. */
struct LibraryFile
{
    int list = -1;         ///< 0 the maker library, 1 the user library, -1 neither
    bool opened = false;   ///< the types below replace the library's
    bool whole = false;    ///< read to its end without damage
    QList<device> types;   ///< with a damaged stream, those before the damage
};

/** Reads the device library file at path; touches nothing of the program's, so it runs beside the
 *  loop too (its lines go through LogLine). */
LibraryFile read_library_file(const QString &path);
/** Replaces the library the file was read for with its types when it could be opened; true when
 *  it was read whole. */
bool take_library_file(const LibraryFile &read);
/** take_library_file of each file, in order; true when every one was read whole. */
bool take_library_files(const QVector<LibraryFile> &files);

class lib_file_process
{
public:
    /** Replaces the library the path names with the file's device types. False for a path of
     *  neither library (nothing changes), a file that cannot be opened (nothing changes) or a
     *  damaged XML stream (the types before the damage are kept). */
    bool read_lib_file(const QString &path);
    /** Appends the device type of the Product element xml stands on to types. False when the
     *  type is refused, or its safe channels or one effect's values are not of the right count. */
    static bool readElement(QList<device> &types, QXmlStreamReader &xml);
    /** Writes the library the path names; true when the file was replaced whole. The custom
     *  values of the cue grid follow the library in memory either way. */
    bool write_lib_file(const QString &path);
    /** Rebuilds custom_value of every enabled cue from its first device's selected effect. */
    void update_custom_values();

    /** Replaces dev_super with the file's devices; -1 (nothing changes) when it cannot be opened.
     *  Reads on the caller's thread; a scene opened on the super DMX pages is read beside the
     *  loop (files/scene_files.h). */
    int read_sys_file(const QString &path);
    /** Writes dev_super; true when the file was replaced whole. */
    bool write_sys_file(const QString &path);
    /** Resets the cue grid and fills it from the file, then rebuilds the custom values; -1
     *  (nothing changes) when it cannot be opened. */
    int read_cue_file(const QString &path);
    /** Writes the enabled cues of the grid; true when the file was replaced whole. */
    bool write_cue_file(const QString &path);
};

/** A manual-fire scene file as read. */
struct ManualFireFile
{
    bool exists = false;   ///< a file stood at the path (a scene never saved has none)
    bool opened = false;   ///< the rows below replace the scene's
    bool whole = false;    ///< read to its end, its XML undamaged
    /** The rows that can be fired, at most 512; with damaged XML those before the damage. */
    QList<Manual_fire_scene> rows;
    /** The rows left out, as the status line names them: the first with its reason, "…" after it
     *  when more follow (the log names them all); empty when every row was kept. */
    QString refusals;
};

/** Reads a manual-fire scene file, a file from outside (only a regular file of at most
 *  OUTSIDE_DATA_MAX bytes); a file of white space alone is an empty scene. Rows that cannot be
 *  fired, and rows past the 512th, are left out and named in refusals. Touches nothing of the
 *  program's, so it runs beside the loop too (its lines go through LogLine). */
ManualFireFile read_manual_fire_file(const QString &path);
/** read_manual_fire_file of a file that holds data (one still being written, say). */
ManualFireFile manual_fire_file_of(const QString &path, const QByteArray &data);

/** The program's one reader and writer. */
extern class lib_file_process *const lib_file_process;

/** The scene device list's bytes for dev_super, as write_sys_file writes them. */
QByteArray sys_file_text();
/** The scene cue file's bytes for the cue grid, as write_cue_file writes them. */
QByteArray cue_file_text();
/** The manual-fire scene file's bytes for manual_fire_scene. */
QByteArray manual_file_text();
