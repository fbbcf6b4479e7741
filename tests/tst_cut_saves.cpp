// Saves cut short in both programs: each program is killed between writing a whole-file save and
// renaming it into place (tests/support/kill_at_rename), as a power cut or a kill leaves it, and
// started again. At that start it removes the temporary files that its own saves (and, on the
// controller, the uploads into its show folder) left in its own folders, with one log line, and
// nothing else: the saved files, the user's own files (backups named like the temporary files of
// other programs), look-alike names, folders, links, what a folder linked elsewhere holds and the
// stick's files stay.

#include "filebytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QRegularExpression kLogLine(QStringLiteral("removed the temporary files of cut saves: ([^\\n]*)"));

/** Every name below folder, sub folders' names with theirs, in order. */
QStringList names_below(const QString &folder)
{
    QStringList names;
    const QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        names << entry.fileName();
        if (entry.isDir() && !entry.isSymLink()) {
            for (const QString &inner : names_below(entry.filePath()))
                names << entry.fileName() + QLatin1Char('/') + inner;
        }
    }
    return names;
}

/** The names of folder that are the temporary files of a save of name: hidden, the name, a dot,
 *  six letters and the saves' mark. */
QStringList temporaries_of(const QString &folder, const QString &name)
{
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern("\\." + QRegularExpression::escape(name) + "\\.[A-Za-z]{6}\\.velmora-save"));
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(pattern);
}

int unused_port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

/** A program of the test started in folder: killed at the rename onto killAtRenameOf when given. */
void start(QProcess &program, const QString &path, const QString &folder, const QProcessEnvironment &base,
           const QString &killAtRenameOf = QString())
{
    QProcessEnvironment environment = base;
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    if (!killAtRenameOf.isEmpty()) {
        environment.insert("LD_PRELOAD", KILL_AT_RENAME);
        environment.insert("KILL_AT_RENAME_OF", killAtRenameOf);
        environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
    }
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(path, path == TESSARON2 ? QStringList{"--simulated-board"} : QStringList());
    QVERIFY(program.waitForStarted(10000));
}

/** Waits until the program has ended by the kill at the rename. */
void wait_for_the_kill(QProcess &program)
{
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
}

/** Whether a process still works in folder or below it: the list scripts a program started there
 *  outlive its kill and write their lists' temporary files until they end. */
bool someone_works_in(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
        if (cwd == canonical || cwd.startsWith(canonical + QLatin1Char('/')))
            return true;
    }
    return false;
}

/** Waits until what the ended program started in folder has ended too. */
void wait_for_its_helpers(const QString &folder)
{
    QVERIFY(QTest::qWaitFor([&] { return !someone_works_in(folder); }, 60000));
}

/** What a started program writes until its log line of removed files, or the line until matches
 *  (or its end, or a minute); the program is then ended. */
QString output_of_start(QProcess &program, const QRegularExpression &until = kLogLine)
{
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (!until.match(QString::fromUtf8(output)).hasMatch() && program.state() == QProcess::Running
           && waited.elapsed() < 60000) {
        program.waitForReadyRead(200);
        output += program.readAll();
    }
    program.kill();
    program.waitForFinished(10000);
    return QString::fromUtf8(output + program.readAll());
}

/** The files that the one log line of output names as removed, in order. */
QStringList removed_in(const QString &output)
{
    if (output.count(QStringLiteral("removed the temporary files of cut saves")) != 1)
        return {QStringLiteral("<not one log line>")};
    QStringList removed = kLogLine.match(output).captured(1).trimmed().split(QStringLiteral(", "));
    removed.sort();
    return removed;
}

/** The paths of names in folder, in order. */
QStringList paths_in(const QString &folder, const QStringList &names)
{
    const QDir dir(QFileInfo(folder).canonicalFilePath());
    QStringList paths;
    for (const QString &name : names)
        paths << dir.filePath(name);
    paths.sort();
    return paths;
}

} // namespace

