#include "model/globals.h"
#include "model/openfile.h"
#include "testseams.h"
#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Files are given as "name=content" items separated by ";".

namespace {

QMap<QString, QByteArray> files_In(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files.insert(name, file_bytes_or_missing(folder + "/" + name));
    return files;
}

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

private:
    QString folder(int kind) const { return project_Folder() + "/" + file_Folder.at(kind); }

    QTemporaryDir *root = nullptr;
    QString source;
    FakeFilePicker *picker = nullptr;
    RecordingPresenter *presenter = nullptr;
};

void TestOpenFile::init()
{
    root = new QTemporaryDir;
    QVERIFY(root->isValid());
    project_Dir = root->path() + "/show/show.pro";
    source = root->path() + "/chosen";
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
    project_Dir.clear();
}

void TestOpenFile::badKindOpensNoDialog_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("-1") << -1;
    QTest::newRow("4") << 4;
}

void TestOpenFile::badKindOpensNoDialog()
{
    QFETCH(int, kind);
    picker->answer = source + "/a.wav";
    QString path = QStringLiteral("unchanged");
    QVERIFY(!Open_File(kind, path, nullptr));
    QCOMPARE(path, QStringLiteral("unchanged"));
    QVERIFY(picker->requests.isEmpty());
}

void TestOpenFile::cancelKeepsPath()
{
    QString path = QStringLiteral("unchanged");
    QVERIFY(!Open_File(0, path, nullptr));
    QCOMPARE(path, QStringLiteral("unchanged"));
    QCOMPARE(picker->requests.size(), 1);
    QCOMPARE(picker->requests.at(0).caption, QStringLiteral("Open_File"));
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
    QVERIFY(write_file(picker->answer, chosenFile.first()));
    const auto existing = parse_Files(before);
    for (auto it = existing.begin(); it != existing.end(); ++it)
        QVERIFY(write_file(folder(kind) + "/" + it.key(), it.value()));

    QString path;
    QVERIFY(Open_File(kind, path, nullptr));
    QCOMPARE(path, folder(kind) + "/" + result);
    QCOMPARE(file_bytes_or_missing(path), chosenFile.first());
    QCOMPARE(files_In(folder(kind)), parse_Files(after));
    QCOMPARE(picker->requests.at(0).filter, file_Filter.at(kind));
    QVERIFY(presenter->shown.isEmpty());
}

void TestOpenFile::fileAlreadyInTargetFolderIsReused()
{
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
    QVERIFY(!Open_File(0, path, nullptr));
    QCOMPARE(path, QStringLiteral("unchanged"));
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.at(0).icon, QMessageBox::Critical);
    QVERIFY(presenter->shown.at(0).text.contains(picker->answer));
}

QTEST_MAIN(TestOpenFile)
#include "tst_openfile.moc"
