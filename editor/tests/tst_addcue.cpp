// The cue dialog driven as a designer would: pages prepared by the entry points, fields filled,
// Ok pressed; messages and emitted cues recorded. The dialog never runs modally here.

#include "devdialogharness.h"
#include "dev/pyrodev.h"
#include "gui/addcue.h"
#include "gui/addpyro.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTranslator>
#include <QTreeWidget>
#include "gui/timeline/cuemark.h"
#include <qcustomplot.h>

#include <memory>

namespace {

Pyrodata_t *make_Article(const QString &name, const QString &art, int dura, int prefire)
{
    auto *a = new Pyrodata_t;
    a->name = name;
    a->art = art;
    a->supplier = name + " Supplier";
    a->height = "30";
    a->color = "Red";
    a->type = "Comet";
    a->cal = "20mm";
    a->dura = dura;
    a->prefire = prefire;
    a->quantity = 4;
    a->note2 = name + " note";
    return a;
}

} // namespace

class TestAddCue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deviceChecks_data();
    void deviceChecks();
    void pyroChecks_data();
    void pyroChecks();

    void createdDeviceCueIsExpandedAndSorted();
    void createdPyroCueIsExpandedAndSorted();
    void createPresetsStartFromMenuPoint_data();
    void createPresetsStartFromMenuPoint();
    void createdNoteHasFixedValues();
    void changeKeepsDrawingAndPlace_data();
    void changeKeepsDrawingAndPlace();
    void changeNeedsExactlyOneCue();
    void changeOfEmptyCueShowsItsOwnArticle();
    void changeOfNamelessPyroCueTakesDefaultArticle();
    void changeOfNotePage();

    void deviceSelectionKeepsOneType();
    void selectSameType_data();
    void selectSameType();
    void selectSameTypeWithoutSelection();
    void effectPresetsDuration();

    void searchFilters_data();
    void searchFilters();
    void searchCombinesFieldsAndResets();
    void searchPageOpensOnButtonArticle_data();
    void searchPageOpensOnButtonArticle();
    void foundArticleFillsPage();
    void gridClickTakesArticleFiredThere();
    void cueAddressesComeAndGo();

    void cancelButtons();
    void englishCatalogue();
    void chineseCatalogue();
    void multiChangeShowsSharedFields();

private:
    template <typename T> T *widget(const char *name) { return dialog->findChild<T *>(name); }
    QTableWidget *table(const char *name) { return widget<QTableWidget>(name); }
    void select_Devices(const QVector<int> &cells);
    void select_Addresses(const QVector<QPoint> &cells);
    void press(const char *button) { widget<QPushButton>(button)->click(); }
    void fill_Device_Page(int start_ms, double prefire, double duration);
    void run_Page_Check(bool pyro);
    QStringList shown_Texts() const;
    QStringList shown_Titles() const;

    std::unique_ptr<DevDialogHarness> harness;
    PyroDev *pyro = nullptr;
    std::unique_ptr<QCustomPlot> plot;
    std::unique_ptr<AddCue> dialog;
    int runs = 0;                        ///< dialog runs, shown without a modal loop
    QVector<DmxDev_t *> devices;         ///< the placed devices, owned by the device dialog
    QVector<Pyrodata_t *> articles;      ///< the pyro library, owned by the pyro dialog
    QVector<QVector<Cuedata_t *>> inserted;
    QVector<QVector<Cuedata_t>> changedNew;
    QVector<QVector<Cuedata_t>> changedOld;
    QVector<QVector<Cuedata_t *>> changedShown;
};

// Each test gets a fresh harness, pyro device, plot and dialog, and cleanup tears them all down,
// so no selection, library entry or recorded message carries from one test to the next.
void TestAddCue::init()
{
    // Thirteen placed devices: "Fog" (4 channels) everywhere but the fifth, a "Jet" (2 channels).
    harness.reset(new DevDialogHarness);
    harness->load(0, FIXTURES_DIR "/addcue/dev_KORVAL_cue.xml");
    // The three placements give 4 + 1 + 8 = 13 devices, the count checked below; the device cell
    // indexes used later (0 to 12) follow this list.
    harness->place(0, 1, 4);
    harness->place(1, 17, 1);
    harness->place(0, 19, 8);
    devices = harness->dmx->dev_List();
    QCOMPARE(devices.size(), 13);

    // The pyro device is parented to the harness window, so it goes when cleanup resets the
    // harness.
    pyro = new PyroDev(&harness->window);
    pyro->init(new QAction(&harness->window), new QTreeWidget(&harness->window), new QTableWidget(0, 16),
               new QTabWidget(&harness->window));
    // Two articles share the name "Comet Red" with different art and durations (1500 and 1200 ms),
    // so the tests can tell them apart by art or by duration text. Supplier and note are built
    // from the name, so "MINE sup" and "Comet Red note" trace back to one article.
    pyro->pyro_List << make_Article("Comet Red", "A-100", 1500, 200) << make_Article("Mine", "B-7", 2000, 0)
                    << make_Article("xABy", "C-1", 3250, 100) << make_Article("Comet Red", "A-200", 1200, 0);
    // The tests index this list with the four articles made here at 1 to 4, and treat index 0 as
    // the library's default article (see changeOfNamelessPyroCueTakesDefaultArticle).
    articles = pyro->pyro_List;

    // The plot is 1000 pixels wide over 0 to 10 s. The replot lays out the axis before
    // coordToPixel turns seconds into the menu points the tests set.
    plot.reset(new QCustomPlot);
    plot->resize(1000, 200);
    plot->xAxis->setRange(0, 10);
    plot->replot();

    dialog.reset(new AddCue);
    runs = 0;
    // The runner replaces the modal run. It counts each run and only shows the dialog, so a test
    // continues straight after create_Cue or change_Cue. A run count of 0 shows the dialog refused
    // to open.
    dialog->set_Dialog_Runner([this](AddCue *shown) {
        ++runs;
        shown->show();
    });
    // The plot's x axis turns menu_Pos.x back into seconds; createPresetsStartFromMenuPoint checks
    // that conversion.
    dialog->init(pyro, harness->dmx, plot->xAxis);
    // The test keeps the emitted pointer lists and deletes their cues in cleanup.
    connect(dialog.get(), &AddCue::cue_Insert_Sig, this, [this](QVector<Cuedata_t *> &data) { inserted << data; });
    // The three lists stay parallel, one entry per emission, so index 0 of each describes the same
    // change.
    connect(dialog.get(), &AddCue::cue_Change_Sig, this,
            [this](QVector<Cuedata_t *> &shown, QVector<Cuedata_t> &now, QVector<Cuedata_t> &old) {
                changedShown << shown;
                changedNew << now;
                changedOld << old;
            });
    // Boxes shown while building the fixture are dropped, so shown_Texts and shown_Titles hold
    // only what the test itself caused.
    harness->presenter.shown.clear();
}

