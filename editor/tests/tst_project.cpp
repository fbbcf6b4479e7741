/*
 * Qt Test suite that drives a project file reader and writer through a ProjectShow harness:
 * writing, reading back, merging with a time shift, refusing damaged files, reporting bad values,
 * the recent-projects list, the new and save-as dialogs, and the modified flag. Reading and
 * writing go through globals such as project_Dir, music_Path, krvl_Lib_Path, dot_Time,
 * music_Offset, music_Boots and user_Lib_Path, so a test sets them before it writes and checks
 * them after it reads. Tests check message boxes through presenter->shown and queue replies in
 * presenter->answers before the call that asks. FakeFilePicker returns picker->answer, and
 * set_Dialog_Runner lambdas fill and click the dialog by object name in place of a modal run. init
 * builds fresh objects and removes ./Project.ini before each test, and cleanup deletes them.
 */
#include "filebytes.h"
#include "projectshow.h"

#include "dev/usertree.h"
#include "model/recentlist.h"
#include "model/xmlwalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

namespace {

// Flame device with two channels whose dmx attribute lists 17 and 1, so one place() call adds a
// Flame at each address; with Spark at 9 that gives the addresses {1, 9, 17} checked after a round
// trip.
const QString flame_Xml = QStringLiteral(
    "<device page=\"0\" name=\"Flame\" manu=\"K\" power=\"200W\" size=\"\" weight=\"\" safe=\"\" channelnum=\"2\" "
    "safechannel=\"0,9\" dmx=\"17,1\"><Effect effectName=\"Burst\" duration=\"1000\" description=\"\" "
    "content=\"255,0\"/></device>");
// Spark device with four channels at address 9 and two effects, Run (index 0) and Stop (index 1);
// the escaped ampersand in a description checks that escaping survives a write and a read.
const QString spark_Xml = QStringLiteral(
    "<device page=\"1\" name=\"Spark\" manu=\"\" power=\"\" size=\"\" weight=\"\" safe=\"\" channelnum=\"4\" "
    "safechannel=\"\" dmx=\"9\"><Effect effectName=\"Run\" duration=\"500\" description=\"a &amp; b\" "
    "content=\"1,2,3,4\"/><Effect effectName=\"Stop\" duration=\"0\" description=\"\" content=\"0,0,0,0\"/></device>");

// Finds a dialog widget by object name; findChild returns nullptr when nothing matches, and
// callers dereference the result, so the name must match the form exactly.
template <typename T> T *field(Project *project, const char *name)
{
    return project->findChild<T *>(QLatin1String(name));
}

// Clicks a named push button, which runs that button's handler synchronously inside the dialog
// runner.
void click(Project *project, const char *button)
{
    field<QPushButton>(project, button)->click();
}

// FIXTURES_DIR must expand to a string literal, because it is joined to "/project/" by literal
// concatenation at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(FIXTURES_DIR "/project/") + QLatin1String(name);
}

// Heap cue with a 1000 ms duration, 100 trigger delay and one repeat; ownership passes to
// whichever cue_List it is put into.
Cuedata_t *new_Cue(int type, int timecode, double x, double y)
{
    auto *cue = new Cuedata_t;
    cue->type = quint8(type);
    cue->timecode = timecode;
    cue->x = x;
    cue->y = y;
    cue->durf = 1000;
    cue->inter = 100;
    cue->times = 1;
    return cue;
}

/** A show with every cue type, two device types at three addresses and an article whose name
 *  holds a comma and a line feed; the cues are listed out of time order. */
