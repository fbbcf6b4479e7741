/*
 * Tests Open_File, which asks a file picker for a file of one of four kinds (0 to 3) and copies it
 * into that kind's folder of the project. init builds a fresh temporary project whose path is held
 * in the global project_Dir, plus a "chosen" folder outside it, and creates the fake picker and
 * recording presenter that the tests inspect afterwards. The tests cover kinds outside the range,
 * a cancelled dialog, the naming rules for copies, reuse of files already present, a copy that
 * cannot be made, and a copy killed at its rename. That last test runs this same test program
 * again as a child process.
 */
#include "model/cutsaves.h"
#include "model/globals.h"
#include "model/openfile.h"
#include "testseams.h"
#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Files are given as "name=content" items separated by ";".

namespace {

// Maps the name of each file in folder to its bytes, so whole folder contents can be compared in
// one step. QDir::Files leaves out hidden files, which is why the cut-copy test adds QDir::Hidden
// when it looks for the dot-named temporary file.
QMap<QString, QByteArray> files_In(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files.insert(name, file_bytes_or_missing(folder + "/" + name));
    return files;
}

// Turns "a.wav=BB;a1.wav=AAAA" into {a.wav: "BB", a1.wav: "AAAA"}. Each item is split at its first
// '=', so content may hold further '=' characters. An empty text gives an empty map because of
// SkipEmptyParts.
QMap<QString, QByteArray> parse_Files(const QString &text)
{
    QMap<QString, QByteArray> files;
    for (const QString &item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = item.indexOf(QLatin1Char('='));
        files.insert(item.left(eq), item.mid(eq + 1).toUtf8());
    }
    return files;
}

} // namespace

class TestOpenFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void badKindOpensNoDialog_data();
    void badKindOpensNoDialog();
    void cancelKeepsPath();
    void copiesIntoProject_data();
    void copiesIntoProject();
    void fileAlreadyInTargetFolderIsReused();
    void failedCopyIsReported();
    void copyCutShortLeavesWhatTheNextOpeningRemoves();

private:
    // The target folder for a kind is the project folder plus that kind's entry in file_Folder. It
    // is read after init has set project_Dir.
    QString folder(int kind) const { return project_Folder() + "/" + file_Folder.at(kind); }

    // Recreated by init for each test and deleted in cleanup, which removes the whole tree along
    // with it.
    QTemporaryDir *root = nullptr;
    // Folder outside the project where the designer's chosen files are written before they are
    // opened.
    QString source;
    // Neither the picker nor the presenter is passed to Open_File, yet the tests read the requests
    // the picker received and the messages the presenter showed after each call.
    FakeFilePicker *picker = nullptr;
    RecordingPresenter *presenter = nullptr;
};

void TestOpenFile::init()
{
    root = new QTemporaryDir;
    QVERIFY(root->isValid());
    // Open_File and folder() both work from this global, so it has to be set before either is
    // used.
    project_Dir = root->path() + "/show/show.pro";
    source = root->path() + "/chosen";
    // Creates show/download, show/xml and chosen. failedCopyIsReported deletes folder(0) again to
    // make the copy fail.
    for (const QString &sub : {QStringLiteral("show/download"), QStringLiteral("show/xml"), QStringLiteral("chosen")})
        QVERIFY(QDir(root->path()).mkpath(sub));
    picker = new FakeFilePicker;
    presenter = new RecordingPresenter;
}

void TestOpenFile::cleanup()
{
    delete presenter;
    delete picker;
    delete root;
    // Clears the global so that no later test sees a project folder that has already been deleted.
    project_Dir.clear();
}

void TestOpenFile::badKindOpensNoDialog_data()
{
    QTest::addColumn<int>("kind");
    // The rows -1 and 4 sit just outside the kinds 0 to 3 that copiesIntoProject exercises.
    QTest::newRow("-1") << -1;
    QTest::newRow("4") << 4;
}

void TestOpenFile::badKindOpensNoDialog()
{
    QFETCH(int, kind);
    // The picker is given an answer, so an empty requests list proves that no dialog was asked for
    // at all.
    picker->answer = source + "/a.wav";
    QString path = QStringLiteral("unchanged");
    QVERIFY(!Open_File(kind, path, nullptr));
    QCOMPARE(path, QStringLiteral("unchanged"));
    QVERIFY(picker->requests.isEmpty());
}

