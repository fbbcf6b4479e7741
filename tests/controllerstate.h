#pragma once
// The controller's globals as a fresh program has them: each test that starts a window on the
// simulated board starts from them, whatever the test before it left.

#include "app/globals.h"
#include "show/showtime.h"

#include <algorithm>

inline void reset_controller_state()
{
    key_old = 0;
    pyroarm_key_flag = dmxarm_key_flag = dmxarm_key_flag_old = Emergency_stop = false;
    fire_key_flag = false;
    fire_key_released = true;
    ready_light = ready_light_off = disable_deadman_buttom = have_ex_ready_key = false;
    safe_ch_key_flag = false;
    show_time() = ShowTime();
    time_offset = 0;
    time_midi = MIDI_TIME();
    time_ltc = LTC();
    time_midi_frame_previous = -1;
    time_midi_frame_same_count = 0;
    time_frame = 25;
    fire_queue.clear();
    system_tick = 0;
    rev2_len = rev3_len = 0;
    power_value = power_value_old = 0;
    std::fill(std::begin(data_dmx), std::end(data_dmx), u8(0));
}
