#pragma once
// Waits for what a program does, with a bound generous enough for a busy machine: the condition,
// not the bound, ends the wait. Unlike QTRY_VERIFY_WITH_TIMEOUT, a wait that fails costs its bound
// once (QTRY waits twice as long again to report the bound it would have needed).

#include "timefactor.h"

#include <QtTest>

/** The bound of a wait for what a program does: no busy machine takes that long (reading and
 *  checking a 256 MB update beside four busy loops at a load of 50 took more than 30 s), times the
 *  run's time factor (under the emulator the same work takes ten times as long). */
inline const int generous_Wait_Ms = 120000 * test_time_factor();

/** Unless condition holds, runs the event loop until it does; fails the test when it does not
 *  within the bound. */
#define WAIT_VERIFY(condition)                                                                          \
    QVERIFY2(bool(condition) || QTest::qWaitFor([&] { return bool(condition); }, generous_Wait_Ms),     \
             "not within the bound: " #condition)

/** Unless actual equals expected, runs the event loop until it does; then compares them. */
#define WAIT_COMPARE(actual, expected)                                                                  \
    do {                                                                                                \
        if (!((actual) == (expected)))                                                                  \
            (void)QTest::qWaitFor([&] { return (actual) == (expected); }, generous_Wait_Ms);            \
        QCOMPARE(actual, expected);                                                                     \
    } while (false)
