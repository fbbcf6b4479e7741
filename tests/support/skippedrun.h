#pragma once
// A test case that truly cannot run on this machine is skipped, and then the whole run says so: it
// ends with skipped_Run_Code when nothing failed, which ctest, told by the test's SKIP_RETURN_CODE
// property, shows as a skipped test instead of a passed one. A tool the set-up installs being
// missing is no reason to skip: that is a failure.
//
// Use: SKIP_HERE(reason) in place of QSKIP, and SKIPPABLE_TEST_MAIN(Class, QApplication) (or
// QCoreApplication) in place of QTEST_MAIN; set_tests_properties(... SKIP_RETURN_CODE 77).

#include <QtTest>

/** True when the test runs under the ARM emulator: the armhf test run names it in VELMORA_EMULATOR. */
inline bool under_emulator()
{
    return qEnvironmentVariableIsSet("VELMORA_EMULATOR");
}

/** The words that start a program of this build as the test runs: the emulator and its options
 *  under the emulator, none on a PC. */
inline QStringList emulator_Command()
{
    return qEnvironmentVariable("VELMORA_EMULATOR").split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

/** The exit code of a run in which a case was skipped and none failed. */
constexpr int skipped_Run_Code = 77;

/** Whether a case of this run was skipped. */
inline bool &case_Skipped()
{
    static bool skipped = false;
    return skipped;
}

#define SKIP_HERE(reason)                                                                               \
    do {                                                                                                \
        case_Skipped() = true;                                                                          \
        QSKIP(reason);                                                                                  \
    } while (false)

#define SKIPPABLE_TEST_MAIN(TestObject, Application)                                                    \
    int main(int argc, char *argv[])                                                                    \
    {                                                                                                   \
        Application app(argc, argv);                                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                        \
        TestObject test;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                      \
        const int failed = QTest::qExec(&test, argc, argv);                                             \
        return failed == 0 && case_Skipped() ? skipped_Run_Code : failed;                               \
    }
