#pragma once
// Manual-fire rows in tests: made from their values, and their stored fields in one line.

#include "app/globals.h"

#include <QString>

inline Manual_fire_scene manual_row(int a0, int a1, int p0, int p1, int dir, int interval, bool groupUp = false,
                                    const QString &describe = QString(), int keyTime = -1)
{
    Manual_fire_scene row;
    row.describe = describe;
    row.key_time = keyTime;
    row.addr_start = a0;
    row.addr_end = a1;
    row.point_start = p0;
    row.point_end = p1;
    row.dir = dir;
    row.interval_time = interval;
    row.group_up = groupUp;
    return row;
}

/** "describe|key_time|a0|a1|p0|p1|dir|interval|T": every stored field; the row state is not stored. */
inline QString stored_fields(const Manual_fire_scene &row)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(row.describe)
        .arg(row.key_time)
        .arg(row.addr_start)
        .arg(row.addr_end)
        .arg(row.point_start)
        .arg(row.point_end)
        .arg(row.dir)
        .arg(row.interval_time)
        .arg(row.group_up ? "T" : "F");
}