void build_Show(ProjectShow &show, const QString &folder)
{
    // These globals are what write_Pro stores in the path element, so they must be set before any
    // write; project_Dir also decides where save_Project writes.
    project_Dir = folder + QStringLiteral("/show.pro");
    music_Path = folder + QStringLiteral("/download/song.wav");
    krvl_Lib_Path = folder + QStringLiteral("/xml/dev_KORVAL_a.xml");
    dot_Time = 1711101600;
    music_Offset = 65250;
    music_Boots = 3;
    // The library file is written into xml/, which has to exist first; QVERIFY in a void helper
    // returns from the helper only, so the calling test goes on.
    QVERIFY(QDir(folder).mkpath(QStringLiteral("xml")));
    QVERIFY(write_file(krvl_Lib_Path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root/>\n"));
    // Spark is placed before Flame; the round trip still reports the addresses in ascending order.
    show.place(spark_Xml);
    show.place(flame_Xml);

    // Pyro cue at 4000 ms; its addrs pairs are (ex, ch), as the "firing address" change edits the
    // second field as ch; the name with a comma and a line feed is written as "Big. Comet".
    Cuedata_t *pyro = new_Cue(2, 4000, 40, 1234567.0);
    pyro->mode = 3;
    pyro->prefire = 500;
    pyro->pyro.name = QStringLiteral("Big,\nComet");
    pyro->pyro.art = QStringLiteral("C-1");
    pyro->pyro.price1 = QStringLiteral("1.50");
    pyro->pyro.dura = 1000;
    pyro->pyro.prefire = 500;
    pyro->addrs = {{2, 15}, {0, 3}};
    // Device cue at 2000 ms using Spark's Stop effect (index 1), two repeats and a 3000 cycle.
    Cuedata_t *dev = new_Cue(1, 2000, 12.5, 60);
    dev->mode = 1;
    dev->effindex = 1;
    dev->times = 2;
    dev->cycf = 3000;
    dev->devices = {show.device_At(9)};
    // Second cue at 2000 ms and the same x; it lists Flame at 17 before Flame at 1, and the
    // read-back check expects that order, not address order.
    Cuedata_t *flames = new_Cue(1, 2000, 12.5, 120);
    flames->devices = {show.device_At(17), show.device_At(1)};
    // Note cue; the quotes in its position test attribute escaping.
    Cuedata_t *note = new_Cue(3, 8000, 80.25, 200);
    note->angle = QStringLiteral("45");
    note->position = QStringLiteral("left \"front\"");
    // Out of time order on purpose; after a save the list is [time 0, dev at 2000, flames at 2000,
    // pyro at 4000, note at 8000], with the two 2000 ms cues kept in their list order.
    show.addCue->cue_List = {pyro, note, dev, flames, new_Cue(0, 0, 0, 0.001)};
}

// Returns the first cue of a type in the list's current order; after a save this is the time-0 cue
// for 0, dev for 1, pyro for 2 and note for 3.
Cuedata_t *first_Cue(ProjectShow &show, int type)
{
    for (Cuedata_t *cue : show.addCue->cue_List) {
        if (cue->type == type)
            return cue;
    }
    // qFatal aborts the run, so no value is returned after the loop.
    qFatal("no cue of type %d", type);
}

/** A change to a saved show, and whether the project file would change with it. */
struct ShowChange {
    // Row name shown by QtTest for this change.
    const char *name;
    // True when the change must set is_Modified and change the written bytes.
    bool counts;
    // Applied to a show that has just been saved, so the list is in time order.
    void (*apply)(ProjectShow &show);
};

// One row per value the project file holds, plus two that must not count: moving every cue's x
// (the zoom) and saving again without a change.
const ShowChange show_Changes[] = {
    {"cue x alone (zoom)", false, [](ProjectShow &s) { for (Cuedata_t *cue : s.addCue->cue_List) cue->x *= 2; }},
    {"nothing but a save", false, [](ProjectShow &s) { QVERIFY(s.project->save_Project()); }},
    {"cue y", true, [](ProjectShow &s) { first_Cue(s, 0)->y += 1; }},
    {"cue type", true, [](ProjectShow &s) { first_Cue(s, 0)->type = 3; }},
    {"cue mode", true, [](ProjectShow &s) { first_Cue(s, 2)->mode = 0; }},
    {"cue effect", true, [](ProjectShow &s) { first_Cue(s, 1)->effindex = 0; }},
    {"cue time code", true, [](ProjectShow &s) { first_Cue(s, 3)->timecode += 10; }},
    {"cue prefire", true, [](ProjectShow &s) { first_Cue(s, 2)->prefire = 600; }},
    {"cue duration", true, [](ProjectShow &s) { first_Cue(s, 0)->durf = 2000; }},
    {"cue trigger delay", true, [](ProjectShow &s) { first_Cue(s, 1)->inter = 200; }},
    {"cue cycle", true, [](ProjectShow &s) { first_Cue(s, 1)->cycf = 100; }},
    {"cue repeats", true, [](ProjectShow &s) { first_Cue(s, 1)->times = 3; }},
    {"note text", true, [](ProjectShow &s) { first_Cue(s, 3)->angle = QStringLiteral("46"); }},
    {"note position", true, [](ProjectShow &s) { first_Cue(s, 3)->position.clear(); }},
    {"device cue's devices", true, [](ProjectShow &s) { first_Cue(s, 1)->devices = {s.device_At(1)}; }},
    {"article name", true, [](ProjectShow &s) { first_Cue(s, 2)->pyro.name = QStringLiteral("Comet"); }},
    {"article note", true, [](ProjectShow &s) { first_Cue(s, 2)->pyro.note2 = QStringLiteral("wet"); }},
    {"article quantity", true, [](ProjectShow &s) { first_Cue(s, 2)->pyro.quantity = 4; }},
    {"firing address", true, [](ProjectShow &s) { first_Cue(s, 2)->addrs[1].ch = 4; }},
    {"order of two cues at one time", true, [](ProjectShow &s) {
         // After the save, indices 1 and 2 are the two cues at 2000 ms, so swapping them changes
         // only their order and keeps the time order intact.
         QVector<Cuedata_t *> &cues = s.addCue->cue_List;
         std::swap(cues[1], cues[2]);
     }},
    {"placed device's maker", true, [](ProjectShow &s) { s.device_At(9)->devdata->manu = QStringLiteral("L"); }},
    {"placed device's effect", true, [](ProjectShow &s) { s.device_At(1)->devdata->effects[0].content[1] = 7; }},
    {"placed device's address", true, [](ProjectShow &s) { s.device_At(9)->address = 10; }},
    {"music offset", true, [](ProjectShow &) { music_Offset = 1000; }},
    {"audio gain", true, [](ProjectShow &) { music_Boots = 4; }},
    {"download time", true, [](ProjectShow &) { dot_Time = 1711101601; }},
    {"music file", true, [](ProjectShow &) { music_Path.clear(); }},
    {"user library", true, [](ProjectShow &) { user_Lib_Path = QStringLiteral("/elsewhere/u.xml"); }},
};

} // namespace

// QtTest runs each private slot as a test with init before it and cleanup after it, and each _data
// slot supplies the rows for the slot of the same name.
class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writerBytesAndRoundTrip();
    void openExamples();
    void mergeWithTimeShiftAndClash();
    void refusedFiles_data();
    void refusedFiles();
    void valuesOutOfRangeReportedOnce();
    void hostileCuesStayBounded();
    void cueShift_data();
    void cueShift();
    void devicePlacement_data();
    void devicePlacement();
    void recentLoad_data();
    void recentLoad();
    void recentAdd_data();
    void recentAdd();
    void saveListsTheProjectOnce();
    void failedSaveIsReported();
    void newProject_data();
    void newProject();
    void newProjectCancelled();
    void refusedNames_data();
    void refusedNames();
    void discardQuestion_data();
    void discardQuestion();
    void everySavedValueCounts_data();
    void everySavedValueCounts();
    void saveAsWritesACopy();
    void saveAsAsksBeforeReplacing_data();
    void saveAsAsksBeforeReplacing();
    void designerRoad();
    void openingRemovesCutSaves();
    void unsavedLibraryEditsAsk();

private:
    // Fresh temporary folder per test; deleting it removes everything written inside.
    QTemporaryDir *folder = nullptr;
    // Records each message box and hands out the queued answers.
    RecordingPresenter *presenter = nullptr;
    // Returns picker->answer as the chosen path and records each request, caption included.
    FakeFilePicker *picker = nullptr;
    // Harness holding the Project under test; some tests delete and rebuild it to act like a
    // restart of the program.
    ProjectShow *show = nullptr;
};

void TestProject::init()
{
    // The recent list lives in the working directory as ./Project.ini and is read when a
    // ProjectShow is built, so it is removed before the show is created to give each test an empty
    // list.
    QFile::remove(QStringLiteral("./Project.ini"));
    folder = new QTemporaryDir;
    presenter = new RecordingPresenter;
    picker = new FakeFilePicker;
    show = new ProjectShow;
}

void TestProject::cleanup()
{
    // Deleted in the reverse order of creation.
    delete show;
    delete picker;
    delete presenter;
    delete folder;
}

