#pragma once
// Wall times of the benchmarks of both programs, in milliseconds of the steady clock.

#include <chrono>

inline double ms_of(std::chrono::steady_clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

inline double ms_since(std::chrono::steady_clock::time_point start)
{
    return ms_of(std::chrono::steady_clock::now() - start);
}
