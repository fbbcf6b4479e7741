// The autofire page's show list against a temporary data root with the project's own list
// script: the list and the current project, names that are no file names, deleting one project,
// cleaning the show folder, opening the page, the no-project state, the position bar and the
// page's form.

#include "dialoganswers.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "filebytes.h"
#include "libraryroot.h"
#include "loopthreadopens.h"
#include "simboard_fixture.h"
#include "waitfor.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Holds the text of each "info: " message logged since init, with the prefix cut off. The delete,
// clean and page-opening tests read their status lines from here.
QStringList statusLines;

void collectStatusLines(QtMsgType, const QMessageLogContext &, const QString &text)
{
    // Only messages with this six-character prefix are kept, so "info: Reset first!" is stored as
    // "Reset first!". This handler replaces the default one, so every other message is dropped
    // rather than printed.
    if (text.startsWith(QLatin1String("info: ")))
        statusLines << text.mid(6);
}

} // namespace

// Each test function gets a fresh temporary data root, a fresh board fixture and a fresh message
// handler from init, and cleanup undoes them. Every test but one builds the window through
// startWindow.
class TestAutofireList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listFollowsTheFolder_data();
    void listFollowsTheFolder();
    void missingNameListKeepsTheList();
    void slowListScriptGivesItsList();
    void namesThatAreNoFileNamesAreLeftOut();
    void deleteRefusals_data();
    void deleteRefusals();
    void deleteTouchesOnlyThatProject();
    void deleteTheLastProjectLeavesNoProject();
    void deleteAnsweredNoKeepsEverything();
    void cleanEmptiesOnlyTheShowFolder();
    void openingThePage_data();
    void openingThePage();
    void openingThePageLoadsTheCurrentProject();
    void openingThePageBeforeTheListLoadsItOnceListed();
    void positionBar();
    void pageForm();

private:
    // Joins a name onto the temporary root; showFile adds the autofire folder, so showFile("x") is
    // <root>/autofire/x.
    QString rootFile(const QString &name) const { return root->filePath(name); }
    QString showFile(const QString &name) const { return rootFile("autofire/" + name); }
    QStringList showFolder() const;
    QStringList listed() const;
    // Looks the tree up by object name in the current window, so it may be called only once window
    // holds a MainWindow.
    QTreeWidget *tree() const { return window->findChild<QTreeWidget *>("treeWidget_autofire_list"); }
    // Replaces the answer for every later dialog. The cast assumes each dialog is a QMessageBox.
    void answerBoxes(QMessageBox::StandardButton answer);
    /** The window as at start, once the show list it asked for was read beside the loop. */
    void startWindow();

    // Owns the temporary directory; resetting it in the next init drops the previous test's root.
    QScopedPointer<QTemporaryDir> root;
    SimBoardFixture board;
    QScopedPointer<MainWindow> window;
    // Texts of the message boxes answered, in the order they were asked; cleared in init.
    QStringList asked;
};

