#pragma once
// The files the loop's thread opens or removes, told by the C library's opens and removals
// themselves: a test sees whether the window's thread read, wrote or removed a file itself (it
// waits on storage then, and on a FIFO for good) or left it to a job beside the loop. Include this header in one source of a test program
// only (fileinterposer.h).

#include "fileinterposer.h"

#include <QRegExp>
#include <QString>
#include <QStringList>

#include <algorithm>

#include <pthread.h>

/** While it lives, the files that the thread which made it (the loop's, the test's main thread)
 *  opens for reading are kept. */
class LoopThreadOpens : public file_interposer::Watcher
{
public:
    LoopThreadOpens()
        : loop_thread(pthread_self())
    {
        file_interposer::watcher = this;
    }
    ~LoopThreadOpens() override { file_interposer::watcher = nullptr; }
    Q_DISABLE_COPY(LoopThreadOpens)

    void opened(const char *path, int flags, int) override
    {
        if (pthread_equal(pthread_self(), loop_thread))
            ((flags & O_ACCMODE) == O_RDONLY ? read_paths : written) << QString::fromUtf8(path);
    }
    void removing(const char *path) override
    {
        if (pthread_equal(pthread_self(), loop_thread))
            removed << QString::fromUtf8(path);
    }

    /** The paths opened so far whose file name is one of names. */
    QStringList of(const QStringList &names) const
    {
        QStringList found;
        for (const QString &path : read_paths) {
            if (names.contains(path.section(QLatin1Char('/'), -1)))
                found << path;
        }
        return found;
    }
    /** The paths removed so far whose file name matches one of patterns (wildcards). */
    QStringList removed_of(const QStringList &patterns) const { return matching(removed, patterns); }
    /** The paths opened for writing so far whose file name matches one of patterns (wildcards): a
     *  whole-file save writes a temporary file named after the saved one. */
    QStringList written_of(const QStringList &patterns) const { return matching(written, patterns); }

private:
    static QStringList matching(const QStringList &all, const QStringList &patterns)
    {
        QStringList found;
        for (const QString &path : all) {
            const QString name = path.section(QLatin1Char('/'), -1);
            if (std::any_of(patterns.cbegin(), patterns.cend(), [&name](const QString &pattern) {
                    return QRegExp(pattern, Qt::CaseSensitive, QRegExp::Wildcard).exactMatch(name);
                }))
                found << path;
        }
        return found;
    }

    const pthread_t loop_thread;
    QStringList read_paths;   // only the loop's thread adds to them and reads them
    QStringList written;
    QStringList removed;
};
