#include "dmx/send_dmx_super.h"

#include "app/globals.h"
#include "dmx/superdmx_scene.h"

namespace {

constexpr int kDmxChannels = 512;

bool on_frame(int channel)
{
    return channel >= 1 && channel <= kDmxChannels;
}

void put(int channel, int value)
{
    data_dmx[2 + channel] = u8(value);
}

/** What running entry index of a device gives channel k: the cue's custom value when it has them
 *  in use, else its effect's value; 0 where a list is too short or an index points nowhere. */
int candidate(const device_super &patched, const device &type, int index, int k)
{
    const int number = patched.running_cue.at(index);
    if (number < 0 || number >= CUE_KEYS * CUE_ROWS)
        return 0;
    const cue_table &row = cue[number / CUE_ROWS][number % CUE_ROWS];
    if (row.custom_value_used)
        return k < row.custom_value.size() ? row.custom_value.at(k) : 0;
    const int effect = index < patched.running_effect.size() ? patched.running_effect.at(index) : -1;
    if (effect < 0 || effect >= type.effects.size())
        return 0;
    const QVector<dev_effect_ch> &channels = type.effects.at(effect).channels;
    return k < channels.size() ? channels.at(k).value : 0;
}

int channel_value(const device_super &patched, const device &type, int k)
{
    // Effect 0 marks the type's safe channels and holds their safe values.
    const QVector<dev_effect_ch> *marks = type.effects.isEmpty() ? nullptr : &type.effects.first().channels;
    const bool safe = marks && k < marks->size() && marks->at(k).is_safe;
    const int safe_value = safe ? marks->at(k).safe_value : 0;

    if (!patched.running) {
        if (patched.disable)
            return 0;
        if (safe_ch_key_flag || (safe_ch_key_flag_ready && patched.ready))
            return safe_value;
        return 0;
    }
    if (!safe_ch_key_flag)
        return 0;
    if (!safe) {
        // The newest cue with a value above 0 decides.
        for (int index = patched.running_cue.size() - 1; index >= 0; --index) {
            const int value = candidate(patched, type, index, k);
            if (value > 0)
                return value;
        }
        return 0;
    }
    // On a safe channel the oldest cue with a value above 0 decides, else the safe value stays.
    for (int index = 0; index < patched.running_cue.size(); ++index) {
        const int value = candidate(patched, type, index, k);
        if (value > 0)
            return value;
    }
    return safe_value;
}

} // namespace

void send_dmx_super()
{
    const bool globalSafe = on_frame(global_safe_channel);
    if (globalSafe)
        put(global_safe_channel, 0);
    for (const device_super &patched : qAsConst(dev_super)) {
        const device *type = library_type(patched);
        if (!type)
            continue;
        for (int k = 0; k < type->channelNum; ++k) {
            if (on_frame(patched.addr + k))
                put(patched.addr + k, channel_value(patched, *type, k));
        }
    }
    if (safe_ch_key_flag && globalSafe)
        put(global_safe_channel, global_safe_channel_value);
}
