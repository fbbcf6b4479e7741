// The CSV twin of the download file, read back as bytes, and the cue sheet rows it comes from.

#include "dotrun.h"

#include "filebytes.h"
#include "model/cuesheet.h"
#include "shell/csvtwin.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <QtTest>
#include <limits>

namespace {

// Header row expected when no translator is installed: 33 titles, one per cell of a pyro row, with
// the weight and safe-distance titles appearing twice.
const QStringList chineseTitles = {
    "设备", "名字", "起始时间", "地址", "模式", "效果", "持续时间(s)", "提前触发(s)", "触发延时(s)", "周期(s)", "次数",
    "位置", "角度", "功率", "尺寸", "重量", "安全距离", "艺术", "数量", "厂家", "价格1", "价格2", "高度", "颜色", "类型",
    "口径", "扇形", "分类", "重量", "安全距离", "分组", "备注1", "备注2"};
// The same 33 headers in the same order as the English catalogue gives them;
// headerFollowsTheLanguage compares the twin's first line against them.
const QStringList englishTitles = {
    "Device", "Name", "Timecode", "Addr", "Model", "Effect", "Duration(s)", "Prefire(s)", "Tri Delay(s)", "Cycle(s)",
    "Times", "Position", "Angle", "Power", "Size", "Weight", "Safe Distance", "Artnr", "Quantity", "Supplier",
    "Price 1", "Price 2", "Height", "Color", "Type", "Calibre", "Fanshape", "Class", "Weight", "Safe Distance",
    "Group", "Note 1", "Note 2"};

/** A show of one device cue on two devices, one pyro cue, a note and an empty cue. */
void fillShow(DotShow &show)
{
    // The device name holds a comma, so the twin must turn it into "Spark; Jet" to keep the row's
    // cell count.
    DmxDev_t *first = show.addDevice(1, 12, {}, {{1}, {2}}, QStringLiteral("Spark, Jet"));
    first->devdata->power = QStringLiteral("300W");
    first->devdata->size = QStringLiteral("1x2");
    first->devdata->weight = QStringLiteral("12kg");
    first->devdata->safe = QStringLiteral("5m");
    // A second device at address 13 makes the address cell "1;13" in the twin, while the sheet row
    // keeps "1,13".
    DmxDev_t *second = show.addDevice(13, 12, {}, {{1}, {2}});
    // Start 65,250 ms is written as 00:01:05:250, length 1500 ms as 1.50, and 250 as 0.25 in the
    // Prefire column.
    Cuedata_t *dev = show.addDeviceCue({first, second}, 65'250, 1500, 1, 250);
    dev->position = QStringLiteral("left");
    dev->angle = QStringLiteral("45");
    // A type 3 cue whose angle text is a note: it yields no row in the sheet or the twin.
    show.addCue(3, 1000)->angle = QStringLiteral("a note");
    // Firing addresses become one hex digit pair for the module and one for the channel: module 26
    // is 0x1A, so (26, 5) reads "1A5" and (0, 15) reads "00F".
    Cuedata_t *pyro = show.addPyroCue({{26, 5}, {0, 15}}, 2000, 2000);
    pyro->mode = 1;
    // 100 ms reaches the pyro row as 0.10 at index 8.
    pyro->inter = 100;
    pyro->times = 1;
    pyro->pyro.art = QStringLiteral("A-1");
    pyro->pyro.quantity = 3;
    // A comma, a line feed and a carriage return in one cell: the twin writes "a;b c ", so the row
    // stays on one line and the file stays free of '\r'.
    pyro->pyro.note1 = QStringLiteral("a,b\nc\r");
    // A type 0 cue gives an "Empty" sheet row but no twin line, so the twin has four lines, not
    // five.
    show.addCue(0, 5000);
}

} // namespace

class TestDotCsv : public QObject
{
    Q_OBJECT

private slots:
    void twinHoldsTheDeviceAndPyroRows()
    {
        DotRun run;
        fillShow(run.show);
        // With no music path set, the download file is named "empty", and the twin is written
        // beside it as empty.csv.
        run.createDot.trigger();
        const QByteArray bytes = file_bytes(run.project.download(QStringLiteral("empty.csv")));

        // No UTF-8 byte-order mark, line feeds only, and a line feed after the last row.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(bytes.endsWith('\n'));
        const QStringList lines = QString::fromUtf8(bytes).split('\n');
        QCOMPARE(lines.size(), 4);  // header, device row, pyro row, and nothing after the last line feed
        QCOMPARE(lines.at(0), chineseTitles.join(','));
        QCOMPARE(lines.at(1), QStringLiteral("Dmx,Spark; Jet,00:01:05:250,1;13,↑↑↑,Effect 1,1.50,0.25,0.00,0.00,1,"
                                             "left,45,300W,1x2,12kg,5m"));
        // A device row stops after its 17 cells and is not padded out to the header's 33.
        QCOMPARE(lines.at(1).split(',').size(), 17);
        const QStringList pyro = lines.at(2).split(',');
        QCOMPARE(pyro.size(), 33);
        QCOMPARE(pyro.mid(0, 11), QStringList({"Pyro", "Comet", "00:00:02:000", "1A5;00F", "→", " ", "2.00", "0.00",
                                               "0.10", "0.00", "1"}));
        QCOMPARE(pyro.at(17), QStringLiteral("A-1"));
        QCOMPARE(pyro.at(18), QStringLiteral("3"));
        QCOMPARE(pyro.at(31), QStringLiteral("a;b c "));
        QCOMPARE(lines.at(3), QString());
    }

