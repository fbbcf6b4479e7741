// Loaded into a program under test (LD_PRELOAD): a rename onto a file named KILL_AT_RENAME_OF kills
// the program instead, as a power cut or a kill does between a save's writing and its renaming.
// Both the plain rename and renameat2 (which Qt's own file renames use) are caught. With
// KILL_AT_RENAME_NO_UNNAMED_FILES set, files cannot be made without a name (O_TMPFILE), as on a
// FAT stick or a board's storage, so that Qt's temporary files have names too.

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

namespace {

void kill_if_doomed(const char *to)
{
    const char *doomed = getenv("KILL_AT_RENAME_OF");
    const char *slash = strrchr(to, '/');
    if (doomed && strcmp(slash ? slash + 1 : to, doomed) == 0)
        raise(SIGKILL);
}

} // namespace

extern "C" int rename(const char *from, const char *to)
{
    kill_if_doomed(to);
    using Rename = int (*)(const char *, const char *);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    kill_if_doomed(to);
    using Rename = int (*)(int, const char *, int, const char *, unsigned int);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat2"));
    return real(fromFolder, from, toFolder, to, flags);
}

namespace {

bool unnamed_refused(int flags)
{
    if ((flags & O_TMPFILE) != O_TMPFILE || !getenv("KILL_AT_RENAME_NO_UNNAMED_FILES"))
        return false;
    errno = EOPNOTSUPP;
    return true;
}

mode_t mode_of(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

template <typename Open>
Open real_open(const char *name)
{
    return reinterpret_cast<Open>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Each of the C library's opens, whose leading parameters (in parentheses, as the arguments passed
// on) come before the flags.
#define KILL_AT_RENAME_LIST(...) __VA_ARGS__
#define KILL_AT_RENAME_OPEN(name, parameters, arguments)                                               \
    extern "C" int name(KILL_AT_RENAME_LIST parameters, int flags, ...)                                \
    {                                                                                                 \
        va_list more;                                                                                 \
        va_start(more, flags);                                                                        \
        const mode_t mode = mode_of(flags, more);                                                     \
        va_end(more);                                                                                 \
        if (unnamed_refused(flags))                                                                   \
            return -1;                                                                                \
        static const auto real = real_open<decltype(&name)>(#name);                                   \
        return real(KILL_AT_RENAME_LIST arguments, flags, mode);                                      \
    }
KILL_AT_RENAME_OPEN(open, (const char *path), (path))
KILL_AT_RENAME_OPEN(open64, (const char *path), (path))
KILL_AT_RENAME_OPEN(openat, (int folder, const char *path), (folder, path))
KILL_AT_RENAME_OPEN(openat64, (int folder, const char *path), (folder, path))
