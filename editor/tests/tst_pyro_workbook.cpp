// The workbook layer and the pyro article workbook: fixtures written by openpyxl are read,
// the editor's own workbooks are read back by the layer and by openpyxl.

#include "openpyxldump.h"
#include "testseams.h"

#include "dev/excelbase.h"
#include "dev/pyrobase.h"
#include "dev/pyrodev.h"
#include "dev/pyroxlsx.h"
#include "dev/workbook.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Tests the workbook layer and the pyro article import and export against fixture workbooks and
// against files the editor writes itself. Every test gets a fresh temporary folder,
// RecordingPresenter and PyroDev from init, and reads any messages that were shown from the
// presenter's shown list. Import tests load a fixture with load_Pyro_Xlsx and compare article
// names in order, plus chosen fields, as text. Export tests save with save_Pyro_Xlsx or
// write_Xlsx, then read the file back through the same layer and through openpyxlDump, which gives
// each cell as "row,column:type:value".
QString fixture(const QString &name)
{
    return QStringLiteral(FIXTURES_DIR "/") + name;
}

/** An article's fields by name, times in ms. */
QMap<QString, QString> fieldsOf(const Pyrodata_t &a)
{
    // Numbers are turned into text so that each field can be compared with the "name=value"
    // strings in the data rows. For example, prefire 1500 becomes "1500". The keys are spelled as
    // those strings spell them.
    return {{"art", a.art},         {"name", a.name},         {"quantity", QString::number(a.quantity)},
            {"supplier", a.supplier}, {"price1", a.price1},   {"price2", a.price2},
            {"prefire", QString::number(a.prefire)},          {"dura", QString::number(a.dura)},
            {"height", a.height},   {"color", a.color},       {"type", a.type},
            {"cal", a.cal},         {"fanshape", a.fanshape}, {"f_class", a.f_class},
            {"weight", a.weight},   {"safe", a.safe},         {"Group", a.Group},
            {"note1", a.note1},     {"note2", a.note2}};
}

// Sets eight fields: art, name, supplier, price1, prefire, dura, color and note2. Every other
// field keeps what a new Pyrodata_t holds, so an export writes eight filled cells per article.
Pyrodata_t article(const QString &name, int prefire, int dura, const QString &art)
{
    Pyrodata_t a;
    a.name = name;
    a.art = art;
    a.prefire = prefire;
    a.dura = dura;
    a.supplier = "Acme";
    a.price1 = "12.50";
    a.color = "red";
    a.note2 = "last";
    return a;
}

} // namespace

// Each slot is one test; a slot ending in _data feeds rows to the test of the same name.
class TestPyroWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsWorkbooksOfOtherPrograms_data();
    void readsWorkbooksOfOtherPrograms();
    void refusesWhatIsNoArticleList_data();
    void refusesWhatIsNoArticleList();
    void refusesNegativeTimesNamingTheRow();
    void stopsWorkbookBombsAtTheBudget_data();
    void stopsWorkbookBombsAtTheBudget();
    void readsATableThatStartsInsideTheSheet();
    void keepsEmptyTextCellsAndTheTrailingValue();

    void exportReadsBackAsTheSameArticles();
    void exportWritesTextCellsOpenpyxlReads();
    void exportOfTheDefaultAloneWritesTheHeader();
    void exportOverALongerWorkbookLeavesNoStaleRows();
    void namedSheetsAreAddedOnceAndReplaced();
    void failedWritesAreReportedAndKeepTheFile_data();
    void failedWritesAreReportedAndKeepTheFile();

private:
    // Owned by the test and rebuilt by init before each test, so no file, message or article
    // carries over from one test to the next.
    QTemporaryDir *dir = nullptr;
    RecordingPresenter *presenter = nullptr;
    PyroDev *pyro = nullptr;
};

// Runs before every test function and every data row; cleanup deletes the three objects again, and
// deleting the QTemporaryDir removes its folder.
void TestPyroWorkbook::init()
{
    dir = new QTemporaryDir;
    presenter = new RecordingPresenter;
    pyro = new PyroDev;
}

void TestPyroWorkbook::cleanup()
{
    delete pyro;
    delete presenter;
    delete dir;
}

