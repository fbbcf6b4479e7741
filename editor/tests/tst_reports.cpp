// The report workbooks from the main window's "Export Cue Excel" and "Export Build Excel", read back
// by openpyxl: sheets, values, numeric and text cells, titles in the editor's language, and what a
// re-export or a failed write leaves behind.

#include "openpyxldump.h"
#include "testseams.h"

#include "dev/dmxdev.h"
#include "gui/addcue.h"
#include "model/cueexpand.h"
#include "model/globals.h"
#include "shell/project.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Builds a device type with channels channels, all safe values 0, and one Sweep effect of 1000
// with every channel at 200. Its power, size, weight and safe texts come back as the device facts
// in both workbooks.
Devdata_t deviceType(const QString &name, int channels, const QString &power)
{
    Devdata_t type;
    type.name = name;
    type.channelnum = channels;
    type.safechannel = QVector<int>(channels, 0);
    type.power = power;
    type.size = QStringLiteral("30x30");
    type.weight = QStringLiteral("12kg");
    type.safe = QStringLiteral("3m");
    type.effects.append({QStringLiteral("Sweep"), 1000, QString(), QVector<int>(channels, 200)});
    return type;
}

// A pyro article whose art number is "A-" plus its name, so the sheets show which article a row
// came from.
Pyrodata_t article(const QString &name, int quantity)
{
    Pyrodata_t p;
    p.name = name;
    p.quantity = quantity;
    p.art = QStringLiteral("A-") + name;
    p.supplier = QStringLiteral("Lumen");
    p.price1 = QStringLiteral("1.20");
    p.height = QStringLiteral("40");
    p.note2 = QStringLiteral("dry");
    return p;
}

/** A sheet's rows as openpyxl read them: one list of "column:type:value" texts per row. */
QList<QStringList> sheetRows(const QJsonObject &dump, const QString &sheet)
{
    // Each dumped cell reads "row,column:type:value"; the text before the first comma places it in
    // a row, counted from 1.
    QList<QStringList> rows;
    for (const QString &cell : openpyxlCells(dump, sheet)) {
        const int row = cell.section(',', 0, 0).toInt();
        // Rows are padded with empty lists so that index row - 1 always holds row row, whatever
        // order the cells arrive in.
        while (rows.size() < row)
            rows.append(QStringList());
        rows[row - 1] << cell.section(',', 1);
    }
    return rows;
}

/** The values of a row, blank cells as empty texts, up to its last cell. */
QStringList values(const QStringList &row)
{
    QStringList out;
    for (const QString &cell : row) {
        // Blank columns before a cell become empty texts, so index c - 1 is column c: cells
        // "1:s:a" and "3:n:2" give {"a", "", "2"}. Cells of a row must come in rising column
        // order.
        const int column = cell.section(':', 0, 0).toInt();
        while (out.size() < column - 1)
            out << QString();
        // Taking everything from the third section on keeps a value with colons, such as a time
        // code "00:01:01:250", whole.
        out << cell.section(':', 2);
    }
    return out;
}

/** The cell of column (from 1) as "type:value", empty for a blank cell. */
QString cell(const QStringList &row, int column)
{
    // The result keeps the type, as in "n:33" for a number or "s:1,33" for text, so the tests can
    // tell numeric cells from text cells.
    for (const QString &c : row) {
        if (c.section(':', 0, 0).toInt() == column)
            return c.section(':', 1);
    }
    return QString();
}

} // namespace

class TestReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cueWorkbook();
    void buildWorkbook();
    void emptyShowGivesTitleRowsOnly();
    void reExportKeepsNoStaleRowsAndOtherFiles();
    void titlesFollowTheLanguage();
    void failedWriteIsReported_data();
    void failedWriteIsReported();