void TestProject::writerBytesAndRoundTrip()
{
    // Uses the temporary folder as project folder, so all side files land inside it.
    build_Show(*show, folder->path());
    const QString saved = folder->filePath(QStringLiteral("show.pro"));
    // Byte-for-byte comparison with expected.pro, so any change to attribute order, number
    // formatting or escaping must be matched in that fixture.
    QVERIFY(show->project->write_Pro(saved));
    QCOMPARE(file_bytes_or_missing(saved), file_bytes_or_missing(fixture("expected.pro")));
    // Writing also creates the download, xml and report folders beside the project file.
    for (const char *sub : {"download", "xml", "report"})
        QVERIFY(QFileInfo(folder->filePath(QLatin1String(sub))).isDir());
    // Saving leaves the list in time order and the article name in its written form.
    QCOMPARE(show->cue_Times(), (QVector<int>{0, 2000, 2000, 4000, 8000}));
    // Index 3 is the pyro cue at 4000 ms; "Big,\nComet" now reads "Big. Comet".
    QCOMPARE(show->addCue->cue_List.at(3)->pyro.name, QStringLiteral("Big. Comet"));

    // Read back as the open project, then saved again: the same bytes.
    project_Dir.clear();
    // true opens the file as the current project, replacing the show; nullptr means no time shift.
    QVERIFY(show->project->read_Pro(saved, true, nullptr));
    // A file written by write_Pro must read without any message.
    QVERIFY(presenter->shown.isEmpty());
    QCOMPARE(show->addresses(), (QVector<int>{1, 9, 17}));
    QCOMPARE(show->addCue->cue_List.size(), 5);
    const Cuedata_t *flames = show->addCue->cue_List.at(2);
    // Index 2 is the second 2000 ms cue; its devices come back in written order, 17 before 1.
    QCOMPARE(flames->devices, (QVector<DmxDev_t *>{show->device_At(17), show->device_At(1)}));
    QCOMPARE(music_Path, folder->filePath(QStringLiteral("download/song.wav")));
    QCOMPARE(krvl_Lib_Path, folder->filePath(QStringLiteral("xml/dev_KORVAL_a.xml")));
    QCOMPARE(dot_Time.load(), qint64(1711101600));
    // The recorded pair matches music_Boots 3 and music_Offset 65250 from build_Show.
    QCOMPARE(show->boots, (QVector<QPair<int, int>>{{3, 65250}}));
    // A project just read counts as unmodified even though its globals and cues were replaced.
    QVERIFY(!show->project->is_Modified());

    const QString again = folder->filePath(QStringLiteral("again.pro"));
    QVERIFY(show->project->write_Pro(again));
    // A second write of the read-back project gives the same bytes, so reading loses nothing the
    // writer stores.
    QCOMPARE(file_bytes_or_missing(again), file_bytes_or_missing(saved));
}

void TestProject::openExamples()
{
    const QString path = folder->filePath(QStringLiteral("examples.pro"));
    // Copied into the temporary folder, because opening creates download, xml and report beside
    // the file.
    QVERIFY(QFile::copy(fixture("examples.pro"), path));
    QVERIFY(show->project->read_Pro(path, true, nullptr));

    // Only the download time, beyond 32 bits, is reported.
    QCOMPARE(presenter->shown.size(), 1);
    // The single box ends with the message for the download time.
    QVERIFY(presenter->shown.at(0).text.endsWith(QStringLiteral("dottime \"99999999999\" is no 32-bit number, read as 0")));
    QCOMPARE(project_Dir, path);
    // Opening clears the show once and shows page 0.
    QCOMPARE(show->cleared, 1);
    QCOMPARE(show->pages, QVector<int>{0});
    QCOMPARE(music_Path, folder->filePath(QStringLiteral("download/song.wav")));
    // The korval path in this fixture comes back empty.
    QVERIFY(krvl_Lib_Path.isEmpty());
    QCOMPARE(dot_Time.load(), qint64(0));        // beyond 32 bits
    QCOMPARE(music_Offset.load(), qint64(1500));
    QCOMPARE(music_Boots.load(), qint64(1));     // 0 opens as 1
    QCOMPARE(show->boots, (QVector<QPair<int, int>>{{1, 1500}}));
    for (const char *sub : {"download", "xml", "report"})
        QVERIFY(QFileInfo(folder->filePath(QLatin1String(sub))).isDir());

    QCOMPARE(show->addresses(), (QVector<int>{1, 9, 17}));
    QCOMPARE(show->device_At(1)->devdata->safechannel, (QVector<int>{0, 9}));
    // 257 reads as a device cue, 9 is skipped, an empty "dmx" drops its device cue, a pyro
    // cue without its article is kept without addresses.
    QCOMPARE(show->cue_Times(), (QVector<int>{2000, 3000, 4000, 6000}));
    const QVector<Cuedata_t *> &cues = show->addCue->cue_List;
    // The 2000 ms cue is a device cue on Flame at 1 and 17 with four DMX events.
    QCOMPARE(int(cues.at(0)->type), 1);
    QCOMPARE(cues.at(0)->devices, (QVector<DmxDev_t *>{show->device_At(1), show->device_At(17)}));
    QCOMPARE(cues.at(0)->dmx_Events.size(), 4);
    QCOMPARE(int(cues.at(1)->type), 0);
    QVERIFY(cues.at(1)->dmx_Events.isEmpty());
    // The pyro cue whose article is missing keeps its place with an empty address list.
    QCOMPARE(int(cues.at(2)->type), 2);
    QVERIFY(cues.at(2)->addrs.isEmpty());
    QCOMPARE(cues.at(3)->position, QStringLiteral("stage"));
}

void TestProject::mergeWithTimeShiftAndClash()
{
    const QString path = folder->filePath(QStringLiteral("examples.pro"));
    QVERIFY(QFile::copy(fixture("examples.pro"), path));
    QVERIFY(show->project->read_Pro(path, true, nullptr));
    // Cleared so that only what the merge does is counted.
    show->pages.clear();
    presenter->shown.clear();

    // The picker returns the project to merge into the open one.
    picker->answer = fixture("merge.pro");
    QString shownTime;
    // Runs instead of the modal dialog: the merge page (index 1) must be showing, the start time
    // it offered is kept for the check, and the cues are moved to 00:05:00.
    show->project->set_Dialog_Runner([&](Project *project) {
        QCOMPARE(field<QStackedWidget>(project, "stackedWidget_2")->currentIndex(), 1);
        QTimeEdit *time = field<QTimeEdit>(project, "timeEdit");
        shownTime = time->time().toString(QStringLiteral("HH:mm:ss.zzz"));
        time->setTime(QTime(0, 5));
        // Queued before the click, because the clash warnings come up while addOkBtn's handler
        // merges.
        presenter->answers << 1 << 0;  // "Ok don't show" for the devices, OK for the cues
        click(project, "addOkBtn");
    });
    show->project->pick_Add_Pro();

    // The dialog first offers 00:01:00.000; moving that to 00:05:00 puts the first merged cue at
    // 300000 ms, and the next keeps its 1500 ms gap at 301500.
    QCOMPARE(shownTime, QStringLiteral("00:01:00.000"));
    // Merged cues go onto rows starting at y 100, below the open show's cues.
    QCOMPARE(show->project->add_Shift().y, 100.0);
    // The open project stays the current one.
    QCOMPARE(project_Dir, path);
    QCOMPARE(music_Path, folder->filePath(QStringLiteral("download/song.wav")));
    QCOMPARE(music_Offset.load(), qint64(1500));
    // A merge neither clears the show nor changes its page.
    QCOMPARE(show->cleared, 1);
    QVERIFY(show->pages.isEmpty());

    // Flame at 1 is shared, Flame at 40 is new, Wide at 9 clashes with Spark.
    QCOMPARE(show->addresses(), (QVector<int>{1, 9, 17, 40}));
    // Two boxes, each a warning for address 9 with the two buttons; the queued 1 and 0 answer them
    // in order.
    QCOMPARE(presenter->shown.size(), 2);
    for (const RecordingPresenter::Shown &box : presenter->shown) {
        QCOMPARE(box.title, QStringLiteral("warning"));
        QCOMPARE(box.text, QStringLiteral("9,dmx err"));
        QCOMPARE(box.buttons, (QStringList{"OK", "Ok don't show"}));
    }
    // Four minutes later than in their own project, on their own rows; the Wide cue is gone.
    QCOMPARE(show->cue_Times(), (QVector<int>{2000, 3000, 4000, 6000, 300000, 301500}));
    const Cuedata_t *added = show->addCue->cue_List.at(4);
    QCOMPARE(added->y, 100.0);
    // The merged device cue points at the shared Flame at 1 and the new Flame at 40.
    QCOMPARE(added->devices, (QVector<DmxDev_t *>{show->device_At(1), show->device_At(40)}));
    QCOMPARE(show->addCue->cue_List.at(5)->y, 160.0);
    QCOMPARE(show->addCue->cue_List.at(5)->addrs.size(), 1);
    // A merge leaves the project modified, so it must be saved to keep the added cues.
    QVERIFY(show->project->is_Modified());
}