// Each row gives a fixture, the article names expected in order, the index of the article to
// check, and "field=value" strings that this article must match.
void TestPyroWorkbook::readsWorkbooksOfOtherPrograms_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("checked");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("own layout, numbers and text cells")
        << "pyro_KORVAL_demo.xlsx" << QStringList{"Red. green peony", "Comet", " ", "Mine"} << 0
        << QStringList{"art=100023", "quantity=0", "supplier=Acme", "price1=12.5", "price2=13",
                       "prefire=1500", "dura=2010", "height=80", "weight=1000000", "safe=120", "note2=x"};
    // The checked article is "Comet", whose times are stored in seconds in the fixture and must
    // come back as whole milliseconds.
    QTest::newRow("seconds round to ms") << "pyro_KORVAL_demo.xlsx" << QStringList{"Red. green peony", "Comet", " ", "Mine"}
                                         << 1 << QStringList{"prefire=250", "dura=8030", "fanshape="};
    QTest::newRow("text that is no number is 0 ms") << "pyro_KORVAL_demo.xlsx"
                                                    << QStringList{"Red. green peony", "Comet", " ", "Mine"} << 2
                                                    << QStringList{"prefire=0", "dura=0", "art=A-3"};
    QTest::newRow("below half a ms") << "pyro_KORVAL_demo.xlsx" << QStringList{"Red. green peony", "Comet", " ", "Mine"}
                                     << 3 << QStringList{"prefire=0", "dura=2"};
    QTest::newRow("wildcard titles, leftmost match, no match")
        << "pyro_KORVAL_variants.xlsx" << QStringList{"Willow"} << 0
        << QStringList{"art=W1", "prefire=2000", "dura=3500", "color=gold", "cal=100", "safe=90",
                       "weight=", "note2=n2", "supplier="};
    QTest::newRow("prefire alone is no prefire column") << "pyro_KORVAL_noprefire.xlsx" << QStringList{"Comet"} << 0
                                                        << QStringList{"prefire=0", "dura=2000"};
    QTest::newRow("inline and rich strings, formula results, booleans")
        << "pyro_KORVAL_inline.xlsx" << QStringList{"Gold rain", "Tab\there"} << 0
        << QStringList{"prefire=1250", "type=ab"};
    QTest::newRow("the active sheet is read") << "pyro_KORVAL_second.xlsx" << QStringList{"Second"} << 0
                                              << QStringList{"prefire=500"};
}

// The list starts empty, so `checked` indexes the same articles that `names` lists.
void TestPyroWorkbook::readsWorkbooksOfOtherPrograms()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(int, checked);
    QFETCH(QStringList, fields);

    QVector<Pyrodata_t *> list;
    QVERIFY(pyro->pyro_Base->load_Pyro_Xlsx(fixture(file), list));
    QStringList read;
    for (const Pyrodata_t *a : list)
        read.append(a->name);
    QCOMPARE(read, names);
    const QMap<QString, QString> values = fieldsOf(*list.at(checked));
    for (const QString &field : fields) {
        // section('=', 1) keeps everything after the first '=', so an empty value such as
        // "fanshape=" compares against an empty field.
        const QString name = field.section('=', 0, 0);
        // Catches a misspelled field in the data row and names it, instead of comparing against an
        // empty value.
        QVERIFY2(values.contains(name), qPrintable(name));
        QCOMPARE(values.value(name), field.section('=', 1));
    }
    // A successful import shows no message at all.
    QVERIFY(presenter->shown.isEmpty());
    qDeleteAll(list);
}

// Each row gives a file that must be refused and a phrase that the single message shown must
// contain.
void TestPyroWorkbook::refusesWhatIsNoArticleList_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");

    QTest::newRow("capital Description") << "pyro_KORVAL_capital.xlsx" << "no \"description\" column";
    QTest::newRow("titles under a caption row") << "pyro_KORVAL_caption.xlsx" << "no \"description\" column";
    QTest::newRow("text file") << "pyro_KORVAL_text.xlsx" << "is not a readable workbook";
    QTest::newRow("zip without a workbook") << "pyro_KORVAL_emptyzip.xlsx" << "is not a readable workbook";
    QTest::newRow("missing file") << "pyro_KORVAL_missing.xlsx" << "is not a readable workbook";
    QTest::newRow("shared string that does not exist") << "pyro_KORVAL_badstring.xlsx" << "is not a readable workbook";
    QTest::newRow("cell outside any sheet") << "pyro_KORVAL_badref.xlsx" << "is not a readable workbook";
}