// The dialog is destroyed first, since it was given the plot's axis and the harness's devices; the
// harness goes last.
void TestAddCue::cleanup()
{
    dialog.reset();
    plot.reset();
    // Only inserted cues are heap objects owned here. The changed lists hold values and need only
    // clearing.
    for (const QVector<Cuedata_t *> &list : qAsConst(inserted))
        qDeleteAll(list);
    inserted.clear();
    changedNew.clear();
    changedOld.clear();
    changedShown.clear();
    harness.reset();
}

// The texts of every box the presenter recorded, in the order shown.
QStringList TestAddCue::shown_Texts() const
{
    QStringList texts;
    for (const RecordingPresenter::Shown &box : harness->presenter.shown)
        texts << box.text;
    return texts;
}

QStringList TestAddCue::shown_Titles() const
{
    QStringList titles;
    for (const RecordingPresenter::Shown &box : harness->presenter.shown)
        titles << box.title;
    return titles;
}

// A device cell number i maps to row i / 10 and column i % 10; for example 12 is row 1, column 2.
void TestAddCue::select_Devices(const QVector<int> &cells)
{
    for (int i : cells)
        table("dmxWidget")->item(i / 10, i % 10)->setSelected(true);
}

// x is the grid row and y the column, so {1, 2} selects row 1, column 2.
void TestAddCue::select_Addresses(const QVector<QPoint> &cells)
{
    for (const QPoint &cell : cells)
        table("pyroWidget")->item(cell.x(), cell.y())->setSelected(true);
}

// start_ms is milliseconds from the start of the day. Spin box 2 is the prefire and spin box 0 the
// duration, both in seconds; the cue stores them as milliseconds, so 2.01 becomes 2010.
void TestAddCue::fill_Device_Page(int start_ms, double prefire, double duration)
{
    dialog->dev_Time_Edit->setTime(QTime::fromMSecsSinceStartOfDay(start_ms));
    dialog->dev_Spin_Boxes[2]->setValue(prefire);
    dialog->dev_Spin_Boxes[0]->setValue(duration);
}

namespace {

// EffectWithoutSelection puts an entry in the effect box by hand, so the effect check passes with
// no device chosen and the selection message is reached instead.
enum Selection { NoSelection, EffectWithoutSelection, OneSelected };

void add_Check_Columns()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("start");
    QTest::addColumn<double>("prefire");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QString>("message");
}

// An empty message means the row expects the cue to be accepted.
const QString accepted;
// Each text is compared whole with what the box showed, while the box's title is checked
// separately as "ERROR".
const QString prefireErr = "Prefire Err,Prefire must >= 0.1 or = 0";
const QString durationErr = "Duration Err,Duration must >= 0.1";

} // namespace

// Shared body of deviceChecks and pyroChecks: it opens the create page, sets up the row's
// selection, mode, start, prefire and duration, then presses the page's Ok. A rejected row must
// show exactly one box, insert nothing and leave the dialog open; an accepted row shows no box,
// inserts once and hides the dialog.
void TestAddCue::run_Page_Check(bool pyro)
{
    QFETCH(int, selection);
    QFETCH(int, mode);
    QFETCH(int, start);
    QFETCH(double, prefire);
    QFETCH(double, duration);
    QFETCH(QString, message);

    dialog->create_Cue();
    // Device cell 0 or pyro grid cell row 1, column 2, when the row wants one selection.
    if (selection == OneSelected)
        pyro ? select_Addresses({{1, 2}}) : select_Devices({0});
    if (selection == EffectWithoutSelection)
        dialog->effect_Box->addItem("left over");
    (pyro ? dialog->pyro_Mode_Box : dialog->dev_Mode_Box)->setCurrentIndex(mode);
    (pyro ? dialog->pyro_Time_Edit : dialog->dev_Time_Edit)->setTime(QTime::fromMSecsSinceStartOfDay(start));
    (pyro ? dialog->pyro_Spin_Boxes : dialog->dev_Spin_Boxes)[2]->setValue(prefire);
    (pyro ? dialog->pyro_Spin_Boxes : dialog->dev_Spin_Boxes)[0]->setValue(duration);
    press(pyro ? "pyroCreateOkBtn" : "dmxCreateOkBtn");

    if (message.isEmpty()) {
        QVERIFY(shown_Texts().isEmpty());
        QCOMPARE(inserted.size(), 1);
        QVERIFY(!dialog->isVisible());
    } else {
        QCOMPARE(shown_Texts(), QStringList{message});
        QCOMPARE(shown_Titles(), QStringList{"ERROR"});
        QVERIFY(inserted.isEmpty());
        QVERIFY(dialog->isVisible());
    }
}

