/*
 * Builds the panel lamp word from the shown cue page and the emergency stop, ready and fire state,
 * then shifts it out. led_key instead shifts a given pattern with the emergency lamp forced on.
 * FIRE_KEY_flag lasts between calls so that the FIRE lamp can blink.
 */
#include "link/key_lamps.h"

#include "app/globals.h"
#include "dmx/superdmx_scene.h"
#include "link/gpio.h"

namespace {

bool FIRE_KEY_flag = false;   // blink phase of the FIRE lamp

} // namespace

quint16 lamp_word()
{
    // Bits 0-7: the lit cue keys of the key page shown.
    quint16 word = 0;
    if (current_cue_page >= 0 && current_cue_page < CUE_KEYS / 8) {
        for (int column = 0; column < 8; ++column) {
            if (cue[current_cue_page * 8 + column][0].key_active)
                word |= quint16(1u << column);
        }
    }
    if (Emergency_stop)
        word |= kLampEmergency;
    if (ready_light && !ready_light_off && !disable_deadman_buttom)
        word |= kLampReady;
    if (fire_key_flag) {
        if (!autofire_abnormal) {
            word |= kLampFire;
            FIRE_KEY_flag = false;
        } else if (FIRE_KEY_flag) {
            word |= kLampFire;
            FIRE_KEY_flag = false;
        } else {
            FIRE_KEY_flag = true;
        }
    }
    return word;
}

void led_key2()
{
    shift_lamp_word(lamp_word());
}

void led_key(unsigned int value)
{
    if (Emergency_stop)
        value |= kLampEmergency;
    shift_lamp_pattern(value);
}