void TestPyroWorkbook::refusesWhatIsNoArticleList()
{
    QFETCH(QString, file);
    QFETCH(QString, told);

    // The list is seeded with a copy of the default article, so the test can check that a refused
    // file leaves the list exactly as it was.
    QVector<Pyrodata_t *> list{new Pyrodata_t(pyro->default_Pyro)};
    QVERIFY(!pyro->pyro_Base->load_Pyro_Xlsx(fixture(file), list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(presenter->shown.size(), 1);
    QVERIFY2(presenter->shown.first().text.contains(told), qPrintable(presenter->shown.first().text));
    qDeleteAll(list);
}

// Each row passes a bomb kind, a sheet count and a size in megabytes to the generator script; the
// cell limit and the 128 MB inflation limit are then checked against the message.
void TestPyroWorkbook::stopsWorkbookBombsAtTheBudget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("megabytes");
    QTest::addColumn<QString>("told");

    // Under a megabyte on disk; read whole they would take gigabytes.
    QTest::newRow("cells") << "cells" << 1 << 225 << "more than 1000000 cells";
    QTest::newRow("cells listed as 20 sheets") << "cells" << 20 << 12 << "more than 1000000 cells";
    QTest::newRow("20 sheets inflating together") << "filler" << 20 << 8 << "inflates to more than 128 MB";
}

void TestPyroWorkbook::stopsWorkbookBombsAtTheBudget()
{
    QFETCH(QString, kind);
    QFETCH(int, sheets);
    QFETCH(int, megabytes);
    QFETCH(QString, told);

    const QString path = dir->filePath("pyro_KORVAL_bomb.xlsx");
    // QProcess::execute returns the script's exit code, so 0 means the bomb workbook was written.
    QCOMPARE(QProcess::execute("/usr/bin/python3", {fixture("make_xlsx_bomb.py"), path, kind,
                                                     QString::number(sheets), QString::number(megabytes)}),
             0);
    // The file is small on disk, so the refusal must come from counting cells or inflated bytes,
    // not from the file size.
    QVERIFY(QFileInfo(path).size() < 1024 * 1024);

    Workbook book;
    QVERIFY(!book.load(path));
    QVERIFY2(book.error().contains(told), qPrintable(book.error()));
    // After a refused load, no sheet is selected.
    QCOMPARE(book.currentSheet(), -1);
}

// Rows with negative times are skipped while the good rows around them are kept. One message names
// every skipped row by its row number and its description, and names no row that was kept.
void TestPyroWorkbook::refusesNegativeTimesNamingTheRow()
{
    QVector<Pyrodata_t *> list;
    QVERIFY(pyro->pyro_Base->load_Pyro_Xlsx(fixture("pyro_KORVAL_negative.xlsx"), list));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0)->name, QStringLiteral("Good"));
    QCOMPARE(list.at(1)->name, QStringLiteral("Also good"));
    QCOMPARE(list.at(1)->prefire, 100);
    QCOMPARE(presenter->shown.size(), 1);
    const QString text = presenter->shown.first().text;
    QVERIFY2(text.contains("Row 3 (Early)") && text.contains("Row 4 (Short)"), qPrintable(text));
    QVERIFY(!text.contains("Good"));
    qDeleteAll(list);
}

