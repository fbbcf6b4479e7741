#pragma once
// The files the loop's thread opens for reading, told by the C library's opens themselves: a test
// sees whether the window's thread read a file itself (it waits on storage then, and on a FIFO for
// good) or left it to a job beside the loop. Defined in the test program, these opens stand before
// the C library's for Qt as well. Include this header in one source of a test program only.

#include <QString>
#include <QStringList>

#include <atomic>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <sys/types.h>

namespace loop_thread_opens {

inline std::atomic_bool watching{false};
inline pthread_t loop_thread;
inline QStringList &opened()
{
    static QStringList paths;
    return paths;
}

inline void note(const char *path, int flags)
{
    static thread_local bool noting = false;
    if (noting || !watching.load() || !pthread_equal(pthread_self(), loop_thread) || (flags & O_ACCMODE) != O_RDONLY)
        return;
    noting = true;
    opened() << QString::fromUtf8(path);
    noting = false;
}

template <typename Open>
Open real_open(const char *name)
{
    return reinterpret_cast<Open>(dlsym(RTLD_NEXT, name));
}

} // namespace loop_thread_opens

// Each of the C library's opens, whose leading parameters (in parentheses, as the arguments passed
// on) come before the flags. Each is defined under the library's own symbol: with 64-bit file
// offsets on a 32-bit build the headers let the name "open" stand for "open64".
#define LOOP_THREAD_OPENS_LIST(...) __VA_ARGS__
#define LOOP_THREAD_OPENS_OPEN(name, parameters, arguments, path)                                      \
    extern "C" int loop_thread_opens_##name(LOOP_THREAD_OPENS_LIST parameters, int flags, ...) __asm__(#name); \
    extern "C" int loop_thread_opens_##name(LOOP_THREAD_OPENS_LIST parameters, int flags, ...)         \
    {                                                                                                 \
        va_list more;                                                                                 \
        va_start(more, flags);                                                                        \
        const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(more, int)) : 0; \
        va_end(more);                                                                                 \
        loop_thread_opens::note(path, flags);                                                         \
        static const auto real = loop_thread_opens::real_open<decltype(&loop_thread_opens_##name)>(#name); \
        return real(LOOP_THREAD_OPENS_LIST arguments, flags, mode);                                   \
    }
LOOP_THREAD_OPENS_OPEN(open, (const char *path), (path), path)
LOOP_THREAD_OPENS_OPEN(open64, (const char *path), (path), path)
LOOP_THREAD_OPENS_OPEN(openat, (int folder, const char *path), (folder, path), path)
LOOP_THREAD_OPENS_OPEN(openat64, (int folder, const char *path), (folder, path), path)

/** While it lives, the files that the thread which made it (the loop's, the test's main thread)
 *  opens for reading are kept. */
class LoopThreadOpens
{
public:
    LoopThreadOpens()
    {
        loop_thread_opens::opened().clear();
        loop_thread_opens::loop_thread = pthread_self();
        loop_thread_opens::watching = true;
    }
    ~LoopThreadOpens() { loop_thread_opens::watching = false; }
    Q_DISABLE_COPY(LoopThreadOpens)

    /** The paths opened so far whose file name is one of names. */
    QStringList of(const QStringList &names) const
    {
        QStringList found;
        for (const QString &path : qAsConst(loop_thread_opens::opened())) {
            if (names.contains(path.section(QLatin1Char('/'), -1)))
                found << path;
        }
        return found;
    }
};
