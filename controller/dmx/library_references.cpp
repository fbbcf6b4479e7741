/*
 * Keeps the loaded scene's devices and cues consistent with edits to the library. Scene devices
 * refer to types by (lib, id). Cues refer to devices by 1-based position in dev_super and to
 * effects by index into the type's effect list. Inserting or removing any of these targets
 * therefore means renumbering every reference after it. Each public function reports whether it
 * changed anything.
 */
#include "dmx/library_references.h"

#include "dmx/superdmx_scene.h"

namespace {

bool names_type(const device_super &patched, int library, int type)
{
    return patched.lib == library && patched.id == type;
}

/** The cue's devices are one unbroken run of device numbers. */
QString unbroken_run(const cue_table &row)
{
    // Compares only the ends with the count: for devices 3, 4, 5 the difference 2 equals size - 1
    // and gives Y; for 3 and 5 it gives N.
    const bool run = row.dev_id.last() - row.dev_id.first() == row.dev_id.size() - 1;
    return run ? QStringLiteral("Y") : QStringLiteral("N");
}

/** Takes scene device number out of every enabled cue and renumbers the later devices. */
void remove_device_from_cues(int number)
{
    for (auto &key : cue) {
        for (cue_table &row : key) {
            if (!row.enable)
                continue;
            // Walking backwards keeps the indices not yet visited valid while entries are removed.
            for (int m = row.dev_id.size() - 1; m >= 0; --m) {
                if (row.dev_id.at(m) > number) {
                    // Numbers above the removed device drop by one, because positions in dev_super
                    // close the gap.
                    --row.dev_id[m];
                } else if (row.dev_id.at(m) == number) {
                    row.dev_id.removeAt(m);
                    // effect_select may be shorter than dev_id, so its entry is removed only when
                    // it exists.
                    if (m < row.effect_select.size())
                        row.effect_select.removeAt(m);
                }
            }
            // unbroken_run reads first() and last(), so an emptied cue is reset instead of being
            // measured.
            if (row.dev_id.isEmpty())
                cue_clean(&row);
            else
                row.all_or_not = unbroken_run(row);
        }
    }
}

} // namespace

bool shift_user_type_ids(int first)
{
    bool changed = false;
    for (device_super &patched : dev_super) {
        // Only user-library devices (lib 1) move; maker-library ids stay.
        if (patched.lib == 1 && patched.id >= first) {
            ++patched.id;
            changed = true;
        }
    }
    return changed;
}

bool remove_scene_type(int library, int type, bool lower_later_types)
{
    bool changed = false;
    for (int i = 0; i < dev_super.size();) {
        device_super &patched = dev_super[i];
        if (names_type(patched, library, type)) {
            // The device at index i is scene number i + 1. i is not advanced after removal,
            // because the next device has slid into slot i.
            dev_super.removeAt(i);
            // Cues are renumbered right after each single removal, so every call sees numbers that
            // match the current list.
            remove_device_from_cues(i + 1);
            changed = true;
            continue;
        }
        // Example: removing type 2 with lower_later_types turns a device of type 5 into type 4 of
        // the same library.
        if (lower_later_types && patched.lib == library && patched.id > type) {
            --patched.id;
            changed = true;
        }
        ++i;
    }
    return changed;
}

bool scene_uses_type(int library, int type)
{
    for (const device_super &patched : dev_super) {
        if (names_type(patched, library, type))
            return true;
    }
    return false;
}

bool cues_use_effect(int library, int type, int effect)
{
    for (const auto &key : cue) {
        for (const cue_table &row : key) {
            if (!row.enable)
                continue;
            for (int m = 0; m < row.dev_id.size(); ++m) {
                const device_super *patched = scene_device(row.dev_id.at(m));
                // A missing selection reads as -1, which matches no effect index.
                if (patched && names_type(*patched, library, type) && row.effect_select.value(m, -1) == effect)
                    return true;
            }
        }
    }
    return false;
}

bool remove_cue_effect(int library, int type, int effect)
{
    bool changed = false;
    for (auto &key : cue) {
        for (int r = 0; r < CUE_ROWS; ++r) {
            cue_table &row = key[r];
            if (!row.enable)
                continue;
            bool used = false;
            // The loop stops at the shorter of dev_id and effect_select, so devices without a
            // selection are never checked.
            for (int m = 0; m < row.dev_id.size() && m < row.effect_select.size(); ++m) {
                const device_super *patched = scene_device(row.dev_id.at(m));
                if (!patched || !names_type(*patched, library, type))
                    continue;
                int &selected = row.effect_select[m];
                // Example: removing effect 1 moves a selection of 3 to 2, while a selection of 0
                // stays.
                if (selected > effect) {
                    --selected;
                    changed = true;
                } else if (selected == effect) {
                    used = true;
                    break;
                }
            }
            if (used) {
                // The hit row and every later row of its key are reset, and the break moves on to
                // the next key; decrements already made in earlier rows of this key stand.
                for (int later = r; later < CUE_ROWS; ++later)
                    cue_clean(&key[later]);
                changed = true;
                break;
            }
        }
    }
    return changed;
}
