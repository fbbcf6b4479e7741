#pragma once
// The download file's CSV twin: UTF-8 without byte-order mark, "," between fields, one line feed
// after every row, no quoting.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

/** The twin's path: dotPath with everything from its last "." replaced by ".csv". */
QString csv_Twin_Path(const QString &dotPath);

/** The row's values as texts that cannot break a line of the twin: "," becomes ";", line feeds and
 *  carriage returns become blanks. */
QStringList clean_Csv_Row(const QVariantList &row);

/** Appends fields to text as one line of the twin. */
void append_Csv_Line(QByteArray &text, const QStringList &fields);
/** Writes the twin's text to path (created or replaced atomically); false when it could not be
 *  written. */
bool write_Csv_Text(const QString &path, const QByteArray &text);
/** Writes rows to path as write_Csv_Text does. */
bool write_Csv(const QString &path, const QList<QStringList> &rows);
