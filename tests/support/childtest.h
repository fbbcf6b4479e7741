#pragma once
// A test function run again in a child process of the test program: for what must not share a
// process with the tests after it (the program's quit and its statics, a signal's handling, a
// bound on the address space).

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QtTest>

#include "skippedrun.h"
#include "spawnedprogram.h"

/** True in a child that run_In_Test_Child() started. */
inline bool in_Test_Child()
{
    return qEnvironmentVariableIsSet("VELMORA_TEST_CHILD");
}

/** In the parent: the current test function (and data row) run again in a child, with the whole
 *  environment and extra; what the child came to. */
inline ProgramRun run_In_Test_Child(const QStringList &extra = {})
{
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag());
    QStringList environment = QProcessEnvironment::systemEnvironment().toStringList();
    environment << QStringLiteral("VELMORA_TEST_CHILD=1") << extra;
    // Under the emulator where this run is under it.
    QStringList command = emulator_Command() << QCoreApplication::applicationFilePath() << function;
    const QString program = command.takeFirst();
    return run_program(program, command, environment, QString(), 180000);
}

/** The first line of a test function that runs in a child: in the parent it runs the child and
 *  fails with the child's output when the child fails; below it, the function runs in the child. */
#define TEST_IN_CHILD()                                                                                       \
    do {                                                                                                      \
        if (!in_Test_Child()) {                                                                               \
            const ProgramRun child = run_In_Test_Child();                                                     \
            QVERIFY2(child.exitCode == 0, qPrintable("the child failed or did not finish: "                   \
                                                     + QString::fromLocal8Bit(child.output + child.errors))); \
            return;                                                                                           \
        }                                                                                                     \
    } while (false)