void TestOpenFile::cancelKeepsPath()
{
    QString path = QStringLiteral("unchanged");
    // picker->answer is never set here, which stands for a dialog the user cancelled.
    QVERIFY(!Open_File(0, path, nullptr));
    QCOMPARE(path, QStringLiteral("unchanged"));
    QCOMPARE(picker->requests.size(), 1);
    QCOMPARE(picker->requests.at(0).caption, QStringLiteral("Open_File"));
    // The dialog opens in the target folder, with a trailing slash, and for kind 0 it filters on
    // "(*.wav)".
    QCOMPARE(picker->requests.at(0).dir, folder(0) + "/");
    QCOMPARE(picker->requests.at(0).filter, QStringLiteral("(*.wav)"));
    QVERIFY(files_In(folder(0)).isEmpty());
}

void TestOpenFile::copiesIntoProject_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("chosen");   // name=content of the designer's file
    QTest::addColumn<QString>("before");   // files in the target folder before
    QTest::addColumn<QString>("result");   // name the project uses
    QTest::addColumn<QString>("after");    // files in the target folder after

    // A file with the same name and identical bytes is reused; otherwise a number goes before the
    // extension. For example, with a.wav=BBBB and a1.wav=CCCC both different from AAAA, the copy
    // lands as a2.wav. An earlier identical copy under a1.wav is reused instead.
    QTest::newRow("new music") << 0 << "a.wav=AAAA" << "" << "a.wav" << "a.wav=AAAA";
    QTest::newRow("same music reused") << 0 << "a.wav=AAAA" << "a.wav=AAAA" << "a.wav" << "a.wav=AAAA";
    QTest::newRow("other size gets 1") << 0 << "a.wav=AAAA" << "a.wav=BB" << "a1.wav"
                                       << "a.wav=BB;a1.wav=AAAA";
    QTest::newRow("same size other content gets 1") << 0 << "a.wav=AAAA" << "a.wav=BBBB" << "a1.wav"
                                                    << "a.wav=BBBB;a1.wav=AAAA";
    QTest::newRow("1 taken too gets a free name") << 0 << "a.wav=AAAA" << "a.wav=BBBB;a1.wav=CCCC" << "a2.wav"
                                                  << "a.wav=BBBB;a1.wav=CCCC;a2.wav=AAAA";
    QTest::newRow("earlier copy under 1 reused") << 0 << "a.wav=AAAA" << "a.wav=BBBB;a1.wav=AAAA" << "a1.wav"
                                                 << "a.wav=BBBB;a1.wav=AAAA";
    // "<Root/>" and "<Root></Root>" differ byte for byte, so a second file x1.xml is made even
    // though both are empty roots. Files are compared by their bytes.
    QTest::newRow("maker library") << 1 << "dev_KORVAL_x.xml=<Root/>" << "dev_KORVAL_x.xml=<Root></Root>"
                                   << "dev_KORVAL_x1.xml" << "dev_KORVAL_x.xml=<Root></Root>;dev_KORVAL_x1.xml=<Root/>";
    QTest::newRow("user library") << 2 << "dev_USER.xml=<Root/>" << "" << "dev_USER.xml" << "dev_USER.xml=<Root/>";
    QTest::newRow("pyro workbook gets 1 before .xlsx") << 3 << "p.xlsx=PK1" << "p.xlsx=PK22" << "p1.xlsx"
                                                       << "p.xlsx=PK22;p1.xlsx=PK1";
}

void TestOpenFile::copiesIntoProject()
{
    QFETCH(int, kind);
    QFETCH(QString, chosen);
    QFETCH(QString, before);
    QFETCH(QString, result);
    QFETCH(QString, after);

    const auto chosenFile = parse_Files(chosen);
    picker->answer = source + "/" + chosenFile.firstKey();
    // Only one item is given in chosen, so firstKey() and first() refer to the same file.
    QVERIFY(write_file(picker->answer, chosenFile.first()));
    const auto existing = parse_Files(before);
    for (auto it = existing.begin(); it != existing.end(); ++it)
        QVERIFY(write_file(folder(kind) + "/" + it.key(), it.value()));

    QString path;
    QVERIFY(Open_File(kind, path, nullptr));
    QCOMPARE(path, folder(kind) + "/" + result);
    QCOMPARE(file_bytes_or_missing(path), chosenFile.first());
    // The whole folder must match the expected contents, so any extra file left behind by the copy
    // fails the comparison.
    QCOMPARE(files_In(folder(kind)), parse_Files(after));
    QCOMPARE(picker->requests.at(0).filter, file_Filter.at(kind));
    // A successful open shows no message.
    QVERIFY(presenter->shown.isEmpty());
}

