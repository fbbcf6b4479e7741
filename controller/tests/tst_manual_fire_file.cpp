// Manual-fire scene files: the writer's bytes, read back by Python's XML reader and by ours;
// letter case, an empty scene, the factory reset's line feed, damaged XML, a hostile file whose
// bad rows are left out and named, and a write that fails and keeps the old file.

#include "app/globals.h"
#include "files/lib_file_process.h"
#include "filebytes.h"
#include "filesizelimit.h"
#include "manualfirerows.h"
#include "spawnedprogram.h"
#include "files/save_whole_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds one ID element line with empty describe, key_time -1 and group_up false; the four range
// values are taken as strings so a test can write forms the writer never makes, such as "1FF",
// "1F" or upper-case hex.
QString idElement(const QString &a0, const QString &a1, const QString &p0, const QString &p1, int dir, int interval)
{
    // The four-argument arg fills %1 to %4 in one pass, so a value holding a percent sign is not
    // substituted again; the two later calls then fill the lowest remaining markers, %5 with dir
    // and %6 with interval.
    return QStringLiteral("<ID describe=\"\" key_time=\"-1\" addr_start=\"%1\" addr_end=\"%2\" point_start=\"%3\" "
                          "point_end=\"%4\" dir=\"%5\" interval_time=\"%6\" group_up=\"false\"/>\n")
        .arg(a0, a1, p0, p1)
        .arg(dir)
        .arg(interval);
}

} // namespace

class TestManualFireFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void writerBytes();
    void pythonReadsEveryField();
    void writtenAndReadBack();
    void upperCaseHex();
    void emptyScene_data();
    void emptyScene();
    void missingFile();
    void damagedXmlKeepsTheRowsBefore();
    void hostileFile();
    void failedWriteKeepsTheOldFile();

private:
    QString path(const QString &name) const { return root.filePath(name); }

    QTemporaryDir root;
};

// TESSARON_ROOT must point at the temporary directory before init_data_paths runs, so every path
// the code under test derives lands inside it.
void TestManualFireFile::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("TESSARON_ROOT", root.path().toUtf8());
    init_data_paths();
}

void TestManualFireFile::init()
{
    // manual_file_text writes from this global scene, so each test starts from no rows and
    // leftovers from an earlier test cannot reach its file.
    manual_fire_scene.clear();
}

void TestManualFireFile::writerBytes()
{
    // Addresses 0x01 and 0x12 come out as two lower-case hex digits ("01", "12"), points 0 and 15
    // as one digit ("0", "f"), and dir and interval in decimal.
    manual_fire_scene = {manual_row(0x01, 0x12, 0, 15, 1, 200)};
    QVERIFY(save_whole_file(path("scene.xml"), manual_file_text()));
    QCOMPARE(file_bytes(path("scene.xml")),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<Root>\n"
                        "    <ID describe=\"\" key_time=\"-1\" addr_start=\"01\" addr_end=\"12\" point_start=\"0\" "
                        "point_end=\"f\" dir=\"1\" interval_time=\"200\" group_up=\"false\"/>\n"
                        "</Root>\n"));
}

void TestManualFireFile::pythonReadsEveryField()
{
    manual_fire_scene = {manual_row(0x0a, 0xff, 15, 0, 4, 10000, false, "Front \"A\" <1> & 烟花", 83450),
                         manual_row(0, 0, 3, 3, 0, 10, true)};
    QVERIFY(save_whole_file(path("scene.xml"), manual_file_text()));

    // The script prints the raw first line, then the root tag with its child count, then every
    // attribute of each row; Python parsing the file shows the quotes, angle brackets, ampersand
    // and UTF-8 text in describe were escaped and encoded so a standard XML reader gets them back
    // unchanged.
    const char *script =
        "import sys, xml.etree.ElementTree as ET\n"
        "head = open(sys.argv[1], 'rb').read().split(b'\\n')[0]\n"
        "print(head.decode())\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "print(root.tag, len(root))\n"
        "for row in root:\n"
        "    print(row.tag, '|'.join(k + '=' + v for k, v in row.attrib.items()))\n";
    const ProgramRun python = run_program("/usr/bin/python3", {"-c", script, path("scene.xml")});
    // A non-zero exit would mean Python could not parse the file at all.
    QCOMPARE(python.exitCode, 0);
    QCOMPARE(QString::fromUtf8(python.output).split('\n', Qt::SkipEmptyParts),
             (QStringList{"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", "Root 2",
                          "ID describe=Front \"A\" <1> & 烟花|key_time=83450|addr_start=0a|addr_end=ff|point_start=f|"
                          "point_end=0|dir=4|interval_time=10000|group_up=false",
                          "ID describe=|key_time=-1|addr_start=00|addr_end=00|point_start=3|point_end=3|dir=0|"
                          "interval_time=10|group_up=true"}));
}

