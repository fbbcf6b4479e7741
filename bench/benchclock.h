#pragma once
// Wall times of the benchmarks of both programs, in milliseconds of the steady clock, and the
// processor time of the whole process beside them.

#include <chrono>
#include <ctime>

inline double ms_of(std::chrono::steady_clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

inline double ms_since(std::chrono::steady_clock::time_point start)
{
    return ms_of(std::chrono::steady_clock::now() - start);
}

/** Milliseconds of processor time the process has used, every thread's together. */
inline double process_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/** What a piece of work cost: its wall time and the processor time of the whole process, helper
 *  threads included, in ms. A machine that cannot run the helpers beside the caller pays the
 *  processor time. */
struct Cost {
    double wall_ms = 0;
    double cpu_ms = 0;
};

template <typename Work> Cost cost_of(Work work)
{
    const double cpu = process_cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    work();
    return {ms_since(start), process_cpu_ms() - cpu};
}