private:
    // init names the project "show", so each workbook lies in the report folder as "show" plus its
    // suffix.
    QString report(const QString &suffix) const { return folder->filePath(QStringLiteral("report/show") + suffix); }
    QAction *action(const char *name) { return window_Child<QAction>(window, name); }
    /** Places count devices of type from address on. */
    void place(const Devdata_t &type, int address, int count = 1);
    DmxDev_t *device(int address) const;
    /** A cue of type at timecode lasting durf ms, with what fill sets, inserted as a project would. */
    void insert(int type, int timecode, int durf, const std::function<void(Cuedata_t &)> &fill);
    /** The example show: an empty cue, a note, a device cue and three pyro cues. */
    void fillShow();
    QJsonObject exportCue();
    QJsonObject exportBuild();

    // Holds every message box the window shows; it is created first in init and deleted last in
    // cleanup.
    RecordingPresenter *presenter = nullptr;
    QTemporaryDir *folder = nullptr;
    MainWindow *window = nullptr;
    AddCue *addCue = nullptr;
    DmxDev *dmx = nullptr;
};

// Each slot gets a fresh project "show" in a new temporary folder. The file picker answers with
// the folder, the dialog runner types the name and clicks create, and the new project button
// starts it all. The two checks make sure the project file path and the report folder exist before
// any export runs.
void TestReports::init()
{
    presenter = new RecordingPresenter;
    folder = new QTemporaryDir;
    window = new MainWindow;
    addCue = window->findChild<AddCue *>();
    dmx = window->findChild<DmxDev *>();

    // The picker lives on the stack, so it answers only dialogs opened before init returns, here
    // the one from the new project button.
    FakeFilePicker picker;
    picker.answer = folder->path();
    window->findChild<Project *>()->set_Dialog_Runner([](Project *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("show"));
        dialog->findChild<QPushButton *>(QStringLiteral("createokBtn"))->click();
    });
    window_Child<QPushButton>(window, "new_Pro_Btn")->click();
    QCOMPARE(project_Dir, folder->filePath(QStringLiteral("show.pro")));
    QVERIFY(QDir(folder->filePath(QStringLiteral("report"))).exists());
}

void TestReports::cleanup()
{
    // The window goes first, then the folder it wrote into, then the presenter. project_Dir is
    // global, so it is cleared for the next init's check.
    delete window;
    delete folder;
    delete presenter;
    project_Dir.clear();
}

void TestReports::place(const Devdata_t &type, int address, int count)
{
    // Any result other than Placed marks the test failed. QCOMPARE returns only from this helper,
    // so the calling slot goes on.
    QCOMPARE(dmx->place_Dev(type, address, count), PlaceResult::Placed);
}

DmxDev_t *TestReports::device(int address) const
{
    // Searches by start address; returns nullptr when no placed device starts there.
    for (DmxDev_t *dev : dmx->dev_List()) {
        if (dev->address == address)
            return dev;
    }
    return nullptr;
}

// Fills a new cue and expands it by type: 1 for a device cue, 2 for pyro, and other types
// unexpanded. It then hands the cue to the cue list through the insert signal that records no undo
// step.
void TestReports::insert(int type, int timecode, int durf, const std::function<void(Cuedata_t &)> &fill)
{
    auto *cue = new Cuedata_t;
    cue->type = quint8(type);
    cue->timecode = timecode;
    cue->durf = durf;
    // Set before fill, so a fill can change it, as the first Comet cue does with 2.
    cue->times = 1;
    fill(*cue);
    // Expansion runs after fill, so it sees the devices, addresses, times and prefire the fill
    // set.
    if (cue->type == 1)
        dmx_Cue_Expand(cue);
    else if (cue->type == 2)
        pyro_Cue_Expand(cue);
    QVector<Cuedata_t *> cues{cue};
    // The signal takes a list; a one-element vector inserts this single cue.
    emit addCue->cue_Insert_Noundo_Sig(cues);
}

