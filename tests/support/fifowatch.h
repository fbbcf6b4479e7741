#pragma once
// FIFOs put where the program expects files, watched from a thread of their own: a reader that
// opened one as a file waits in its open (or its first read) until something writes to it. The
// watch opens each FIFO for writing now and then without waiting; where that finds a reader that
// is still there a moment later (its byte taken), a reader waited on it. The byte and the end of
// the FIFO then let that reader go on, so that a test ends even with such a reader. A file the
// program put in a FIFO's place (a save that replaced it) is left as it is.

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoWatch
{
public:
    /** Puts a FIFO at each of paths (whatever stood there goes) and watches them. */
    explicit FifoWatch(const QStringList &paths)
        : paths(paths)
    {
        // A FIFO whose reader went gives EPIPE, not the signal that would end the test.
        std::signal(SIGPIPE, SIG_IGN);
        for (const QString &path : paths) {
            QFile::remove(path);
            made &= ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
        }
        watcher = std::thread([this] { watch(); });
    }

    ~FifoWatch()
    {
        stopping = true;
        watcher.join();
    }
    Q_DISABLE_COPY(FifoWatch)

    /** Every FIFO was made. */
    bool ready() const { return made; }

    /** The FIFOs on which a reader waited so far. */
    QStringList waitedOn() const
    {
        QMutexLocker locker(&mutex);
        return waited;
    }

private:
    void watch()
    {
        while (!stopping) {
            for (const QString &path : paths)
                look_at(path);
            ::usleep(1000);
        }
    }

    // A reader that opened the FIFO without waiting and closed it at once is gone by the time the
    // byte is written (EPIPE); one that waited for a writer is still there to take it.
    void look_at(const QString &path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        // A file the program saved in the FIFO's place has no reader: it is not written to.
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISFIFO(opened.st_mode)) {
            ::close(fd);
            return;
        }
        ::usleep(200 * 1000);
        if (::write(fd, "x", 1) == 1) {
            QMutexLocker locker(&mutex);
            if (!waited.contains(path))
                waited << path;
        }
        ::close(fd);
    }

    const QStringList paths;
    bool made = true;
    std::atomic_bool stopping{false};
    mutable QMutex mutex;
    QStringList waited;
    std::thread watcher;
};