// The table in this fixture does not begin at the top left of the sheet. One article is read with
// its prefire, and one message names the row labelled "Late".
void TestPyroWorkbook::readsATableThatStartsInsideTheSheet()
{
    QVector<Pyrodata_t *> list;
    QVERIFY(pyro->pyro_Base->load_Pyro_Xlsx(fixture("pyro_KORVAL_offset.xlsx"), list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first()->name, QStringLiteral("Offset"));
    QCOMPARE(list.first()->prefire, 1000);
    QCOMPARE(presenter->shown.size(), 1);
    QVERIFY2(presenter->shown.first().text.contains("Row 5 (Late)"), qPrintable(presenter->shown.first().text));
    qDeleteAll(list);
}

// read_Xlsx returns raw rows as lists of QVariants and reports the sheet row where they start.
void TestPyroWorkbook::keepsEmptyTextCellsAndTheTrailingValue()
{
    QVariant rows;
    int firstRow = 0;
    QVERIFY(pyro->excel_Base->read_Xlsx(fixture("pyro_KORVAL_inline.xlsx"), rows, &firstRow));
    QCOMPARE(firstRow, 1);
    const QVariantList lines = rows.toList();
    // All four rows come back four cells wide, so empty text cells and an empty last cell are kept
    // rather than dropped.
    QCOMPARE(lines.size(), 4);
    for (const QVariant &line : lines)
        QCOMPARE(line.toList().size(), 4);
    // The raw value is seconds as a double. These same 1.25 s become prefire=1250 when the file is
    // loaded as articles.
    QCOMPARE(lines.at(1).toList().at(1).toDouble(), 1.25);
    QCOMPARE(lines.at(2).toList().at(0), QVariant(QString()));
    // A boolean cell stays a bool; it is not turned into text or a number.
    QCOMPARE(lines.at(3).toList().at(2), QVariant(true));
    QCOMPARE(lines.at(3).toList().at(3), QVariant(QString()));
}

// The three articles follow whatever pyro_List already holds, which is why they are found at
// indices 1 to 3.
void TestPyroWorkbook::exportReadsBackAsTheSameArticles()
{
    pyro->pyro_List << new Pyrodata_t(article("Red, green\npeony", 1500, 2010, "1"))
                    << new Pyrodata_t(article("Comet", 0, 100, "2")) << new Pyrodata_t(article("Mine", 99990, 1005, "3"));
    const QString path = dir->filePath("pyro_KORVAL_out.xlsx");
    QVERIFY(pyro->pyro_Base->save_Pyro_Xlsx(path));
    // Exactly one message, titled "success", which names the saved path.
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().title, QStringLiteral("success"));
    QCOMPARE(presenter->shown.first().text, QStringLiteral("Success,save in ") + path);
    // Saving rewrites names in the list itself: the comma becomes a period and the line break
    // becomes a space.
    QCOMPARE(pyro->pyro_List.at(1)->name, QStringLiteral("Red. green peony"));

    // The reload list is seeded with the default article, so 1 + 3 = 4 entries are expected.
    QVector<Pyrodata_t *> list{new Pyrodata_t(pyro->default_Pyro)};
    QVERIFY(pyro->pyro_Base->load_Pyro_Xlsx(path, list));
    QCOMPARE(list.size(), 4);
    // Times are written as seconds with two decimals, the way 1500 ms becomes "1.50". So 1005 ms
    // is stored as 1.01 s and reads back as 1010, while 2010 and 100 come back unchanged.
    const int expectedDura[] = {2010, 100, 1010};
    for (int i = 1; i < 4; ++i) {
        // The expected article is taken from the list after saving, so it already carries the
        // rewritten name. Quantity is expected as 0 after the round trip.
        Pyrodata_t expected = *pyro->pyro_List.at(i);
        expected.quantity = 0;
        expected.dura = expectedDura[i - 1];
        QCOMPARE(fieldsOf(*list.at(i)), fieldsOf(expected));
    }
    qDeleteAll(list);
}

void TestPyroWorkbook::exportWritesTextCellsOpenpyxlReads()
{
    pyro->pyro_List << new Pyrodata_t(article("Comet, gold", 1500, 2000, "100"));
    const QString path = dir->filePath("pyro_KORVAL_out.xlsx");
    QVERIFY(pyro->pyro_Base->save_Pyro_Xlsx(path));

    const QJsonObject dump = openpyxlDump(path);
    // The export holds one sheet, and its active sheet is the one checked.
    QCOMPARE(dump.value("sheets").toArray().size(), 1);
    const QString sheet = dump.value("active").toString();
    const QStringList cells = openpyxlCells(dump, sheet);
    QStringList expected;
    for (int c = 0; c < pyro_Xlsx_Titles.size(); ++c)
        expected << QStringLiteral("1,%1:s:%2").arg(c + 1).arg(pyro_Xlsx_Titles.at(c));
    // Every cell, including art "100" and the times, is stored as text ("s"). Empty fields such as
    // price2 give no cell, so openpyxl lists only the eight filled ones.
    expected << "2,1:s:100" << "2,2:s:Comet. gold" << "2,3:s:Acme" << "2,4:s:12.50" << "2,6:s:1.50"
             << "2,7:s:2.00" << "2,9:s:red" << "2,18:s:last";
    QCOMPARE(cells, expected);
}

// With no articles added, saving still writes a workbook, and its only row is the header.
void TestPyroWorkbook::exportOfTheDefaultAloneWritesTheHeader()
{
    const QString path = dir->filePath("pyro_KORVAL_empty.xlsx");
    QVERIFY(pyro->pyro_Base->save_Pyro_Xlsx(path));
    QVariant rows;
    QVERIFY(pyro->excel_Base->read_Xlsx(path, rows));
    QCOMPARE(rows.toList().size(), 1);
    QCOMPARE(rows.toList().first().toList().size(), pyro_Xlsx_Titles.size() + 1);
}

