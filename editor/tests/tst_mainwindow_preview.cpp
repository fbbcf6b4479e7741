// The preview as the main window runs it, in its own threads: the play line, the time
// labels and the lit library cells follow; edits while it plays; a new project stops it.

#include "shell/mainwindow.h"
#include "heldthread.h"
#include "jackserver.h"
#include "timelinewindow.h"
#include "readcheck.h"
#include "testseams.h"
#include "windowproject.h"

#include "cuefixture.h"
#include "cuetablecells.h"
#include "dev/dmxbase.h"
#include "dev/dmxdev.h"
#include "dev/pyrodev.h"
#include "gui/addcue.h"
#include "gui/cuegui.h"
#include "gui/mytablewidget.h"
#include "model/globals.h"
#include "waitfor.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestMainWindowPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playLineLabelsAndCellsFollow();
    void stopDarkensADeviceLitByOverlappingEvents();
    void editsWhilePlayingThenNewProject();
    void openAddProjectStopsThePreview();
    void playRightAfterOpenProjectPlays();
    void movedCuesReachThePreview_data();
    void movedCuesReachThePreview();
    void nextCueCloseByReads();

private:
    template <typename T> T *child(const char *name) { return window_Child<T>(window, name); }
    /** Pyro cues (module 1) inserted as a project read does; the window owns them then. */
    void insert_Pyro_Cues(int count, int first_Ms, int step_Ms);
    void click(const char *button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    /** Cells of the pyro table that a running cue lights. */
    int lit_Cells();
    /** The "State" column of the cue table, top to bottom. */
    QStringList row_States();

    std::unique_ptr<QTemporaryDir> project_Folder;
    RecordingPresenter *presenter = nullptr;
    MainWindow *window = nullptr;
    AddCue *cue_Dialog = nullptr;
    CueGui *timeline = nullptr;
};

void TestMainWindowPreview::initTestCase()
{
    without_Jack_Server();
}

void TestMainWindowPreview::init()
{
    music_Offset = 0;
    presenter = new RecordingPresenter;
    window = new MainWindow;
    cue_Dialog = window->findChild<AddCue *>();
    timeline = child<CueGui>("cueGui");
    project_Folder = std::make_unique<QTemporaryDir>();
    new_Project_Through(window, project_Folder->path(), [this] { click("new_Pro_Btn"); });
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
}

void TestMainWindowPreview::cleanup()
{
    delete window;
    window = nullptr;
    delete presenter;
    presenter = nullptr;
    project_Dir.clear();
}

void TestMainWindowPreview::insert_Pyro_Cues(int count, int first_Ms, int step_Ms)
{
    QVector<Cuedata_t *> cues;
    for (int i = 0; i < count; ++i)
        cues << make_Cue(2, first_Ms + i * step_Ms, 100 + (i % 10) * 60, {}, {Addr_t{1, quint8(i % 16)}});
    emit cue_Dialog->cue_Insert_Noundo_Sig(cues);
}

int TestMainWindowPreview::lit_Cells()
{
    auto *table = child<QTableWidget>("pyroWidget");
    int lit = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *cell = table->item(row, column);
            if (cell && (cell->background().color() == Qt::red || cell->data(PyroDev::preview_Role).toInt() != 0))
                ++lit;
        }
    }
    return lit;
}

QStringList TestMainWindowPreview::row_States()
{
    auto *table = child<MyTableWidget>("myTableWidget");
    QStringList states;
    for (int row = 0; row < table->rowCount(); ++row)
        states << cell_Text(table, row, 2);
    return states;
}

void TestMainWindowPreview::playLineLabelsAndCellsFollow()
{
    insert_Pyro_Cues(1, 300, 0);  // fires from 300 to 1300 ms
    auto *current = child<QLabel>("label_cur");
    auto *next = child<QLabel>("label_nex");

    QCOMPARE(row_States(), QStringList{"Queued"});

    click("MusicPlayBtn");
    WAIT_VERIFY(timeline->play_Ms() > 50);
    WAIT_VERIFY(next->text() != QStringLiteral("00:00:00:00"));
    WAIT_COMPARE(lit_Cells(), 1);
    QCOMPARE(row_States(), QStringList{"Active"});
    WAIT_VERIFY(current->text() >= QStringLiteral("00:00:00:40"));
    WAIT_COMPARE(lit_Cells(), 0);  // the cue's length has passed
    WAIT_COMPARE(row_States(), QStringList{"Done"});

    click("MusicPauseBtn");
    QTest::qWait(50);
    const int paused_At = timeline->play_Ms();
    QTest::qWait(100);
    QCOMPARE(timeline->play_Ms(), paused_At);

    click("MusicStopBtn");
    WAIT_COMPARE(timeline->play_Ms(), 0);
    QCOMPARE(current->text(), QStringLiteral("00:00:00:00"));
    WAIT_COMPARE(next->text(), QStringLiteral("00:00:00:30"));
    QCOMPARE(row_States(), QStringList{"Queued"});
}

