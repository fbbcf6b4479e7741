#pragma once
// Saving onto a full disk, for real: the test function runs again in a child process inside a
// private mount namespace (unshare, as root) over a small tmpfs that the child fills before it
// saves. Where no mount namespace can be had (not root), the test is skipped with the reason, and
// ctest shows it as skipped (skippedrun.h).
//
// Use: the first line of a test function is FULL_DISK_TEST(kilobytes); below it the function runs
// in the child, with the tmpfs at full_Disk_Folder(). The test's main is
// SKIPPABLE_TEST_MAIN(Class, QApplication), and its ctest property SKIP_RETURN_CODE is 77.

#include "skippedrun.h"
#include "spawnedprogram.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

/** The tmpfs folder in the child; empty in the parent. */
inline QString full_Disk_Folder()
{
    return qEnvironmentVariable("VELMORA_TMPFS");
}

/** Writes into folder until its file system holds no byte more; false when it never filled. */
inline bool fill_Disk(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
    return filler.size() > 0;
}

/** In the parent: runs the current test function (and data row) in the child on a tmpfs of
 *  kilobytes and fails with the child's output when the child fails. */
inline void run_On_Full_Disk(int kilobytes)
{
    const ProgramRun probe = run_program(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
    if (probe.exitCode != 0)
        SKIP_HERE(qPrintable(QStringLiteral("no private mount namespace here (unshare --mount: %1)")
                                 .arg(QString::fromLocal8Bit(probe.output + probe.errors).trimmed())));

    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag());
    constexpr int refused = 77;
    const QString script = QStringLiteral("mount -t tmpfs -o size=%1k velmora_full \"$1\" || exit %2; "
                                          "folder=$1; shift; VELMORA_TMPFS=\"$folder\" exec \"$@\"")
                               .arg(kilobytes)
                               .arg(refused);
    // The child is this test run again, under the emulator where this one runs under it.
    const QStringList child = QStringList{QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                          QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                                          script, QStringLiteral("sh"), mountPoint.path()}
                              + emulator_Command() + QStringList{QCoreApplication::applicationFilePath(), function};
    const ProgramRun run = run_program(QStringLiteral("unshare"), child, std::nullopt, QString(), 600000);
    const QString output = QString::fromLocal8Bit(run.output + run.errors);
    if (run.exitCode == refused)
        SKIP_HERE(qPrintable(QStringLiteral("no tmpfs could be mounted: %1").arg(output.trimmed())));
    QVERIFY2(run.exitCode == 0, qPrintable("the full-disk child failed or did not finish: " + output));
}

#define FULL_DISK_TEST(kilobytes)                                                                       \
    do {                                                                                                \
        if (full_Disk_Folder().isEmpty()) {                                                             \
            run_On_Full_Disk(kilobytes);                                                                \
            return;                                                                                     \
        }                                                                                               \
    } while (false)
