#pragma once
// A test function run again in a child process whose address space is bounded, so that a fault
// that allocates without bound fails the test instead of taking the machine's memory.
//
// Use: the first line of a test function is MEMORY_LIMIT_TEST(megabytes); below it the function runs
// in the child, which may map megabytes more than it held when the function began. The ARM
// emulator takes no bound on a program's address space (it keeps the whole of its own): there the
// function is skipped, and the test's main is SKIPPABLE_TEST_MAIN (skippedrun.h).

#include <QFile>
#include <QtTest>

#include "childtest.h"
#include "skippedrun.h"

#include <sys/resource.h>

/** The megabytes the child may add; 0 in the parent. */
inline int memory_Limit_Megabytes()
{
    return qEnvironmentVariableIntValue("VELMORA_MEMORY_LIMIT");
}

/** A size the kernel tells of the process now, in bytes ("VmSize:" mapped, "VmRSS:" resident),
 *  or 0 when it cannot be read. */
inline qint64 process_Status_Bytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

/** The address space the process maps now, in bytes, or 0 when it cannot be read. */
inline qint64 mapped_Bytes()
{
    return process_Status_Bytes("VmSize:");
}

/** In the parent: runs the current test function (and data row) in the child under the limit
 *  and fails with the child's output when the child fails. */
inline void run_Under_Memory_Limit(int megabytes)
{
    const ProgramRun child = run_In_Test_Child(
        {QStringLiteral("VELMORA_MEMORY_LIMIT=%1").arg(megabytes),
         // A thread's own malloc arena maps 64 MB of address space it may never use; with the
         // program's workers beside the loop that would take the bound from what the code allocates.
         QStringLiteral("MALLOC_ARENA_MAX=1")});
    QVERIFY2(child.exitCode == 0, qPrintable("the memory-limited child failed or did not finish: " + QString::fromLocal8Bit(child.output + child.errors)));
}

/** In the child: no more than megabytes may be mapped beyond what is mapped now. */
inline void limit_Address_Space(int megabytes)
{
    const qint64 mapped = mapped_Bytes();
    QVERIFY(mapped > 0);
    rlimit limit{};
    QVERIFY(getrlimit(RLIMIT_AS, &limit) == 0);
    limit.rlim_cur = rlim_t(mapped + qint64(megabytes) * 1024 * 1024);
    QVERIFY(setrlimit(RLIMIT_AS, &limit) == 0);
}

#define MEMORY_LIMIT_TEST(megabytes)                                 \
    do {                                                             \
        if (under_emulator())                                        \
            SKIP_HERE("the ARM emulator bounds no address space");   \
        if (memory_Limit_Megabytes() == 0) {                         \
            run_Under_Memory_Limit(megabytes);                       \
            return;                                                  \
        }                                                            \
        limit_Address_Space(memory_Limit_Megabytes());               \
    } while (false)
