#pragma once
// dmx/: the loaded super DMX scene: its patched devices and its grid of cue keys, as the scene
// files fill them and the cue engine, the DMX output and the DMX pages use them.

#include "files/lib_file_process.h"

#include <QList>
#include <QString>

/** One device patched into the scene. */
struct device_super
{
    int lib = 0;                    ///< 0 maker library, 1 user library (index into dev)
    int id = 0;                     ///< index of the device type within that library
    int addr = 0;                   ///< DMX start address, 1 to 512
    QList<int> running_effect;      ///< effect of each running cue, parallel to running_cue
    bool running = false;           ///< at least one cue runs on the device
    QList<int> running_cue;         ///< cue numbers (4 x key + row) running on it, oldest first
    int reply_value = 0;            ///< check-mode poll reply (byte x 5); -1 while outstanding
    bool disable = false;           ///< switched off: no cue starts it
    bool ready = false;             ///< takes its safe values while the ready function is on
};

/** One cue row; four rows make a cue key's chain. */
struct cue_table
{
    bool enable = false;            ///< the row holds a cue
    QList<int> dev_id;              ///< the cue's devices, 1-based positions in dev_super
    QList<int> effect_select;       ///< effect of each entry of dev_id (same index)
    bool custom_value_used = false; ///< the output takes custom_value instead of the effect
    QList<int> custom_value;        ///< one DMX value per channel of the first device's type
    bool custom = false;            ///< the devices do not all run the same effect
    int dir = 0;                    ///< 0 together, 1 right, 2 left, 3 center, 4 side
    int together_cycle = 0;         ///< cycle of the last start of pattern 0
    QString all_or_not;             ///< "Y" when the devices are one unbroken run, else "N"
    bool key_locked = false;        ///< row 0: the key latches
    bool key_active = false;        ///< row 0: the key's chain is active (its lamp is lit)
    bool running = false;           ///< the row runs in the cue engine
    qint64 start_tick = 0;          ///< system_tick at which cycle 0 begins
    int time_d = 1000;              ///< ms each device runs
    int time_t = 100;               ///< ms between two pattern steps
    int time_p = 1000;              ///< ms between the starts of two cycles
    int time_c = 1;                 ///< cycles of the row; 11 endless
    int time_cg = 1;                ///< row 0: runs of the key's chain; 11 endless
    int group_count = 0;            ///< row 0: chain runs completed since the key started
    QString picture_path;           ///< row 0: the key's picture, empty for none
    bool linkage_left = false;      ///< row 0: linked with the key to its left
    bool linkage_right = false;     ///< row 0: linked with the key to its right
};

/** Keys in the grid; key k is column k % 8 of cue page k / 8. */
constexpr int CUE_KEYS = 128;
/** Rows of a key's chain; the cue number of cue[k][r] is 4 x k + r. */
constexpr int CUE_ROWS = 4;
/** Most devices a scene holds. */
constexpr int DEV_SUPER_MAX = 256;

/** The scene's patched devices in patch order. */
extern QList<device_super> dev_super;
/** The scene's cue grid, key first. */
extern cue_table cue[CUE_KEYS][CUE_ROWS];
/** Cue page shown by the super DMX pages, 0 to 15. */
extern int current_cue_page;
/** Key index and row of the cue whose live values are being edited. */
extern int cue_selected_col;
extern int cue_selected_row;
/** Set by the cue engine while any cue row runs; the delete operations refuse meanwhile. */
extern bool dev_running_flag;
/** Library of the device type pressed last on the device table, -1 none (its index:
 *  tableWidget_super_dev_id_old). */
extern int tableWidget_super_dev_lib_old;
/** The ready function is on: ready devices show their safe values while DMX output is off. */
extern bool safe_ch_key_flag_ready;

/** Empties one row: flags off, lists emptied, direction 0, default times; time_cg, the custom
 *  values, all_or_not, the linkage flags, start_tick and group_count stay. */
void cue_clean(cue_table *row);
/** cue_clean on all 512 rows, with time_cg set to 1 as well. */
void cue_clean_all();
/** cue_clean on all 512 rows, with their linkage flags cleared: the grid before a cue file is read. */
void cue_clean_grid();

/** Ends every key's chain: row 0's key_active and every row's running are cleared; the cue engine
 *  takes the rows off their devices on its next pass. */
void stop_all_cue_rows();

/** Scene device number (1-based, as cues name it), or nullptr when the scene has no such device. */
device_super *scene_device(int number);
/** The library type a scene device runs, or nullptr for a library other than 0 or 1 or an index
 *  past that library's list. */
const device *library_type(const device_super &patched);