class TestCutSaves : public QObject
{
    Q_OBJECT

private slots:
    // Tessaron2 is killed while the TCP link's clear command saves scene 0's cue file; the other
    // folders hold temporary files as such a kill leaves them.
    void controllerStart()
    {
        QTemporaryDir root;
        const QDir sample(QStringLiteral(SAMPLE_ROOT));
        for (const QString &name : sample.entryList(QDir::Files))
            QVERIFY(QFile::copy(sample.filePath(name), root.filePath(name)));
        const int port = unused_port();
        QVERIFY(write_file(root.filePath("config"), file_bytes_or_missing(root.filePath("config")).replace("server_port=9175", "server_port=" + QByteArray::number(port))));
        const QByteArray cues = file_bytes_or_missing(root.filePath("sys_cue0.lib"));

        // The user's own backups, named as the saved file, a dot and six letters.
        const QStringList backups = {"config.backup", "config.before", "Tessaron2.backup", "update.backup", "language.backup",
                                     "dev_USER_manufactor.xml.backup", "sys_dev0.lib.backup", "my_usb.backup",
                                     "autofire/show.wav.backup", "autofire/finale.dot2.before", "autofire/current_proj.backup",
                                     "manualfire/scene1.xml.backup", "picture0/p1.backup"};
        const QStringList lookAlikes = {"sys_cue0.lib.AbCdEf.velmora-save", ".sys_cue0.lib.AbCdE.velmora-save",
                                        ".sys_cue0.lib.AbCdEf.velmora-saved", ".sys_cue0.lib.Ab1dEf.velmora-save",
                                        "autofire/.notes.part", "autofire/show.dot2.part", ".config.part",
                                        "manualfire/.scene1.dot2.part", "mnt/usb/.sys_cue0.lib.AbCdEf.velmora-save",
                                        "mnt/usb/autofire/.show.dot2.part"};
        for (const QString &name : backups + lookAlikes)
            QVERIFY(write_file(root.filePath(name), "keep"));
        QVERIFY(QDir(root.path()).mkdir(".sys_dev1.lib.QwErTy.velmora-save"));
        QVERIFY(QFile::link(root.filePath("config"), root.filePath(".config.XyZabc.velmora-save")));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TESSARON_ROOT", root.path());
        QProcess killed;
        start(killed, TESSARON2, root.path(), environment, "sys_cue0.lib");
        QTcpSocket link;
        const auto listening = [&] {   // once the program has opened its link
            link.abort();
            link.connectToHost(QHostAddress::LocalHost, quint16(port));
            return link.waitForConnected(500) || killed.state() != QProcess::Running;
        };
        QVERIFY(QTest::qWaitFor(listening, 30000));
        QCOMPARE(link.state(), QAbstractSocket::ConnectedState);
        link.write("\xF6");
        QVERIFY(link.waitForBytesWritten(5000));
        wait_for_the_kill(killed);
        wait_for_its_helpers(root.path());

        const QStringList cut = temporaries_of(root.path(), "sys_cue0.lib");
        QCOMPARE(cut.size(), 1);
        QCOMPARE(file_bytes_or_missing(root.filePath("sys_cue0.lib")), cues);
        // Other folders' saves, cut as that one was, and uploads cut by a killed FTP service.
        const QStringList leftByHand = {"autofire/.current_proj.KqLmNo.velmora-save", "autofire/.demo.wav.PoIuYt.velmora-save",
                                        "picture0/.p3.ZxCvBn.velmora-save", "manualfire/.scene1.xml.QwErTy.velmora-save",
                                        "autofire/.demo.dot2.part", "autofire/.Song One.WAV.part", "autofire/.demo.csv.part"};
        for (const QString &name : leftByHand)
            QVERIFY(write_file(root.filePath(name), "cut"));
        // A folder of the data root linked elsewhere: what lies there is not the program's.
        QTemporaryDir elsewhere;
        const QString notOurs = elsewhere.filePath(".p1.AsDfGh.velmora-save");
        QVERIFY(write_file(notOurs, "not ours"));
        QVERIFY(QFile::link(elsewhere.path(), root.filePath("picture1")));
        const QStringList before = names_below(root.path());

        QProcess next;
        start(next, TESSARON2, root.path(), environment);
        const QStringList removed = QStringList{cut.first()} + leftByHand;
        QCOMPARE(removed_in(output_of_start(next)), paths_in(root.path(), removed));
        wait_for_its_helpers(root.path());
        QCOMPARE(file_bytes_or_missing(root.filePath("sys_cue0.lib")), cues);
        const QStringList after = names_below(root.path());
        for (const QString &name : removed) {
            QVERIFY(before.contains(name));
            QVERIFY(!after.contains(name));
        }
        for (const QString &name : before)
            QVERIFY2(after.contains(name) || removed.contains(name), qPrintable(name));
        for (const QString &name : backups + lookAlikes + QStringList{".sys_dev1.lib.QwErTy.velmora-save", ".config.XyZabc.velmora-save"})
            QVERIFY2(after.contains(name), qPrintable(name));
        for (const QString &name : backups)
            QCOMPARE(file_bytes_or_missing(root.filePath(name)), QByteArray("keep"));
        QCOMPARE(file_bytes_or_missing(notOurs), QByteArray("not ours"));
    }

