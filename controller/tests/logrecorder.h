#pragma once
// The debug log of a test program, recorded: the status line's texts are in it too ("info: ...").

#include <QString>
#include <QStringList>
#include <QtGlobal>

/** Debug and status lines written while a test runs. */
inline QStringList &logged_lines()
{
    static QStringList lines;
    return lines;
}

/** The message handler that records them (qInstallMessageHandler). */
inline void record_log(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged_lines() << text;
}

/** The status line's texts among the recorded lines, in order. */
inline QStringList status_lines()
{
    QStringList lines;
    for (const QString &line : logged_lines()) {
        if (line.startsWith(QLatin1String("info: ")))
            lines << line.mid(6);
    }
    return lines;
}
