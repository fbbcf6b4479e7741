/*
 * Derives a cue row's live custom values from the effect that its first device's type runs, and
 * compares the row's values with that effect. cue_first_type and cue_first_effect resolve the
 * first device and effect_select[0] to library records. cue_value_channels bounds the per-channel
 * loops, so reset and compare only index entries that exist in all three lists.
 */
#include "dmx/cue_values.h"

#include <algorithm>

int cue_custom_value_page = 0;
int cue_value_ch_selected = -1;

const device *cue_first_type(const cue_table &row)
{
    // Only dev_id.first() is consulted; an empty list returns nullptr before scene_device is
    // called.
    const device_super *first = row.dev_id.isEmpty() ? nullptr : scene_device(row.dev_id.first());
    return first ? library_type(*first) : nullptr;
}

const dev_effect *cue_first_effect(const cue_table &row)
{
    const device *type = cue_first_type(row);
    // value(0, -1) turns a missing first selection into -1, which the range test rejects, so an
    // empty effect_select gives nullptr.
    const int e = row.effect_select.value(0, -1);
    return type && e >= 0 && e < type->effects.size() ? &type->effects.at(e) : nullptr;
}

int cue_value_channels(const cue_table &row)
{
    const dev_effect *effect = cue_first_effect(row);
    if (!effect)
        return 0;
    // cue_first_type is non-null here because a non-null effect required it. Example: a type with
    // 12 channels, an effect listing 10 and a row holding 8 values gives 8.
    return std::min({cue_first_type(row)->channelNum, int(effect->channels.size()), int(row.custom_value.size())});
}

void set_custom_values_from_effect(cue_table &row)
{
    row.custom_value_used = false;
    row.custom_value.clear();
    const dev_effect *effect = cue_first_effect(row);
    if (!effect)
        return;
    const device &type = *cue_first_type(row);
    // Builds one value per type channel even when the effect lists fewer; channels.value(c) then
    // yields a default-constructed channel for the missing ones.
    for (int c = 0; c < type.channelNum; ++c) {
        const dev_effect_ch channel = effect->channels.value(c);
        // safe_slot is asked with the 1-based channel number; a negative slot falls back to the
        // effect's own value.
        const int slot = channel.is_safe ? safe_slot(type, c + 1) : -1;
        row.custom_value << (slot >= 0 ? type.safe_ch_value[slot] : channel.value);
    }
}

void reset_custom_values(cue_table &row)
{
    row.custom_value_used = false;
    const dev_effect *effect = cue_first_effect(row);
    const int channels = cue_value_channels(row);
    for (int c = 0; c < channels; ++c) {
        // Safe channels are skipped so their stored values survive a reset; channels past
        // cue_value_channels are left untouched.
        if (!effect->channels.at(c).is_safe)
            row.custom_value[c] = effect->channels.at(c).value;
    }
}

bool custom_values_differ(const cue_table &row)
{
    const dev_effect *effect = cue_first_effect(row);
    const int channels = cue_value_channels(row);
    for (int c = 0; c < channels; ++c) {
        const dev_effect_ch &channel = effect->channels.at(c);
        // Safe channels never count as a difference, matching reset_custom_values, which never
        // restores them.
        if (!channel.is_safe && row.custom_value.at(c) != channel.value)
            return true;
    }
    return false;
}

bool process_cue_custom_value()
{
    // Any selection outside the cue grid returns false before cue is indexed.
    if (cue_selected_col < 0 || cue_selected_col >= CUE_KEYS || cue_selected_row < 0 || cue_selected_row >= CUE_ROWS)
        return false;
    return custom_values_differ(cue[cue_selected_col][cue_selected_row]);
}
