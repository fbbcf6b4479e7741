#pragma once
// Data handed to another thread through Qt (a QThread seen to have ended, a QMutex held in turn):
// Qt is not built with ThreadSanitizer and its locks are futexes the sanitizer does not see, so
// the program tells it of the hand-off here. Without the sanitizer these do nothing.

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