void TestProject::refusedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // False when only opening is refused; a file without a path element is still accepted for
    // merging.
    QTest::addColumn<bool>("mergeRefused");
    QTest::newRow("not well-formed") << fixture("damaged.pro") << "is damaged at line 6" << true;
    QTest::newRow("cut off") << fixture("truncated.pro") << "is damaged at line 5" << true;
    // Found only after the devices and cues, whose clashing address would otherwise ask first.
    QTest::newRow("second document element") << fixture("damagedlate.pro") << "is damaged at line 10" << true;
    QTest::newRow("no path element") << fixture("nopath.pro") << "holds no project" << false;
    QTest::newRow("missing") << fixture("missing.pro") << "cannot be read" << true;
}

void TestProject::refusedFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(bool, mergeRefused);
    // A full show is built first, so every check below can prove that the refused file changed
    // nothing.
    build_Show(*show, folder->path());
    const QString before = project_Dir;
    const int cues = show->addCue->cue_List.size();

    QVERIFY(!show->project->read_Pro(file, true, nullptr));
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.at(0).icon, QMessageBox::Critical);
    QVERIFY2(presenter->shown.at(0).text.contains(message), qPrintable(presenter->shown.at(0).text));
    QCOMPARE(project_Dir, before);
    QCOMPARE(show->cleared, 0);
    QCOMPARE(show->addCue->cue_List.size(), cues);
    QCOMPARE(music_Offset.load(), qint64(65250));
    // build_Show makes only xml/, so a download folder here would mean the refused open went on to
    // create folders.
    QVERIFY(!QFileInfo(folder->filePath(QStringLiteral("download"))).exists());

    // Merging a damaged file adds nothing either; a merge needs no path element.
    if (!mergeRefused)
        return;
    presenter->shown.clear();
    // A default shift is enough, since the file is refused before any cue is placed.
    const CueShift_t shift;
    // Merging gives one error box too, and the cues and devices stay as they were.
    QVERIFY(!show->project->read_Pro(file, false, &shift));
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(show->addCue->cue_List.size(), cues);
    QCOMPARE(show->addresses(), (QVector<int>{1, 9, 17}));
}

void TestProject::valuesOutOfRangeReportedOnce()
{
    const QString path = folder->filePath(QStringLiteral("bad.pro"));
    QVERIFY(QFile::copy(fixture("badvalues.pro"), path));
    // A file with bad values still opens; each value is replaced and reported.
    QVERIFY(show->project->read_Pro(path, true, nullptr));

    // Every finding is gathered into this one warning box instead of a box per value.
    QCOMPARE(presenter->shown.size(), 1);
    const QString text = presenter->shown.at(0).text;
    QCOMPARE(presenter->shown.at(0).title, QStringLiteral("warning"));
    for (const char *finding : {"escape.wav", "dottime \"x\"", "offset -20", "boots 99", "channel count \"0\"",
                                "value 300", "\"510\"", "\"abc\"", "mode 7", "effect 5", "times 100000",
                                "channel 0-15", "timecode -5"})
        QVERIFY2(text.contains(QLatin1String(finding)), finding);

    // The refused values come back as an empty music path, download time 0, offset 0 and gain 1.
    QVERIFY(music_Path.isEmpty());
    QCOMPARE(dot_Time.load(), qint64(0));
    QCOMPARE(music_Offset.load(), qint64(0));
    QCOMPARE(music_Boots.load(), qint64(1));
    QCOMPARE(show->addresses(), QVector<int>{30});
    // The second safe channel is read as 255.
    QCOMPARE(show->device_At(30)->devdata->safechannel.at(1), 255);
    QCOMPARE(show->cue_Times(), (QVector<int>{4000, 6000}));
    const Cuedata_t *pyro = show->addCue->cue_List.first();
    // Of the pyro cue's addresses only channel 2 survives, and its quantity reads as 1.
    QCOMPARE(pyro->addrs.size(), 1);
    QCOMPARE(int(pyro->addrs.first().ch), 2);
    QCOMPARE(pyro->pyro.quantity, 1);
}

