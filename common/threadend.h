#pragma once
// A QThread's end, told to the thread sanitizer: Qt's wait() for a thread and its quit() are a
// condition and a lock that it does not see (see threadhandoff.h). The owner quits the thread with
// quit_thread and waits with wait_thread_ended; the thread's own objects are deleted in it as it
// ends (end_with_thread), not by a deleteLater run after its last signal.

#include "threadhandoff.h"

#include <QThread>

/** Before thread starts: as it ends, after its last event, object (of thread, if any) is deleted
 *  in it, having what the owner did before quit_thread, and what thread did is handed over to the
 *  owner's wait_thread_ended. */
inline void end_with_thread(QThread *thread, QObject *object = nullptr)
{
    QObject::connect(
        thread, &QThread::finished, thread,
        [thread, object] {
            taken_over(thread);
            delete object;
            handing_over(thread);
        },
        Qt::DirectConnection);
}

/** Asks thread to end once its current event is done; what the caller did so far is its. */
inline void quit_thread(QThread *thread)
{
    handing_over(thread);
    thread->quit();
}

/** Waits up to ms for thread's end; true when it ended, and then all it did is the caller's. */
inline bool wait_thread_ended(QThread *thread, unsigned long ms = ULONG_MAX)
{
    if (!thread->wait(ms))
        return false;
    taken_over(thread);
    return true;
}
