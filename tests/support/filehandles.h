#pragma once
// The process's file handles, for tests that starve it of them.

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSet>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

/** Handles the process holds open now. */
inline int open_file_handles()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

/** Waits until the handles that objects deleted late or commands ending still hold are let go,
 *  so that none is set free behind a shortage's back. */
inline void settle_file_handles()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int steady = 0, last = open_file_handles(), waited = 0; steady < 5 && waited < 5000; waited += 50) {
        QTest::qWait(50);
        const int now = open_file_handles();
        steady = now == last ? steady + 1 : 0;
        last = now;
    }
}

/** While it lives, the process may open only free more file handles. */
class FileHandleShortage
{
public:
    explicit FileHandleShortage(int free)
    {
        getrlimit(RLIMIT_NOFILE, &saved);
        QSet<int> open;
        for (const QString &fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
            open << fd.toInt();
        // A new handle takes the lowest free number below the limit.
        rlimit low = saved;
        low.rlim_cur = 0;
        for (int unused = 0; unused < free || open.contains(int(low.rlim_cur)); ++low.rlim_cur)
            unused += !open.contains(int(low.rlim_cur));
        setrlimit(RLIMIT_NOFILE, &low);
    }
    ~FileHandleShortage() { setrlimit(RLIMIT_NOFILE, &saved); }
    FileHandleShortage(const FileHandleShortage &) = delete;
    FileHandleShortage &operator=(const FileHandleShortage &) = delete;

private:
    rlimit saved{};
};

/** While it lives, takes every file handle the process sets free during a shortage (a font or a
 *  connection let go by a timer of the toolkit), within a millisecond or so, so that what the
 *  shortage starves finds none on its next try. */
class FreedHandleTaker
{
public:
    FreedHandleTaker()
        : taker([this] {
              while (!stop.load()) {
                  for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0; fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
                      taken.push_back(fd);
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          })
    {
    }
    ~FreedHandleTaker()
    {
        stop = true;
        taker.join();
        for (int fd : taken)
            ::close(fd);
    }
    FreedHandleTaker(const FreedHandleTaker &) = delete;
    FreedHandleTaker &operator=(const FreedHandleTaker &) = delete;

private:
    std::atomic_bool stop{false};
    std::vector<int> taken;   // the taker's own until it has ended
    std::thread taker;
};