void TestOpenFile::fileAlreadyInTargetFolderIsReused()
{
    // The chosen file already lies in the target folder, so its own path comes back and no second
    // file is made.
    const QString own = folder(0) + "/song.wav";
    QVERIFY(write_file(own, "RIFF"));
    picker->answer = own;
    QString path;
    QVERIFY(Open_File(0, path, nullptr));
    QCOMPARE(path, own);
    QCOMPARE(files_In(folder(0)).keys(), QStringList{"song.wav"});
}

void TestOpenFile::failedCopyIsReported()
{
    // The project has lost its download folder: the copy cannot be made.
    QVERIFY(QDir(folder(0)).removeRecursively());
    picker->answer = source + "/a.wav";
    QVERIFY(write_file(picker->answer, "AAAA"));
    QString path = QStringLiteral("unchanged");
    // When the copy fails, the call returns false, path is untouched and exactly one critical
    // message names the source file.
    QVERIFY(!Open_File(0, path, nullptr));
    QCOMPARE(path, QStringLiteral("unchanged"));
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.at(0).icon, QMessageBox::Critical);
    QVERIFY(presenter->shown.at(0).text.contains(picker->answer));
}

// The editor killed while it copies a chosen library into the project (at the copy's rename, as a
// power cut or a kill leaves it, on storage that has no unnamed files; the test runs itself with
// tests/support/kill_at_rename for that):
// only a temporary file of the saves' own kind is left, and the next opening of the project
// removes it.
void TestOpenFile::copyCutShortLeavesWhatTheNextOpeningRemoves()
{
    // The parent sets OPEN_FILE_CUT_ROOT only for the child it starts. The child points the
    // project at the parent's temporary tree and opens kind 2. QFAIL is reached only if the
    // preloaded library did not kill the child at the rename; in that case the child exits
    // normally, and the parent's CrashExit check fails.
    const QString cutRoot = qEnvironmentVariable("OPEN_FILE_CUT_ROOT");
    if (!cutRoot.isEmpty()) {   // the copy killed, in the test's own program run again
        project_Dir = cutRoot + "/show/show.pro";
        picker->answer = cutRoot + "/chosen/dev_USER_big.xml";
        QString path;
        Open_File(2, path, nullptr);
        QFAIL("the copy was not cut short at its rename");
    }
    picker->answer = source + "/dev_USER_big.xml";
    // 3 << 20 is 3,145,728 bytes of 'x'.
    QVERIFY(write_file(picker->answer, QByteArray(3 << 20, 'x')));
    QProcess cut;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", KILL_AT_RENAME);
    environment.insert("KILL_AT_RENAME_OF", "dev_USER_big.xml");
    environment.insert("KILL_AT_RENAME_NO_UNNAMED_FILES", "1");   // as on a FAT stick
    // Turns off AddressSanitizer's link-order check, which would otherwise refuse to start a child
    // that has another library preloaded ahead of it.
    environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
    environment.insert("OPEN_FILE_CUT_ROOT", root->path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    cut.setProcessEnvironment(environment);
    cut.setProcessChannelMode(QProcess::ForwardedChannels);
    // Passing the test function's name makes the child run only this test.
    cut.start(QCoreApplication::applicationFilePath(), {QStringLiteral("copyCutShortLeavesWhatTheNextOpeningRemoves")});
    QVERIFY(cut.waitForFinished(60000));
    QCOMPARE(cut.exitStatus(), QProcess::CrashExit);

    // QDir::Hidden is needed because the temporary save's name starts with a dot.
    const QStringList left = QDir(folder(2)).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left.size(), 1);
    QVERIFY2(QRegularExpression("^\\.dev_USER_big\\.xml\\.[A-Za-z]{6}\\.velmora-save$").match(left.first()).hasMatch(),
             qPrintable(left.first()));
    // Does what the next opening of the project does; afterwards the folder must be empty, hidden
    // files included.
    remove_Cut_Project_Saves(project_Dir);
    QCOMPARE(QDir(folder(2)).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestOpenFile)
#include "tst_openfile.moc"
