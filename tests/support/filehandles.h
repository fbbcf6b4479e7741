#pragma once
// The process's file handles, for tests that starve it of them.

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSet>
#include <QTest>

#include <sys/resource.h>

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