void TestAddCue::deviceChecks_data()
{
    add_Check_Columns();
    // With nothing selected the effect box is empty, so the mode-or-effect check fails before the
    // selection check.
    QTest::newRow("no device: effect box empty") << int(NoSelection) << 0 << 5000 << 0.0 << 1.0
                                                << "Mode or efffect error";
    QTest::newRow("no mode") << int(OneSelected) << -1 << 5000 << 0.0 << 1.0 << "Mode or efffect error";
    // Start 0 with prefire 1.0 s would also cross the line, yet the selection message is shown, so
    // the device page checks the selection before the line.
    QTest::newRow("no device selected") << int(EffectWithoutSelection) << 0 << 0 << 1.0 << 0.0
                                       << "Select device empty";
    // Start 1000 ms with prefire 1.5 s is rejected, while 1500 ms in the next row is accepted: the
    // start must be at least the prefire, and 1500 ≥ 1500 passes.
    QTest::newRow("start before line") << int(OneSelected) << 0 << 1000 << 1.5 << 1.0 << "Time cross the line";
    QTest::newRow("start on line") << int(OneSelected) << 0 << 1500 << 1.5 << 1.0 << accepted;
    // Start 0 with prefire 50 ms crosses the line, and that message wins over the out-of-range
    // prefire, so the line is checked before the prefire range.
    QTest::newRow("line before prefire range") << int(OneSelected) << 0 << 0 << 0.05 << 0.05
                                              << "Time cross the line";
    // Prefire 0 is accepted in other rows, while 0.05 and 0.01 are rejected and 0.10 accepted: the
    // prefire must be 0 or at least 0.1 s.
    QTest::newRow("prefire 0.05") << int(OneSelected) << 0 << 5000 << 0.05 << 1.0 << prefireErr;
    QTest::newRow("prefire 0.01") << int(OneSelected) << 0 << 5000 << 0.01 << 1.0 << prefireErr;
    QTest::newRow("prefire 0.10") << int(OneSelected) << 0 << 5000 << 0.10 << 1.0 << accepted;
    // Both the prefire and the duration are out of range, and only the prefire message appears, so
    // the prefire is checked first.
    QTest::newRow("prefire before duration") << int(OneSelected) << 0 << 5000 << 0.05 << 0.0 << prefireErr;
    QTest::newRow("duration 0.09") << int(OneSelected) << 0 << 5000 << 0.0 << 0.09 << durationErr;
    QTest::newRow("duration 0.10") << int(OneSelected) << 0 << 5000 << 0.0 << 0.10 << accepted;
}

void TestAddCue::deviceChecks()
{
    run_Page_Check(false);
}

void TestAddCue::pyroChecks_data()
{
    add_Check_Columns();
    // Start 500 ms with prefire 1.0 s and no address gives the line message. On the pyro page the
    // line is checked before the address selection, the reverse of the device page.
    QTest::newRow("line before selection") << int(NoSelection) << 0 << 500 << 1.0 << 1.0 << "Time cross the line";
    QTest::newRow("no address") << int(NoSelection) << 0 << 5000 << 0.0 << 1.0 << "Select device empty";
    QTest::newRow("no mode") << int(OneSelected) << -1 << 5000 << 0.0 << 1.0 << "Mode error";
    // An unset mode is reported before the bad prefire.
    QTest::newRow("mode before prefire") << int(OneSelected) << -1 << 5000 << 0.05 << 0.0 << "Mode error";
    QTest::newRow("prefire 0.05") << int(OneSelected) << 0 << 5000 << 0.05 << 1.0 << prefireErr;
    // Prefire 0 is accepted on the pyro page as well.
    QTest::newRow("prefire 0") << int(OneSelected) << 0 << 5000 << 0.0 << 1.0 << accepted;
    QTest::newRow("prefire before duration") << int(OneSelected) << 0 << 5000 << 0.05 << 0.0 << prefireErr;
    QTest::newRow("duration 0.09") << int(OneSelected) << 0 << 5000 << 0.0 << 0.09 << durationErr;
    QTest::newRow("duration 0.10, prefire 0.10") << int(OneSelected) << 0 << 5000 << 0.10 << 0.10 << accepted;
}

void TestAddCue::pyroChecks()
{
    run_Page_Check(true);
}

void TestAddCue::createdDeviceCueIsExpandedAndSorted()
{
    // The menu point sits at 3 s, yet the time edit is set to 4000 ms below. The cue takes its
    // timecode from the edit, while its x stays at the menu point and its y is the menu point's
    // 77.
    dialog->menu_Pos = QPointF(plot->xAxis->coordToPixel(3.0), 77);
    dialog->create_Cue();
    // Selected out of order: the cue's devices come back sorted as 0, 2, 3, and the second device
    // event belongs to devices[2].
    select_Devices({3, 0, 2});
    fill_Device_Page(4000, 0.0, 2.01);
    dialog->dev_Spin_Boxes[1]->setValue(8.03);
    // A repeat count of 0 is stored as 1 in the cue.
    dialog->dev_Times_Box->setValue(0);
    dialog->dev_Mode_Box->setCurrentIndex(1);
    // Row 1, columns 5 and 7 of the settings table become the cue's position and angle.
    table("dmxSetWidget")->item(1, 5)->setText("left");
    table("dmxSetWidget")->item(1, 7)->setText("45");
    press("dmxCreateOkBtn");

    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted[0].size(), 1);
    const Cuedata_t &cue = *inserted[0][0];
    QCOMPARE(int(cue.type), 1);
    // Spin values become milliseconds: 2.01 s gives durf 2010 and 8.03 s gives inter 8030. One DMX
    // event is made per device, three here.
    QCOMPARE(cue.devices, (QVector<DmxDev_t *>{devices[0], devices[2], devices[3]}));
    QCOMPARE(cue.durf, 2010);
    QCOMPARE(cue.inter, 8030);
    QCOMPARE(cue.times, 1);
    QCOMPARE(cue.mode, 1);
    QCOMPARE(cue.timecode, 4000);
    QCOMPARE(cue.position, QString("left"));
    QCOMPARE(cue.angle, QString("45"));
    QCOMPARE(cue.x, dialog->menu_Pos.x());
    QCOMPARE(cue.y, 77.0);
    QCOMPARE(cue.dmx_Events.size(), 3);
    QCOMPARE(cue.dmx_Events[1].address, devices[2]->address);
    QCOMPARE(cue.dmx_Events[1].on, 8030);
}