void TestProject::hostileCuesStayBounded()
{
    // A 2 MB file: one device cue repeating 99 times whose device list names address 1 a million
    // times; times whose products pass 32 bits; a device address at the end of the int range.
    const QString device = QStringLiteral(
        "<device page=\"0\" name=\"Fog\" manu=\"\" power=\"\" size=\"\" weight=\"\" safe=\"\" channelnum=\"2\" "
        "safechannel=\"\" dmx=\"%1\"><Effect effectName=\"On\" duration=\"100\" description=\"\" content=\"1,2\"/></device>");
    // Cue template; %3 fills durf, inter and cycf alike, and %5 holds the cue's device or pyro
    // element.
    const QString cue = QStringLiteral(
        "<cue x=\"0\" y=\"0\" type=\"%1\" mode=\"1\" effindex=\"0\" timecode=\"%2\" prefire=\"0\" durf=\"%3\" "
        "inter=\"%3\" cycf=\"%3\" times=\"%4\" angle=\"\" position=\"\">%5</cue>");
    // Three addresses where (1, 2) appears twice, so one copy is dropped and reported as "1
    // repeated firing addresses".
    const QString pyro = QStringLiteral(
        "<pyro name=\"Comet\" art=\"\" quantity=\"1\" supplier=\"\" price1=\"\" price2=\"\" prefire=\"0\" dura=\"0\" "
        "height=\"\" color=\"\" type=\"\" cal=\"\" fanshape=\"\" f_class=\"\" weight=\"\" safe=\"\" Group=\"\" "
        "note1=\"\" note2=\"\"><addr ex=\"1\" ch=\"2\"/><addr ex=\"1\" ch=\"3\"/><addr ex=\"1\" ch=\"2\"/></pyro>");
    // A million "1" entries joined by commas name address 1 a million times; one is kept and the
    // other 999999 are reported.
    QStringList repeated;
    for (int i = 0; i < 1000000; ++i)
        repeated << QStringLiteral("1");
    // Top-level device at 2147483647 and 9, then cues at 1000 (99 repeats of 500), 2000 and 3000
    // (durf 2000000000), 4000 (50000000 twice) and a pyro at 5000 with durf 1000.
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><path music=\"\" korval=\"\" user=\"\" "
                       "pyro=\"\" dottime=\"0\" offset=\"0\" boots=\"1\"/>")
        + device.arg(QStringLiteral("2147483647,9"))
        + cue.arg(1).arg(1000).arg(500).arg(99).arg(device.arg(repeated.join(QLatin1Char(','))))
        + cue.arg(1).arg(2000).arg(2000000000).arg(2).arg(device.arg(QStringLiteral("1,3")))
        + cue.arg(2).arg(3000).arg(2000000000).arg(1).arg(pyro)
        + cue.arg(1).arg(4000).arg(50000000).arg(2).arg(device.arg(QStringLiteral("1,3")))
        + cue.arg(2).arg(5000).arg(1000).arg(1).arg(pyro) + QStringLiteral("</Root>");
    const QString path = folder->filePath(QStringLiteral("hostile.pro"));
    QVERIFY(write_file(path, text.toUtf8()));
    // Confirms the million-entry list really reached the file.
    QVERIFY(QFileInfo(path).size() > 2000000);

    QVERIFY(show->project->read_Pro(path, true, nullptr));
    // The address at the end of the int range is refused; 1, 3 and 9 remain.
    QCOMPARE(show->addresses(), (QVector<int>{1, 3, 9}));
    // Only the cues at 1000 and 5000 are kept; those at 2000, 3000 and 4000 are dropped with
    // findings.
    QCOMPARE(show->cue_Times(), (QVector<int>{1000, 5000}));
    const Cuedata_t *repeats = show->addCue->cue_List.at(0);
    QCOMPARE(repeats->devices.size(), 1);
    QCOMPARE(repeats->dmx_Events.size(), 99);
    // 99 repeats 500 ms apart: the last event starts 98 × 500 = 49000 ms in.
    QCOMPARE(repeats->dmx_Events.last().on, 98 * 500);
    const Cuedata_t *fires = show->addCue->cue_List.at(1);
    QCOMPARE(fires->addrs.size(), 2);
    QCOMPARE(fires->fire_Events.last().fire, 1000);

    QCOMPARE(presenter->shown.size(), 1);
    const QString told = presenter->shown.at(0).text;
    for (const char *finding : {"\"2147483647\" does not fit", "999999 repeated DMX addresses", "durf 2000000000",
                                "00:00:04:000: its events would run to", "1 repeated firing addresses"})
        QVERIFY2(told.contains(QLatin1String(finding)), qPrintable(finding + (QLatin1Char('\n') + told)));
}

void TestProject::cueShift_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QVector<int>>("times");
    QTest::addColumn<QVector<double>>("rows");
    // Not kept, the first cue moves to the shift: 2000→5000 and 3500→5000+1500=6500, with rows
    // 40→100 and 60→100+20=120.
    QTest::newRow("pasted at the mouse") << false << QVector<int>{5000, 6500} << QVector<double>{100, 120};
    QTest::newRow("kept") << true << QVector<int>{2000, 3500} << QVector<double>{40, 60};
}

void TestProject::cueShift()
{
    QFETCH(bool, keep);
    QFETCH(QVector<int>, times);
    QFETCH(QVector<double>, rows);
    // Two cues, an element of another name, then a third cue that is never read because reading
    // stops at <other/>.
    QXmlStreamReader xml(QStringLiteral(
        "<Root><cue x=\"1\" y=\"40\" type=\"3\" mode=\"0\" timecode=\"2000\" times=\"1\"/>"
        "<cue x=\"2\" y=\"60\" type=\"0\" mode=\"4\" timecode=\"3500\" times=\"1\"/><other/>"
        "<cue y=\"80\" type=\"3\" timecode=\"9000\"/></Root>"));
    const CueShift_t shift{5000, 100};
    QVector<Cuedata_t *> cues;
    // Appends new cues to cues and leaves the reader on the element that ended the run.
    show->addCue->cue_Read_Xml(xml, keep, &shift, cues);
    QVector<int> readTimes;
    QVector<double> readRows;
    for (const Cuedata_t *cue : cues) {
        readTimes << cue->timecode;
        readRows << cue->y;
    }
    // The caller owns the cues cue_Read_Xml returns.
    qDeleteAll(cues);
    QCOMPARE(readTimes, times);  // the run ends at the first element of another name
    QCOMPARE(readRows, rows);
    QVERIFY(at_Start(xml, "other"));
}

void TestProject::devicePlacement_data()
{
    QTest::addColumn<QString>("dmx");
    QTest::addColumn<QVector<int>>("placed");
    QTest::addColumn<QString>("warning");
    // Small covers 12 to 15 and an 8-channel Wide at 10 would cover 10 to 17, so it is refused.
    QTest::newRow("overlaps the device at 12") << "10" << QVector<int>{12} << "10,dmx err";
    QTest::newRow("right after it") << "16" << QVector<int>{12, 16} << "";
    // Wide at 4 covers 4 to 11 and ends just before Small starts.
    QTest::newRow("ends where it starts") << "4" << QVector<int>{4, 12} << "";
    // Each listed address is checked on its own; only 12 clashes, 16 and 30 are placed.
    QTest::newRow("one of three clashes") << "16,12,30" << QVector<int>{12, 16, 30} << "12,dmx err";
}

