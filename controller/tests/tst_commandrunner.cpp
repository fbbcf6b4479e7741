// The command runner off the board: every command is logged, only scripts under the data root run
// ("sync" too is only logged: a PC's whole disk is not ours to flush, and our files flush themselves).
// Commands started beside the main loop end on their own or are ended, with what they started, at
// their limit of board time (a stub clock here).

#include "hw/board_clock.h"
#include "hw/commandrunner.h"
#include "hw/platform.h"

#include "filebytes.h"
#include "processstate.h"
#include "skippedrun.h"
#include "waitfor.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each test function runs after init(), so every test gets its own fresh root directory and the
// stub clock as board time.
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
    void startedCommandEnds_data();
    void startedCommandEnds();
    void hungScriptIsEndedAtItsLimit();

private:
    QStringList logLines() const;
    QString writeScript(const QString &folder, const QString &name, const QString &marker) const;
    /** The executable file usb_disk_plug of the root holding text; its path. */
    QString writePlugScript(const QByteArray &text) const;

    // Replaced in init() before every test; resetting the QScopedPointer destroys the previous
    // QTemporaryDir, which removes its directory.
    QScopedPointer<QTemporaryDir> root;
    // The clock starts at 1000 and only hungScriptIsEndedAtItsLimit advances it, so the limit
    // passed to start() is never reached in any other test.
    StubClock clock{1000};
};

void TestCommandRunner::init()
{
    root.reset(new QTemporaryDir);
    QVERIFY(root->isValid());
    // The runner under test reads its data root from this variable, so the root checks measure
    // against this test's own directory.
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    // Every expectation below is of the off-board runner, where most commands are only logged; on
    // a board the test stops here.
    QVERIFY(!on_board());
    set_board_clock(&clock);
}

// Returns an empty list when there is no log yet. SkipEmptyParts drops the empty piece after the
// final newline, so a log of one command gives exactly one entry.
QStringList TestCommandRunner::logLines() const
{
    QFile log(CommandRunner::logPath());
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The script writes its first argument into marker. Reading marker afterwards shows both that the
// script ran and what argument it got. An empty return means the file could not be created.
QString TestCommandRunner::writeScript(const QString &folder, const QString &name,
                                       const QString &marker) const
{
    const QString path = folder + "/" + name;
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // Because "$1" is quoted, echo receives the argument as one word, so shell syntax inside it is
    // written out literally rather than executed.
    script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\n").arg(marker).toUtf8());
    script.close();
    // The owner execute bit lets the runner start the script directly, without /bin/sh.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

QString TestCommandRunner::writePlugScript(const QByteArray &text) const
{
    const QString path = root->filePath("usb_disk_plug");
    QFile script(path);
    // A short write counts as a failure too, so a caller's isEmpty() check catches both cases.
    if (!script.open(QIODevice::WriteOnly) || script.write(text) != text.size())
        return {};
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Each log line is the program and its arguments joined by blanks. An argument that contains a
// blank, or is empty, is single-quoted: "a b" becomes 'a b' and "" becomes ''.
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

    // The exit code is 0 although nothing ran. Off the board these programs are only logged, and
    // each leaves exactly one log line.
    QCOMPARE(CommandRunner::instance().run(program, arguments), 0);
    QCOMPARE(logLines(), QStringList{line});
}

void TestCommandRunner::runsScriptsUnderTheRoot()
{
    const QString marker = root->filePath("ran");
    const QString script = writeScript(root->path(), "read_local_sh", marker);
    // The marker receives "; rm -rf x" verbatim, which shows it reached the script as a single
    // argument and was never parsed by a shell.
    QCOMPARE(CommandRunner::instance().run(script, {"; rm -rf x"}), 0);
    QFile ran(marker);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(ran.readAll(), QByteArray("; rm -rf x\n"));
    QCOMPARE(CommandRunner::instance().run("sync"), 0);
    // The script's line comes first, in call order, with its argument quoted because it contains
    // blanks; "sync" follows, logged only.
    QCOMPARE(logLines(), (QStringList{script + " '; rm -rf x'", "sync"}));
}

void TestCommandRunner::refusesScriptsOutsideTheRoot()
{
    QTemporaryDir elsewhere;
    const QString marker = elsewhere.filePath("ran");
    const QString outside = writeScript(elsewhere.path(), "script", marker);
    // A symlink inside the root that points outside it. It is refused, so the check follows where
    // the file really lies, not the path that was given.
    QVERIFY(QFile::link(outside, root->filePath("link_sh")));

    CommandRunner::instance().run(outside);
    CommandRunner::instance().run(root->filePath("link_sh"));
    // A path that climbs out of the root with ".." is refused as well.
    CommandRunner::instance().run(root->filePath("../escape_sh"));

    // None of the three commands ran, yet all three were logged.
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

    // run() returns the script's own exit status, here 3.
    QCOMPARE(CommandRunner::instance().run(path), 3);
}

void TestCommandRunner::runsRootScriptsThroughTheShell()
{
    QTemporaryDir elsewhere;
    const QString inside = writeScript(root->path(), "usb_disk_plug", root->filePath("ran"));
    const QString outside = writeScript(elsewhere.path(), "usb_disk_plug", elsewhere.filePath("ran"));
    // With its execute bit removed, the script under the root must still run when passed to
    // /bin/sh.
    QFile(inside).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);   // sh needs no x bit

    QCOMPARE(CommandRunner::instance().run("/bin/sh", {inside, "plugged"}), 0);
    // /bin/sh given a script outside the root is refused.
    CommandRunner::instance().run("/bin/sh", {outside});
    // /bin/sh -c with a command string is refused too, although it is logged.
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
    int exitCode = -1;
    // Off the board, startOnBoardOnly returns a command that has already ended with 0. The script
    // never runs (no marker is written), and only its command line is logged.
    QVERIFY(CommandRunner::instance().startOnBoardOnly(script, {}, CommandRunner::TimeoutMs)->hasEnded(exitCode));
    QCOMPARE(exitCode, 0);
    QVERIFY(!QFile::exists(marker));
    QCOMPARE(logLines(), QStringList{script});
}

void TestCommandRunner::startedCommandEnds_data()
{
    QTest::addColumn<QString>("program");          // "script": the script of the root written with the text below
    QTest::addColumn<QStringList>("arguments");    // the same
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("exitCode");

    // The scripts that run wait until the test has looked at them once (a minute at most).
    const QByteArray held("for i in $(seq 6000); do [ -e \"$0.go\" ] && break; sleep 0.01; done\n");
    QTest::newRow("slow script") << "/bin/sh" << QStringList{"script"}
                                 << held + "sleep 1\necho done > \"$0.done\"\nexit 3\n" << 3;
    // Death by a signal is reported as exit code -1.
    QTest::newRow("killed by a signal") << "/bin/sh" << QStringList{"script"} << held + "kill -9 $$\n" << -1;
    // The file is executable but has no "#!" line, so it cannot be started directly. This gives -1
    // and a "did not start" warning.
    QTest::newRow("not a program") << "script" << QStringList() << QByteArray("no interpreter named\n") << -1;
    // mount is only recorded off the board, so it ends at once with 0. The empty script file
    // written for this row is never used.
    QTest::newRow("only recorded") << "mount" << QStringList{"/dev/sdb1", "/mnt/usb"} << QByteArray() << 0;
}

void TestCommandRunner::startedCommandEnds()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, text);
    QFETCH(int, exitCode);

    const QString script = writePlugScript(text);
    QVERIFY(!script.isEmpty());
    // The placeholder "script" is replaced by the written script's path, both in the arguments and
    // as the program.
    arguments.replaceInStrings(QRegularExpression("^script$"), script);
    if (program == "script")
        program = script;
    // Only the "not a program" row has -1 with no arguments. It is the one row that fails to
    // start, so only its warning is expected.
    const bool starts = !(exitCode == -1 && arguments.isEmpty());
    if (!starts)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^command did not start: " + QRegularExpression::escape(script)));

    // Returns at once; the end of a command that runs is taken on a later turn of the event
    // loop, never waited for. One that could not start has ended already.
    const auto command = CommandRunner::instance().start(program, arguments, 60000);
    int ended = -2;
    const bool recorded = program == "mount";
    // Under the ARM emulator a program that cannot run shows only by the spawned child's end.
    if (!(under_emulator() && !starts))
        QCOMPARE(command->hasEnded(ended), recorded || !starts);
    // Releases the held scripts. It is written for every row, and rows without a waiting script
    // ignore it.
    QVERIFY(write_file(script + ".go", QByteArray()));
    WAIT_VERIFY(command->hasEnded(ended));
    QCOMPARE(ended, exitCode);
    // The .done file exists only for the script that ran through to its final exit 3.
    QCOMPARE(QFile::exists(script + ".done"), exitCode == 3);
    // Whatever the outcome, the log holds exactly the runner's own rendering of the command line.
    QCOMPARE(logLines(), QStringList{CommandRunner::commandLine(program, arguments)});
}

