#include "show/showplayer.h"

#include "dotformat.h"
#include "show/dotreader.h"
#include "link/radio_messages.h"
#include "show/showtime.h"

#include <QDebug>

#include <algorithm>
#include <bitset>
#include <cstring>

namespace {

int block_last = -1;   // the block whose successor was last loaded
// The show's DMX channels a slot set to a cue value since the last DMX frame left: a slot after it
// in the same frame's time leaves them their cue value rather than the rest value.
std::bitset<dotformat::MAX_CHANNELS> dmx_cue_unsent;
int block_held[2] = {-1, -1};   // the block each slot buffer holds (even blocks, odd blocks)

constexpr int kBlockSlots = 16;

u8 (*buffer_of_block(int block))[1024]
{
    return block % 2 == 0 ? dot_data_0 : dot_data_1;
}

void load_block(int block)
{
    dot_load_block(buffer_of_block(block), block);
    block_held[block % 2] = block;
}

// A jump may land on a block that no buffer holds yet: it is read before its first slot plays.
const u8 *slot_line(int slot)
{
    const int block = slot / kBlockSlots;
    if (block_held[block % 2] != block)
        load_block(block);
    return buffer_of_block(block)[slot % kBlockSlots];
}

bool show_has_dmx() { return dot_row > 0 && dot_dmx_col > 0; }
bool show_has_fire() { return dot_row > 0 && dot_fire_col > 0; }

} // namespace

void autofire_ready_proc()
{
    safe_ch_key_flag = true;
    if ((show_has_dmx() && !dmxarm_key_flag) || (show_has_fire() && !pyroarm_key_flag)
        || (!show_has_dmx() && !show_has_fire()))
        safe_ch_key_flag = false;
}

void clear_autofire_abnormal()
{
    autofire_abnormal = false;
    autofire_abnormal_dmx = false;
    autofire_abnormal_pyro = false;
}

void autofire_abnormal_proc()
{
    clear_autofire_abnormal();
    if (!fire_key_flag)
        return;
    autofire_abnormal_dmx = show_has_dmx() && !dmxarm_key_flag;
    autofire_abnormal_pyro = show_has_fire() && !pyroarm_key_flag;
    autofire_abnormal = autofire_abnormal_dmx || autofire_abnormal_pyro;
}

void auto_fire_init_dmx_data()
{
    dmx_cue_unsent.reset();
    const bool safeChannel = global_safe_channel > 0 && global_safe_channel <= dotformat::MAX_CHANNELS;
    if (safeChannel)
        data_dmx[2 + global_safe_channel] = dmxarm_key_flag ? u8(global_safe_channel_value) : u8(0);
    for (int c = 0; c < dot_dmx_col; ++c)
        data_dmx[3 + c] = dmxarm_key_flag ? dot_data_s[c] : u8(0);
}

int ext_time_process(int ms)
{
    const int rest = ms % dotformat::SLOT_MS;
    const int down = ms - rest;
    return rest > dotformat::SLOT_MS / 2 ? down + dotformat::SLOT_MS : down;
}

QString time_process(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString time_process_ms(int ms)
{
    return time_process(ms / 1000) + QStringLiteral(":%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

void rewind_show_buffers()
{
    std::fill(std::begin(data_fire_last), std::end(data_fire_last), u8(0));
    show_time().rewindSlots();
    block_last = -1;
    block_held[0] = block_held[1] = -1;
    if (dot_row <= 0)
        return;
    if (!dot_read_rest_values())
        qDebug() << "Dot file not complete: rest values";
    load_block(0);
}

void load_block_for_slot(int slot)
{
    load_block(qMax(0, slot) / kBlockSlots);
    block_last = -1;
    show_time().moveToSlot(qMax(0, slot));
}

void play_slot_output(int slot)
{
    const u8 *line = slot_line(slot);
    for (int c = 0; c < dot_dmx_col; ++c) {
        if (!dmxarm_key_flag) {
            data_dmx[3 + c] = 0;
        } else if (line[c]) {
            data_dmx[3 + c] = line[c];
            dmx_cue_unsent.set(size_t(c));
        } else if (!dmx_cue_unsent.test(size_t(c))) {
            data_dmx[3 + c] = dot_data_s[c];
        }
    }
    const u8 *fire = line + dot_dmx_col;
    const bool held = show_time().firesHeldAt(slot);
    for (int j = 0; j < dot_fire_col; ++j) {
        const u8 rising = held ? u8(0) : u8(fire[j] & ~data_fire_last[j]);
        for (int k = 0; k < 8; ++k) {
            if (!(rising & (1u << k)))
                continue;
            fire_data_tmp = fire_data{u8(j / 2), u8(k + 8 * (j % 2)), slot};
            // A slot played again while its held commands wait queues them once.
            if (!fire_is_held(fire_data_tmp))
                hold_fire_command(fire_data_tmp);
        }
        data_fire_last[j] = fire[j];
    }
    show_time().slotPlayed(slot);
}

void fire_only_rising_at(int slot)
{
    if (slot <= 0) {
        std::fill(std::begin(data_fire_last), std::end(data_fire_last), u8(0));
        return;
    }
    const u8 *fire = slot_line(slot - 1) + dot_dmx_col;
    std::copy(fire, fire + dot_fire_col, data_fire_last);
}

void show_dmx_frame_sent()
{
    dmx_cue_unsent.reset();
}

void release_reached_fires()
{
    release_held_fires(show_time().nextSlot() - 1);
}

void load_next_block(int slot)
{
    const int block = slot / kBlockSlots;
    if (block == block_last)
        return;
    qDebug() << "p" << block;
    if ((block + 1) * kBlockSlots < dot_row)
        load_block(block + 1);
    block_last = block;
}
