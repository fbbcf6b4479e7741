#pragma once
// A thread kept from running its event loop, as a loaded machine leaves it unscheduled, until the
// test lets it go: what was queued to it meanwhile arrives late, after what the test did since.

#include <QMetaObject>
#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <memory>

class HeldThread
{
public:
    /** Returns once thread is held; thread must be running an event loop. */
    explicit HeldThread(QThread *thread)
    {
        auto *holder = new QObject;
        holder->moveToThread(thread);
        // The semaphores are shared: the held thread may still be leaving acquire() after this
        // object has gone.
        QMetaObject::invokeMethod(
            holder,
            [entered = entered, gate = gate, holder] {
                entered->release();
                gate->acquire();
                delete holder;
            },
            Qt::QueuedConnection);
        entered->acquire();
    }

    ~HeldThread() { release(); }

    void release()
    {
        if (!released)
            gate->release();
        released = true;
    }

    HeldThread(const HeldThread &) = delete;
    HeldThread &operator=(const HeldThread &) = delete;

private:
    std::shared_ptr<QSemaphore> entered = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    bool released = false;
};