void TestCommandRunner::hungScriptIsEndedAtItsLimit()
{
    // The shell records its own PID, starts a 600 s sleep in the background, records that PID, and
    // then waits for it. Without the limit it would hang for ten minutes.
    const QString script = writePlugScript("echo $$ > \"$0.shell\"\nsleep 600 &\necho $! > \"$0.sleeper\"\nwait\n");
    QVERIFY(!script.isEmpty());

    const auto command = CommandRunner::instance().start("/bin/sh", {script}, 5000);
    // The shell writes its PID before the sleeper's, so a non-empty sleeper file means both PIDs
    // can be read.
    WAIT_VERIFY(QFile(script + ".sleeper").size() > 0);
    QFile shell(script + ".shell"), sleeper(script + ".sleeper");
    QVERIFY(shell.open(QIODevice::ReadOnly));
    QVERIFY(sleeper.open(QIODevice::ReadOnly));
    const QByteArray shellPid = shell.readAll().trimmed(), sleeperPid = sleeper.readAll().trimmed();
    int ended = -2;
    // 4999 ms after the start at clock 1000, the 5000 ms limit is one millisecond away, so the
    // command must still be running.
    clock.advance(4999);
    QVERIFY(!command->hasEnded(ended));
    QVERIFY(!process_ended(shellPid));

    // At its limit the script is ended by its PID, with the sleep it started, and that is logged.
    clock.advance(1);
    QTest::ignoreMessage(QtWarningMsg, qPrintable("command still running after 5000 ms, ended: pid " + shellPid
                                                  + " /bin/sh " + script));
    // The check that first finds the limit reached logs the warning and ends the processes. Yet it
    // still reports the command as not ended; the end is seen on a later check.
    QVERIFY(!command->hasEnded(ended));
    WAIT_VERIFY(command->hasEnded(ended));
    QCOMPARE(ended, -1);
    // The background sleep is ended along with the shell and is not left running.
    WAIT_VERIFY(process_ended(sleeperPid));
    QVERIFY(process_ended(shellPid));
}

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_commandrunner.moc"
