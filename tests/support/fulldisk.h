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

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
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
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
    QVERIFY2(probe.waitForFinished(60000), qPrintable("unshare --mount did not finish: " + probe.errorString()));
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        SKIP_HERE(qPrintable(QStringLiteral("no private mount namespace here (unshare --mount: %1)")
                                 .arg(QString::fromLocal8Bit(probe.readAll()).trimmed() + probe.errorString())));

    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag());
    constexpr int refused = 77;
    const QString script = QStringLiteral("mount -t tmpfs -o size=%1k velmora_full \"$1\" || exit %2; "
                                          "VELMORA_TMPFS=\"$1\" exec \"$2\" \"$3\"")
                               .arg(kilobytes)
                               .arg(refused);
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), mountPoint.path(),
                 QCoreApplication::applicationFilePath(), function});
    QVERIFY2(child.waitForFinished(60000), "the full-disk child did not finish");
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitCode() == refused)
        SKIP_HERE(qPrintable(QStringLiteral("no tmpfs could be mounted: %1").arg(output.trimmed())));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
}

#define FULL_DISK_TEST(kilobytes)                                                                       \
    do {                                                                                                \
        if (full_Disk_Folder().isEmpty()) {                                                             \
            run_On_Full_Disk(kilobytes);                                                                \
            return;                                                                                     \
        }                                                                                               \
    } while (false)
