/*
 * Turns the rows of a manual-fire scene into (module, channel) commands.
 * manual_fire_position_count and manual_fire_position fix a walking order over the row's
 * positions. manual_fire_step picks the indexes a pattern step fires and maps them through that
 * order. manual_fire_mark_channels runs over the same indexes, so a check marks exactly what a run
 * fires. manual_fire_due_step places each step on a 10 ms pass, and manual_fire_row_problem
 * refuses bad rows and cuts the interval down to a multiple of 10.
 */
#include "show/manual_fire_rows.h"

#include "show/cuelist.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// Gives -1 when walking downwards and +1 otherwise; with equal ends only index 0 exists, so the +1
// is never applied.
int direction(int from, int to)
{
    return to < from ? -1 : 1;
}

bool points_equal(const Manual_fire_scene &row)
{
    return row.point_start == row.point_end;
}

/** First and last walking position: a module when both points are equal, else module x 16 + point. */
int walk_start(const Manual_fire_scene &row)
{
    // With different points, (a0, p0) = (2, 3) gives 2 x 16 + 3 = 35, and walk_command splits 35
    // back into module 2, point 3: the walk runs over a module's points, then on into the next
    // module.
    return points_equal(row) ? row.addr_start : row.addr_start * 16 + row.point_start;
}

int walk_end(const Manual_fire_scene &row)
{
    return points_equal(row) ? row.addr_end : row.addr_end * 16 + row.point_end;
}

fire_data walk_command(const Manual_fire_scene &row, int position)
{
    if (points_equal(row))
        return fire_data{u8(position), u8(row.point_start)};
    return fire_data{u8(position / 16), u8(position % 16)};
}

} // namespace

int manual_fire_position_count(const Manual_fire_scene &row)
{
    // Pattern 0 takes the product: modules 3..5 and points 0..1 give 3 x 2 = 6 positions.
    if (row.dir == 0)
        return (std::abs(row.addr_end - row.addr_start) + 1) * (std::abs(row.point_end - row.point_start) + 1);
    return std::abs(walk_end(row) - walk_start(row)) + 1;
}

fire_data manual_fire_position(const Manual_fire_scene &row, int index)
{
    if (row.dir == 0) {
        const int points = std::abs(row.point_end - row.point_start) + 1;
        // Points vary fastest: with 2 points, index 3 is module a0 + 1, point p0 + 1.
        const int module = row.addr_start + direction(row.addr_start, row.addr_end) * (index / points);
        const int point = row.point_start + direction(row.point_start, row.point_end) * (index % points);
        return fire_data{u8(module), u8(point)};
    }
    const int s = walk_start(row);
    return walk_command(row, s + direction(s, walk_end(row)) * index);
}

ManualFireStep manual_fire_step(const Manual_fire_scene &row, int k)
{
    ManualFireStep step;
    const int count = manual_fire_position_count(row);
    const int last = count - 1;    // d, the distance walked
    const int half = last / 2;     // h
    QVector<int> indexes;
    switch (row.dir) {
    case 0:
        if (k == 0) {
            for (int i = 0; i < count; ++i)
                indexes << i;
        }
        step.done = true;
        break;
    case 1:
    case 2:
        // Pattern 2 walks the same positions from the end: with last 4, step 0 fires index 4.
        if (k <= last)
            indexes << (row.dir == 1 ? k : last - k);
        else
            step.done = true;
        break;
    case 3:
        // Both ends move inward together: with last 4, step 0 fires 0 and 4, and step 2 fires 2
        // twice, which the loop below fires once.
        if (k <= half)
            indexes << k << last - k;
        else
            step.done = true;
        break;
    case 4: {
        if (k > half) {
            step.done = true;
            break;
        }
        // c + (d mod 2) + k and c - k on the module line, c = min(s, t) + h: counted from the
        // start, the first of them is the later index only when the row walks upwards.
        const int upper = half + last % 2 + k, lower = half - k;
        if (walk_start(row) <= walk_end(row))
            indexes << upper << lower;
        else
            indexes << lower << upper;
        break;
    }
    default:
        step.done = true;   // no pattern: fires nothing
        break;
    }
    for (int i = 0; i < indexes.size(); ++i) {
        // Only a repeat of the index just before is skipped; that is where pattern 3 meets in the
        // middle and where pattern 4 starts on an even distance.
        if (i > 0 && indexes.at(i) == indexes.at(i - 1))
            continue;
        step.fires << manual_fire_position(row, indexes.at(i));
    }
    return step;
}

int manual_fire_due_step(const Manual_fire_scene &row, int elapsed)
{
    if (elapsed < 0)
        return -1;
    if (row.dir == 0)
        return elapsed < 10 ? 0 : -1;
    const int interval = qMax(MANUAL_INTERVAL_MIN, row.interval_time);
    const int k = elapsed / interval;
    // With interval 25 and passes at 0, 10, 20, 30: step 0 falls on 0 (0 > -10), 20 gives nothing
    // (0 > 10 fails), and step 1 falls on 30 (25 > 20). At 40 nothing falls (25 > 30 fails).
    return k * interval > elapsed - 10 ? k : -1;
}

void manual_fire_mark_channels(const Manual_fire_scene &row, u16 *map)
{
    const int count = manual_fire_position_count(row);
    for (int i = 0; i < count; ++i) {
        const fire_data position = manual_fire_position(row, i);
        // Rows that pass manual_fire_row_problem keep channels within 0 to 15, so the bit fits the
        // 16-bit word.
        map[position.addr] |= u16(1u << position.channel);
    }
}

QString manual_address_refusal()
{
    return QCoreApplication::translate("MainWindow", "Addr range:[00,FF]");
}

QString manual_point_refusal()
{
    // The upper point is shown in hex, as "0F".
    return QCoreApplication::translate("MainWindow", "Point range:[0,%1]").arg(QStringLiteral("0F"));
}

QString manual_pattern_refusal()
{
    QString patterns;
    // Each pattern name in dir_str is followed by ", ".
    for (const QString &text : dir_str)
        patterns += text + QStringLiteral(", ");
    return QCoreApplication::translate("MainWindow", "Effect must be %1").arg(patterns);
}

QString manual_interval_refusal()
{
    return QCoreApplication::translate("MainWindow", "Interval time range:[10,10000]ms");
}

QString manual_fire_row_problem(Manual_fire_scene &row)
{
    const auto module = [](int value) { return value >= 0 && value <= 255; };
    const auto point = [](int value) { return value >= 0 && value <= 15; };
    // The checks run in this order, and the first failing one decides which refusal is given.
    if (!module(row.addr_start) || !module(row.addr_end))
        return manual_address_refusal();
    if (!point(row.point_start) || !point(row.point_end))
        return manual_point_refusal();
    if (row.dir < 0 || row.dir >= dir_str.size())
        return manual_pattern_refusal();
    // The cut happens before pattern 0 returns, so every row is cut; 125 becomes 120, and 5
    // becomes 0, which patterns above 0 then refuse.
    row.interval_time -= row.interval_time % 10;
    if (row.dir == 0)
        return QString();
    if (row.interval_time < MANUAL_INTERVAL_MIN || row.interval_time > MANUAL_INTERVAL_MAX)
        return manual_interval_refusal();
    return QString();
}
