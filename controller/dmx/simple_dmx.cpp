/*
 * Keeps the simple page's 128 channel values and copies them into data_dmx for output. The global
 * safe channel is written after the copy, so it overrides that channel's simple value.
 */
#include "dmx/simple_dmx.h"

#include <algorithm>

u8 simple_dmx_value[kSimpleChannels] = {};
u8 simple_dmx_value_min[kSimpleChannels] = {};
int simple_current_page = 0;
bool verticalSlider_flag = false;

int simple_safe_index()
{
    // Example: a safe channel of 5 gives index 4, and 0 or 129 gives -1.
    return global_safe_channel >= 1 && global_safe_channel <= kSimpleChannels ? global_safe_channel - 1 : -1;
}

QString simple_value_text(int value)
{
    return QStringLiteral("%1/%2%").arg(value).arg(value * 100 / 255);
}

void send_dmx_simple()
{
    // Channel n lies at data_dmx[2 + n], so channel 1 is at offset 3.
    u8 *channels = data_dmx + 3;
    if (!safe_ch_key_flag) {
        std::fill(channels, channels + kSimpleChannels, u8(0));
        return;
    }
    std::copy(simple_dmx_value, simple_dmx_value + kSimpleChannels, channels);
    // A setting out of 1..512 names no channel of the frame.
    if (global_safe_channel >= 1 && global_safe_channel <= 512)
        data_dmx[2 + global_safe_channel] = u8(global_safe_channel_value);
}
