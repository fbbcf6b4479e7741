/*
 * Holds the loaded scene's devices and cue grid, with helpers that reset cue rows, stop every
 * chain, and map a 1-based device number to its entry and its library type.
 */
#include "dmx/superdmx_scene.h"

QList<device_super> dev_super;
cue_table cue[CUE_KEYS][CUE_ROWS];
int current_cue_page = 0;
int cue_selected_col = 0;
int cue_selected_row = 0;
bool dev_running_flag = false;
int tableWidget_super_dev_lib_old = -1;
bool safe_ch_key_flag_ready = false;

void cue_clean(cue_table *row)
{
    row->enable = false;
    row->custom = false;
    row->custom_value_used = false;
    row->key_locked = false;
    row->key_active = false;
    row->running = false;
    row->dev_id.clear();
    row->effect_select.clear();
    row->dir = 0;
    row->together_cycle = 0;
    row->picture_path.clear();
    row->time_d = 1000;
    row->time_t = 100;
    row->time_p = 1000;
    row->time_c = 1;
}

void cue_clean_all()
{
    for (auto &key : cue) {
        for (cue_table &row : key) {
            cue_clean(&row);
            // cue_clean leaves time_cg as it was, so a full clear resets it here.
            row.time_cg = 1;
        }
    }
}

void cue_clean_grid()
{
    for (auto &key : cue) {
        for (cue_table &row : key) {
            cue_clean(&row);
            // cue_clean keeps the linkage flags, so they are cleared here; time_cg stays as it
            // was.
            row.linkage_left = false;
            row.linkage_right = false;
        }
    }
}

void stop_all_cue_rows()
{
    for (auto &key : cue) {
        // Only row 0 carries the key's active flag.
        key[0].key_active = false;
        for (cue_table &row : key)
            row.running = false;
    }
}

device_super *scene_device(int number)
{
    // Device number 1 is dev_super[0]; 0 or a number past the list's size gives nullptr.
    return number >= 1 && number <= dev_super.size() ? &dev_super[number - 1] : nullptr;
}

const device *library_type(const device_super &patched)
{
    if (patched.lib != 0 && patched.lib != 1)
        return nullptr;
    const QList<device> &list = dev[patched.lib];
    return patched.id >= 0 && patched.id < list.size() ? &list.at(patched.id) : nullptr;
}