void TestReports::fillShow()
{
    // Beam has 16 channels, so the Beam at 1 ends at 16 and Wash at 17 follows. Wash's 8 channels
    // end at 24, leaving 25 to 32 free before the second Beam at 33.
    const Devdata_t beam = deviceType(QStringLiteral("Beam"), 16, QStringLiteral("200W"));
    place(beam, 1);
    place(deviceType(QStringLiteral("Wash"), 8, QStringLiteral("80W")), 17);
    place(beam, 33);

    // A type 0 cue has no devices or addresses; the cue sheet names it "Empty".
    insert(0, 0, 1000, [](Cuedata_t &cue) {
        cue.position = QStringLiteral("front");
        cue.angle = QStringLiteral("0");
    });
    // A type 3 cue keeps its text in angle; the cue sheet leaves it out.
    insert(3, 500, 1000, [](Cuedata_t &cue) { cue.angle = QStringLiteral("a note"); });
    insert(1, 1000, 1500, [this](Cuedata_t &cue) {
        cue.mode = 1;
        // device() runs inside the lambda when insert calls fill, after all three placements.
        cue.devices = {device(1), device(17)};
    });
    // 61250 ms shows as 00:01:01:250. Times 2 and two addresses give two pyro rows, each of
    // quantity 2.
    insert(2, 61250, 2000, [](Cuedata_t &cue) {
        cue.times = 2;
        cue.addrs = {{10, 3}, {10, 1}};
        cue.pyro = article(QStringLiteral("Comet"), 2);
    });
    insert(2, 70000, 1000, [](Cuedata_t &cue) {
        cue.addrs = {{10, 3}};
        cue.pyro = article(QStringLiteral("Comet"), 0);
        cue.pyro.supplier = QStringLiteral("Other");  // a later cue of the name adds only its items
    });
    insert(2, 80000, 1000, [](Cuedata_t &cue) {
        // Prefire 500 shows as 0.50 in the pyro sheet, and address {0,5} shows as 005.
        cue.prefire = 500;
        cue.addrs = {{0, 5}};
        cue.pyro = article(QStringLiteral("Mine"), 1);
    });
}

QJsonObject TestReports::exportCue()
{
    // Triggers the menu action, then reads back whatever workbook it left at the expected path.
    action("actionSave_As_Excel_xlsx")->trigger();
    return openpyxlDump(report(QStringLiteral("_cue.xlsx")));
}

QJsonObject TestReports::exportBuild()
{
    action("actionSave_As_Build")->trigger();
    return openpyxlDump(report(QStringLiteral("_build.xlsx")));
}