void TestAddCue::createdPyroCueIsExpandedAndSorted()
{
    dialog->create_Cue();
    // Addresses are sorted by row, then column: {2,5}, {1,7}, {1,3} become {1,3}, {1,7}, {2,5},
    // with one fire event each.
    select_Addresses({{2, 5}, {1, 7}, {1, 3}});
    dialog->pyro_Time_Edit->setTime(QTime(0, 0, 10));
    dialog->pyro_Spin_Boxes[0]->setValue(2.01);
    dialog->pyro_Spin_Boxes[2]->setValue(0.29);
    press("pyroCreateOkBtn");

    QCOMPARE(inserted.size(), 1);
    const Cuedata_t &cue = *inserted[0][0];
    QCOMPARE(int(cue.type), 2);
    QCOMPARE(cue.addrs, (QVector<Addr_t>{{1, 3}, {1, 7}, {2, 5}}));
    QCOMPARE(cue.fire_Events.size(), 3);
    QCOMPARE(cue.durf, 2010);
    // 0.29 s of prefire is stored as 290 ms, in the cue and in its default article alike.
    QCOMPARE(cue.prefire, 290);
    QCOMPARE(cue.times, 1);
    QCOMPARE(cue.cycf, 0);
    // Without a chosen article the cue keeps the cells "Create" showed, named "default".
    QCOMPARE(cue.pyro.name, QString("default"));
    QCOMPARE(cue.pyro.supplier, QString("default"));
    QCOMPARE(cue.pyro.dura, 2010);
    QCOMPARE(cue.pyro.prefire, 290);
    QCOMPARE(cue.pyro.quantity, 1);
}

void TestAddCue::createPresetsStartFromMenuPoint_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("expected");
    QTest::newRow("inside") << 2.5 << 2500;
    // A menu point left of zero gives a start of 0, not a negative time.
    QTest::newRow("left of zero") << -1.0 << 0;
}

void TestAddCue::createPresetsStartFromMenuPoint()
{
    QFETCH(double, seconds);
    QFETCH(int, expected);
    dialog->menu_Pos = QPointF(plot->xAxis->coordToPixel(seconds), 10);

    dialog->create_Cue();
    // Each create or change that opens counts one run of the runner.
    QCOMPARE(runs, 1);
    QCOMPARE(dialog->dev_Time_Edit->time().msecsSinceStartOfDay(), expected);
    QCOMPARE(dialog->pyro_Time_Edit->time().msecsSinceStartOfDay(), expected);
    // The create page sizes the dialog to 1200 × 500; the note page below sizes it to 340 × 190
    // and shows stacked page 2.
    QCOMPARE(dialog->size(), QSize(1200, 500));
    QCOMPARE(widget<QStackedWidget>("typesta")->currentIndex(), 0);
    QCOMPARE(widget<QStackedWidget>("dmxsta")->currentIndex(), 0);
    QCOMPARE(widget<QStackedWidget>("pyrosta")->currentIndex(), 0);

    dialog->create_Note();
    QCOMPARE(widget<QTimeEdit>("timeEdit")->time().msecsSinceStartOfDay(), expected);
    QCOMPARE(widget<QStackedWidget>("typesta")->currentIndex(), 2);
    QCOMPARE(dialog->size(), QSize(340, 190));
}

void TestAddCue::createdNoteHasFixedValues()
{
    dialog->menu_Pos = QPointF(plot->xAxis->coordToPixel(1.0), 33);
    dialog->create_Note();
    // 1 min 2.345 s is 62345 ms, the timecode expected.
    widget<QTimeEdit>("timeEdit")->setTime(QTime(0, 1, 2, 345));
    // An empty note line is stored as the angle "empty", not as an empty string.
    widget<QLineEdit>("lineEdit")->clear();
    press("createNoteOkBtn");

    QCOMPARE(inserted.size(), 1);
    const Cuedata_t &note = *inserted[0][0];
    QCOMPARE(int(note.type), 3);
    QCOMPARE(note.timecode, 62345);
    QCOMPARE(note.angle, QString("empty"));
    QVERIFY(note.position.isEmpty());
    // A note always gets durf 1000, inter 100 and times 1, and no DMX or fire events, whatever the
    // dialog shows.
    QCOMPARE(note.durf, 1000);
    QCOMPARE(note.inter, 100);
    QCOMPARE(note.times, 1);
    QCOMPARE(note.y, 33.0);
    QVERIFY(note.dmx_Events.isEmpty() && note.fire_Events.isEmpty());
    QVERIFY(!dialog->isVisible());
}

void TestAddCue::changeKeepsDrawingAndPlace_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("okButton");
    QTest::newRow("device cue") << 1 << "dmxChangeOkBtn";
    QTest::newRow("pyro cue") << 2 << "pyroChangeOkBtn";
    QTest::newRow("note") << 3 << "changeNoteOkBtn";
}

void TestAddCue::changeKeepsDrawingAndPlace()
{
    QFETCH(int, type);
    QFETCH(QString, okButton);

    // A cue with a mark and a place, so the check can show the change keeps the mark pointer, x, y
    // and timecode and alters only the edited fields.
    Cuedata_t shown;
    shown.type = quint8(type);
    shown.timecode = 5000;
    shown.durf = 1200;
    shown.inter = 300;
    shown.times = 2;
    shown.x = 140;
    shown.y = 60;
    CueMark mark;
    shown.mark = &mark;
    shown.devices = {devices[1]};
    shown.addrs = {{3, 4}};
    // articles[2] is "Mine", the name the changed pyro cue is expected to keep.
    shown.pyro = *articles[2];
    shown.angle = "note text";
    dialog->menu_Pos = QPointF(900, 150);
    dialog->sele_Cue_List = {&shown};

    dialog->change_Cue();
    QCOMPARE(runs, 1);
    QCOMPARE(widget<QStackedWidget>("typesta")->currentIndex(), type == 3 ? 2 : 0);
    // Device and pyro cues get a new 3 s duration (3000 ms); the note keeps its 1200 ms, since the
    // note page has no duration.
    if (type == 1)
        dialog->dev_Spin_Boxes[0]->setValue(3.0);
    if (type == 2)
        dialog->pyro_Spin_Boxes[0]->setValue(3.0);
    press(okButton.toLatin1());

    QCOMPARE(changedNew.size(), 1);
    QCOMPARE(changedShown[0], QVector<Cuedata_t *>{&shown});
    const Cuedata_t &now = changedNew[0][0];
    QCOMPARE(now.mark, shown.mark);
    QCOMPARE(now.x, 140.0);
    QCOMPARE(now.y, 60.0);
    QCOMPARE(now.timecode, 5000);
    QCOMPARE(int(now.type), type);
    QCOMPARE(now.durf, type == 3 ? 1200 : 3000);
    // The old copy carries the duration from before the change.
    QCOMPARE(changedOld[0][0].durf, 1200);
    if (type == 1) {
        QCOMPARE(now.devices, QVector<DmxDev_t *>{devices[1]});
        QCOMPARE(now.times, 2);
        // One device repeated twice gives two DMX events; one address gives one fire event.
        QCOMPARE(now.dmx_Events.size(), 2);
    }
    if (type == 2) {
        QCOMPARE(now.addrs, (QVector<Addr_t>{{3, 4}}));
        QCOMPARE(now.pyro.name, QString("Mine"));
        QCOMPARE(now.fire_Events.size(), 1);
    }
    QVERIFY(!dialog->isVisible());
}

