// The board is chosen, never guessed. Tessaron2 started as a user starts it (the ARM build under the
// emulator, on this PC) runs no board command whatever its environment says: without the board and
// without --simulated-board it refuses to start, and on the simulated board the commands are only
// recorded while the data root's own list scripts do run. Stand-ins for the board's commands on the
// program's PATH tell whether any of them ran. What the program looks for to find its board is
// checked on made-up device trees.

#include "filebytes.h"
#include "hw/platform.h"
#include "spawnedprogram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/** The program as a user starts it: under the emulator in a cross build. */
QStringList program_command()
{
    QStringList command = QStringLiteral(PROGRAM_EMULATOR).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    command << QStringLiteral(TESSARON2);
    return command;
}

} // namespace

class TestBoardChoice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void boardPartsFound_data();
    void boardPartsFound();
    void thisMachineIsNoBoard();
    void refusedWithoutTheBoard_data();
    void refusedWithoutTheBoard();
    void simulatedBoardOnlyRecordsCommands();

private:
    /** The environment of the program: PATH with the stand-ins first, then extra. */
    QStringList environment(const QStringList &extra) const;
    /** What the stand-ins of the board's commands were run with, a line each. */
    QStringList boardCommandsRun() const { return QString::fromUtf8(file_bytes(ran())).split('\n', Qt::SkipEmptyParts); }
    QString ran() const { return folder->filePath("board_commands_ran"); }

    QScopedPointer<QTemporaryDir> folder;
};