void TestReports::cueWorkbook()
{
    fillShow();
    const QJsonObject dump = exportCue();

    // presenter starts empty in init, so exactly one box means one message for this export.
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().title, QStringLiteral("success"));
    // Worded as Create Download File's box.
    QCOMPARE(presenter->shown.first().text, QStringLiteral("Success, saved in ") + report(QStringLiteral("_cue.xlsx")));
    QCOMPARE(dump.value("sheets").toVariant().toStringList(), QStringList({"cue", "dmx", "pyro"}));

    const QList<QStringList> cue = sheetRows(dump, QStringLiteral("cue"));
    QCOMPARE(cue.size(), 6);  // titles, then every cue but the note
    // 33 title cells; the Comet row below also reaches 33 values, ending with note 2.
    QCOMPARE(cue.at(0).size(), 33);
    QCOMPARE(values(cue.at(0)).mid(0, 8), QStringList({"Device", "Name", "Timecode", "Addr", "Model", "Effect",
                                                       "Duration(s)", "Prefire(s)"}));
    QCOMPARE(values(cue.at(0)).mid(28), QStringList({"Weight", "Safe Distance", "Group", "Note 1", "Note 2"}));

    // Durations come from ms: durf 1000 gives "1.00". Column 11, times, is stored as a number
    // (n:1), while the duration in column 7 is text (s:1.00).
    QCOMPARE(values(cue.at(1)), QStringList({"Empty", "Empty", "00:00:00:000", " ", "↑↑↑", " ", "1.00", "0.00",
                                             "0.00", "0.00", "1", "front", "0"}));
    QCOMPARE(cell(cue.at(1), 11), QStringLiteral("n:1"));
    QCOMPARE(cell(cue.at(1), 7), QStringLiteral("s:1.00"));

    // The device cue takes its name and the device facts in columns 14 to 17 from Beam, the first
    // device. It joins both devices' addresses with a comma; the blank columns after 17 are not
    // listed.
    QCOMPARE(values(cue.at(2)), QStringList({"Dmx", "Beam", "00:00:01:000", "1,17", "→", "Sweep", "1.50", "0.00",
                                             "0.00", "0.00", "1", "", "", "200W", "30x30", "12kg", "3m"}));

    const QStringList comet = values(cue.at(3));
    QCOMPARE(comet.size(), 33);
    // The addresses keep the cue's order, {10,3} then {10,1}, shown as 0A3,0A1.
    QCOMPARE(comet.mid(0, 4), QStringList({"Pyro", "Comet", "00:01:01:250", "0A3,0A1"}));
    QCOMPARE(comet.mid(13, 4), QStringList({"", "", "", ""}));  // no device facts
    QCOMPARE(comet.mid(17, 4), QStringList({"A-Comet", "2", "Lumen", "1.20"}));
    QCOMPARE(cell(cue.at(3), 19), QStringLiteral("n:2"));
    // Column 19 holds the quantity and column 11 the times, both numeric and both 2 here.
    QCOMPARE(cell(cue.at(3), 11), QStringLiteral("n:2"));
    QCOMPARE(comet.last(), QStringLiteral("dry"));

    const QList<QStringList> devices = sheetRows(dump, QStringLiteral("dmx"));
    QCOMPARE(values(devices.at(0)), QStringList({"Device name", "Addr", "Power", "Size", "Weight", "Safe Distance"}));
    QCOMPARE(devices.size(), 4);
    // One row per placed device, in address order, with the address stored as a number.
    QCOMPARE(values(devices.at(1)), QStringList({"Beam", "1", "200W", "30x30", "12kg", "3m"}));
    QCOMPARE(values(devices.at(2)).mid(0, 3), QStringList({"Wash", "17", "80W"}));
    QCOMPARE(values(devices.at(3)).mid(0, 2), QStringList({"Beam", "33"}));
    QCOMPARE(cell(devices.at(3), 2), QStringLiteral("n:33"));

    // One row per address, ordered by address; rows of one address keep their cue order.
    const QList<QStringList> pyro = sheetRows(dump, QStringLiteral("pyro"));
    // Four rows under the titles: Mine at 005, Comet at 0A1 and 0A3 from the 61250 cue, then 0A3
    // again from the 70000 cue.
    QCOMPARE(pyro.size(), 5);
    QCOMPARE(pyro.at(0).size(), 26);
    QCOMPARE(values(pyro.at(0)).mid(0, 5), QStringList({"Name", "Timecode", "Addr", "Duration", "Prefire"}));
    QCOMPARE(values(pyro.at(0)).last(), QStringLiteral("Note 2"));
    QCOMPARE(values(pyro.at(1)).mid(0, 5), QStringList({"Mine", "00:01:20:000", "005", "1.00", "0.50"}));
    QCOMPARE(values(pyro.at(2)).mid(0, 4), QStringList({"Comet", "00:01:01:250", "0A1", "2.00"}));
    QCOMPARE(values(pyro.at(3)).mid(0, 4), QStringList({"Comet", "00:01:01:250", "0A3", "2.00"}));
    QCOMPARE(values(pyro.at(4)).mid(0, 4), QStringList({"Comet", "00:01:10:000", "0A3", "1.00"}));
    QCOMPARE(cell(pyro.at(2), 8), QStringLiteral("n:2"));    // times
    QCOMPARE(cell(pyro.at(2), 12), QStringLiteral("n:2"));   // quantity
    // The later Comet row keeps its own quantity 0 and supplier Other.
    QCOMPARE(values(pyro.at(4)).mid(10, 3), QStringList({"A-Comet", "0", "Other"}));
}