void TestProject::devicePlacement()
{
    QFETCH(QString, dmx);
    QFETCH(QVector<int>, placed);
    QFETCH(QString, warning);
    show->place(QStringLiteral("<device name=\"Small\" channelnum=\"4\" dmx=\"12\"><Effect content=\"1\"/></device>"));
    show->place(QStringLiteral("<device name=\"Wide\" channelnum=\"8\" dmx=\"%1\"/>").arg(dmx));
    QCOMPARE(show->addresses(), placed);
    QCOMPARE(presenter->shown.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QCOMPARE(presenter->shown.at(0).text, warning);
    // Row 0 of the DMX table shows the lowest-addressed device as "name _address".
    QCOMPARE(show->dmxWidget->item(0, 0)->text(), QStringLiteral("%1 _%2").arg(show->device_At(placed.first())->devdata->name).arg(placed.first()));
}

void TestProject::recentLoad_data()
{
    // %4 stands for the temporary folder itself, which is listed but is no project file.
    QTest::addColumn<QString>("content");  // %1: a listed file that exists, %2 another, %3 one that is gone
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("rewritten");
    QTest::newRow("order kept") << "%2\n%1\n" << QStringList{"%2", "%1"} << "%2\n%1\n";
    QTest::newRow("gone file pruned") << "%1\n%3\n%2\n" << QStringList{"%1", "%2"} << "%1\n%2\n";
    // Reading stops at the first empty line, so both later entries are dropped and the file is
    // rewritten without them.
    QTest::newRow("empty line ends the list") << "%1\n\n%2\n%2\n" << QStringList{"%1"} << "%1\n";
    QTest::newRow("no line end at the end") << "%1\n%2" << QStringList{"%1", "%2"} << "%1\n%2\n";
    // A folder is pruned like a missing file.
    QTest::newRow("folder is no project") << "%4\n%1\n" << QStringList{"%1"} << "%1\n";
    QTest::newRow("empty file") << "" << QStringList{} << "";
}

void TestProject::recentLoad()
{
    QFETCH(QString, content);
    QFETCH(QStringList, listed);
    QFETCH(QString, rewritten);
    // Only a.pro and b.pro are created; gone.pro never exists.
    const QStringList names = {folder->filePath("a.pro"), folder->filePath("b.pro"), folder->filePath("gone.pro"),
                               folder->path()};
    QVERIFY(write_file(names.at(0), "x"));
    QVERIFY(write_file(names.at(1), "x"));
    // Swaps each %n placeholder for names[n-1].
    const auto fill = [&names](QString text) {
        for (int i = 0; i < names.size(); ++i)
            text.replace(QStringLiteral("%%1").arg(i + 1), names.at(i));
        return text;
    };
    const QString list = folder->filePath(QStringLiteral("Project.ini"));
    QVERIFY(write_file(list, fill(content).toUtf8()));

    QStringList expected;
    for (const QString &entry : listed)
        expected << fill(entry);
    // Loading returns the surviving entries and rewrites the file to match them.
    QCOMPARE(RecentList(list).load(), expected);
    QCOMPARE(QString::fromUtf8(file_bytes_or_missing(list)), fill(rewritten));
}

void TestProject::recentAdd_data()
{
    QTest::addColumn<QByteArray>("before");  // "<none>": no file
    QTest::addColumn<QString>("added");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("first entry creates the file") << QByteArray("<none>") << "/p/new.pro" << QByteArray("/p/new.pro\n");
    QTest::newRow("new entry goes first") << QByteArray("/p/a.pro\n/p/b.pro\n") << "/p/new.pro"
                                          << QByteArray("/p/new.pro\n/p/a.pro\n/p/b.pro\n");
    // A listed entry is not moved to the front.
    QTest::newRow("listed entry keeps its place") << QByteArray("/p/a.pro\n/p/b.pro\n") << "/p/b.pro"
                                                  << QByteArray("/p/a.pro\n/p/b.pro\n");
    // Paths are compared case-sensitively, so the capitalised name is a new entry.
    QTest::newRow("case counts") << QByteArray("/p/a.pro\n") << "/p/A.pro" << QByteArray("/p/A.pro\n/p/a.pro\n");
    // Entries after the empty line are lost, so /p/b.pro counts as new and goes first.
    QTest::newRow("entries past an empty line are dropped") << QByteArray("/p/a.pro\n\n/p/b.pro\n") << "/p/b.pro"
                                                            << QByteArray("/p/b.pro\n/p/a.pro\n");
}

void TestProject::recentAdd()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, added);
    QFETCH(QByteArray, after);
    const QString list = folder->filePath(QStringLiteral("Project.ini"));
    if (before != "<none>")
        QVERIFY(write_file(list, before));
    QVERIFY(RecentList(list).add(added));
    QCOMPARE(file_bytes_or_missing(list), after);
}

void TestProject::saveListsTheProjectOnce()
{
    build_Show(*show, folder->path());
    // An older entry already in the list; it does not exist on disk.
    QVERIFY(write_file(QStringLiteral("./Project.ini"), "/p/older.pro\n"));
    QVERIFY(show->project->save_Project());
    QVERIFY(show->project->save_Project());
    // Two saves list the project once, at the front, ahead of the older entry.
    QCOMPARE(file_bytes_or_missing(QStringLiteral("./Project.ini")), (project_Dir + QStringLiteral("\n/p/older.pro\n")).toUtf8());
    QVERIFY(!show->project->is_Modified());

    // The list on the start page is filled at the next start, from existing files only.
    ProjectShow next;
    QCOMPARE(next.recent->count(), 1);
    QCOMPARE(next.recent->item(0)->text(), project_Dir);
}

void TestProject::failedSaveIsReported()
{
    build_Show(*show, folder->path());
    // The folder does not exist, so the write fails.
    project_Dir = folder->filePath(QStringLiteral("no/such/folder/show.pro"));
    QVERIFY(!show->project->save_Project());
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.at(0).icon, QMessageBox::Critical);
    // A failed save adds nothing to the recent list and leaves the project modified.
    QVERIFY(!QFileInfo::exists(QStringLiteral("./Project.ini")));
    QVERIFY(show->project->is_Modified());
}

void TestProject::newProject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("named") << "show" << "show.pro";
    // An empty name makes the file empty.pro.
    QTest::newRow("empty name") << "" << "empty.pro";
}

void TestProject::newProject()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("xml")));
    // A file already in xml/ must survive creation of the project's folders.
    QVERIFY(write_file(folder->filePath(QStringLiteral("xml/kept.xml")), "kept"));
    // The picker returns the folder the new project goes in.
    picker->answer = folder->path();
    show->project->set_Dialog_Runner([&](Project *project) {
        // The dialog opens on its create page in both stacked widgets.
        QCOMPARE(field<QStackedWidget>(project, "stackedWidget_2")->currentIndex(), 0);
        QCOMPARE(field<QStackedWidget>(project, "stackedWidget")->currentIndex(), 0);
        field<QLineEdit>(project, "lineEdit")->setText(name);
        click(project, "createokBtn");
    });
    show->project->new_Project();

    QCOMPARE(project_Dir, folder->filePath(file));
    QCOMPARE(show->cleared, 1);
    QCOMPARE(show->pages, QVector<int>{0});
    for (const char *sub : {"download", "xml", "report"})
        QVERIFY(QFileInfo(folder->filePath(QLatin1String(sub))).isDir());
    QCOMPARE(file_bytes_or_missing(folder->filePath(QStringLiteral("xml/kept.xml"))), QByteArray("kept"));
    // Nothing is written and listed before the first save.
    QVERIFY(!QFileInfo::exists(project_Dir));
    QVERIFY(!QFileInfo::exists(QStringLiteral("./Project.ini")));
    QVERIFY(!show->project->is_Modified());
    QCOMPARE(picker->requests.first().caption, QStringLiteral("New_Project"));
}

