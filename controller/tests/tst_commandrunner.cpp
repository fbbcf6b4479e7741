// The command runner off the board: every command is logged, only "sync" and scripts under the
// data root run.

#include "hw/commandrunner.h"
#include "hw/platform.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCommandRunner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void runsNothingHarmful_data();
    void runsNothingHarmful();
    void runsScriptsUnderTheRoot();
    void refusesScriptsOutsideTheRoot();
    void reportsAFailingScript();
    void runsRootScriptsThroughTheShell();
    void boardOnlyProgramsAreOnlyRecorded();
    void slowScriptIsLeftToFinish();

private:
    QStringList logLines() const;
    QString writeScript(const QString &folder, const QString &name, const QString &marker) const;

    QScopedPointer<QTemporaryDir> root;
};

void TestCommandRunner::init()
{
    root.reset(new QTemporaryDir);
    QVERIFY(root->isValid());
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    QVERIFY(!on_board());
}

QStringList TestCommandRunner::logLines() const
{
    QFile log(CommandRunner::logPath());
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

QString TestCommandRunner::writeScript(const QString &folder, const QString &name,
                                       const QString &marker) const
{
    const QString path = folder + "/" + name;
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

void TestCommandRunner::runsNothingHarmful_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");

    QTest::newRow("killall") << "killall" << QStringList{"-9", "guard"} << "killall -9 guard";
    QTest::newRow("reboot") << "reboot" << QStringList{} << "reboot";
    QTest::newRow("ifconfig") << "ifconfig" << QStringList{"eth0", "10.0.0.9"} << "ifconfig eth0 10.0.0.9";
    QTest::newRow("blank argument") << "cp" << QStringList{"a b", ""} << "cp 'a b' ''";
}

void TestCommandRunner::runsNothingHarmful()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);

    QCOMPARE(CommandRunner::instance().run(program, arguments), 0);
    QCOMPARE(logLines(), QStringList{line});
}

void TestCommandRunner::runsScriptsUnderTheRoot()
{
    const QString marker = root->filePath("ran");
    const QString script = writeScript(root->path(), "read_local_sh", marker);
    QByteArray output;

    QCOMPARE(CommandRunner::instance().run(script, {"; rm -rf x"}), 0);
    QFile ran(marker);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(ran.readAll(), QByteArray("; rm -rf x\n"));
    QCOMPARE(CommandRunner::instance().run("sync", {}, &output), 0);
    QCOMPARE(logLines(), (QStringList{script + " '; rm -rf x'", "sync"}));
}

void TestCommandRunner::refusesScriptsOutsideTheRoot()
{
    QTemporaryDir elsewhere;
    const QString marker = elsewhere.filePath("ran");
    const QString outside = writeScript(elsewhere.path(), "script", marker);
    QVERIFY(QFile::link(outside, root->filePath("link_sh")));

    CommandRunner::instance().run(outside);
    CommandRunner::instance().run(root->filePath("link_sh"));
    CommandRunner::instance().run(root->filePath("../escape_sh"));

    QVERIFY(!QFile::exists(marker));
    QCOMPARE(logLines().size(), 3);
}

void TestCommandRunner::reportsAFailingScript()
{
    const QString path = root->filePath("fails_sh");
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 3\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    QCOMPARE(CommandRunner::instance().run(path), 3);
}

void TestCommandRunner::runsRootScriptsThroughTheShell()
{
    QTemporaryDir elsewhere;
    const QString inside = writeScript(root->path(), "usb_disk_plug", root->filePath("ran"));
    const QString outside = writeScript(elsewhere.path(), "usb_disk_plug", elsewhere.filePath("ran"));
    QFile(inside).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);   // sh needs no x bit

    QCOMPARE(CommandRunner::instance().run("/bin/sh", {inside, "plugged"}), 0);
    CommandRunner::instance().run("/bin/sh", {outside});
    CommandRunner::instance().run("/bin/sh", {"-c", "touch " + elsewhere.filePath("ran")});

    QCOMPARE(QFile(root->filePath("ran")).open(QIODevice::ReadOnly), true);
    QVERIFY(!QFile::exists(elsewhere.filePath("ran")));
    QCOMPARE(logLines(), (QStringList{"/bin/sh " + inside + " plugged", "/bin/sh " + outside,
                                      "/bin/sh -c 'touch " + elsewhere.filePath("ran") + "'"}));
}

void TestCommandRunner::boardOnlyProgramsAreOnlyRecorded()
{
    const QString marker = root->filePath("ran");
    const QString script = writeScript(root->path(), "touch_calibrate", marker);
    QCOMPARE(CommandRunner::instance().runOnBoardOnly(script), 0);
    QVERIFY(!QFile::exists(marker));
    QCOMPARE(logLines(), QStringList{script});
}

void TestCommandRunner::slowScriptIsLeftToFinish()
{
    const QString marker = root->filePath("done");
    const QString script = root->filePath("usb_disk_plug");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("sleep 1\necho done > '%1'\n").arg(marker).toUtf8());
    file.close();

    // Not finished within its wait: reported as -1, yet not ended, so its work is still done.
    QCOMPARE(CommandRunner::instance().runLeftRunning("/bin/sh", {script}, 50), -1);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);

    QCOMPARE(CommandRunner::instance().runLeftRunning("/bin/sh", {script}, 10000), 0);
    QCOMPARE(logLines(), (QStringList{"/bin/sh " + script, "/bin/sh " + script}));
}

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_commandrunner.moc"
