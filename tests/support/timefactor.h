#pragma once
// How many times slower the code of this test run is than on a PC: under the ARM emulator and the
// sanitizers the test run names it in VELMORA_TEST_TIME_FACTOR (the factor of the tests' own
// bounds). A bound that the program itself keeps on its board is scaled by it in a test that
// judges the program's own count of time; on a PC it stays as it is.

#include <QtGlobal>

inline int test_time_factor()
{
    bool read = false;
    const int factor = qEnvironmentVariableIntValue("VELMORA_TEST_TIME_FACTOR", &read);
    return read && factor > 0 ? factor : 1;
}