void TestManualFireFile::writtenAndReadBack()
{
    const QList<Manual_fire_scene> written = {manual_row(1, 18, 0, 15, 1, 200, false, "Finale", 120000),
                                              manual_row(255, 0, 15, 0, 3, 10, true, "烟花"),
                                              manual_row(7, 7, 9, 9, 0, 20, false, "", 0)};
    manual_fire_scene = written;
    // The state is changed only on the copy that is written; the read-back row still has state 0,
    // so state is not stored in the file, and stored_fields leaves it out of the comparison.
    manual_fire_scene[1].state = 2;
    QVERIFY(save_whole_file(path("scene.xml"), manual_file_text()));
    const ManualFireFile read = read_manual_fire_file(path("scene.xml"));
    QVERIFY(read.whole);
    QCOMPARE(read.rows.size(), written.size());
    for (int i = 0; i < written.size(); ++i) {
        QCOMPARE(stored_fields(read.rows.at(i)), stored_fields(written.at(i)));
        QCOMPARE(read.rows.at(i).state, 0);
    }
    QCOMPARE(read.refusals, QString());
}

void TestManualFireFile::upperCaseHex()
{
    // Upper-case hex reads like lower case: "0A" gives 10, "FF" 255, "F" 15, and the lower-case
    // "b" 11; group_up "true" shows as T in stored_fields.
    QVERIFY(write_file(path("upper.xml"), "<?xml version=\"1.0\"?>\n<Root>\n"
                                          "<ID describe=\"x\" key_time=\"5\" addr_start=\"0A\" addr_end=\"FF\" point_start=\"F\" "
                                          "point_end=\"b\" dir=\"2\" interval_time=\"30\" group_up=\"true\"/>\n</Root>\n"));
    const ManualFireFile read = read_manual_fire_file(path("upper.xml"));
    QVERIFY(read.whole);
    QCOMPARE(read.rows.size(), 1);
    QCOMPARE(stored_fields(read.rows.at(0)), QString("x|5|10|255|15|11|2|30|T"));
}

void TestManualFireFile::emptyScene_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("as written: an empty Root")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Root/>\n");
    QTest::newRow("the factory reset's line feed") << QByteArray("\n");
    QTest::newRow("white space") << QByteArray(" \n\t\n");
}