    // Tessaron2 cut while a show's files from a stick were renamed in, one after the other: the
    // music is in place, the download file and the cue list wait beside the old ones under their
    // temporary names, with the record of the renames. The next start completes the show before
    // anything reads it: the new show whole, nothing of the cut left.
    void controllerCompletesAShowCutBetweenItsRenames()
    {
        QTemporaryDir root;
        const QDir sample(QStringLiteral(SAMPLE_ROOT));
        for (const QString &name : sample.entryList(QDir::Files))
            QVERIFY(QFile::copy(sample.filePath(name), root.filePath(name)));
        const QStringList show{"big.csv", "big.dot2", "big.wav"};
        for (const QString &name : show)
            QVERIFY(write_file(root.filePath("autofire/" + name), "old " + name.toUtf8()));
        const QMap<QString, QString> staged{{"big.csv", ".big.csv.GhIjKl.velmora-save"},
                                            {"big.dot2", ".big.dot2.AbCdEf.velmora-save"},
                                            {"big.wav", ".big.wav.MnOpQr.velmora-save"}};
        QByteArray record;
        for (const QString &name : show) {
            record += staged[name].toUtf8() + '\t' + name.toUtf8() + '\n';
            QVERIFY(write_file(root.filePath("autofire/" + (name == "big.wav" ? name : staged[name])), "new " + name.toUtf8()));
        }
        QVERIFY(write_file(root.filePath("autofire/.big.velmora-set"), record));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TESSARON_ROOT", root.path());
        QProcess next;
        start(next, TESSARON2, root.path(), environment);
        const QString output = output_of_start(next, QRegularExpression("a set of files cut while it was renamed in"));
        QVERIFY2(output.contains("completed: big.csv, big.dot2"), qPrintable(output));
        for (const QString &name : show)
            QCOMPARE(file_bytes_or_missing(root.filePath("autofire/" + name)), "new " + name.toUtf8());
        const QStringList left = QDir(root.filePath("autofire")).entryList({".big*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList());
    }

    // Velmora_Editor is killed while its start writes the link settings again (the saved ones are
    // not valid); the recent projects and the language word stay as saved.
    void editorStart()
    {
        QTemporaryDir folder;
        const QByteArray settings = "IP_Addr = 192.168.7.20\nport = none\nuser = root\npass = vorp\nserver_IP = 192.168.7.2\n";
        QVERIFY(write_file(folder.filePath("IPinfo.ini"), settings));
        QVERIFY(write_file(folder.filePath("show/a.pro"), "<Root/>"));
        const QByteArray recent = folder.filePath("show/a.pro").toUtf8() + '\n';
        QVERIFY(write_file(folder.filePath("Project.ini"), recent));
        QVERIFY(write_file(folder.filePath("Language.ini"), "English"));
        const QStringList backups = {"IPinfo.ini.backup", "Language.ini.backup", "Project.ini.before"};
        const QStringList lookAlikes = {"IPinfo.ini.AbCdEf.velmora-save", ".IPinfo.ini.AbCdE.velmora-save",
                                        ".Project.ini.Ab1dEf.velmora-save", ".IPinfo.ini.AbCdEf.velmora-saved"};
        for (const QString &name : backups + lookAlikes)
            QVERIFY(write_file(folder.filePath(name), "keep"));
        QVERIFY(QDir(folder.path()).mkdir(".Language.ini.QwErTy.velmora-save"));

        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QProcess killed;
        start(killed, VELMORA_EDITOR, folder.path(), environment, "IPinfo.ini");
        wait_for_the_kill(killed);
        const QStringList cut = temporaries_of(folder.path(), "IPinfo.ini");
        QCOMPARE(cut.size(), 1);
        QCOMPARE(file_bytes_or_missing(folder.filePath("IPinfo.ini")), settings);
        const QString cutList = ".Project.ini.KqLmNo.velmora-save";   // the recent projects' save, cut as well
        QVERIFY(write_file(folder.filePath(cutList), "cut"));

        QProcess next;
        start(next, VELMORA_EDITOR, folder.path(), environment);
        QCOMPARE(removed_in(output_of_start(next)), paths_in(folder.path(), {cut.first(), cutList}));
        const QStringList after = names_below(folder.path());
        QVERIFY(!after.contains(cut.first()));
        QVERIFY(!after.contains(cutList));
        for (const QString &name : backups + lookAlikes + QStringList{".Language.ini.QwErTy.velmora-save"})
            QVERIFY2(after.contains(name), qPrintable(name));
        for (const QString &name : backups)
            QCOMPARE(file_bytes_or_missing(folder.filePath(name)), QByteArray("keep"));
        QCOMPARE(file_bytes_or_missing(folder.filePath("Project.ini")), recent);
        QCOMPARE(file_bytes_or_missing(folder.filePath("Language.ini")), QByteArray("English"));
    }
};

QTEST_MAIN(TestCutSaves)
#include "tst_cut_saves.moc"