void TestMainWindowPreview::stopDarkensADeviceLitByOverlappingEvents()
{
    // Three runs 300 ms apart of a one-second effect: the device's cell is lit by two or three
    // events at once, and Stop must take it back to the table's look, not leave it red.
    auto *dmx = window->findChild<DmxDev *>();
    Devdata_t type;
    type.name = QStringLiteral("Jet");
    type.channelnum = 1;
    type.safechannel = {0};
    type.effects.append({QStringLiteral("On"), 1000, QString(), {255}});
    dmx->place_Dev(type, 1);
    dmx->dmx_Base()->fill_Dev_Table(dmx->dev_Table());
    Cuedata_t *cue = make_Cue(1, 0, 100, {dmx->dmx_Base()->find_Dev(1)});
    cue->times = 3;
    cue->cycf = 300;
    dmx_Cue_Expand(cue);
    QVector<Cuedata_t *> cues{cue};
    emit cue_Dialog->cue_Insert_Noundo_Sig(cues);
    QTableWidgetItem *cell = child<QTableWidget>("dmxWidget")->item(0, 0);

    click("MusicPlayBtn");
    WAIT_VERIFY(cell->data(DmxDev::use_Count_Role).toInt() >= 2);
    QCOMPARE(cell->background().color(), QColor(Qt::red));
    click("MusicStopBtn");
    WAIT_COMPARE(cell->data(DmxDev::use_Count_Role).toInt(), 0);
    QCOMPARE(cell->background().color(), QColor(QStringLiteral("#484d52")));
}

void TestMainWindowPreview::editsWhilePlayingThenNewProject()
{
    // 200 cues, 10 ms apart: up to some 70 workers at once.
    insert_Pyro_Cues(200, 100, 10);
    click("MusicPlayBtn");
    QVector<Cuedata_t *> made;
    for (int round = 0; round < 40; ++round) {
        QTest::qWait(20);
        QVector<Cuedata_t *> inserted{make_Cue(2, 500 + round * 37, 300, {}, {Addr_t{1, quint8(round % 16)}})};
        made += inserted;
        emit cue_Dialog->cue_Insert_Sig(inserted);
        QVector<Cuedata_t *> changed{cue_Dialog->cue_List.at(round * 3 % cue_Dialog->cue_List.size())};
        QVector<Cuedata_t> values{*changed.first()};
        values.first().timecode += 250;
        QVector<Cuedata_t> old{*changed.first()};
        emit cue_Dialog->cue_Change_Sig(changed, values, old);
        QVector<Cuedata_t *> deleted{cue_Dialog->cue_List.at(round * 5 % cue_Dialog->cue_List.size())};
        emit cue_Dialog->cue_Delete_Sig(deleted);
    }
    QVERIFY(timeline->play_Ms() > 400);

    // Stop ends every worker: no cell stays lit, and the rows show the start again.
    click("MusicStopBtn");
    WAIT_COMPARE(timeline->play_Ms(), 0);
    WAIT_COMPARE(lit_Cells(), 0);
    const QStringList states = row_States();
    QCOMPARE(states.size(), cue_Dialog->cue_List.size());
    QVERIFY(states.contains("Queued"));
    for (const QString &state : states)
        QVERIFY2(state == "Ready" || state == "Queued", qPrintable(state));

    // Playing again, then a new project while the workers run.
    click("MusicPlayBtn");
    WAIT_VERIFY(lit_Cells() > 0);
    const QString second = project_Folder->filePath(QStringLiteral("second"));
    QVERIFY(QDir().mkpath(second));
    presenter->answers = {0};  // discard the unsaved show
    new_Project_Through(window, second, [this] { child<QAction>("actionNew_Project")->trigger(); });
    QCOMPARE(project_Dir, second + QStringLiteral("/show.pro"));
    QCOMPARE(int(play_State), 3);
    QVERIFY(cue_Dialog->cue_List.isEmpty());
    QTest::qWait(100);  // whatever the ended workers had queued arrives
    QCOMPARE(child<QTableWidget>("pyroWidget")->rowCount(), 0);
    QCOMPARE(child<MyTableWidget>("myTableWidget")->rowCount(), 0);

    // Nothing runs any more: the first cue of the new show is the only one running, so the
    // pyro tab comes to the front for it.
    auto *tabs = child<QTabWidget>("devtab");
    tabs->setCurrentIndex(0);
    insert_Pyro_Cues(1, 100, 0);
    click("MusicPlayBtn");
    WAIT_COMPARE(lit_Cells(), 1);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(row_States(), QStringList{"Active"});
}

