// Every whole-file save of the editor on a full disk: it reports the failure and the old file stays.
// The saves run on a real tmpfs that is filled first (see fulldisk.h).

#include "filebytes.h"
#include "fulldisk.h"
#include "projectshow.h"

#include "dev/devlibxml.h"
#include "dev/excelbase.h"
#include "model/recentlist.h"
#include "shell/csvtwin.h"
#include "shell/dotfile.h"
#include "shell/network.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

/** Writes a file of the kind under test to path: version 0 is the old file, version 1 the new one
 *  (a few KB, less than the 16 KB a file keeps in its buffer). True when it says it saved. */
using Save = std::function<bool(const QString &path, int version)>;

int line_Count(int version)
{
    return version == 0 ? 3 : 30;
}

// Builds a show of line_Count(version) cues of type 3 at 0, 1000, 2000 ms and so on, each labelled
// "note i", and returns what write_Pro reports for path.
bool save_Project(const QString &path, int version)
{
    ProjectShow show;
    for (int i = 0; i < line_Count(version); ++i) {
        auto *cue = new Cuedata_t;
        cue->type = 3;
        cue->timecode = 1000 * i;
        cue->angle = QStringLiteral("note %1").arg(i);
        show.addCue->cue_List << cue;
    }
    return show.project->write_Pro(path);
}

// Each row is a name, the number 1.5 and "red"; version 0 gives 3 rows and version 1 gives 30, so
// the second save has more to write than the old file holds.
bool save_Workbook(const QString &path, int version)
{
    QVariantList rows;
    for (int i = 0; i < line_Count(version); ++i)
        rows << QVariant(QVariantList{QStringLiteral("article %1").arg(i), 1.5, QStringLiteral("red")});
    ExcelBase excel;
    return excel.write_Xlsx(path, rows, false, QString());
}

bool save_Csv(const QString &path, int version)
{
    QList<QStringList> rows;
    for (int i = 0; i < line_Count(version); ++i)
        rows << QStringList{QStringLiteral("Pyro"), QStringLiteral("Comet %1").arg(i), QStringLiteral("00:00:01:000")};
    return write_Csv(path, rows);
}

// The device types are deleted after the write whether or not it succeeded, so a failed save
// leaves nothing behind.
bool save_Device_Library(const QString &path, int version)
{
    QVector<Devdata_t *> types;
    for (int i = 0; i < line_Count(version); ++i) {
        auto *type = new Devdata_t;
        type->name = QStringLiteral("Flame %1").arg(i);
        type->channelnum = 2;
        type->safechannel = {0, 0};
        types << type;
    }
    const bool saved = lib_Write_Xml(path, types);
    qDeleteAll(types);
    return saved;
}

bool save_Recent_List(const QString &path, int version)
{
    // Each version adds a different project path, so the second save always has a new entry to
    // write into the list file at path.
    return RecentList(path).add(QStringLiteral("/shows/project %1/project.pro").arg(version));
}

bool save_Download_File(const QString &path, int version)
{
    DotHeader header;
    // Version 0 gives 120 slots and version 1 gives 1200.
    header.slotCount = quint32(40 * line_Count(version));
    header.channels = 1;
    header.rest = QByteArray(1, '\0');
    DotBlock block;
    return write_Dot_File(path, header, new_Dot_Key(), block, [&](int number) {
        start_Block(block, number, header);
        // Each block's DMX bytes are filled with version + 1 (1 for the old file, 2 for the new
        // one), so the two files differ in content as well as size.
        block.dmx.fill(char(version + 1));
        return false;
    });
}

bool save_Link_Settings(const QString &path, int version)
{
    // The link writes "./IPinfo.ini" in the working folder.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QFileInfo(path).path());
    NetWork link;
    // Version 0 repeats "user 0" 3 times and version 1 repeats "user 1" 30 times.
    link.user = QStringLiteral("user %1").arg(version).repeated(line_Count(version));
    const bool saved = link.write_Ip_Info();
    QDir::setCurrent(before);
    return saved;
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void saveKeepsOldFile_data();
    void saveKeepsOldFile();
};

// Each kind is an index into both saves[] and names[] in saveKeepsOldFile, so these rows and both
// arrays must stay in the same order.
void TestFullDisk::saveKeepsOldFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("project") << 0;
    QTest::newRow("pyro workbook") << 1;
    QTest::newRow("csv twin") << 2;
    QTest::newRow("device library") << 3;
    QTest::newRow("recent projects") << 4;
    QTest::newRow("download file") << 5;
    QTest::newRow("link settings") << 6;
}

void TestFullDisk::saveKeepsOldFile()
{
    FULL_DISK_TEST(256);
    QFETCH(int, kind);
    const Save saves[] = {save_Project, save_Workbook, save_Csv, save_Device_Library, save_Recent_List,
                          save_Download_File, save_Link_Settings};
    const char *names[] = {"show/show.pro", "pyro.xlsx", "show.csv", "dev_USER_show.xml", "Project.ini",
                           "show.dot2", "IPinfo.ini"};
    // The project file lies in a subfolder, so the folder is made before any save.
    const QString path = full_Disk_Folder() + QLatin1Char('/') + QLatin1String(names[kind]);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));

    // The first save runs before the disk is filled, so it must succeed and leave a non-empty file
    // to compare against.
    QVERIFY(saves[kind](path, 0));
    const QByteArray old = file_bytes_or_missing(path);
    QVERIFY(!old.isEmpty());
    QVERIFY(fill_Disk(full_Disk_Folder()));

    // The presenter is made before the failing save so that it records any message shown; only the
    // project kind is checked for exactly one message naming the path.
    RecordingPresenter presenter;
    QVERIFY2(!saves[kind](path, 1), "a save onto a full disk said it succeeded");
    QCOMPARE(file_bytes_or_missing(path), old);
    // No file matching "*.velmora-save", hidden or not, may be left beside the target after the
    // failed save.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({"*.velmora-save"}, QDir::AllEntries | QDir::Hidden), QStringList());
    if (kind == 0) {
        QCOMPARE(presenter.shown.size(), 1);
        QVERIFY(presenter.shown.first().text.contains(path));
    }
}

SKIPPABLE_TEST_MAIN(TestFullDisk, QApplication)
#include "tst_saves_full_disk.moc"
