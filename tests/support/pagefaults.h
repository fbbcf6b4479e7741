#pragma once
// The page faults a thread takes: a test of memory made ready counts those its work takes.

#include <sys/resource.h>

/** The page faults this thread has taken so far that found the page in memory. */
inline long minor_Faults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

/** The page faults every thread of the process has taken so far that found the page in memory. */
inline long process_Minor_Faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