void TestManualFireFile::emptyScene()
{
    QFETCH(QByteArray, bytes);
    manual_fire_scene.clear();
    // The writer's form of an empty scene is checked first; each row's bytes then replace it, and
    // every form must read as whole, opened, with no rows and no refusals.
    QVERIFY(save_whole_file(path("empty.xml"), manual_file_text()));
    QCOMPARE(file_bytes(path("empty.xml")), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Root/>\n"));

    QVERIFY(write_file(path("empty.xml"), bytes));
    const ManualFireFile read = read_manual_fire_file(path("empty.xml"));
    QVERIFY(read.whole && read.opened);
    QVERIFY(read.rows.isEmpty());
    QCOMPARE(read.refusals, QString());
}

void TestManualFireFile::missingFile()
{
    const ManualFireFile read = read_manual_fire_file(path("missing.xml"));
    // A file that is not there counts as not existing, not opened and not whole.
    QVERIFY(!read.exists && !read.opened && !read.whole);
}

void TestManualFireFile::damagedXmlKeepsTheRowsBefore()
{
    // The file stops inside an attribute name of a third element, with no closing Root.
    QVERIFY(write_file(path("damaged.xml"), "<?xml version=\"1.0\"?>\n<Root>\n" + idElement("01", "02", "0", "0", 0, 10).toUtf8()
                                                + idElement("03", "04", "0", "0", 1, 50).toUtf8() + "<ID describe=\"cut\" key_ti"));
    const ManualFireFile read = read_manual_fire_file(path("damaged.xml"));
    // The read is opened but not whole, yet the two complete rows before the damage are kept.
    QVERIFY(read.opened && !read.whole);
    QCOMPARE(read.rows.size(), 2);
    // addr_end 4 comes from the second row's "04", so the rows keep file order.
    QCOMPARE(read.rows.at(1).addr_end, 4);
}

// Rows from a stick are checked as a typed cell is: a bad row is left out and named, the rest kept.
void TestManualFireFile::hostileFile()
{
    // Rows 2 to 5 are refused; rows 1, 6 and 7 to 516 make the 512 kept rows, so rows 517 to 600
    // exceed the limit.
    QByteArray bytes = "<?xml version=\"1.0\"?>\n<Root>\n";
    bytes += idElement("01", "02", "0", "0", 0, 10).toUtf8();    // 1: fit
    bytes += idElement("00", "1FF", "0", "0", 1, 100).toUtf8();  // 2: module 511
    bytes += idElement("00", "01", "1F", "0", 1, 100).toUtf8();  // 3: point 31
    bytes += idElement("00", "01", "0", "0", 7, 100).toUtf8();   // 4: no such pattern
    bytes += idElement("00", "01", "0", "0", 1, 0).toUtf8();     // 5: no step interval
    bytes += idElement("00", "01", "0", "0", 2, 15).toUtf8();    // 6: cut to 10
    for (int row = 7; row <= 600; ++row)
        bytes += idElement("05", "06", "2", "3", 3, 1000).toUtf8();
    QVERIFY(write_file(path("hostile.xml"), bytes + "</Root>\n"));

    // The log names every row left out, the status line the first.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(path("hostile.xml") + " Rows left out: 2 (Addr range:[00,FF]), "
                                                "3 (Point range:[0,0F]), 4 (Effect must be ↑↑↑, →, ←, → ←, ← →, ), "
                                                "5 (Interval time range:[10,10000]ms), 517-600 (Failed,Max row is 512)"));
    const ManualFireFile read = read_manual_fire_file(path("hostile.xml"));
    QVERIFY(read.whole);
    QCOMPARE(read.rows.size(), 512);
    // Index 0 is row 1, index 1 is row 6, whose interval of 15 reads back as 10, and index 511 is
    // row 516.
    QCOMPARE(read.rows.at(0).addr_end, 2);
    QCOMPARE(read.rows.at(1).dir, 2);
    QCOMPARE(read.rows.at(1).interval_time, 10);
    QCOMPARE(read.rows.at(511).dir, 3);
    // The status line carries only the first refused row, followed by an ellipsis.
    QCOMPARE(read.refusals, QString("Rows left out: 2 (Addr range:[00,FF]), …"));
    // Every kept row, including the 510 copies, must lie in the ranges the refusals name.
    for (const Manual_fire_scene &row : read.rows) {
        QVERIFY(row.addr_start >= 0 && row.addr_start <= 255 && row.addr_end >= 0 && row.addr_end <= 255);
        QVERIFY(row.point_start >= 0 && row.point_start <= 15 && row.point_end >= 0 && row.point_end <= 15);
        QVERIFY(row.dir >= 0 && row.dir <= 4);
    }
}

void TestManualFireFile::failedWriteKeepsTheOldFile()
{
    manual_fire_scene = {manual_row(1, 2, 0, 0, 0, 10, false, "old")};
    QVERIFY(save_whole_file(path("kept.xml"), manual_file_text()));
    const QByteArray old = file_bytes(path("kept.xml"));

    for (int i = 0; i < 200; ++i)
        manual_fire_scene << manual_row(3, 4, 0, 0, 1, 100, true, "new");
    {
        // The limit holds only inside this block; 200 added rows make the text longer than 4096
        // bytes, so the save must fail.
        const FileSizeLimit full(4096);
        QVERIFY(!save_whole_file(path("kept.xml"), manual_file_text()));
    }
    // After the failed save the file still holds the bytes of the one-row scene written first.
    QCOMPARE(file_bytes(path("kept.xml")), old);
}

QTEST_MAIN(TestManualFireFile)
#include "tst_manual_fire_file.moc"
