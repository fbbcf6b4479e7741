#pragma once
// Whole-file writes: a reader sees the old file or the new one, never a part.

#include <QByteArray>
#include <QString>

/** Replaces path with data whole or not at all; false (the old file kept, a log line) when it
 *  could not be written. */
bool save_whole_file(const QString &path, const QByteArray &data);
