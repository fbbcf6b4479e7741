#include "link/key_lamps.h"

#include "app/globals.h"
#include "dmx/superdmx_scene.h"
#include "link/gpio.h"

namespace {

bool FIRE_KEY_flag = false;   // blink phase of the FIRE lamp

} // namespace

quint16 lamp_word()
{
    quint16 word = 0;
    for (int k = 0; k < 8; ++k) {
        if (cue[current_cue_page * 8 + k][0].key_active)
            word |= quint16(1u << k);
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