void TestReports::buildWorkbook()
{
    fillShow();
    // Two devices of one type at 1 and 33 and one of another at 17.
    const QJsonObject dump = exportBuild();

    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().title, QStringLiteral("success"));
    QCOMPARE(dump.value("sheets").toVariant().toStringList(), QStringList({"dmx", "pyro"}));

    const QList<QStringList> devices = sheetRows(dump, QStringLiteral("dmx"));
    QCOMPARE(devices.size(), 3);
    QCOMPARE(values(devices.at(0)),
             QStringList({"Device Name", "Addr", "Quantity", "Power", "Size", "Weight", "Safe Distance"}));
    // Both Beams merge into one row: addresses "1,33" as text and a count of 2 as a number.
    QCOMPARE(values(devices.at(1)), QStringList({"Beam", "1,33", "2", "200W", "30x30", "12kg", "3m"}));
    QCOMPARE(values(devices.at(2)).mid(0, 4), QStringList({"Wash", "17", "1", "80W"}));
    QCOMPARE(cell(devices.at(1), 2), QStringLiteral("s:1,33"));
    QCOMPARE(cell(devices.at(1), 3), QStringLiteral("n:2"));

    // Quantity 2 at 0A3 and 0A1, then quantity 0 (one item) at 0A3; the first cue's fields.
    const QList<QStringList> bom = sheetRows(dump, QStringLiteral("pyro"));
    QCOMPARE(bom.size(), 3);
    QCOMPARE(bom.at(0).size(), 18);
    QCOMPARE(values(bom.at(0)).mid(0, 5), QStringList({"Name", "Addr", "Quantity", "Artnr", "Supplier"}));
    // Comet merges both cues. The first puts quantity 2 at 0A3 and at 0A1; the second, with
    // quantity 0, adds one item at 0A3. That gives 0A1*2 and 0A3*3, 5 in all. The other fields
    // come from the first cue, with blanks where article sets nothing.
    QCOMPARE(values(bom.at(1)), QStringList({"Comet", "0A1*2,0A3*3", "5", "A-Comet", "Lumen", "1.20", "", "40", "",
                                             "", "", "", "", "", "", "", "", "dry"}));
    QCOMPARE(cell(bom.at(1), 3), QStringLiteral("n:5"));
    // Mine has quantity 1 at its one address 005.
    QCOMPARE(values(bom.at(2)).mid(0, 3), QStringList({"Mine", "005*1", "1"}));
}

void TestReports::emptyShowGivesTitleRowsOnly()
{
    const QJsonObject cue = exportCue();
    const QJsonObject build = exportBuild();

    // One box per export, two exports.
    QCOMPARE(presenter->shown.size(), 2);
    const QList<QPair<QJsonObject, QString>> sheets{{cue, "cue"}, {cue, "dmx"}, {cue, "pyro"}, {build, "dmx"},
                                                     {build, "pyro"}};
    // Title counts in the same order as sheets: cue 33, dmx 6 and pyro 26 in the cue workbook, dmx
    // 7 and pyro 18 in the build workbook.
    const QList<int> widths{33, 6, 26, 7, 18};
    for (int i = 0; i < sheets.size(); ++i) {
        const QList<QStringList> rows = sheetRows(sheets.at(i).first, sheets.at(i).second);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().size(), widths.at(i));
    }
}