void TestAutofireList::init()
{
    root.reset(new QTemporaryDir);
    // The root variable is set before the libraries are installed and the data paths are set up,
    // so the steps that follow use this test's directory.
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    QVERIFY(install_device_libraries(root->path()));
    init_data_paths();
    QVERIFY(QDir(root->path()).mkpath("autofire"));
    QVERIFY(QFile::copy(SOURCE_ROOT "/tools/sample_root/autofire/readfilename", showFile("readfilename")));
    // Owner execute permission lets the list script run; without it, the list comes only from
    // whatever name list is there.
    QFile::setPermissions(showFile("readfilename"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // These flags are process-wide and keep their values between test functions, so each test
    // starts disarmed, not stopped, and at play state 1. In the refusal rows, state 1 is the one
    // used when only arming refuses.
    dmxarm_key_flag = pyroarm_key_flag = Emergency_stop = false;
    play_video_flag = 1;
    autofirelist.clear();
    asked.clear();
    statusLines.clear();
    // Answering Yes by default lets deletes and cleans go ahead unless a test installs another
    // answer.
    answerBoxes(QMessageBox::Yes);
    board.setUp();
    // Installed after the board is set up, so the fixture's own messages are not collected.
    qInstallMessageHandler(collectStatusLines);
}

void TestAutofireList::cleanup()
{
    // The window is destroyed before the handler is removed and before dialogs stop being answered
    // and the board is torn down.
    window.reset();
    qInstallMessageHandler(nullptr);
    stop_answering_dialogs();
    board.tearDown();
}

void TestAutofireList::startWindow()
{
    window.reset(new MainWindow);
    // Keeps running board passes while the show reload started by the window is under way; the
    // check fails if run_passes_while reports failure.
    QVERIFY(board.run_passes_while(*window, [this] { return window->show_reload_under_way(); }));
}

QStringList TestAutofireList::showFolder() const
{
    // Files only, sorted by name, so the expected lists in the tests can be written in a fixed
    // order.
    return QDir(rootFile("autofire")).entryList(QDir::Files, QDir::Name);
}

QStringList TestAutofireList::listed() const
{
    QStringList names;
    // Reads column 0 of the top-level items in display order.
    for (int i = 0; i < tree()->topLevelItemCount(); ++i)
        names << tree()->topLevelItem(i)->text(0);
    return names;
}

void TestAutofireList::answerBoxes(QMessageBox::StandardButton answer)
{
    answer_dialogs_with([this, answer](QDialog &dialog) {
        asked << static_cast<QMessageBox &>(dialog).text();
        // The returned number becomes the dialog's result, as if that button were pressed.
        return int(answer);
    });
}

void TestAutofireList::listFollowsTheFolder_data()
{
    QTest::addColumn<QString>("currentProj");
    QTest::addColumn<QString>("expectedCurrent");
    QTest::newRow("current project listed") << "night" << "night";
    QTest::newRow("current project with music mark") << "[W]opening" << "[W]opening";
    // "gone" has no files, so the current project falls back to "night", the first entry listed.
    QTest::newRow("current project removed") << "gone" << "night";
    // A null string means no current_proj file is written at all, which is different from writing
    // an empty one.
    QTest::newRow("no current_proj file") << QString() << "night";
}

void TestAutofireList::listFollowsTheFolder()
{
    QFETCH(QString, currentProj);
    QFETCH(QString, expectedCurrent);
    // Two projects are written. The opening project has a .wav, so it is shown as "[W]opening".
    // notes.txt and the lone .csv files give no entries.
    for (const char *name : {"opening.dot2", "opening.wav", "opening.csv", "night.dot2", "night.csv", "notes.txt"})
        QVERIFY(write_file(showFile(name), "x"));
    if (!currentProj.isNull())
        QVERIFY(write_file(showFile("current_proj"), currentProj.toUtf8() + "\n"));

    // Made before the window, so it covers the whole start.
    const LoopThreadOpens opens;
    startWindow();
    // The start did not wait for the lists: they were read beside the loop.
    QCOMPARE(opens.of({"namelist", "current_proj"}), QStringList());

    QCOMPARE(autofirelist, (QStringList{"night", "[W]opening"}));
    QCOMPARE(listed(), autofirelist);
    QCOMPARE(autofire_current_proj_name, expectedCurrent);
    QCOMPARE(tree()->currentItem()->text(0), expectedCurrent);
    // Saved beside the loop.
    WAIT_COMPARE(QString::fromUtf8(file_bytes_or_missing(showFile("current_proj"))).trimmed(), expectedCurrent);
    QVERIFY(!tree()->isHeaderHidden());
    QCOMPARE(tree()->headerItem()->text(0), QString("Autofire_proj"));
}

void TestAutofireList::missingNameListKeepsTheList()
{
    QVERIFY(write_file(showFile("first.dot2"), "x"));
    QVERIFY(write_file(showFile("second.dot2"), "x"));
    startWindow();
    QCOMPARE(autofirelist, (QStringList{"first", "second"}));

    // A list script that cannot run and no name list: the list that a deletion reads anew keeps its entries.
    QVERIFY(QFile::remove(showFile("readfilename")));
    QVERIFY(QFile::remove(showFile("namelist")));
    // Deletes the current project, which is "first", the first entry listed.
    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_auto_delect"), Qt::LeftButton);
    QVERIFY(board.run_passes_while(*window, [this] { return window->show_reload_under_way(); }));

    QVERIFY(!QFile::exists(showFile("first.dot2")));
    // Even though first.dot2 is gone, the earlier list is kept, not emptied.
    QCOMPARE(autofirelist, (QStringList{"first", "second"}));
    QCOMPARE(listed(), (QStringList{"first", "second"}));
}

// A list script slower than a loop could wait for (a busy machine's) still gives its list.
void TestAutofireList::slowListScriptGivesItsList()
{
    QVERIFY(write_file(showFile("night.dot2"), "x"));
    QVERIFY(QFile::rename(showFile("readfilename"), showFile("readfilename.quick")));
    // The wrapper waits four seconds and then runs the real script. "$0" is the wrapper's own
    // path, so "$0.quick" is the renamed readfilename.quick.
    QVERIFY(write_file(showFile("readfilename"), "#!/bin/sh\nsleep 4\nexec sh \"$0.quick\"\n"));
    QFile::setPermissions(showFile("readfilename"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    startWindow();
    QCOMPARE(autofirelist, QStringList{"night"});
}

void TestAutofireList::namesThatAreNoFileNamesAreLeftOut()
{
    QVERIFY(QFile::remove(showFile("readfilename")));
    // Without the script, this name list is read as it stands. "../config", "[W]a/b" and ".."
    // contain a slash or are a dot name and are dropped, and the empty line gives nothing. "show"
    // and "[W]it's here" remain, so an apostrophe and spaces are allowed.
    QVERIFY(write_file(showFile("namelist"), "../config\nshow\n\n[W]a/b\n..\n[W]it's here\n"));
    startWindow();
    QCOMPARE(autofirelist, (QStringList{"show", "[W]it's here"}));
}

// Refused before the question, or after it when the show was armed or played while it waited
// (the loop and the link go on under it).
void TestAutofireList::deleteRefusals_data()
{
    QTest::addColumn<int>("playState");
    QTest::addColumn<bool>("dmx");
    QTest::addColumn<bool>("pyro");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("whileAsked");
    // Each refusal row is run twice: once with the state set before the click and once with it set
    // only while the question is open.
    for (const bool whileAsked : {false, true}) {
        const char *when = whileAsked ? ", while asked" : "";
        QTest::addRow("playing%s", when) << 2 << false << false << "Reset first!" << whileAsked;
        QTest::addRow("paused%s", when) << 3 << false << false << "Reset first!" << whileAsked;
        QTest::addRow("both armed%s", when) << 1 << true << true << "Please Disarm : DMX and PYRO!" << whileAsked;
        QTest::addRow("DMX armed%s", when) << 1 << true << false << "Please Disarm : DMX!" << whileAsked;
        // Play state 1 is used for the armed rows, so only arming refuses.
        QTest::addRow("pyro armed%s", when) << 1 << false << true << "Please Disarm : PYRO!" << whileAsked;
    }
}

void TestAutofireList::deleteRefusals()
{
    QFETCH(int, playState);
    QFETCH(bool, dmx);
    QFETCH(bool, pyro);
    QFETCH(QString, refusal);
    QFETCH(bool, whileAsked);
    QVERIFY(write_file(showFile("show.dot2"), "x"));
    startWindow();
    // The lambda captures the fetched row values by reference. It is either run now or handed to
    // meanwhile_next_dialog to run while the question is shown.
    const auto change = [&] {
        play_video_flag = playState;
        dmxarm_key_flag = dmx;
        pyroarm_key_flag = pyro;
    };
    // With whileAsked set, the click passes the first checks. "Delete show?" is asked, and the
    // refusal has to come after the Yes answer.
    if (whileAsked)
        meanwhile_next_dialog() = change;
    else
        change();

    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_auto_delect"), Qt::LeftButton);

    // value() on an empty list gives an empty string, so a missing status line fails the
    // comparison instead of crashing.
    QCOMPARE(statusLines.value(statusLines.size() - 1), refusal);
    QCOMPARE(asked, whileAsked ? QStringList{"Delete show?"} : QStringList());
    QVERIFY(QFile::exists(showFile("show.dot2")));
}

void TestAutofireList::deleteTouchesOnlyThatProject()
{
    // The .bak file and "it's a showtime" share the project's name as a prefix. They must survive,
    // so the delete matches only the project name with its own endings.
    for (const char *name : {"it's a show.dot2", "it's a show.wav", "it's a show.csv", "it's a show.dot2.bak",
                             "it's a showtime.dot2", "other.dot2"})
        QVERIFY(write_file(showFile(name), "x"));
    // A file with the same name at the root, outside the show folder, must not be touched either.
    QVERIFY(write_file(rootFile("it's a show.dot2"), "x"));
    QVERIFY(write_file(showFile("current_proj"), "[W]it's a show"));
    startWindow();
    QCOMPARE(autofire_current_proj_name, QString("[W]it's a show"));

    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_auto_delect"), Qt::LeftButton);
    QVERIFY(board.run_passes_while(*window, [this] { return window->show_reload_under_way(); }));

    // The question uses the name without the "[W]" mark, even though the current name carries it.
    QCOMPARE(asked.value(0), QString("Delete it's a show?"));
    // Only the project's .dot2, .wav and .csv files are gone; the list script, the name list and
    // current_proj remain.
    QCOMPARE(showFolder(), (QStringList{"current_proj", "it's a show.dot2.bak", "it's a showtime.dot2", "namelist",
                                        "other.dot2", "readfilename"}));
    QVERIFY(QFile::exists(rootFile("it's a show.dot2")));
    QCOMPARE(autofirelist, (QStringList{"it's a showtime", "other"}));
    // Compared without trimming, so the saved name has no trailing newline.
    WAIT_COMPARE(QString::fromUtf8(file_bytes_or_missing(showFile("current_proj"))), QString("it's a showtime"));
    // The project that is current now is loaded (its damaged download file is reported).
    QCOMPARE(window->findChild<QLabel *>("label_play_name")->text(), QString("it's a showtime"));
    // The second answered box is the load error for "x", which is no valid dot file.
    QCOMPARE(asked.value(1), QString("Dot file start error!"));
}

void TestAutofireList::deleteTheLastProjectLeavesNoProject()
{
    QVERIFY(write_file(showFile("only.dot2"), "x"));
    startWindow();
    // Non-zero play state is set up here so the checks below can see it cleared when the list
    // empties.
    window->findChild<QLabel *>("label_play_name")->setText("only");
    window->findChild<QSlider *>("horizontalSlider")->setEnabled(true);
    dot_row = 100;
    dot_len_max = 4000;
    time_offset = 120;

    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_auto_delect"), Qt::LeftButton);
    QVERIFY(board.run_passes_while(*window, [this] { return window->show_reload_under_way(); }));

    QVERIFY(autofirelist.isEmpty());
    QCOMPARE(tree()->topLevelItemCount(), 0);
    QCOMPARE(window->findChild<QLabel *>("label_play_name")->text(), QString("No project"));
    QVERIFY(!window->findChild<QSlider *>("horizontalSlider")->isEnabled());
    QCOMPARE(dot_row, 0);
    QCOMPARE(dot_len_max, 0);
    QCOMPARE(time_offset, 0);
    // The time length is shown as hours, minutes, seconds and milliseconds, all zero.
    QCOMPARE(window->findChild<QLabel *>("label_time_len")->text(), QString("00:00:00:000"));
    WAIT_COMPARE(QString::fromUtf8(file_bytes_or_missing(showFile("current_proj"))), QString());
}

void TestAutofireList::deleteAnsweredNoKeepsEverything()
{
    QVERIFY(write_file(showFile("keep.dot2"), "x"));
    startWindow();
    // Replaces the default Yes after the start, so only the delete question is answered No.
    answerBoxes(QMessageBox::No);

    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_auto_delect"), Qt::LeftButton);

    QCOMPARE(asked, QStringList{"Delete keep?"});
    QVERIFY(QFile::exists(showFile("keep.dot2")));
    QCOMPARE(autofirelist, QStringList{"keep"});
}

void TestAutofireList::cleanEmptiesOnlyTheShowFolder()
{
    // "b.dot" does not end in .dot2, so the only entry is "[W]a", marked by a.wav.
    for (const char *name : {"a.dot2", "a.wav", "a.csv", "b.dot", "notes.txt"})
        QVERIFY(write_file(showFile(name), "x"));
    QVERIFY(write_file(rootFile("outside.wav"), "x"));
    startWindow();
    QCOMPARE(autofirelist, QStringList{"[W]a"});

    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_setup_clean_autofire"), Qt::LeftButton);
    // The reload after the clean is run before the folder is checked.
    QVERIFY(board.run_passes_while(*window, [this] { return window->show_reload_under_way(); }));

    QCOMPARE(asked, QStringList{"Clean all autofire projects?"});
    // The clean removes a.* and b.dot but keeps notes.txt and the support files. It leaves the
    // name list and current_proj empty.
    WAIT_COMPARE(showFolder(), (QStringList{"current_proj", "namelist", "notes.txt", "readfilename"}));
    QCOMPARE(QString::fromUtf8(file_bytes_or_missing(showFile("namelist"))), QString());
    WAIT_COMPARE(QString::fromUtf8(file_bytes_or_missing(showFile("current_proj"))), QString());
    QVERIFY(QFile::exists(rootFile("outside.wav")));
    QVERIFY(statusLines.contains("Clean all autofire projects success"));
    QVERIFY(autofirelist.isEmpty());
    QCOMPARE(window->findChild<QLabel *>("label_play_name")->text(), QString("No project"));
}

void TestAutofireList::openingThePage_data()
{
    QTest::addColumn<bool>("pyro");
    QTest::addColumn<bool>("dmx");
    QTest::addColumn<QString>("warning");
    QTest::newRow("disarmed") << false << false << QString();
    QTest::newRow("pyro armed") << true << false << "Please Disarm : Pyro!";
    QTest::newRow("DMX armed") << false << true << "Please Disarm : DMX!";
    // The opening-page warning names Pyro before DMX, while the delete refusal names DMX before
    // PYRO.
    QTest::newRow("both armed") << true << true << "Please Disarm : Pyro and DMX!";
}

void TestAutofireList::openingThePage()
{
    QFETCH(bool, pyro);
    QFETCH(bool, dmx);
    QFETCH(QString, warning);
    startWindow();
    pyroarm_key_flag = pyro;
    dmxarm_key_flag = dmx;
    // Non-zero values make visible whether opening the page clears these two channels.
    data_dmx[3] = data_dmx[514] = 9;
    // Opening is expected to set this flag to 3, so it starts at 0 to tell the two apart.
    autofire_pushbutton_lock_3sec_flag = 0;

    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_main_autofire"), Qt::LeftButton);

    auto *stack = window->findChild<QStackedWidget *>("stackedWidget");
    if (warning.isEmpty()) {
        QCOMPARE(stack->currentIndex(), int(MainWindow::PageAutoFire));
        QVERIFY(window->findChild<QPushButton *>("pushButton_back")->isVisibleTo(window.data()));
        QCOMPARE(int(data_dmx[3]) + int(data_dmx[514]), 0);
        QCOMPARE(autofire_pushbutton_lock_3sec_flag, 3);
    } else {
        QCOMPARE(stack->currentIndex(), int(MainWindow::PageHome));
        // While armed, the warning is logged three times with empty lines between, and the page
        // stays on home.
        WAIT_COMPARE(statusLines, (QStringList{warning, QString(), warning, QString(), warning}));
        QCOMPARE(int(data_dmx[3]), 9);
    }
}

void TestAutofireList::openingThePageLoadsTheCurrentProject()
{
    QVERIFY(write_file(showFile("a.dot2"), "x"));
    QVERIFY(write_file(showFile("b.dot2"), "x"));
    QVERIFY(write_file(showFile("current_proj"), "b"));
    startWindow();
    auto *name = window->findChild<QLabel *>("label_play_name");
    QCOMPARE(name->text(), QString("No project"));   // building the list loads nothing

    // click() fires the button without a mouse event; the current project loads only when the page
    // opens.
    window->findChild<QPushButton *>("pushButton_main_autofire")->click();

    QCOMPARE(name->text(), QString("b"));
    QCOMPARE(tree()->currentItem()->text(0), QString("b"));
}

// The operator opens the page just after the start, before the show list was read beside the loop.
void TestAutofireList::openingThePageBeforeTheListLoadsItOnceListed()
{
    QVERIFY(write_file(showFile("a.dot2"), "x"));
    QVERIFY(write_file(showFile("b.dot2"), "x"));
    QVERIFY(write_file(showFile("current_proj"), "b"));
    // The window is built without startWindow, so the click lands while the show list is still
    // being read. The passes after it finish that read.
    window.reset(new MainWindow);
    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_main_autofire"), Qt::LeftButton);
    QVERIFY(board.run_passes_while(*window, [this] { return window->show_reload_under_way(); }));

    QCOMPARE(window->findChild<QLabel *>("label_play_name")->text(), QString("b"));
    QCOMPARE(tree()->currentItem()->text(0), QString("b"));
}

void TestAutofireList::positionBar()
{
    startWindow();
    // have is a global array; clearing it makes sure only the three marks set below are drawn.
    std::fill(std::begin(have), std::end(have), u8(0));
    have[100] = 1;
    have[500] = 2;
    have[501] = 7;   // any other value keeps the colour of the line before
    auto *bar = window->findChild<QLabel *>("label_auto_slider");
    window->show();

    const QImage image = bar->grab().toImage();

    // Entry i is drawn at x = i + 1: have[100] is red at 101 and have[500] is yellow at 501.
    // Unmarked columns such as 301 stay dark grey.
    QCOMPARE(image.pixelColor(101, 10), QColor(Qt::red));
    QCOMPARE(image.pixelColor(501, 10), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(502, 10), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(301, 10), QColor(50, 50, 50));
    QCOMPARE(image.pixelColor(101, 18), QColor(Qt::red));
    QCOMPARE(image.pixelColor(101, 19), QColor(0, 255, 255));   // the frame stays below the lines
    // Cleared again so later tests start with an empty array.
    std::fill(std::begin(have), std::end(have), u8(0));
}

void TestAutofireList::pageForm()
{
    startWindow();
    auto *stack = window->findChild<QStackedWidget *>("stackedWidget");
    // The page enum values must match these object names in the stack.
    QCOMPARE(stack->widget(MainWindow::PageAutoFire)->objectName(), QString("page_6"));
    QCOMPARE(stack->widget(MainWindow::PageUsb)->objectName(), QString("page_7"));
    QCOMPARE(stack->widget(MainWindow::PageManualFire)->objectName(), QString("page_11"));

    // The state label covers the play button, which starts disabled and hidden; no show runs.
    auto *play = window->findChild<QPushButton *>("pushButton_auto_play");
    auto *playLabel = window->findChild<QLabel *>("label_auto_play");
    // The label sits exactly over the play button, so the label is what the operator sees while
    // the button is hidden.
    QCOMPARE(play->geometry(), playLabel->geometry());
    QVERIFY(!play->isEnabled());
    QVERIFY(!play->isVisibleTo(window.data()));
    QCOMPARE(playLabel->text(), QString("Stop"));

    auto *cues = window->findChild<QTableWidget *>("tableWidget_auto_dot");
    QCOMPARE(cues->rowCount(), 16);
    // 16 rows by 11 columns; the last cell, row 15 column 10, exists and cannot be edited.
    QCOMPARE(cues->columnCount(), 11);
    QCOMPARE(cues->horizontalHeaderItem(3)->text(), QString("State"));
    QVERIFY(cues->item(15, 10) && !(cues->item(15, 10)->flags() & Qt::ItemIsEditable));
    QCOMPARE(cues->columnWidth(5), 252);   // so that the stretched "Trigger" column is in view

    // The LTC frame rate shown from start-up is 25.
    const QString selected = window->findChild<QPushButton *>("pushButton_auto_f25")->styleSheet();
    // This colour marks the selected frame-rate button: 25 has it and 30 does not.
    QVERIFY(selected.contains("rgb(189,165,150)"));
    QVERIFY(!window->findChild<QPushButton *>("pushButton_auto_f30")->styleSheet().contains("rgb(189,165,150)"));

    auto *manual = window->findChild<QTableWidget *>("tableWidget_manual_fire");
    QCOMPARE(manual->columnCount(), 11);
    QCOMPARE(manual->horizontalHeaderItem(9)->text(), QString("Interval time(ms)"));
    QCOMPARE(window->findChild<QLabel *>("label_manual_tip_up")->text(), QString("Down"));
    QCOMPARE(window->findChild<QLabel *>("label_manual_tip_down")->text(), QString("Up"));
    // Fixed geometries are checked so that later form edits cannot move these widgets unnoticed.
    QCOMPARE(window->findChild<QPushButton *>("pushButton_usb_fire_U2L_manual")->geometry(), QRect(570, 628, 110, 40));
    QCOMPARE(window->findChild<QTableWidget *>("tableWidget_usb_local_xml")->geometry(), QRect(180, 69, 360, 91));
    QCOMPARE(window->findChild<QLabel *>("label_autofire_file")->text(), QString("AutoFire\nfile"));
}

QTEST_MAIN(TestAutofireList)
#include "tst_autofire_list.moc"
