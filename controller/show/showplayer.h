#pragma once
// show/: the download-file reader, the show player, the cue list, show files, music header, audio output and time code.
// The show player's engine: the loaded show's slot buffers, the slot output into the DMX frame and
// the fire queue, the rest values and the ready and abnormal flags. The window's tick and controls
// (mainwindow_showplayer.cpp) drive it.

#include "app/globals.h"
#include "app/loopjobs.h"
#include "show/dotreader.h"

#include <QString>

#include <QVector>

#include <memory>

class CueFires;
struct FireRise;

/** The job beside the loop that reads the loaded show's next block of slots, on a worker of its own. */
inline const JobKey ShowBlockJob(QStringLiteral("show block"), JobRules().with_own_worker());

/** safe_ch_key_flag := every output the loaded show uses is armed (false with no show). */
void autofire_ready_proc();
/** The abnormal flags: a running show (fire_key_flag) needs an output that is disarmed. */
void autofire_abnormal_proc();
/** Clears the three abnormal flags. */
void clear_autofire_abnormal();
/** Puts the show's DMX channels at rest (armed) or at 0 (disarmed), with the global safe channel. */
void auto_fire_init_dmx_data();

/** ms rounded to the nearest multiple of 40, a remainder of exactly 20 rounding down. */
int ext_time_process(int ms);
/** "hh:mm:ss" of seconds. */
QString time_process(int seconds);
/** "hh:mm:ss:zzz" of ms. */
QString time_process_ms(int ms);

/** The loaded show's file for the block jobs, its first block, kept for every rewind, and where
 *  each of its fires begins; none when no show is loaded. */
void take_show_slots(std::shared_ptr<const ShowSlotsFile> file, std::unique_ptr<const ShowBlock> first,
                     std::shared_ptr<const QVector<FireRise>> rises);
/** Where the fires of the loaded show's cue list begin, to name the cue of a fire; none when the
 *  show has no cue list. */
void take_show_cue_fires(std::shared_ptr<const CueFires> fires);

/** A fire of a slot the show reached too late to send it. */
struct MissedFire
{
    int cue;       ///< the cue list's row of the fire, -1 when no row lists it
    int module;
    int channel;
    int lateMs;    ///< how long after its time the show reached its slot
};
/** The loaded show from its start: the first 16 slots in dot_data_0, no fire bit seen, no slot or
 *  block processed, slot 0 next, a new run in which no fire has left. */
void rewind_show_buffers();
/** The buffer part of a move to slot: its block is asked for beside the loop unless a buffer holds
 *  it, the tick that plays it asks for the following block, and slot is the next slot to play. */
void load_block_for_slot(int slot);
/** True when the block of slot is held, so that it can play; otherwise it is asked for and a later
 *  pass plays it. */
bool slot_arrived(int slot);
/** True when a buffer holds the block of slot. */
bool slot_held(int slot);
/** True when the first slot after a move found its block missing and the block has arrived since. */
bool waiting_slot_can_play();
/** Writes slot's DMX values (its block arrived) into the frame (a channel that a slot since the
 *  last DMX frame set to a cue value keeps the latest such value until that frame leaves) and
 *  holds a fire command for each fire bit that rose since the last processed slot, unless that
 *  fire already left in this run of the show; slot becomes the last processed slot and slot + 1
 *  the next. The commands leave, in their order, once release_reached_fires() hands them to
 *  fire_queue. A slot reached more than ShowTime::kMissedAfterMs after its time (lateMs) holds
 *  none: its rising fires are appended to missed, and left unused. */
void play_slot_output(int slot, int lateMs, QVector<MissedFire> &missed);
/** The show reached the slots from the next one up to before slot to more than
 *  ShowTime::kMissedAfterMs after their time, nowMs being its time now: they pass unplayed, their
 *  blocks unread, and each fire rising in them that has not left in this run is appended to
 *  missed; slot to plays next, firing only the bits that rise in it. */
void miss_slots_before(int to, int nowMs, QVector<MissedFire> &missed);
/** slot, played next, fires only the bits that rise in it: when it plays, the fire bits of the slot
 *  before become the last processed ones (none before slot 0). A move fires nothing it passed over. */
void fire_only_rising_at(int slot);
/** The DMX frame left: the show's channels take their slots' values afresh. */
void show_dmx_frame_sent();
/** The held fire commands of the slots the show has reached go to fire_queue in their order:
 *  after a pause, those of the slots already played. */
void release_reached_fires();
/** Once the player enters the block of slot, asks for the following block into the other buffer. */
void load_next_block(int slot);

/** Most slots one tick plays when it has fallen behind the clock; the rest follow on the next. */
constexpr int kCatchUpSlotsPerTick = 25;
