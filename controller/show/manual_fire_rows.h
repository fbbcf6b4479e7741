#pragma once
// The rows of a manual-fire scene as firing commands: which (module, channel) positions a row fires,
// in which order its pattern takes them step by step, when a step is due in a run, and which rows
// are fit to fire. The manual fire page's check, its sequencer and the scene file reader share it, so
// that a check marks exactly what a run fires.

#include "app/globals.h"

#include <QString>
#include <QVector>

/** Most rows a manual-fire scene holds. */
constexpr int MANUAL_FIRE_ROWS_MAX = 512;
/** Step interval range of the patterns above 0, ms. */
constexpr int MANUAL_INTERVAL_MIN = 10;
constexpr int MANUAL_INTERVAL_MAX = 10000;

/** How many positions the row fires. Pattern 0 fires every module a0..a1 times every point p0..p1;
 *  the walking patterns walk over the modules on point p0 when both points are equal, otherwise
 *  over module x 16 + point from (a0, p0) to (a1, p1). */
int manual_fire_position_count(const Manual_fire_scene &row);
/** Position index (0 to count - 1) of the row, in walking order from the start. */
fire_data manual_fire_position(const Manual_fire_scene &row, int index);

/** What one step of a row's pattern queues. */
struct ManualFireStep
{
    QVector<fire_data> fires;   ///< in queue order
    bool done = false;          ///< the row has nothing left after this step
};

/** Step k (0, 1, ...) of the row's pattern. Pattern 0 fires everything at step 0 and is done there;
 *  the walking patterns are done on the first step that finds no position left. */
ManualFireStep manual_fire_step(const Manual_fire_scene &row, int k);

/** The step the row takes on the pass elapsed ms into its run (passes 10 ms apart), or -1: step k
 *  on the first pass with elapsed >= k x T, T the interval but at least 10, so that an interval
 *  that is no multiple of 10 still takes every step once. Pattern 0 has step 0 only. */
int manual_fire_due_step(const Manual_fire_scene &row, int elapsed);

/** Sets in map (one 16-bit word per module, bit c = channel c) every channel the row fires. */
void manual_fire_mark_channels(const Manual_fire_scene &row, u16 *map);

/** The page's refusals of a value, as the status line shows them. */
QString manual_address_refusal();
QString manual_point_refusal();
QString manual_pattern_refusal();
QString manual_interval_refusal();

/** Why a row read from a file cannot be fired (one of the refusals above), empty when it can. An
 *  interval that is no multiple of 10 is cut down to one first; pattern 0 does not use its
 *  interval, which is then not range-checked. */
QString manual_fire_row_problem(Manual_fire_scene &row);
