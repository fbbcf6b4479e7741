#pragma once
// "/korval/config": the 26 settings as key=value lines. Reading stores each recognised key into its
// global (with the file's range rules); writing puts the globals back in the fixed key order.

#include "app/paced_command.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/** One setting as read from the file: its key and the stored value as the file writes it. */
struct ConfigEntry
{
    QString key;
    QString value;
};

/** The job beside the loop that writes the file: its one writer, at most once a second. */
inline const JobKey ConfigJob(QStringLiteral("config"), FileWriterRules.paced(1000));

/** The 26 keys in the order the file is written. */
QStringList config_keys();

/**
 * Stores the settings of the file's text into their globals and returns them in file order
 * (a key given twice appears twice). Blanks and carriage returns are dropped; the text is split at
 * "=" and line feeds into key, value pairs, so a line without "=" shifts the pairs after it.
 */
QList<ConfigEntry> read_config_text(const QByteArray &text);

/** The file's text from the globals: 26 lines, each ending in a line feed. */
QByteArray config_text();

/** Writes text as the file, whole or not at all; false, with "no config file!" and why in the log
 *  (LogLine: it runs beside the loop), when it could not be written. */
bool write_config_bytes(const QString &path, const QByteArray &text, const SaveTurn &turn = {});