void TestAddCue::changeNeedsExactlyOneCue()
{
    Cuedata_t a, b;
    // change_Cue with no selected cue, and then with two, opens nothing; runs stays 0.
    dialog->change_Cue();
    dialog->sele_Cue_List = {&a, &b};
    dialog->change_Cue();
    QCOMPARE(runs, 0);

    // Ok of a change page with the selection gone emits nothing.
    dialog->sele_Cue_List = {&a};
    a.type = 3;
    dialog->change_Cue();
    dialog->sele_Cue_List.clear();
    press("changeNoteOkBtn");
    QVERIFY(changedNew.isEmpty());
}

void TestAddCue::changeOfEmptyCueShowsItsOwnArticle()
{
    Cuedata_t fired;
    fired.type = 2;
    fired.addrs = {{0, 0}};
    fired.pyro = *articles[2];
    // Marks grid cell 0,0 as fired with articles[2] ("Mine", art B-7). A click there fills the
    // settings table with that article, which the create page's cancel then leaves behind.
    dialog->pyro_Page->add_Cue_Addr(fired);
    dialog->create_Cue();
    emit table("pyroWidget")->itemClicked(table("pyroWidget")->item(0, 0));
    QCOMPARE(table("pyroSetWidget")->item(0, 1)->text(), QString("B-7"));
    press("pyroCreateCancelBtn");

    Cuedata_t empty;
    // A cue set up by init_Empty_Cue shows both device and pyro change pages (stacked page 1) with
    // both tabs enabled, and the pyro side shows the cue's own article rather than the one left
    // over from the grid click.
    dialog->init_Empty_Cue(empty);
    empty.pyro = *articles[3];
    dialog->sele_Cue_List = {&empty};
    dialog->change_Cue();

    QCOMPARE(table("pyroSetWidget")->item(0, 1)->text(), QString("C-1"));
    QCOMPARE(dialog->pyro_Btn->text(), QString("xABy"));
    QCOMPARE(widget<QStackedWidget>("dmxsta")->currentIndex(), 1);
    QCOMPARE(widget<QStackedWidget>("pyrosta")->currentIndex(), 1);
    QVERIFY(widget<QTabWidget>("addsele")->isTabEnabled(0));
    QVERIFY(widget<QTabWidget>("addsele")->isTabEnabled(1));
}

void TestAddCue::changeOfNamelessPyroCueTakesDefaultArticle()
{
    Cuedata_t shown;
    shown.type = 2;
    shown.timecode = 3000;
    shown.durf = 1000;
    shown.addrs = {{0, 1}};
    shown.pyro = *articles[1];
    // A pyro cue whose article has no name disables the DMX tab and opens on the pyro tab. On Ok
    // it gets an article named "default" whose duration and quantity come from articles[0].
    shown.pyro.name.clear();
    dialog->sele_Cue_List = {&shown};
    dialog->change_Cue();
    QVERIFY(!widget<QTabWidget>("addsele")->isTabEnabled(0));
    QCOMPARE(widget<QTabWidget>("addsele")->currentIndex(), 1);
    press("pyroChangeOkBtn");

    QCOMPARE(changedNew.size(), 1);
    const Pyrodata_t &article = changedNew[0][0].pyro;
    QCOMPARE(article.name, QString("default"));
    QCOMPARE(article.art, QString("default"));
    QCOMPARE(article.dura, articles[0]->dura);
    QCOMPARE(article.quantity, articles[0]->quantity);
}

void TestAddCue::changeOfNotePage()
{
    Cuedata_t note;
    note.type = 3;
    note.timecode = 7000;
    note.angle = "old";
    note.durf = 1000;
    dialog->sele_Cue_List = {&note};
    dialog->change_Cue();
    // The note's text is shown in the line edit. Cleared, it is saved as "empty", while the old
    // copy keeps "old".
    QCOMPARE(widget<QLineEdit>("lineEdit")->text(), QString("old"));
    QCOMPARE(widget<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    QCOMPARE(dialog->size(), QSize(340, 190));
    widget<QLineEdit>("lineEdit")->clear();
    widget<QTimeEdit>("timeEdit")->setTime(QTime(0, 0, 9));
    press("changeNoteOkBtn");

    QCOMPARE(changedNew.size(), 1);
    QCOMPARE(changedNew[0][0].angle, QString("empty"));
    QCOMPARE(changedNew[0][0].timecode, 9000);
    QCOMPARE(int(changedNew[0][0].type), 3);
    QCOMPARE(changedOld[0][0].angle, QString("old"));
}

void TestAddCue::deviceSelectionKeepsOneType()
{
    dialog->create_Cue();
    // Cell 4 is of the other type than cell 0, so selecting 0, 4 and 1 keeps two items. Both carry
    // devices[0]'s key in UserRole + 5, and the effect box lists that type's two effects.
    select_Devices({0, 4, 1});
    const QList<QTableWidgetItem *> selected = table("dmxWidget")->selectedItems();
    QCOMPARE(selected.size(), 2);
    for (const QTableWidgetItem *item : selected)
        QCOMPARE(item->data(Qt::UserRole + 5).toString(), devices[0]->key);
    QCOMPARE(dialog->effect_Box->count(), 2);
    QCOMPARE(table("dmxSetWidget")->item(2, 1)->text(), QString("Fog power"));

    // Clear empties the effect box and resets the settings cells to a single space.
    press("dmxClearBtn");
    QCOMPARE(dialog->effect_Box->count(), 0);
    QCOMPARE(table("dmxSetWidget")->item(2, 7)->text(), QString(" "));
}

void TestAddCue::selectSameType_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("first");
    QTest::addColumn<QVector<int>>("expected");
    // "All" selects every device of the first one's type, which is every cell but 4.
    QTest::newRow("all") << "dmxAllSeleBtn" << 0 << QVector<int>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    // "Odd" picks cells whose place counted from 1 is odd: 0, 2, 6, 8, 10, 12. Cell 4 would be
    // fifth but is of the other type. "Even" picks 1, 3, 5, 7, 9, 11.
    QTest::newRow("odd") << "dmxOddBtn" << 1 << QVector<int>{0, 2, 6, 8, 10, 12};
    QTest::newRow("even") << "dmxEvenBtn" << 0 << QVector<int>{1, 3, 5, 7, 9, 11};
    // Starting from the lone device of the other type selects only that device.
    QTest::newRow("all of the other type") << "dmxAllSeleBtn" << 4 << QVector<int>{4};
}