void TestMainWindowPreview::openAddProjectStopsThePreview()
{
    insert_Pyro_Cues(1, 0, 0);
    child<QAction>("actionSave_Project")->trigger();
    const QString saved = project_Dir;
    insert_Pyro_Cues(16, 0, 0);
    click("MusicPlayBtn");
    WAIT_COMPARE(lit_Cells(), 16);

    FakeFilePicker picker;
    picker.answer = saved;
    window->findChild<Project *>()->set_Dialog_Runner([](Project *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("addOkBtn"))->click();
    });
    child<QAction>("actionOpen_Add_Project")->trigger();
    QCOMPARE(cue_Dialog->cue_List.size(), 18);
    QCOMPARE(int(play_State), 3);
    QVERIFY(child<QPushButton>("MusicPlayBtn")->isEnabled());
    WAIT_COMPARE(lit_Cells(), 0);
    QTest::qWait(50);
    QCOMPARE(lit_Cells(), 0);
}

void TestMainWindowPreview::playRightAfterOpenProjectPlays()
{
    insert_Pyro_Cues(1, 2000, 0);
    child<QAction>("actionSave_Project")->trigger();
    const QString saved = project_Dir;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // On a busy machine the preview's thread gets no time from the show's change until the
    // designer has clicked Play: what Open Project queued to it arrives after the Play.
    std::unique_ptr<HeldThread> busy;
    const QMetaObject::Connection change =
        connect(window->findChild<Project *>(), &Project::before_Show_Change_Sig,
                [&] { busy = std::make_unique<HeldThread>(child<QThread>("previewThread")); });
    FakeFilePicker picker;
    picker.answer = saved;
    choose_In_Menu_Bar(child<QMenuBar>("menubar"), child<QMenu>("menuProject"), child<QAction>("actionOpen_Project"));
    disconnect(change);
    QCOMPARE(project_Dir, saved);
    QVERIFY(busy);
    click("MusicPlayBtn");
    busy.reset();
    WAIT_VERIFY(timeline->play_Ms() > 500);
}

void TestMainWindowPreview::movedCuesReachThePreview_data()
{
    QTest::addColumn<bool>("stop");
    // The preview stands meanwhile: it reads the moved cue when it is stopped or moved.
    QTest::newRow("Stop") << true;
    QTest::newRow("a double-click left of the show's start") << false;
}

void TestMainWindowPreview::movedCuesReachThePreview()
{
    QFETCH(bool, stop);
    insert_Pyro_Cues(1, 300, 0);
    timeline->setFocus();
    QTest::keyClick(timeline, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(timeline, Qt::Key_Right, Qt::ShiftModifier);  // one second later
    QCOMPARE(cue_Dialog->cue_List.first()->timecode, 1300);
    if (stop)
        click("MusicStopBtn");
    else
        QTest::mouseDClick(timeline, Qt::LeftButton, {},
                           QPoint(int(timeline->xAxis->coordToPixel(0)) - 2, CueGui::strip_Rows / 2));
    WAIT_COMPARE(child<QLabel>("label_nex")->text(), QStringLiteral("00:00:01:30"));
}

void TestMainWindowPreview::nextCueCloseByReads()
{
    insert_Pyro_Cues(1, 50, 0);
    auto *next = child<QLabel>("label_nex");
    const QColor calm = next->palette().color(QPalette::WindowText);
    click("MusicStopBtn");
    WAIT_COMPARE(next->text(), QStringLiteral("00:00:00:05"));
    WAIT_VERIFY(next->palette().color(QPalette::WindowText) != calm);  // the cue is close: the clock warns
    QVERIFY2(screen::faint_Texts(next).isEmpty(), qPrintable(screen::faint_Texts(next).join('\n')));
}

QTEST_MAIN(TestMainWindowPreview)
#include "tst_mainwindow_preview.moc"
