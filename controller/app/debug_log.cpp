/*
 * Keeps one DebugLog as Qt's message handler through a file-scope pointer, since
 * qInstallMessageHandler takes a plain function. handle forwards to that pointer, and write passes
 * each message through LogRate. append sends each line LogRate gives to the previous handler and
 * to the file, rotating first when the line would pass file_max. A mutex orders lines from all
 * threads, and a thread-local flag sends a line logged during writing straight to the next handler
 * instead.
 */
#include "app/debug_log.h"

#include <QDateTime>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

DebugLog *installed_log = nullptr;
// A line written while this thread writes one (a handler that logs) goes straight on.
thread_local bool writing = false;

const char *type_mark(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "";
    case QtInfoMsg: return "info ";
    case QtWarningMsg: return "warning ";
    case QtCriticalMsg: return "critical ";
    case QtFatalMsg: return "fatal ";
    }
    return "";
}

} // namespace

DebugLog::DebugLog(const QString &path, QtMessageHandler next, qint64 file_max)
    : path(path)
    , next(next)
    , file_max(file_max)
{
    clock.start();
    open_file();
}

DebugLog::~DebugLog()
{
    if (installed) {
        qInstallMessageHandler(next);
        installed_log = nullptr;
    }
    const std::lock_guard<std::mutex> locked(mutex);
    for (const QString &line : rate.flush(clock.elapsed(), true))
        append(QtInfoMsg, line);
    if (file >= 0)
        ::close(file);
}

void DebugLog::open_file()
{
    file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    struct stat status {};
    // If opening or fstat fails, the size starts at 0; with file at -1, append writes nothing to
    // disk.
    file_size = file >= 0 && ::fstat(file, &status) == 0 ? status.st_size : 0;
}

void DebugLog::install()
{
    installed_log = this;
    installed = true;
    // next becomes the replaced handler, overriding any handler given to the constructor.
    next = qInstallMessageHandler(&DebugLog::handle);
}

void DebugLog::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (installed_log)
        installed_log->write(type, context, text);
}

void DebugLog::write(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (writing) {
        if (next)
            next(type, context, text);
        return;
    }
    writing = true;
    {
        const std::lock_guard<std::mutex> locked(mutex);
        const QString place = context.file ? QString::fromLatin1(context.file) + QLatin1Char(':') + QString::number(context.line)
                                           : QString();
        // Messages of the lines_that_count() category are passed to rate.take as counting; a
        // message without a source file gets an empty place.
        const bool counting = context.category && qstrcmp(context.category, lines_that_count().categoryName()) == 0;
        for (const QString &line : rate.take(place, text, clock.elapsed(), counting))
            append(line == text ? type : QtInfoMsg, line);
    }
    writing = false;
    // A fatal message ends the program in the handler that follows.
    if (type == QtFatalMsg && next)
        next(type, context, text);
}

void DebugLog::flush()
{
    writing = true;
    {
        const std::lock_guard<std::mutex> locked(mutex);
        for (const QString &line : rate.flush(clock.elapsed()))
            append(QtInfoMsg, line);
    }
    writing = false;
}

void DebugLog::append(QtMsgType type, const QString &text)
{
    if (next && type != QtFatalMsg)
        next(type, QMessageLogContext(), text);
    // A debug line has no mark after the time; a warning gets "warning ".
    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + type_mark(type)
                            + text.toUtf8() + '\n';
    // Rotates before a write that would pass file_max; a single line longer than file_max is still
    // written whole into the new file.
    if (file_size + line.size() > file_max)
        rotate();
    if (file < 0)
        return;
    const ssize_t written = ::write(file, line.constData(), size_t(line.size()));
    // Only bytes actually written are counted; a failed write leaves the size as it was.
    if (written > 0)
        file_size += written;
}

void DebugLog::rotate()
{
    if (file >= 0)
        ::close(file);
    const QByteArray name = QFile::encodeName(path);
    ::rename(name.constData(), (name + ".1").constData());
    open_file();
}