void TestProject::newProjectCancelled()
{
    build_Show(*show, folder->path());
    // An empty answer means the folder choice was cancelled, so the dialog never runs.
    picker->answer.clear();
    int runs = 0;
    show->project->set_Dialog_Runner([&](Project *) { ++runs; });
    show->project->new_Project();
    QCOMPARE(runs, 0);

    picker->answer = folder->path();
    // Cancelling in the dialog leaves the current project and the show untouched.
    show->project->set_Dialog_Runner([](Project *project) { click(project, "createcancelBtn"); });
    show->project->new_Project();
    QCOMPARE(project_Dir, folder->filePath(QStringLiteral("show.pro")));
    QCOMPARE(show->cleared, 0);
}

void TestProject::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << "sub/show";
    QTest::newRow("backslash") << "sub\\show";
    QTest::newRow("parent") << "..";
    QTest::newRow("up and over") << "../show";
}

void TestProject::refusedNames()
{
    QFETCH(QString, name);
    build_Show(*show, folder->path());
    const QString before = project_Dir;
    picker->answer = folder->path();
    // Runs the same name through new_Project (0) and show_Save_As (1); each refusal adds one
    // critical box, so the count is saveAs + 1.
    for (int saveAs = 0; saveAs < 2; ++saveAs) {
        show->project->set_Dialog_Runner([&](Project *project) {
            field<QLineEdit>(project, "lineEdit")->setText(name);
            click(project, saveAs ? "saveokBtn" : "createokBtn");
        });
        saveAs ? show->project->show_Save_As() : show->project->new_Project();
        QCOMPARE(presenter->shown.size(), saveAs + 1);
        QCOMPARE(presenter->shown.last().icon, QMessageBox::Critical);
    }
    QCOMPARE(project_Dir, before);
    QCOMPARE(show->cleared, 0);
    // No file may appear in the project folder; build_Show's library is inside xml/, which this
    // list does not include.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList());
}

void TestProject::discardQuestion_data()
{
    QTest::addColumn<bool>("viaOpen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    // Answer 1 keeps the unsaved show and 0 discards it.
    QTest::newRow("open, keep") << true << 1 << false;
    QTest::newRow("open, discard") << true << 0 << true;
    QTest::newRow("new, keep") << false << 1 << false;
    QTest::newRow("new, discard") << false << 0 << true;
}

void TestProject::discardQuestion()
{
    QFETCH(bool, viaOpen);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    build_Show(*show, folder->path());
    QVERIFY(show->project->save_Project());
    const QString before = project_Dir;

    // Saved, or only zoomed: nothing to ask.
    QVERIFY(show->project->read_Pro(before, true, nullptr));
    for (Cuedata_t *cue : show->addCue->cue_List)
        cue->x *= 2;
    // Moving x (the zoom) does not mark the project modified.
    QVERIFY(!show->project->is_Modified());
    QVERIFY(presenter->shown.isEmpty());

    // A time change marks it modified, so the next open or new asks first.
    show->addCue->cue_List.last()->timecode += 10;
    presenter->answers << answer;
    if (viaOpen) {
        picker->answer = folder->filePath(QStringLiteral("copy.pro"));
        QVERIFY(QFile::copy(before, picker->answer));
        show->project->open_Project();
    } else {
        picker->answer = folder->filePath(QStringLiteral("new"));
        // new_Project needs a folder that exists.
        QVERIFY(QDir().mkpath(picker->answer));
        show->project->set_Dialog_Runner([](Project *project) { click(project, "createokBtn"); });
        show->project->new_Project();
    }
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.at(0).icon, QMessageBox::Question);
    QCOMPARE(project_Dir != before, replaced);
    // Only a discard replaces the project and clears the show a second time.
    QCOMPARE(show->cleared, replaced ? 2 : 1);
}

void TestProject::everySavedValueCounts_data()
{
    QTest::addColumn<int>("change");
    // One row per entry of show_Changes, named after it.
    for (int i = 0; i < int(std::size(show_Changes)); ++i)
        QTest::newRow(show_Changes[i].name) << i;
}

void TestProject::everySavedValueCounts()
{
    QFETCH(int, change);
    build_Show(*show, folder->path());
    // The saved bytes and the unmodified state are the baseline for the change.
    QVERIFY(show->project->save_Project());
    const QByteArray saved = file_bytes_or_missing(project_Dir);
    QVERIFY(!show->project->is_Modified());
    QVector<double> xs;
    for (const Cuedata_t *cue : show->addCue->cue_List)
        xs << cue->x;

    const ShowChange &showChange = show_Changes[change];
    showChange.apply(*show);
    // The change's counts flag must match is_Modified.
    QCOMPARE(show->project->is_Modified(), showChange.counts);
    // The question follows what a save would write, the cues' x (the zoom) aside.
    for (int i = 0; i < xs.size(); ++i)
        show->addCue->cue_List[i]->x = xs.at(i);
    const QString again = folder->filePath(QStringLiteral("again.pro"));
    QVERIFY(show->project->write_Pro(again));
    QCOMPARE(file_bytes_or_missing(again) != saved, showChange.counts);
}

void TestProject::saveAsWritesACopy()
{
    build_Show(*show, folder->path());
    show->project->set_Dialog_Runner([](Project *project) {
        // Save As opens its own page with the current name already filled in.
        QCOMPARE(field<QStackedWidget>(project, "stackedWidget")->currentIndex(), 1);
        QCOMPARE(field<QLineEdit>(project, "lineEdit")->text(), QStringLiteral("show"));
        // An empty name saves as empty.pro.
        field<QLineEdit>(project, "lineEdit")->clear();
        click(project, "saveokBtn");
    });
    show->project->show_Save_As();

    const QString copy = folder->filePath(QStringLiteral("empty.pro"));
    QVERIFY(QFileInfo(copy).isFile());
    // Save As writes a copy; the open project stays show.pro.
    QCOMPARE(project_Dir, folder->filePath(QStringLiteral("show.pro")));
    // Only the copy enters the recent list, because show.pro itself was never saved.
    QCOMPARE(file_bytes_or_missing(QStringLiteral("./Project.ini")), (copy + QLatin1Char('\n')).toUtf8());
    QVERIFY(presenter->shown.isEmpty());
}

void TestProject::saveAsAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("replace") << 0 << true;
    QTest::newRow("keep") << 1 << false;
}

void TestProject::saveAsAsksBeforeReplacing()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    build_Show(*show, folder->path());
    const QString other = folder->filePath(QStringLiteral("other.pro"));
    // A file of that name already exists, so Save As asks first; answer 0 replaces it.
    QVERIFY(write_file(other, "other"));
    presenter->answers << answer;
    show->project->set_Dialog_Runner([](Project *project) {
        field<QLineEdit>(project, "lineEdit")->setText(QStringLiteral("other"));
        click(project, "saveokBtn");
    });
    show->project->show_Save_As();
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(file_bytes_or_missing(other) != "other", replaced);
}

