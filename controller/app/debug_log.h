#pragma once
// The program's log file in the data root, on a board whose storage is small: its rate is bounded
// (LogRate: repeated lines collapse into a count) and its size too, the file being rotated at
// FileMax bytes (the one before kept as NAME.1), so that it never holds more than twice that.
// Lines of any thread are taken; every line also goes on to the message handler before this one
// (the terminal's), collapsed as well.

#include "app/log_rate.h"

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <mutex>

class DebugLog
{
public:
    /** Bytes of the log file at which it is rotated. */
    static constexpr qint64 FileMax = qint64(1) << 20;

    /** The log appends to the file at path (made when missing); next, when given, takes every line
     *  written too. */
    explicit DebugLog(const QString &path, QtMessageHandler next = nullptr, qint64 file_max = FileMax);
    /** The counts still open are written; the handler before install() is put back. */
    ~DebugLog();
    DebugLog(const DebugLog &) = delete;
    DebugLog &operator=(const DebugLog &) = delete;

    /** Takes every message of the program from now on; the handler it replaces takes what is
     *  written. */
    void install();

    /** A message of the program: written unless LogRate counts it. */
    void write(QtMsgType type, const QMessageLogContext &context, const QString &text);

    /** The counts of a second that has ended; the program calls it once a second, so that a flood
     *  that stopped is told. */
    void flush();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);
    void append(QtMsgType type, const QString &text);
    void rotate();
    void open_file();

    QString path;
    QtMessageHandler next;
    qint64 file_max;
    std::mutex mutex;
    LogRate rate;
    QElapsedTimer clock;
    int file = -1;
    qint64 file_size = 0;
    bool installed = false;
};