void TestAddCue::selectSameType()
{
    QFETCH(QString, button);
    QFETCH(int, first);
    QFETCH(QVector<int>, expected);

    dialog->create_Cue();
    select_Devices({first});
    press(button.toLatin1());

    QVector<int> selected;
    for (const QTableWidgetItem *item : table("dmxWidget")->selectedItems())
        selected << item->row() * 10 + item->column();
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, expected);
    QVERIFY(shown_Texts().isEmpty());
}

void TestAddCue::selectSameTypeWithoutSelection()
{
    dialog->create_Cue();
    press("dmxOddBtn");
    // Pressing a same-type button with no device selected shows one box titled "critical".
    QCOMPARE(shown_Titles(), QStringList{"critical"});
    QCOMPARE(shown_Texts(), QStringList{"Please select a device first"});
}

void TestAddCue::effectPresetsDuration()
{
    dialog->create_Cue();
    select_Devices({0});
    // Choosing device 0 presets the duration from the first effect, 2.5 s. Returning to that
    // effect presets it again, over the 4 s typed in.
    QCOMPARE(dialog->dev_Spin_Boxes[0]->value(), 2.5);
    dialog->dev_Spin_Boxes[0]->setValue(4);
    dialog->effect_Box->setCurrentIndex(1);  // duration 0: no preset
    QCOMPARE(dialog->dev_Spin_Boxes[0]->value(), 4.0);
    dialog->effect_Box->setCurrentIndex(0);
    QCOMPARE(dialog->dev_Spin_Boxes[0]->value(), 2.5);
}

void TestAddCue::searchFilters_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // Find cells: row 0 columns 1, 3, 5, 7 are name, art, supplier and height; row 1 columns 1, 3,
    // 5, 7 are colour, type, calibre and duration. Each matches as a substring in any case, and
    // the first article found is selected.
    QTest::newRow("name, any case") << 0 << 1 << "ab" << QStringList{"xABy"};
    QTest::newRow("art") << 0 << 3 << "a-" << QStringList{"Comet Red", "Comet Red"};
    QTest::newRow("supplier") << 0 << 5 << "MINE sup" << QStringList{"Mine"};
    QTest::newRow("height") << 0 << 7 << "30" << QStringList{"Comet Red", "Mine", "xABy", "Comet Red"};
    QTest::newRow("color") << 1 << 1 << "red" << QStringList{"Comet Red", "Mine", "xABy", "Comet Red"};
    QTest::newRow("type") << 1 << 3 << "comet" << QStringList{"Comet Red", "Mine", "xABy", "Comet Red"};
    QTest::newRow("calibre") << 1 << 5 << "MM" << QStringList{"Comet Red", "Mine", "xABy", "Comet Red"};
    // Durations are matched as seconds with two decimals: 1500 ms reads "1.50", which contains
    // "1.5", and only 2000 ms reads "2.00".
    QTest::newRow("duration as two decimals") << 1 << 7 << "1.5" << QStringList{"Comet Red"};
    QTest::newRow("duration trailing zero") << 1 << 7 << "2.00" << QStringList{"Mine"};
    QTest::newRow("nothing found") << 0 << 1 << "zzz" << QStringList{};
}

void TestAddCue::searchFilters()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, found);

    dialog->create_Cue();
    dialog->pyro_Btn->click();
    table("findWidget")->item(row, column)->setText(text);
    press("findBtn");

    QTreeWidget *tree = widget<QTreeWidget>("treeWidget");
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    QCOMPARE(names, found);
    QCOMPARE(tree->selectedItems().size(), found.isEmpty() ? 0 : 1);
    if (!found.isEmpty())
        QCOMPARE(tree->indexOfTopLevelItem(tree->selectedItems().first()), 0);
}

void TestAddCue::searchCombinesFieldsAndResets()
{
    dialog->create_Cue();
    dialog->pyro_Btn->click();
    // Filled fields must all match: "comet" fits both Comet Red articles, but only A-200's 1200 ms
    // reads as "1.20" and contains "1.2".
    table("findWidget")->item(0, 1)->setText("comet");
    table("findWidget")->item(1, 7)->setText("1.2");
    press("findBtn");
    QTreeWidget *tree = widget<QTreeWidget>("treeWidget");
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(1), QString("A-200"));
    QCOMPARE(tree->topLevelItem(0)->text(7), QString("1.20"));

    // Reset empties the find fields and lists the whole library again. A find with every field
    // empty then lists it all and selects the first.
    press("resetBtn");
    QCOMPARE(tree->topLevelItemCount(), articles.size());
    QVERIFY(table("findWidget")->item(0, 1)->text().isEmpty());
    QVERIFY(table("findWidget")->item(1, 7)->text().isEmpty());

    press("findBtn");  // all fields empty: the whole library, first article selected
    QCOMPARE(tree->topLevelItemCount(), articles.size());
    QCOMPARE(tree->indexOfTopLevelItem(tree->selectedItems().first()), 0);
}

