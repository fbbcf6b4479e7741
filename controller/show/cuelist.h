#pragma once
// The loaded show's cue list, read from the download file's CSV twin, and its states: the rows that
// fire next form the Queued group (p_expect).

#include "app/globals.h"

#include <QString>

class QIODevice;

#include <functional>

/** The five mode names, index = mode. */
extern QStringList dir_str;

/** Reads one data line of the CSV twin into cue (state Ready). False, and logged, for a line with
 *  fewer than eleven fields or a time code with fewer than four parts. */
bool parse_autofire_cue(const QString &line, autofire_cue &cue);

/** Reads the CSV twin at path (a file from outside: only a regular file) into cues, skipping its
 *  header and unreadable lines; many_rows is called once the list holds 2000 rows, and the reading
 *  ends early once stopped says so. False, and logged, when the file cannot be opened; cues then
 *  keeps its content. */
bool read_autofire_cue_list(const QString &path, QList<autofire_cue> &cues, const std::function<void()> &many_rows,
                            const std::function<bool()> &stopped = {});
/** read_autofire_cue_list from the open file. */
void read_autofire_cue_list(QIODevice &file, QList<autofire_cue> &cues, const std::function<void()> &many_rows,
                            const std::function<bool()> &stopped = {});

/** Row 0 and the rows sharing its time become the Queued group, every other row Ready; an empty list
 *  leaves p_expect holding only 0. p_expect_page becomes 0. */
void queue_first_group();

/** After a move of the show time to t: rows before t are Done, the first row at or after t and the
 *  rows sharing its time are Queued, the rest Ready. When no row lies at or after t the Queued group
 *  stays as it was, or, with restart, row 0's group is Queued. */
void queue_group_at(int t, bool restart);

/** The 16-row page of the Queued group. */
int queued_page();
