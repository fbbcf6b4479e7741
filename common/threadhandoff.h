#pragma once
// Data handed to another thread through Qt (a QThread seen to have ended, a QMutex held in turn):
// Qt is not built with ThreadSanitizer and its locks are futexes the sanitizer does not see, so
// the program tells it of the hand-off here. Without the sanitizer these do nothing.

#include <QRunnable>
#include <QThreadPool>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif

#ifdef VELMORA_THREAD_SANITIZER
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

/** On the thread that hands over, once what it hands is written; token names the hand-off. */
inline void handing_over(const void *token)
{
#ifdef VELMORA_THREAD_SANITIZER
    __tsan_release(const_cast<void *>(token));
#else
    (void)token;
#endif
}

/** On the thread that takes over, once Qt has told it that the hand-off of token came. */
inline void taken_over(const void *token)
{
#ifdef VELMORA_THREAD_SANITIZER
    __tsan_acquire(const_cast<void *>(token));
#else
    (void)token;
#endif
}

/** Starts work on pool: what the caller wrote before, the work itself too, is the work's to read.
 *  The pool's queue is Qt's, whose lock orders the start before the run, but the sanitizer does
 *  not see it: the run takes the hand-off over before it reads anything of the work. */
template <typename Work> void start_handed_over(QThreadPool &pool, Work work)
{
    class HandedOver : public QRunnable
    {
    public:
        explicit HandedOver(Work work) : work(std::move(work)) {}
        void run() override
        {
            taken_over(this);
            work();
        }

    private:
        Work work;
    };
    auto *runnable = new HandedOver(std::move(work));
    handing_over(runnable);
    pool.start(runnable);
}