void TestAddCue::searchPageOpensOnButtonArticle_data()
{
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<int>("selected");
    // Opening the search page clears the find fields and selects the last article whose name
    // equals the button text exactly; "Comet Red" is at 1 and 4, so 4 is chosen. A name that
    // differs, even in case only, selects 0.
    QTest::newRow("last of two equal names") << "Comet Red" << 4;
    QTest::newRow("name not in library") << "nothing" << 0;
    QTest::newRow("case differs") << "mine" << 0;
}

void TestAddCue::searchPageOpensOnButtonArticle()
{
    QFETCH(QString, buttonText);
    QFETCH(int, selected);

    dialog->create_Cue();
    table("findWidget")->item(0, 1)->setText("left over");
    dialog->pyro_Btn->setText(buttonText);
    dialog->pyro_Btn->click();

    QCOMPARE(widget<QStackedWidget>("typesta")->currentIndex(), 1);
    QTreeWidget *tree = widget<QTreeWidget>("treeWidget");
    QCOMPARE(tree->topLevelItemCount(), articles.size());
    QCOMPARE(tree->indexOfTopLevelItem(tree->selectedItems().first()), selected);
    QVERIFY(table("findWidget")->item(0, 1)->text().isEmpty());
}

void TestAddCue::foundArticleFillsPage()
{
    dialog->create_Cue();
    dialog->pyro_Btn->click();
    QTreeWidget *tree = widget<QTreeWidget>("treeWidget");
    tree->clearSelection();
    // Selecting an article previews it: art A-100 and its 200 ms prefire as "0.20".
    tree->topLevelItem(1)->setSelected(true);
    QCOMPARE(table("pyroSetWidget_2")->item(0, 1)->text(), QString("A-100"));
    QCOMPARE(table("pyroSetWidget_2")->item(0, 3)->text(), QString("0.20"));
    QCOMPARE(tree->topLevelItem(1)->text(7), QString("1.50"));

    // The quantity typed before Ok stays 7 rather than taking the article's 4, while the article's
    // duration 1.5 s, prefire 0.2 s and note fill the create page.
    dialog->quantity_Box->setValue(7);
    press("okBtn");
    QCOMPARE(widget<QStackedWidget>("typesta")->currentIndex(), 0);
    QCOMPARE(dialog->pyro_Btn->text(), QString("Comet Red"));
    QCOMPARE(table("pyroSetWidget")->item(3, 7)->text(), QString("Comet Red note"));
    QCOMPARE(dialog->pyro_Spin_Boxes[0]->value(), 1.5);
    QCOMPARE(dialog->pyro_Spin_Boxes[2]->value(), 0.2);
    QCOMPARE(dialog->quantity_Box->value(), 7);

    // Ok with nothing selected takes the default article.
    dialog->pyro_Btn->click();
    tree->clearSelection();
    press("okBtn");
    QCOMPARE(dialog->pyro_Btn->text(), QString("default"));
    QCOMPARE(table("pyroSetWidget")->item(0, 5)->text(), QString("default"));
}

void TestAddCue::gridClickTakesArticleFiredThere()
{
    Cuedata_t fired;
    fired.type = 2;
    fired.addrs = {{5, 6}};
    fired.pyro = *articles[2];
    dialog->pyro_Page->add_Cue_Addr(fired);

    dialog->create_Cue();
    dialog->pyro_Spin_Boxes[1]->setValue(2);
    QTableWidget *grid = table("pyroWidget");
    // Cell 5,5 was never fired, so clicking it keeps "default", even once its text names no
    // article. Cell 5,6 fired "Mine", so a click takes that article: art B-7 and duration 2.0 s.
    // The interval set to 2 is kept.
    emit grid->itemClicked(grid->item(5, 5));
    QCOMPARE(dialog->pyro_Btn->text(), QString("default"));
    grid->item(5, 5)->setText("not in the library");
    emit grid->itemClicked(grid->item(5, 5));
    QCOMPARE(dialog->pyro_Btn->text(), QString("default"));

    emit grid->itemClicked(grid->item(5, 6));
    QCOMPARE(dialog->pyro_Btn->text(), QString("Mine"));
    QCOMPARE(table("pyroSetWidget")->item(0, 1)->text(), QString("B-7"));
    QCOMPARE(dialog->pyro_Spin_Boxes[0]->value(), 2.0);
    QCOMPARE(dialog->pyro_Spin_Boxes[1]->value(), 2.0);
}

void TestAddCue::cueAddressesComeAndGo()
{
    Cuedata_t first, second;
    first.type = second.type = 2;
    first.addrs = {{2, 0}, {2, 5}};
    first.pyro.name = "Comet";
    first.timecode = 1000;
    second.addrs = {{2, 5}};
    second.pyro.name = "Mine";
    second.timecode = 2000;
    QTableWidget *grid = table("pyroWidget");
    QTableWidget *show = pyro->show_Table();

    // Both cues use cell 2,5, and the grid and the show table keep "Comet", the first cue's
    // article. Removing the second leaves it; removing the first clears both cells, the show
    // table's row and the address use map.
    dialog->pyro_Page->add_Cue_Addr(first);
    dialog->pyro_Page->add_Cue_Addr(second);
    QCOMPARE(grid->item(2, 0)->text(), QString("Comet"));
    QCOMPARE(grid->item(2, 5)->text(), QString("Comet"));
    QCOMPARE(show->rowCount(), 1);
    QCOMPARE(show->item(0, 5)->text(), QString("Comet"));

    dialog->pyro_Page->remove_Cue_Addr(second);
    QCOMPARE(grid->item(2, 5)->text(), QString("Comet"));
    dialog->pyro_Page->remove_Cue_Addr(first);
    QVERIFY(grid->item(2, 0)->text().isEmpty());
    QVERIFY(grid->item(2, 5)->text().isEmpty());
    QCOMPARE(show->rowCount(), 0);
    QCOMPARE(pyro->addr_Use.size(), 0);
}

