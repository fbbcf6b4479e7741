#pragma once
// FIFOs put where the program expects files, watched from a thread of their own: a reader that
// opened one as a file waits in its open until something opens it for writing, or in its first
// read until something writes to it. The watch opens each FIFO for writing now and then without
// waiting. Where a thread of the process waits in its open for that partner meanwhile (the
// kernel's "wait_for_partner"), or where a reader is still there a moment later (its byte taken),
// a reader waited on it. The watch's open, its byte and the end of the FIFO then let that reader
// go on, so that a test ends even with such a reader. A file the program put in a FIFO's place (a
// save that replaced it) is left as it is.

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

#include <dirent.h>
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

    /** A thread of this process waits in the open of a FIFO for the other end to be opened. */
    static bool partner_awaited()
    {
        const QByteArray tasks = "/proc/" + QByteArray::number(::getpid()) + "/task/";
        DIR *threads = ::opendir(tasks.constData());
        if (!threads)
            return false;
        bool awaited = false;
        while (const dirent *thread = ::readdir(threads)) {
            QFile wchan(QFile::decodeName(tasks + thread->d_name + "/wchan"));
            if (thread->d_name[0] != '.' && wchan.open(QIODevice::ReadOnly) && wchan.readAll().trimmed() == "wait_for_partner")
                awaited = true;
        }
        ::closedir(threads);
        return awaited;
    }

    // A reader that waits in its open has the FIFO open for reading: the watch's open finds it,
    // and lets it go on. A reader that opened the FIFO without waiting and closed it at once is
    // gone by the time the byte is written (EPIPE); one that waited for a writer in its read is
    // still there to take it.
    void look_at(const QString &path)
    {
        bool awaited = partner_awaited();
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        // A file the program saved in the FIFO's place has no reader: it is not written to.
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISFIFO(opened.st_mode)) {
            ::close(fd);
            return;
        }
        if (!awaited) {
            ::usleep(200 * 1000);
            awaited = ::write(fd, "x", 1) == 1;
        }
        if (awaited) {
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