void TestPyroWorkbook::exportOverALongerWorkbookLeavesNoStaleRows()
{
    const QString path = dir->filePath("pyro_KORVAL_long.xlsx");
    // The fixture holds a "pyro" sheet with ten article rows and a second "notes" sheet.
    QVERIFY(QFile::copy(fixture("pyro_KORVAL_long.xlsx"), path));
    pyro->pyro_List << new Pyrodata_t(article("Comet", 0, 1000, "C"));
    QVERIFY(pyro->pyro_Base->save_Pyro_Xlsx(path));

    QVector<Pyrodata_t *> list;
    QVERIFY(pyro->pyro_Base->load_Pyro_Xlsx(path, list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first()->name, QStringLiteral("Comet"));
    qDeleteAll(list);

    const QJsonObject dump = openpyxlDump(path);
    // The existing sheets keep their names and order, and "pyro" stays the active sheet.
    QCOMPARE(dump.value("sheets").toArray().toVariantList(), QVariantList({"pyro", "notes"}));
    QCOMPARE(dump.value("active").toString(), QStringLiteral("pyro"));
    // The header and the one article's eight filled cells: none of the ten old rows.
    const QStringList cells = openpyxlCells(dump, "pyro");
    // The count matches the eight cells of the previous test, so a prefire of 0 still gets its own
    // cell.
    QCOMPARE(cells.size(), pyro_Xlsx_Titles.size() + 8);
    QVERIFY(cells.last().startsWith("2,"));
    // The other sheet keeps its text and its number cell unchanged.
    QCOMPARE(openpyxlCells(dump, "notes"), QStringList({"1,1:s:kept", "1,2:n:42", "2,2:s:also kept"}));
}

void TestPyroWorkbook::namedSheetsAreAddedOnceAndReplaced()
{
    const QString path = dir->filePath("show_cue.xlsx");
    // The short rows are written after the long ones, so any "Dmx" row left over would show that
    // the second write did not replace the first.
    const QVariantList longRows{QVariantList{"Device", "Addr"}, QVariantList{"Dmx", 17}, QVariantList{"Pyro", 3}};
    const QVariantList shortRows{QVariantList{"Device", "Addr"}, QVariantList{"Pyro", 42}};
    for (const QVariantList &rows : {longRows, shortRows}) {
        QVERIFY(pyro->excel_Base->write_Xlsx(path, rows, false, "cue"));
        QVERIFY(pyro->excel_Base->write_Xlsx(path, rows, false, "dmx"));
        QVERIFY(pyro->excel_Base->write_Xlsx(path, rows, true, "pyro"));
    }
    // Six writes give two messages, matching the two writes that pass true.
    QCOMPARE(presenter->shown.size(), 2);

    const QJsonObject dump = openpyxlDump(path);
    // Each name appears once even though it was written twice, and the sheets keep the order in
    // which they were first written.
    QCOMPARE(dump.value("sheets").toArray().toVariantList(), QVariantList({"cue", "dmx", "pyro"}));
    for (const QString &sheet : QStringList{"cue", "dmx", "pyro"})
        QCOMPARE(openpyxlCells(dump, sheet),
                 QStringList({"1,1:s:Device", "1,2:s:Addr", "2,1:s:Pyro", "2,2:n:42"}));

    Workbook book;
    QVERIFY(book.load(path));
    // The sheet written as "dmx" is found under "DMX". Cells are addressed from 1, and numbers
    // come back as doubles.
    QVERIFY(book.selectSheet("DMX"));
    QCOMPARE(book.cellValue(2, 2), QVariant(42.0));
}

void TestPyroWorkbook::failedWritesAreReportedAndKeepTheFile_data()
{
    // The target is relative to the temporary folder; if `existing` names a fixture, that file is
    // first copied to the target.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("existing");

    QTest::newRow("missing folder") << "nofolder/pyro_KORVAL_x.xlsx" << QString();
    // The text fixture is not a workbook, so the save cannot update it.
    QTest::newRow("damaged workbook in the way") << "pyro_KORVAL_x.xlsx" << "pyro_KORVAL_text.xlsx";
}

void TestPyroWorkbook::failedWritesAreReportedAndKeepTheFile()
{
    QFETCH(QString, target);
    QFETCH(QString, existing);

    const QString path = dir->filePath(target);
    if (!existing.isEmpty())
        QVERIFY(QFile::copy(fixture(existing), path));
    // The bytes are read before saving so that the file can be compared afterwards; with no
    // existing file, there is nothing to read.
    const QByteArray before = existing.isEmpty() ? QByteArray() : [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QVERIFY(!pyro->pyro_Base->save_Pyro_Xlsx(path));
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().title, QStringLiteral("error"));
    // Both cases show the same single error message.
    QCOMPARE(presenter->shown.first().text, QStringLiteral("Fail,File storage failed"));
    QFile file(path);
    // A failed save creates no new file and leaves an existing file byte for byte as it was.
    if (existing.isEmpty()) {
        QVERIFY(!file.exists());
    } else {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
}

// Generates main for this test class. The moc include that follows is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestPyroWorkbook)
#include "tst_pyro_workbook.moc"
