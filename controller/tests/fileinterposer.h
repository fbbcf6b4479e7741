#pragma once
// The C library's opens, closes, reads and removals as the test program sees them: defined in the test
// program, these stand before the C library's for Qt as well, and tell the watcher a test installs
// (loopthreadopens.h, stickpull.h). Include one of those headers in one source of a test program
// only.

#include <atomic>

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/types.h>
#include <unistd.h>

namespace file_interposer {

/** What a test watches of the program's files; one at a time. */
class Watcher
{
public:
    virtual ~Watcher() = default;
    /** After every open: the path, the flags and the descriptor, -1 when it failed. */
    virtual void opened(const char *, int, int) {}
    /** Before every close. */
    virtual void closing(int) {}
    /** Before every read: how many of count bytes it may take from fd, or -1 (errno set) for a
     *  read that fails. */
    virtual ssize_t reading(int, size_t count) { return ssize_t(count); }
    /** Before every file removed by its name. */
    virtual void removing(const char *) {}
};

inline std::atomic<Watcher *> watcher{nullptr};

template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

inline void tell_open(const char *path, int flags, int fd)
{
    // A watcher's own opens (Qt's, say) are not told to it again.
    static thread_local bool telling = false;
    Watcher *const told = watcher.load();
    if (!told || telling)
        return;
    telling = true;
    told->opened(path, flags, fd);
    telling = false;
}

} // namespace file_interposer

// Each of the C library's opens, whose leading parameters (in parentheses, as the arguments passed
// on) come before the flags. Each is defined under the library's own symbol: with 64-bit file
// offsets on a 32-bit build the headers let the name "open" stand for "open64".
#define FILE_INTERPOSER_LIST(...) __VA_ARGS__
#define FILE_INTERPOSER_OPEN(name, parameters, arguments, path)                                       \
    extern "C" int file_interposer_##name(FILE_INTERPOSER_LIST parameters, int flags, ...) __asm__(#name); \
    extern "C" int file_interposer_##name(FILE_INTERPOSER_LIST parameters, int flags, ...)            \
    {                                                                                                 \
        va_list more;                                                                                 \
        va_start(more, flags);                                                                        \
        const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(more, int)) : 0; \
        va_end(more);                                                                                 \
        static const auto real_open = file_interposer::real<decltype(&file_interposer_##name)>(#name); \
        const int fd = real_open(FILE_INTERPOSER_LIST arguments, flags, mode);                        \
        const int opening_error = errno;                                                              \
        file_interposer::tell_open(path, flags, fd);                                                  \
        errno = opening_error;                                                                        \
        return fd;                                                                                    \
    }
FILE_INTERPOSER_OPEN(open, (const char *path), (path), path)
FILE_INTERPOSER_OPEN(open64, (const char *path), (path), path)
FILE_INTERPOSER_OPEN(openat, (int folder, const char *path), (folder, path), path)
FILE_INTERPOSER_OPEN(openat64, (int folder, const char *path), (folder, path), path)

extern "C" int close(int fd)
{
    if (file_interposer::Watcher *const told = file_interposer::watcher.load())
        told->closing(fd);
    static const auto real_close = file_interposer::real<int (*)(int)>("close");
    return real_close(fd);
}

extern "C" ssize_t read(int fd, void *buffer, size_t count)
{
    if (file_interposer::Watcher *const told = file_interposer::watcher.load()) {
        const ssize_t allowed = told->reading(fd, count);
        if (allowed < 0)
            return -1;
        count = size_t(allowed);
    }
    static const auto real_read = file_interposer::real<ssize_t (*)(int, void *, size_t)>("read");
    return real_read(fd, buffer, count);
}

extern "C" ssize_t __read_chk(int fd, void *buffer, size_t count, size_t)
{
    return read(fd, buffer, count);
}

extern "C" int unlink(const char *path)
{
    if (file_interposer::Watcher *const told = file_interposer::watcher.load())
        told->removing(path);
    static const auto real_unlink = file_interposer::real<int (*)(const char *)>("unlink");
    return real_unlink(path);
}

extern "C" int unlinkat(int folder, const char *path, int flags)
{
    if (file_interposer::Watcher *const told = file_interposer::watcher.load())
        told->removing(path);
    static const auto real_unlinkat = file_interposer::real<int (*)(int, const char *, int)>("unlinkat");
    return real_unlinkat(folder, path, flags);
}
