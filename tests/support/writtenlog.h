#pragma once
// What the program's log file holds, as a test reads it: each line's text after its time stamp,
// and the lines of one kind it wrote or counted in its "... N more like this: <last>" lines.

#include "filebytes.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

/** The lines of a log file without their time stamps. */
inline QStringList log_texts(const QString &path)
{
    QStringList texts;
    for (const QString &line : QString::fromUtf8(file_bytes_or_missing(path)).split('\n', Qt::SkipEmptyParts))
        texts << line.section(QLatin1Char(' '), 1);
    return texts;
}

/** What texts counts: its written lines of kind and the counts of its "... N more like this" lines
 *  whose last line is of that kind. */
inline int written_or_counted(const QStringList &texts, const QRegularExpression &kind)
{
    static const QRegularExpression counted(QStringLiteral("^(?:info )?\\.\\.\\. (\\d+) more like this: (.*)$"));
    int total = 0;
    for (const QString &text : texts) {
        const QRegularExpressionMatch count = counted.match(text);
        if (count.hasMatch())
            total += kind.match(count.captured(2)).hasMatch() ? count.captured(1).toInt() : 0;
        else
            total += kind.match(text).hasMatch();
    }
    return total;
}
