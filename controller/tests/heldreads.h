#pragma once
// Reads of some files held in the middle, as a slow storage or a file whose writer is away holds
// them: a thread beside the loop that reads one of them waits in its read until the test lets it
// go on. The loop's thread is never held (the test runs on it): its opens of those files are
// counted instead, as reads the loop would have waited for. Include this header in one source of a
// test program only (fileinterposer.h).

#include "fileinterposer.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <set>

#include <pthread.h>

class HeldReads : public file_interposer::Watcher
{
public:
    /** From now the reads of the files named names (file names, any folder) are held. */
    explicit HeldReads(const QStringList &names)
        : names(names)
        , loop_thread(pthread_self())
    {
        file_interposer::watcher = this;
    }
    ~HeldReads() override
    {
        release();
        file_interposer::watcher = nullptr;
    }
    Q_DISABLE_COPY(HeldReads)

    void opened(const char *path, int, int fd) override
    {
        const QString file = QString::fromUtf8(path);
        if (fd < 0 || !names.contains(file.section(QLatin1Char('/'), -1)))
            return;
        const std::lock_guard<std::mutex> lock(mutex);
        if (pthread_equal(pthread_self(), loop_thread))
            loop_opens << file;
        else
            held_files.insert(fd);
    }
    void closing(int fd) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        held_files.erase(fd);
    }
    ssize_t reading(int fd, size_t count) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (held_files.count(fd)) {
            ++held;
            let_go.wait(lock, [this] { return released; });
        }
        return ssize_t(count);
    }

    /** How many reads were held so far. */
    int readsHeld() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return held;
    }
    /** The paths of those files that the loop's thread opened itself. */
    QStringList openedOnTheLoopThread() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return loop_opens;
    }
    /** Lets every held read go on, and holds none from now. */
    void release()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        let_go.notify_all();
    }

private:
    const QStringList names;
    const pthread_t loop_thread;
    mutable std::mutex mutex;
    std::condition_variable let_go;
    std::set<int> held_files;
    QStringList loop_opens;
    int held = 0;
    bool released = false;
};