void TestBoardChoice::init()
{
    folder.reset(new QTemporaryDir);
    QVERIFY(folder->isValid());
    for (const char *command : {"killall", "reboot", "date", "hwclock", "ifconfig", "route", "amixer", "mount",
                                "umount", "cp"}) {
        const QString path = folder->filePath(QStringLiteral("bin/") + command);
        QVERIFY(write_file(path, "#!/bin/sh\necho \"" + QByteArray(command) + " $*\" >> '" + ran().toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
}

QStringList TestBoardChoice::environment(const QStringList &extra) const
{
    return QStringList{QStringLiteral("PATH=%1:/usr/bin:/bin").arg(folder->filePath("bin"))} + extra;
}

void TestBoardChoice::boardPartsFound_data()
{
    QTest::addColumn<QByteArray>("compatible");   // the device tree's, NUL-separated
    QTest::addColumn<QByteArray>("model");        // the device tree's, NUL-ended
    QTest::addColumn<QString>("pio");             // the PIO block's node, relative to the tree
    QTest::addColumn<QStringList>("devices");     // in the device folder
    QTest::addColumn<QByteArray>("identity");     // the board identity file's bytes; none when null
    QTest::addColumn<QStringList>("missing");     // %1 the tree, %2 the device folder, %3 the identity file

    const QStringList all = {"ttyS1", "ttyS2", "mem"};
    // What the controller's package installs.
    const QByteArray installed = file_bytes(QStringLiteral(SOURCE_ROOT "/controller/hw/board_identity"));
    const QByteArray h3("allwinner,sun8i-h3\0", 19);
    const QByteArray orangePi("xunlong,orangepi-one\0allwinner,sun8i-h3\0", 41);
    const QByteArray bananaPi("lemaker,bananapi\0allwinner,sun7i-a20\0", 38);
    const QString stock = QStringLiteral("no board identity in %3 (the controller's package installs it); the "
                                         "device tree names \"%1\"");
    QTest::newRow("the board") << h3 << QByteArray() << "soc/pinctrl@1c20800" << all << installed << QStringList();
    QTest::newRow("an older kernel's padded address") << h3 << QByteArray() << "soc@01c00000/pinctrl@01c20800" << all
                                                      << installed << QStringList();
    QTest::newRow("a stock Orange Pi One") << orangePi << QByteArray("Xunlong Orange Pi One\0", 22)
                                           << "soc/pinctrl@1c20800" << all << QByteArray()
                                           << QStringList{stock.arg("Xunlong Orange Pi One")};
    QTest::newRow("a stock Banana Pi") << bananaPi << QByteArray("LeMaker Banana Pi\0", 18)
                                       << "soc@01c00000/pinctrl@01c20800" << all << QByteArray()
                                       << QStringList{stock.arg("LeMaker Banana Pi")};
    QTest::newRow("a Banana Pi with an identity of other words")
        << bananaPi << QByteArray("LeMaker Banana Pi\0", 18) << "soc/pinctrl@1c20800" << all
        << QByteArray("Banana Pi\n") << QStringList{stock.arg("LeMaker Banana Pi")};
    QTest::newRow("another maker's ARM board") << QByteArray("raspberrypi,3-model-b\0brcm,bcm2837\0", 35)
                                               << QByteArray() << "soc/gpio@7e200000" << all << installed
                                               << QStringList{"no Allwinner SoC named in %1/compatible"};
    QTest::newRow("an Allwinner SoC without that PIO block") << QByteArray("allwinner,sun50i-h6\0", 20)
                                                             << QByteArray() << "soc/pinctrl@300b000" << all
                                                             << installed
                                                             << QStringList{"no PIO block at 0x01C20800 in %1"};
    QTest::newRow("the second serial port missing") << h3 << QByteArray() << "soc/pinctrl@1c20800"
                                                    << QStringList{"ttyS1", "mem"} << installed
                                                    << QStringList{"no %2/ttyS2"};
    QTest::newRow("a PC: no device tree, no serial ports") << QByteArray() << QByteArray() << "" << QStringList{"mem"}
                                                           << QByteArray()
                                                           << QStringList{"no Allwinner SoC named in %1/compatible",
                                                                          "no %2/ttyS1", "no %2/ttyS2"};
}

void TestBoardChoice::boardPartsFound()
{
    QFETCH(QByteArray, compatible);
    QFETCH(QByteArray, model);
    QFETCH(QString, pio);
    QFETCH(QStringList, devices);
    QFETCH(QByteArray, identity);
    QFETCH(QStringList, missing);
    const QString tree = folder->filePath("device-tree");
    const QString dev = folder->filePath("dev");
    const QString identityFile = folder->filePath("korval/board_identity");
    QVERIFY(QDir().mkpath(tree) && QDir().mkpath(dev));
    if (!compatible.isEmpty())
        QVERIFY(write_file(tree + "/compatible", compatible));
    if (!model.isEmpty())
        QVERIFY(write_file(tree + "/model", model));
    if (!pio.isEmpty())
        QVERIFY(QDir().mkpath(tree + "/" + pio));
    for (const QString &device : devices)
        QVERIFY(write_file(dev + "/" + device, ""));
    if (!identity.isNull())
        QVERIFY(write_file(identityFile, identity));

    missing.replaceInStrings("%1", tree);
    missing.replaceInStrings("%2", dev);
    missing.replaceInStrings("%3", identityFile);
    QCOMPARE(missing_board_parts(tree, dev, identityFile), missing);
}

void TestBoardChoice::thisMachineIsNoBoard()
{
    QVERIFY(!missing_board_parts(QStringLiteral("/proc/device-tree"), QStringLiteral("/dev"),
                                 QStringLiteral("/korval/board_identity"))
                 .isEmpty());
}

void TestBoardChoice::refusedWithoutTheBoard_data()
{
    QTest::addColumn<QStringList>("extra");   // "%1": the data root
    QTest::newRow("nothing set") << QStringList();
    QTest::newRow("a data root") << QStringList{"TESSARON_ROOT=%1"};
    QTest::newRow("the board's data root named") << QStringList{"TESSARON_ROOT=/korval"};
    QTest::newRow("a platform named") << QStringList{"TESSARON_ROOT=%1", "TESSARON_PLATFORM=board"};
    QTest::newRow("offscreen") << QStringList{"TESSARON_ROOT=%1", "QT_QPA_PLATFORM=offscreen"};
}

void TestBoardChoice::refusedWithoutTheBoard()
{
    QFETCH(QStringList, extra);
    const QString root = folder->filePath("root");
    QVERIFY(QDir().mkpath(root));
    extra.replaceInStrings("%1", root);
    const QStringList command = program_command();

    const ProgramRun run = run_program(command.first(), command.mid(1), environment(extra));

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains("start it with --simulated-board to run it on the simulated board"), run.errors.constData());
    QVERIFY2(!run.errors.contains("command:") && !run.output.contains("command:"), run.errors.constData());
    QCOMPARE(boardCommandsRun(), QStringList());
    QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestBoardChoice::simulatedBoardOnlyRecordsCommands()
{
    const QString root = folder->filePath("root");
    const QString script = root + "/read_local_sh";
    QVERIFY(write_file(script, file_bytes(QStringLiteral(SOURCE_ROOT "/tools/sample_root/read_local_sh"))));
    QVERIFY(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString lists = root + "/xml_file_list";
    const QStringList command = program_command();

    // It runs until its list script has run (its lists written); then it is ended.
    const ProgramRun run = run_program(command.first(), command.mid(1) << QString::fromLatin1(SIMULATED_BOARD_OPTION),
                                       environment({"TESSARON_ROOT=" + root, "QT_QPA_PLATFORM=offscreen"}),
                                       QString(), 240000, [&] { return QFile::exists(lists); });

    QVERIFY2(QFile::exists(lists), run.errors.constData());
    const QStringList recorded = QString::fromUtf8(file_bytes(root + "/commands.log")).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(recorded.mid(0, 2), (QStringList{"killall -9 guard", script}));
    QVERIFY(file_bytes(root + "/Tessaron2.log").contains("Tessaron2 on the simulated board"));
    QCOMPARE(boardCommandsRun(), QStringList());
}

QTEST_GUILESS_MAIN(TestBoardChoice)
#include "tst_board_choice.moc"
