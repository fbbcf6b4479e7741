// Loaded into a program under test (LD_PRELOAD): a rename onto a file named KILL_AT_RENAME_OF kills
// the program instead, as a power cut or a kill does between a save's writing and its renaming.

#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

extern "C" int rename(const char *from, const char *to)
{
    const char *doomed = getenv("KILL_AT_RENAME_OF");
    const char *slash = strrchr(to, '/');
    if (doomed && strcmp(slash ? slash + 1 : to, doomed) == 0)
        raise(SIGKILL);
    using Rename = int (*)(const char *, const char *);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}