    void headerFollowsTheLanguage()
    {
        DotRun run;
        run.show.addPyroCue({{0, 0}}, 0, 500);
        // Rebuilding inside the lambda lets the second build run under whichever translator is
        // installed at that moment.
        const auto twinLines = [&run] {
            run.createDot.trigger();
            return QString::fromUtf8(file_bytes(run.project.download(QStringLiteral("empty.csv")))).split('\n');
        };
        const QStringList chinese = twinLines();
        QCOMPARE(chinese.first(), chineseTitles.join(','));

        // Registers the editor's translation resource in this test binary, so that ":/i18n/en.qm"
        // resolves.
        Q_INIT_RESOURCE(editor_i18n);
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/en.qm")));  // the editor's English catalogue
        QCoreApplication::installTranslator(&english);
        const QStringList lines = twinLines();
        // Removed before any compare, so that a failing QCOMPARE, which returns at once, cannot
        // leave English installed.
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(lines.first(), englishTitles.join(','));
        // Only the header is translated; every data row is byte for byte the same.
        QCOMPARE(lines.mid(1), chinese.mid(1));
    }

    void sheetRowsPerCueKind()
    {
        DotShow show;
        fillShow(show);
        const QVariantList rows = cue_Sheet_Rows(show.cues);
        QCOMPARE(rows.size(), 4);  // titles, device cue, pyro cue, empty cue; the note gives none
        QCOMPARE(rows.at(0).toList().size(), 33);
        QCOMPARE(rows.at(1).toList().size(), 17);
        QCOMPARE(rows.at(2).toList().size(), 33);
        const QVariantList empty = rows.at(3).toList();
        QCOMPARE(empty.size(), 13);
        QCOMPARE(empty.at(0).toString(), QStringLiteral("Empty"));
        // The sheet keeps the comma between addresses; the semicolon is substituted only when the
        // twin is written.
        QCOMPARE(rows.at(1).toList().at(3).toString(), QStringLiteral("1,13"));
        QCOMPARE(rows.at(2).toList().at(18).type(), QVariant::Int);  // quantity stays a number
    }

    // The label is the module as two hex digits, then the channel as one: 10 gives "0A" and 3
    // gives "3", so "0A3"; 255 and 0 give "FF0".
    void cellFormats_data()
    {
        QTest::addColumn<int>("ex");
        QTest::addColumn<int>("ch");
        QTest::addColumn<QString>("label");
        QTest::newRow("module 26 channel 5") << 26 << 5 << "1A5";
        QTest::newRow("module 0 channel 15") << 0 << 15 << "00F";
        QTest::newRow("module 10 channel 3") << 10 << 3 << "0A3";
        QTest::newRow("module 255 channel 0") << 255 << 0 << "FF0";
    }
    void cellFormats()
    {
        QFETCH(int, ex);
        QFETCH(int, ch);
        QFETCH(QString, label);
        QCOMPARE(addr_Label({quint8(ex), quint8(ch)}), label);
        // These checks do not depend on the row's data, so they run once per row; a mode number
        // with no name, such as 7, gives an empty string.
        QCOMPARE(seconds_Text(1500), QStringLiteral("1.50"));
        QCOMPARE(seconds_Text(0), QStringLiteral("0.00"));
        QCOMPARE(mode_Name(3), QStringLiteral("→←"));
        QCOMPARE(mode_Name(7), QString());
    }

    void secondsAsTheNumberWriterRoundsThem()
    {
        // Half a hundredth rounds as the double it makes lies: 0.125 stands on it and goes up,
        // 1.005 falls below it and goes down; and so on for every millisecond of two minutes and
        // at the top of the range.
        QCOMPARE(seconds_Text(125), QStringLiteral("0.13"));
        QCOMPARE(seconds_Text(1005), QStringLiteral("1.00"));
        QVector<int> times;
        for (int ms = -1500; ms <= 120000; ++ms)
            times << ms;
        // A qint64 counter, so ++ms past INT_MAX ends the loop instead of overflowing.
        for (qint64 ms = std::numeric_limits<int>::max() - 1500; ms <= std::numeric_limits<int>::max(); ++ms)
            times << int(ms);
        for (const int ms : qAsConst(times)) {
            // The reference is Qt's own fixed two-decimal formatting of the same double.
            const QString expected = QString::number(ms / 1000.0, 'f', 2);
            if (seconds_Text(ms) != expected)
                QFAIL(qPrintable(QStringLiteral("%1 ms: %2, not %3").arg(ms).arg(seconds_Text(ms), expected)));
        }
    }

    void twinPath_data()
    {
        QTest::addColumn<QString>("dot");
        QTest::addColumn<QString>("csv");
        QTest::newRow("plain") << "/p/download/show.dot2" << "/p/download/show.csv";
        // Only the final ".dot2" is replaced; a dot earlier in the name stays.
        QTest::newRow("dot in name") << "/p/download/a.b.dot2" << "/p/download/a.b.csv";
    }
    void twinPath()
    {
        QFETCH(QString, dot);
        QFETCH(QString, csv);
        QCOMPARE(csv_Twin_Path(dot), csv);
    }

    void unwritableTwinIsReported()
    {
        // A folder that does not exist makes write_Csv return false.
        QVERIFY(!write_Csv(QStringLiteral("/nonexistent-folder/x.csv"), {{"a"}}));
    }
};

QTEST_MAIN(TestDotCsv)
#include "tst_dot_csv.moc"
