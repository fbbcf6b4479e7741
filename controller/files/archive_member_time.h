#pragma once
// libarchive takes a member's time as a time_t of the width it was built with, which on the board's
// Debian release is 32 bits while the program's own is 64: the one call that hands it a time_t is
// compiled apart, with libarchive's width (controller/CMakeLists.txt).

#include <QtGlobal>

struct archive_entry;

/** Sets entry's modification time to seconds since 1970; a time past what libarchive's time_t
 *  holds is kept at its last second. */
void set_archive_member_time(archive_entry *entry, qint64 seconds);
