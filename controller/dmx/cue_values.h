#pragma once
// dmx/: a cue row's live custom values: the values its first device's effect gives each channel,
// and whether the row's own values differ from them.

#include "dmx/superdmx_scene.h"

/** The type of the row's first device, or nullptr when the row has no device or its first device
 *  names no patched device or no library type. */
const device *cue_first_type(const cue_table &row);
/** The effect effect_select[0] of that type, or nullptr when any of them names nothing. */
const dev_effect *cue_first_effect(const cue_table &row);
/** Channels the live values reach: within the type's channels, the effect's channels and the
 *  row's custom values; 0 when the row has no first effect. */
int cue_value_channels(const cue_table &row);

/** custom_value := the effect's value of every channel of the first device's type (a channel in
 *  a safe slot of the type: its safe value), custom_value_used cleared; emptied when the row has
 *  no first effect. */
void set_custom_values_from_effect(cue_table &row);
/** Every non-safe channel's custom value back to the effect's value; safe channels keep theirs;
 *  custom_value_used cleared. */
void reset_custom_values(cue_table &row);
/** True when some non-safe channel's custom value differs from the effect's value. */
bool custom_values_differ(const cue_table &row);

/** custom_values_differ for the cue of the live value panel (cue_selected_col, cue_selected_row). */
bool process_cue_custom_value();

/** Page of the live value panel: page p shows channels 8p + 1 to 8p + 8. */
extern int cue_custom_value_page;
/** Column 0 to 7 of the slider pressed last in the panel; -1 for none. */
extern int cue_value_ch_selected;