void TestProject::designerRoad()
{
    // Create, build, save.
    picker->answer = folder->path();
    show->project->set_Dialog_Runner([](Project *project) {
        field<QLineEdit>(project, "lineEdit")->setText(QStringLiteral("show"));
        click(project, "createokBtn");
    });
    // Creating sets project_Dir to show.pro in the folder; build_Show then sets it to the same
    // path.
    show->project->new_Project();
    build_Show(*show, folder->path());
    QVERIFY(show->project->save_Project());
    const QByteArray saved = file_bytes_or_missing(project_Dir);

    // Close, start again, reopen from the recent list.
    delete show;
    show = new ProjectShow;
    QCOMPARE(show->recent->count(), 1);
    // A double click on the entry opens that project.
    emit show->recent->itemDoubleClicked(show->recent->item(0));
    QCOMPARE(project_Dir, folder->filePath(QStringLiteral("show.pro")));
    QCOMPARE(show->addCue->cue_List.size(), 5);

    // Merge another project at 00:05:00, then save a copy.
    picker->answer = fixture("merge.pro");
    show->project->set_Dialog_Runner([](Project *project) {
        field<QTimeEdit>(project, "timeEdit")->setTime(QTime(0, 5));
        click(project, "addOkBtn");
    });
    show->project->pick_Add_Pro();
    QCOMPARE(show->cue_Times(), (QVector<int>{0, 2000, 2000, 4000, 8000, 300000, 301500}));
    show->project->set_Dialog_Runner([](Project *project) {
        field<QLineEdit>(project, "lineEdit")->setText(QStringLiteral("copy"));
        click(project, "saveokBtn");
    });
    show->project->show_Save_As();
    // Save As leaves the open project's file as it was.
    QCOMPARE(file_bytes_or_missing(folder->filePath(QStringLiteral("show.pro"))), saved);

    // The copy holds both shows.
    delete show;
    show = new ProjectShow;
    // Both files are listed, with the copy, saved last, first.
    QCOMPARE(show->recent->count(), 2);
    QCOMPARE(show->recent->item(0)->text(), folder->filePath(QStringLiteral("copy.pro")));
    emit show->recent->itemDoubleClicked(show->recent->item(0));
    QCOMPARE(show->cue_Times(), (QVector<int>{0, 2000, 2000, 4000, 8000, 300000, 301500}));
    QCOMPARE(show->addresses(), (QVector<int>{1, 9, 17, 40}));
    // The merged pyro cue keeps its single address after a save and a reopen.
    QCOMPARE(show->addCue->cue_List.last()->addrs.size(), 1);
}

// Opening a project from the recent list removes what saves cut short left in its folders: the
// temporary files of the project file, the libraries, the download files and the reports, and the
// download file's plain text; other names (the user's backups among them) stay.
void TestProject::openingRemovesCutSaves()
{
    build_Show(*show, folder->path());
    QVERIFY(show->project->save_Project());
    const QByteArray saved = file_bytes_or_missing(project_Dir);
    // Leftovers of a save cut short, in the project folder and in download, xml and report.
    const QStringList cut = {".show.pro.AbCdEf.velmora-save", "download/.show.dot2.QwErTy.velmora-save",
                             "download/.show.csv.ZxCvBn.velmora-save", "download/show.dot2temp",
                             "xml/.dev_USER_a.xml.PoIuYt.velmora-save", "xml/.pyro_KORVAL_a.xlsx.LkJhGf.velmora-save",
                             "report/.show_cue.xlsx.KqLmNo.velmora-save"};
    // Names that stay: backups, a leftover without its leading dot, a middle part one letter short
    // or holding a digit, a different ending, download/show.dot2temp with a suffix, and leftovers
    // in a folder other than the project's four.
    const QStringList kept = {"show.pro.backup", "show.pro.before", "download/show.dot2.backup", "xml/dev_USER_a.xml.backup",
                              "report/show_cue.xlsx.backup", "show.pro.AbCdEf.velmora-save", ".show.pro.AbCdE.velmora-save",
                              "download/.show.dot2.Ab1dEf.velmora-save", "download/show.dot2temp.AbCdEf",
                              "report/.notes.txt.AbCdEf.velmora-saved", "music/.show.pro.AbCdEf.velmora-save",
                              "music/show.dot2temp"};
    // Parent folders are created before each file is written.
    for (const QString &name : cut + kept) {
        QVERIFY(QDir().mkpath(QFileInfo(folder->filePath(name)).path()));
        QVERIFY(write_file(folder->filePath(name), "x"));
    }

    delete show;
    show = new ProjectShow;
    // The window must be exposed before real mouse events reach the list's viewport.
    show->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&show->window));
    QListWidget *recent = show->recent;
    QCOMPARE(recent->count(), 1);
    const QPoint at = recent->visualItemRect(recent->item(0)).center();
    // A click then a double click, as a user would open the entry.
    QTest::mouseClick(recent->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(recent->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(project_Dir, folder->filePath(QStringLiteral("show.pro")));
    QCOMPARE(show->addCue->cue_List.size(), 5);
    for (const QString &name : cut)
        QVERIFY2(!QFileInfo::exists(folder->filePath(name)), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFileInfo::exists(folder->filePath(name)), qPrintable(name));
    // Removing the leftovers leaves the project file itself unchanged.
    QCOMPARE(file_bytes_or_missing(project_Dir), saved);
}

void TestProject::unsavedLibraryEditsAsk()
{
    build_Show(*show, folder->path());
    QVERIFY(show->project->save_Project());
    // Loads a user library from the fixtures so it has a type to delete.
    user_Lib_Path = QStringLiteral(FIXTURES_DIR "/devlib/dev_USER_show.xml");
    show->dmx->user_Tree()->reload_Lib();
    show->userTree->topLevelItem(0)->setSelected(true);
    // Answers yes to deleting the selected type.
    presenter->answers << 0;  // yes, delete the type
    show->dmx->user_Tree()->delete_Product();
    // The delete leaves the library with unsaved edits.
    QVERIFY(show->dmx->user_Tree()->is_Modified());

    presenter->shown.clear();
    // Answering keep makes read_Pro give up; the show is not cleared.
    presenter->answers << 1;  // keep the edits
    QVERIFY(!show->project->read_Pro(project_Dir, true, nullptr));
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.at(0).icon, QMessageBox::Question);
    QCOMPARE(show->cleared, 0);
}

// QTEST_MAIN creates the application object the widget tests need and runs every slot of
// TestProject.
QTEST_MAIN(TestProject)
#include "tst_project.moc"
