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

/** The handler installed before record_log_forwarding, which passes it all but debug lines. */
inline QtMessageHandler &forwarded_handler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

/** record_log that passes warnings on to the test framework, so that ignoreMessage() sees them;
 *  installed with forwarded_handler() = qInstallMessageHandler(record_log_forwarding). */
inline void record_log_forwarding(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    record_log(type, context, text);
    if (type != QtDebugMsg && forwarded_handler())
        forwarded_handler()(type, context, text);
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