void TestReports::reExportKeepsNoStaleRowsAndOtherFiles()
{
    fillShow();
    QFile other(report(QStringLiteral("_table.xlsx")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("not a workbook");
    other.close();
    // The first exports fill both workbooks with the full show, so the second exports must replace
    // their rows, not add to them.
    exportCue();
    exportBuild();

    QVector<Cuedata_t *> gone = addCue->cue_List.mid(2);  // the empty cue and the note stay
    // Deleting every cue after the first two leaves the empty cue and the note.
    emit addCue->cue_Delete_Sig(gone);
    QCOMPARE(addCue->cue_List.size(), 2);
    const QJsonObject cue = exportCue();
    const QJsonObject build = exportBuild();

    QCOMPARE(sheetRows(cue, QStringLiteral("cue")).size(), 2);  // titles and the empty cue
    QCOMPARE(values(sheetRows(cue, QStringLiteral("cue")).at(1)).first(), QStringLiteral("Empty"));
    QCOMPARE(sheetRows(cue, QStringLiteral("pyro")).size(), 1);
    // Title plus the three placed devices; deleting cues removes no device.
    QCOMPARE(sheetRows(cue, QStringLiteral("dmx")).size(), 4);  // the devices stay placed
    QCOMPARE(sheetRows(build, QStringLiteral("pyro")).size(), 1);
    QCOMPARE(cue.value("sheets").toVariant().toStringList(), QStringList({"cue", "dmx", "pyro"}));
    // Only the two workbooks and the file written above are in the folder, so re-exporting leaves
    // no extra files.
    QCOMPARE(QDir(folder->filePath(QStringLiteral("report"))).entryList(QDir::Files),
             QStringList({"show_build.xlsx", "show_cue.xlsx", "show_table.xlsx"}));
    QVERIFY(other.open(QIODevice::ReadOnly));
    // The unrelated file keeps its exact bytes after both exports.
    QCOMPARE(other.readAll(), QByteArray("not a workbook"));
}

void TestReports::titlesFollowTheLanguage()
{
    fillShow();
    // Switching the language changes the titles and the box texts. presenter is cleared so that
    // first() is the cue export's box.
    action("actionChinese")->trigger();
    presenter->shown.clear();
    QJsonObject cue = exportCue();
    QJsonObject build = exportBuild();
    // Told in Chinese, title and all.
    QCOMPARE(presenter->shown.first().title, QStringLiteral("成功"));
    QCOMPARE(presenter->shown.first().text, QStringLiteral("成功,文件保存在 ") + report(QStringLiteral("_cue.xlsx")));

    QCOMPARE(values(sheetRows(cue, QStringLiteral("cue")).at(0)).mid(0, 4), QStringList({"设备", "名字", "起始时间", "地址"}));
    QCOMPARE(values(sheetRows(cue, QStringLiteral("dmx")).at(0)).first(), QStringLiteral("设备名"));
    QCOMPARE(values(sheetRows(cue, QStringLiteral("pyro")).at(0)).mid(3, 2), QStringList({"持续时间", "提前触发"}));
    QCOMPARE(values(sheetRows(build, QStringLiteral("pyro")).at(0)).mid(0, 3), QStringList({"名字", "地址", "数量"}));
    // The build workbook's device titles are the same in both languages; cell words never change.
    QCOMPARE(values(sheetRows(build, QStringLiteral("dmx")).at(0)).first(), QStringLiteral("Device Name"));
    QCOMPARE(values(sheetRows(cue, QStringLiteral("cue")).at(2)).first(), QStringLiteral("Dmx"));

    // Switching back gives the English titles again on the next export.
    action("actionEnglish")->trigger();
    cue = exportCue();
    QCOMPARE(values(sheetRows(cue, QStringLiteral("cue")).at(0)).mid(0, 4), QStringList({"Device", "Name", "Timecode", "Addr"}));
}

// Both export actions, each with the suffix of its workbook.
void TestReports::failedWriteIsReported_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("cue workbook") << "actionSave_As_Excel_xlsx" << "_cue.xlsx";
    QTest::newRow("build workbook") << "actionSave_As_Build" << "_build.xlsx";
}

void TestReports::failedWriteIsReported()
{
    QFETCH(QString, actionName);
    QFETCH(QString, suffix);
    fillShow();
    // A directory at the workbook's path makes the write fail, whichever export runs.
    QVERIFY(QDir().mkpath(report(suffix)));  // a folder where the workbook should be
    action(qPrintable(actionName))->trigger();

    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().icon, QMessageBox::Critical);
    QCOMPARE(presenter->shown.first().title, QStringLiteral("error"));
    QCOMPARE(presenter->shown.first().text, QStringLiteral("Fail,File storage failed"));
    QVERIFY(QFileInfo(report(suffix)).isDir());
    // The report folder holds no file at all, so no partial workbook was left under any name.
    QCOMPARE(QDir(folder->filePath(QStringLiteral("report"))).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