void TestAddCue::cancelButtons()
{
    // Every Cancel button of the create, change and multi-change pages hides the dialog. The
    // search page's cancelBtn instead returns to the type page (typesta 0), with the dialog still
    // shown and the article still "default".
    const char *closing[] = {"dmxCreateCancelBtn", "dmxChangeCancelBtn", "dmxMoreChangeCancelBtn",
                             "pyroCreateCancelBtn", "pyroChangeCancelBtn", "pyroMoreChangeCancelBtn",
                             "createNoteCancelBtn", "changeNoteCancelBtn"};
    for (const char *name : closing) {
        dialog->create_Cue();
        press(name);
        QVERIFY2(!dialog->isVisible(), name);
    }
    dialog->create_Cue();
    dialog->pyro_Btn->click();
    press("cancelBtn");
    QVERIFY(dialog->isVisible());
    QCOMPARE(widget<QStackedWidget>("typesta")->currentIndex(), 0);
    QCOMPARE(dialog->pyro_Btn->text(), QString("default"));
    QVERIFY(inserted.isEmpty() && changedNew.isEmpty());
}

void TestAddCue::englishCatalogue()
{
    Q_INIT_RESOURCE(editor_i18n);
    QTranslator english;
    QVERIFY(english.load(":/i18n/en.qm"));
    // The translator is removed right after retranslate; the checked texts stay English because
    // they were set during retranslate.
    QCoreApplication::installTranslator(&english);
    dialog->retranslate();
    QCoreApplication::removeTranslator(&english);

    QCOMPARE(table("dmxSetWidget")->item(0, 4)->text(), QString("Tri Delay(s)"));
    QCOMPARE(table("dmxSetWidget")->item(3, 0)->text(), QString("Model"));
    QCOMPARE(table("pyroSetWidget")->item(5, 6)->text(), QString("Name"));
    QCOMPARE(widget<QTreeWidget>("treeWidget")->headerItem()->text(7), QString("Duration"));
    QCOMPARE(table("findWidget")->item(1, 6)->text(), QString("Duration(s)"));
    QCOMPARE(widget<QPushButton>("okBtn")->text(), QString("Ok"));
    QCOMPARE(widget<QTabWidget>("addsele")->tabText(0), QString("DMX"));
}

void TestAddCue::chineseCatalogue()
{
    Q_INIT_RESOURCE(editor_i18n);
    QTranslator chinese;
    QVERIFY(chinese.load(":/i18n/cn.qm"));
    QCoreApplication::installTranslator(&chinese);
    dialog->retranslate();
    dialog->create_Cue();
    select_Devices({0});
    // A duration of 0 gives the duration error. Prefire 0.05 on the pyro page then gives the
    // prefire error, so two boxes are shown while the Chinese catalogue is installed.
    dialog->dev_Spin_Boxes[0]->setValue(0);
    press("dmxCreateOkBtn");
    select_Addresses({{0, 0}});
    dialog->pyro_Time_Edit->setTime(QTime(0, 0, 5));
    dialog->pyro_Spin_Boxes[2]->setValue(0.05);
    press("pyroCreateOkBtn");
    QCoreApplication::removeTranslator(&chinese);

    QCOMPARE(widget<QTabWidget>("addsele")->tabText(1), QString("烟花"));
    QCOMPARE(widget<QPushButton>("dmxCreateOkBtn")->text(), QString("确定"));
    QCOMPARE(table("dmxSetWidget")->item(0, 0)->text(), QString("起始时间"));
    // Titles and texts are compared as the catalogue gives them, in the order the two Oks were
    // pressed.
    QCOMPARE(shown_Titles(), (QStringList{"错误", "错误"}));
    QCOMPARE(shown_Texts(),
             (QStringList{"持续时间错误,持续时间必须大于等于0.1", "提前触发错误,提前触发必须大于等于0.1或等于0"}));
}

void TestAddCue::multiChangeShowsSharedFields()
{
    // Two device cues that differ only in durf and position, plus one pyro cue. The multi-change
    // pages show the values the device cues share and leave blank those that differ.
    Cuedata_t a, b, p;
    for (Cuedata_t *cue : {&a, &b}) {
        cue->type = 1;
        cue->devices = {devices[0]};
        cue->effindex = 1;
        cue->mode = 2;
        cue->timecode = 4000;
        cue->inter = 500;
        cue->times = 3;
        cue->angle = "same";
    }
    a.durf = 1000;
    b.durf = 2000;
    b.position = "differs";
    p.type = 2;
    p.pyro = *articles[2];
    p.prefire = 200;
    dialog->sele_Cue_List = {&p, &a, &b};

    dialog->change_More_Cue();
    QCOMPARE(widget<QStackedWidget>("dmxsta")->currentIndex(), 2);
    QCOMPARE(widget<QStackedWidget>("pyrosta")->currentIndex(), 2);
    QCOMPARE(widget<QTabWidget>("addsele")->currentIndex(), 0);
    // Durations of 1000 and 2000 ms differ, so the duration box is blank; the shared 500 ms
    // interval shows as 0.5 s.
    QVERIFY(dialog->dev_Spin_Boxes[0]->text().isEmpty());
    QCOMPARE(dialog->dev_Spin_Boxes[1]->value(), 0.5);
    QCOMPARE(dialog->dev_Times_Box->value(), 3);
    QCOMPARE(dialog->effect_Box->currentIndex(), 1);
    QCOMPARE(dialog->dev_Mode_Box->currentIndex(), 2);
    QCOMPARE(dialog->dev_Time_Edit->time().msecsSinceStartOfDay(), 4000);
    QVERIFY(table("dmxSetWidget")->item(1, 5)->text().isEmpty());
    QCOMPARE(table("dmxSetWidget")->item(1, 7)->text(), QString("same"));
    // The pyro side comes from the single pyro cue: "Mine" with its 200 ms prefire as 0.2 s,
    // quantity and art left blank.
    QCOMPARE(dialog->pyro_Btn->text(), QString("Mine"));
    QCOMPARE(dialog->pyro_Spin_Boxes[2]->value(), 0.2);
    QVERIFY(dialog->quantity_Box->text().isEmpty());
    QVERIFY(table("pyroSetWidget")->item(0, 1)->text().isEmpty());

    // With only the pyro cue selected, the dialog opens on the pyro tab (index 1) rather than the
    // device tab.
    dialog->sele_Cue_List = {&p};
    dialog->change_More_Cue();
    QCOMPARE(widget<QTabWidget>("addsele")->currentIndex(), 1);
}

QTEST_MAIN(TestAddCue)
#include "tst_addcue.moc"
