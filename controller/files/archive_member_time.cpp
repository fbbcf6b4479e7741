/*
 * Clamps a 64-bit time into libarchive's time_t range and sets it as an entry's modification time.
 */
#include "files/archive_member_time.h"

#include <archive_entry.h>

#include <ctime>
#include <limits>

void set_archive_member_time(archive_entry *entry, qint64 seconds)
{
    const qint64 bounded = qBound<qint64>(std::numeric_limits<time_t>::min(), seconds, std::numeric_limits<time_t>::max());
    archive_entry_set_mtime(entry, time_t(bounded), 0);
}
