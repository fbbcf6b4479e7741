#include "show/showplayer.h"

#include "app/loopjobs.h"

#include "dotformat.h"
#include "link/radio_messages.h"
#include "show/dotfirespans.h"
#include "show/showtime.h"

#include <QDebug>
#include <QSet>

#include <algorithm>
#include <bitset>
#include <cstring>

namespace {

int block_last = -1;   // the block whose successor was last asked for
// The show's DMX channels a slot set to a cue value since the last DMX frame left: a slot after it
// in the same frame's time leaves them their cue value rather than the rest value.
std::bitset<dotformat::MAX_CHANNELS> dmx_cue_unsent;
int block_held[2] = {-1, -1};   // the block each slot buffer holds (even blocks, odd blocks)
u8 fires_before_block[2][512] = {};   // each buffer's fire masks of the slot before its block

std::shared_ptr<const ShowSlotsFile> show_slots;   // the loaded show's, for the block jobs
std::unique_ptr<const ShowBlock> first_block;     // kept: a rewind never waits for it
int rising_only_from = -1;     // the slot that, when it plays, fires only the bits rising in it
int slot_waiting = -1;         // the first slot after a move, come due before its block had arrived
int block_late = -1;           // the block asked ahead that last came after its first slot was due
std::shared_ptr<const CueFires> cue_fires;   // the loaded show's, to name a missed fire's cue
std::shared_ptr<const QVector<FireRise>> fire_rises;   // the loaded show's, in slot order
// The fires that left in this run of the show, by slot and firing address: a cue leaves once, when
// play reaches its slot, however often a jump back plays that slot again.
QSet<qint64> fires_left;

qint64 fire_key(int slot, int address)
{
    return qint64(slot) * 4096 + address;
}

u8 (*buffer_of_block(int block))[1024]
{
    return block % 2 == 0 ? dot_data_0 : dot_data_1;
}

void hold_block(const ShowBlock &block)
{
    std::copy(&block.lines[0][0], &block.lines[0][0] + sizeof block.lines, &buffer_of_block(block.block)[0][0]);
    std::copy(std::begin(block.fires_before), std::end(block.fires_before), fires_before_block[block.block % 2]);
    block_held[block.block % 2] = block.block;
}

bool block_is_held(int block)
{
    return block >= 0 && block_held[block % 2] == block;
}

// The block's slots are read beside the loop; a slot plays once they have arrived.
void ask_block(int block)
{
    if (block_is_held(block) || loop_jobs().asked(ShowBlockJob, block) || !show_slots)
        return;
    if (block == 0 && first_block) {
        hold_block(*first_block);
        return;
    }
    loop_jobs().run(ShowBlockJob, block, [file = show_slots, block](const JobStop &) { return file->read_block(block); },
                    [](const ShowBlock &arrived) { hold_block(arrived); });
}

// A block asked for before a move could land in the buffer the show now plays from.
void forget_asked_block()
{
    loop_jobs().drop(ShowBlockJob);
}

const u8 *slot_line(int slot)
{
    return buffer_of_block(slot / kBlockSlots)[slot % kBlockSlots];
}

MissedFire missed_fire(int slot, int address, int lateMs)
{
    const int cue = cue_fires ? cue_fires->row_of(address, qint64(slot) * dot_ratio) : -1;
    return MissedFire{cue, address / 16, address % 16, lateMs};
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

void take_show_slots(std::shared_ptr<const ShowSlotsFile> file, std::unique_ptr<const ShowBlock> first,
                     std::shared_ptr<const QVector<FireRise>> rises)
{
    show_slots = std::move(file);
    first_block = std::move(first);
    fire_rises = std::move(rises);
    forget_asked_block();
}

void take_show_cue_fires(std::shared_ptr<const CueFires> fires)
{
    cue_fires = std::move(fires);
}

void rewind_show_buffers()
{
    std::fill(std::begin(data_fire_last), std::end(data_fire_last), u8(0));
    fires_left.clear();
    show_time().rewindSlots();
    block_last = -1;
    block_held[0] = block_held[1] = -1;
    forget_asked_block();
    rising_only_from = -1;
    slot_waiting = -1;
    block_late = -1;
    if (dot_row > 0)
        ask_block(0);
}

void load_block_for_slot(int slot)
{
    forget_asked_block();
    ask_block(qMax(0, slot) / kBlockSlots);
    block_last = -1;
    rising_only_from = -1;
    slot_waiting = -1;
    block_late = -1;
    show_time().moveToSlot(qMax(0, slot));
}

bool slot_arrived(int slot)
{
    if (slot_held(slot))
        return true;
    const int block = slot / kBlockSlots;
    if (block_last < 0) {
        slot_waiting = slot;   // the first slot after a move: it plays as soon as its block is there
    } else if (block != block_late) {
        // Asked when the block before it was entered, it should have come long before.
        block_late = block;
        qWarning() << "show block" << block << "late: slot" << slot << "waits for it";
    }
    ask_block(block);
    return false;
}

bool waiting_slot_can_play()
{
    return slot_waiting >= 0 && slot_waiting == show_time().nextSlot() && slot_held(slot_waiting);
}

bool slot_held(int slot)
{
    return block_is_held(slot / kBlockSlots);
}

void play_slot_output(int slot, int lateMs, QVector<MissedFire> &missed)
{
    if (slot == slot_waiting)
        slot_waiting = -1;
    if (rising_only_from == slot) {
        const u8 *before = slot % kBlockSlots > 0 ? slot_line(slot - 1) + dot_dmx_col
                                                  : fires_before_block[(slot / kBlockSlots) % 2];
        std::copy(before, before + dot_fire_col, data_fire_last);
        rising_only_from = -1;
    }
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
    const bool late = lateMs > ShowTime::kMissedAfterMs;
    for (int j = 0; j < dot_fire_col; ++j) {
        const u8 rising = u8(fire[j] & ~data_fire_last[j]);
        for (int k = 0; k < 8; ++k) {
            if (!(rising & (1u << k)))
                continue;
            const int module = j / 2, channel = k + 8 * (j % 2);
            const qint64 key = fire_key(slot, module * 16 + channel);
            if (fires_left.contains(key))
                continue;
            if (late) {
                missed.append(missed_fire(slot, module * 16 + channel, lateMs));
                continue;
            }
            fires_left.insert(key);
            fire_data_tmp = fire_data{u8(module), u8(channel), slot};
            hold_fire_command(fire_data_tmp);
        }
        data_fire_last[j] = fire[j];
    }
    show_time().slotPlayed(slot);
}

void miss_slots_before(int to, int nowMs, QVector<MissedFire> &missed)
{
    const int from = show_time().nextSlot();
    if (fire_rises) {
        const auto first = std::lower_bound(fire_rises->begin(), fire_rises->end(), from,
                                            [](const FireRise &rise, int slot) { return rise.slot < slot; });
        for (auto rise = first; rise != fire_rises->end() && rise->slot < to; ++rise) {
            if (!fires_left.contains(fire_key(rise->slot, rise->address)))
                missed.append(missed_fire(rise->slot, rise->address, nowMs - rise->slot * dot_ratio));
        }
    }
    if (to < dot_row) {
        load_block_for_slot(to);
        fire_only_rising_at(to);
    } else {
        show_time().moveToSlot(to);
    }
}

void fire_only_rising_at(int slot)
{
    rising_only_from = -1;
    if (slot <= 0) {
        std::fill(std::begin(data_fire_last), std::end(data_fire_last), u8(0));
        return;
    }
    // The slot before may be in a block that is not held: its bits are taken when the slot plays.
    rising_only_from = slot;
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
        ask_block(block + 1);
    block_last = block;
}
