#pragma once
// dmx/: the simple DMX page's channels 1 to 128, eight a page over sixteen pages, and their output.

#include "app/globals.h"

constexpr int kSimpleChannels = 128;
constexpr int kSimpleColumns = 8;
constexpr int kSimplePages = kSimpleChannels / kSimpleColumns;

/** Current value of channel i + 1. */
extern u8 simple_dmx_value[kSimpleChannels];
/** Rest value of channel i + 1: what its fader last set; a released flash key restores it. */
extern u8 simple_dmx_value_min[kSimpleChannels];
/** Page shown, 0 to 15: channels 8p + 1 to 8p + 8. */
extern int simple_current_page;
/** Set while the page redraw moves the faders, so that their moves store nothing. */
extern bool verticalSlider_flag;

/** Index 0 to 127 of the global safe channel when it lies on the page's channels, else -1. */
int simple_safe_index();
/** "value/percent%", the percentage rounded down. */
QString simple_value_text(int value);
/** Channels 1 to 128 of data_dmx: the values (and the global safe channel) while DMX output is
 *  enabled, else 0. Other channels and the header are left alone. */
void send_dmx_simple();
