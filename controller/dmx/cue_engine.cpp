#include "dmx/cue_engine.h"

#include "dmx/superdmx_scene.h"

#include <array>

namespace {

constexpr int kEndless = 11;   // a time_c or time_cg of 11 repeats without end

enum Pattern { Together = 0, Right = 1, Left = 2, Center = 3, Side = 4 };

/** A row's times on the 10 ms grid of the main loop. */
struct RowTimes
{
    qint64 duration;
    qint64 step;
    qint64 period;
};

qint64 on_grid(int ms)
{
    return ms <= 0 ? 0 : (qint64(ms) + 5) / 10 * 10;
}

RowTimes grid_times(const cue_table &row)
{
    return {on_grid(row.time_d), qMax<qint64>(10, on_grid(row.time_t)), on_grid(row.time_p)};
}

/** Steps of a pattern over n positions; 0 for a pattern that starts nothing. */
int step_count(int dir, int n)
{
    switch (dir) {
    case Together:
        return 1;
    case Right:
    case Left:
        return n;
    case Center:
    case Side:
        return (n + 1) / 2;
    default:
        return 0;
    }
}

/** Calls act with each position that step s (below step_count) of the row's pattern starts or
 *  stops; the middle device of an odd center or side row comes twice. */
template <typename Act>
void for_step_positions(const cue_table &row, int s, Act act)
{
    const int n = row.dev_id.size();
    std::array<int, 2> positions{{-1, -1}};
    switch (row.dir) {
    case Together:
        for (int k = 0; k < n; ++k)
            act(k);
        return;
    case Right:
        positions = {{s, -1}};
        break;
    case Left:
        positions = {{n - 1 - s, -1}};
        break;
    case Center:
        positions = {{s, n - 1 - s}};
        break;
    case Side:
        positions = {{n / 2 + s, n % 2 == 0 ? n / 2 - 1 - s : n / 2 - s}};
        break;
    }
    for (int k : positions) {
        if (k >= 0 && k < n)
            act(k);
    }
}

void start_device(const cue_table &row, int position, int number)
{
    device_super *patched = scene_device(row.dev_id.at(position));
    if (!patched || patched->disable)
        return;
    const device *type = library_type(*patched);
    const int effect = row.effect_select.value(position, -1);
    if (!type || effect < 0 || effect >= type->effects.size())
        return;
    // Overlapping cycles of a together row start listed devices again: once is enough.
    if (row.dir == Together && patched->running_cue.contains(number))
        return;
    patched->running_cue.append(number);
    patched->running_effect.append(effect);
    patched->running = true;
}

void remove_entry(device_super &patched, int index)
{
    patched.running_cue.removeAt(index);
    if (index < patched.running_effect.size())
        patched.running_effect.removeAt(index);
    patched.running = !patched.running_cue.isEmpty();
}

void stop_device(const cue_table &row, int position, int number)
{
    device_super *patched = scene_device(row.dev_id.at(position));
    if (!patched)
        return;
    const int index = patched->running_cue.indexOf(number);
    if (index >= 0)
        remove_entry(*patched, index);
}

/** Takes every entry of a row that no longer runs off its devices. */
void release_row(const cue_table &row, int number)
{
    for (int id : row.dev_id) {
        device_super *patched = scene_device(id);
        if (!patched)
            continue;
        for (int index = patched->running_cue.indexOf(number); index >= 0;
             index = patched->running_cue.indexOf(number, index))
            remove_entry(*patched, index);
    }
}

/** After the last stop of a row: repeat it, go on with the key's next row or chain, or end. */
void end_row(int key, int r, qint64 tick, const RowTimes &times, CuePassReport &report)
{
    cue_table &row = cue[key][r];
    if (row.time_c == kEndless) {
        if (row.dir == Together && times.duration < times.period) {
            row.start_tick = tick + times.period - times.duration;   // keeps the period
            return;
        }
        row.start_tick = tick + 10;
        if (row.dir == Together) {
            // The rounds overlap: the devices stay on into the next one.
            for_step_positions(row, 0, [&](int k) { start_device(row, k, 4 * key + r); });
        }
        return;
    }
    row.running = false;
    if (r + 1 < CUE_ROWS && cue[key][r + 1].enable) {
        cue[key][r + 1].running = true;
        cue[key][r + 1].start_tick = tick + 10;
        return;
    }
    cue_table &first = cue[key][0];
    ++first.group_count;
    if (first.time_cg == kEndless || first.group_count < first.time_cg) {
        first.running = true;
        first.start_tick = tick + 10;
    } else {
        first.key_active = false;
        report.key_went_dark = true;
    }
}

void time_row(int key, int r, qint64 tick, CuePassReport &report)
{
    cue_table &row = cue[key][r];
    const int number = 4 * key + r;
    const RowTimes times = grid_times(row);
    const int steps = step_count(row.dir, row.dev_id.size());
    const quint8 column = quint8(1u << (key % 8));
    for (int m = 0; m < row.time_c; ++m) {
        const qint64 sinceStart = tick - (row.start_tick + times.period * m);
        if (sinceStart >= 0 && sinceStart % times.step == 0 && sinceStart / times.step < steps) {
            for_step_positions(row, int(sinceStart / times.step), [&](int k) { start_device(row, k, number); });
            if (row.dir == Together)
                row.together_cycle = m;
            report.changed_columns |= column;
        }
        const qint64 sinceStop = sinceStart - times.duration;
        if (sinceStop >= 0 && sinceStop % times.step == 0 && sinceStop / times.step < steps
            && (row.dir != Together || m == row.together_cycle)) {
            const int s = int(sinceStop / times.step);
            for_step_positions(row, s, [&](int k) { stop_device(row, k, number); });
            report.changed_columns |= column;
            if (m == row.time_c - 1 && s == steps - 1) {
                end_row(key, r, tick, times, report);
                return;
            }
        }
    }
}

} // namespace

CuePassReport run_cue_engine(qint64 tick)
{
    CuePassReport report;
    for (int key = 0; key < CUE_KEYS; ++key) {
        for (int r = 0; r < CUE_ROWS; ++r) {
            const cue_table &row = cue[key][r];
            if (!row.running) {
                release_row(row, 4 * key + r);
                continue;
            }
            // The first running row of a key is timed; the key's later rows wait for it.
            report.any_running = true;
            if (row.time_c > 0)
                time_row(key, r, tick, report);
            break;
        }
    }
    return report;
}
