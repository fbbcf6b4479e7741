#pragma once
// Whole-file writes: a reader sees the old file or the new one, never a part.

#include <QByteArray>
#include <QString>

/** Replaces path with data whole or not at all; false (the old file kept, a log line) when it
 *  could not be written. */
bool save_whole_file(const QString &path, const QByteArray &data);

/** save_whole_file for a program: the file is executable before it takes the old one's place. */
bool save_whole_executable(const QString &path, const QByteArray &data);

/** Largest file copied from outside (a stick's show with its music), bytes. */
constexpr qint64 OUTSIDE_COPY_MAX = qint64(2) << 30;

/** Copies source to target through a temporary file in target's folder, renamed when every byte
 *  was read and written: target is the old file or the whole copy, never a part. source is read
 *  as a file from outside: only a regular file of at most OUTSIDE_COPY_MAX bytes. It runs beside
 *  the loop. False (target kept, why set when given) when source could not be read whole or
 *  target not written. */
bool copy_whole_file(const QString &source, const QString &target, QString *why = nullptr);

/** save_whole_file, then "sync"; nothing is synced after a failed write. */
bool save_and_sync(const QString &path, const QByteArray &data);

/** At start-up: removes from the data root's folders the temporary files that this program's
 *  whole-file saves left there when they were cut short, and from the show folder those of cut
 *  uploads (".NAME.part"), and logs the removed ones in one line. */
void remove_interrupted_saves();
