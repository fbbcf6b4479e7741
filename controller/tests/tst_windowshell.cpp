// The window shell: the page stack, the back button with its refusals, the status line, the
// message boxes, the event filter and the hidden screensaver gesture.

#include "sidejobs.h"
#include "dialoganswers.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/screensaver.h"
#include "app/startup.h"
#include "dmx/superdmx_scene.h"
#include "filebytes.h"
#include "link/panel_link.h"
#include "libraryroot.h"
#include "simboard_fixture.h"
#include "waitfor.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>

namespace {

// What write_info put on the status line, from the debug log.
QStringList statusLines;

// Message handler that keeps only the status-line echoes. It ignores the type and context and
// drops every other message, so nothing else reaches the normal test log while it is installed.
void collectStatusLines(QtMsgType, const QMessageLogContext &, const QString &text)
{
    // The prefix "info: " is six characters, so "info: Stop first!" is stored as "Stop first!". A
    // bare "info:" with no trailing space is the echo of an empty line, such as the blank half of
    // a blink, and is stored as an empty string.
    if (text.startsWith(QLatin1String("info: ")))
        statusLines << text.mid(6);
    else if (text == QLatin1String("info:"))
        statusLines << QString();
}

} // namespace

// Each test gets a new temporary root, a new simulated board and a new main window from init(),
// and loses them again in cleanup(). State therefore carries from one test to the next only
// through the globals that init() resets.
class TestWindowShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageTable_data();
    void pageTable();
    void backButton_data();
    void backButton();
    void backFromUsbToArmedAutofireBlinks_data();
    void backFromUsbToArmedAutofireBlinks();
    void backFromCheckSlave();
    void unsavedLibraryNeedsASecondBack();
    void writeInfo();
    void writeInfoTime_data();
    void writeInfoTime();
    void messageBoxes_data();
    void messageBoxes();
    void eventFilter();
    void languageChangeRetranslates();
    void simulatedBoardIsMarked();
    void screensaverGesture();
    void builtInPicturesLoad();

private:
    // Looks the status label up by object name on every call. Like the other lookups, it returns
    // null if no child has that name.
    QLabel *info() const { return window->findChild<QLabel *>("label_info"); }
    QStackedWidget *stack() const { return window->findChild<QStackedWidget *>("stackedWidget"); }
    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(name); }
    screensaver *shownScreensaver() const;
    // Clicks the real Back button, so the press runs through the same slot a touch would.
    void pressBack() const { QTest::mouseClick(button("pushButton_back"), Qt::LeftButton); }

    // Owns the temporary directory. Resetting it in init() deletes the previous test's directory
    // and its contents.
    QScopedPointer<QTemporaryDir> root;
    SimBoardFixture board;
    QScopedPointer<MainWindow> window;
};

// The order matters. The root variable must be set before the libraries are installed and the data
// paths are read, and the board must be up before MainWindow is built. The event filter goes on
// the application, so the window's filter sees events sent to every object, not only its own.
void TestWindowShell::init()
{
    root.reset(new QTemporaryDir);
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    QVERIFY(install_device_libraries(root->path()));
    init_data_paths();
    // These flags are globals that outlive a test, so each one is put back to its idle value
    // before the window reads it.
    dmxarm_key_flag = pyroarm_key_flag = false;
    manualfire_page_on = superdmx_page_on = change_but_not_save = check_scan = manual_run = false;
    screensaver_click_times = 0;
    board.setUp();
    window.reset(new MainWindow);
    settle_side_jobs();
    qApp->installEventFilter(window.data());
}

// Dialog answering is switched off before anything is destroyed. The window is then destroyed
// while the board still exists.
void TestWindowShell::cleanup()
{
    stop_answering_dialogs();
    window.reset();
    board.tearDown();
}

// Returns the first visible screensaver among the top-level widgets, or null when none is showing.
screensaver *TestWindowShell::shownScreensaver() const
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *saver = qobject_cast<screensaver *>(widget);
        if (saver && saver->isVisible())
            return saver;
    }
    return nullptr;
}

void TestWindowShell::pageTable_data()
{
    // One row per stack index, with the object name expected at that index.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");

    // The stack's own order: index 10 is named "page", and "page_11" and "page_12" follow it at 11
    // and 12.
    const QStringList pages{"page_1", "page_2", "page_3", "page_4", "page_5", "page_6", "page_7",
                            "page_8", "page_9", "page_10", "page", "page_11", "page_12"};
    for (int index = 0; index < pages.size(); ++index)
        QTest::addRow("%d", index) << index << pages.at(index);
}

// Every row starts from a new window, so the start checks (13 pages, index 0, Back hidden) run
// once per row. Back is hidden only on index 0, and the window size must stay fixed at 1280x800
// whatever page is shown.
void TestWindowShell::pageTable()
{
    QFETCH(int, index);
    QFETCH(QString, page);

    QCOMPARE(stack()->count(), 13);
    QCOMPARE(stack()->currentIndex(), 0);
    QVERIFY(button("pushButton_back")->isHidden());
    window->show_page(index);
    QCOMPARE(stack()->currentWidget()->objectName(), page);
    QCOMPARE(button("pushButton_back")->isHidden(), index == 0);
    QCOMPARE(window->size(), QSize(1280, 800));
}

void TestWindowShell::backButton_data()
{
    // Columns: the page shown, the two arm keys, the play flag, the two companion-page flags, the
    // status text expected when Back is refused (empty means Back leaves), the page index after
    // the press, and whether all 512 channel bytes end at zero.
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("dmx");
    QTest::addColumn<bool>("pyro");
    QTest::addColumn<int>("playFlag");
    QTest::addColumn<bool>("withManualFire");
    QTest::addColumn<bool>("withSuperDmx");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("pageAfter");
    QTest::addColumn<bool>("channelsZeroed");

    const QString dmx = "Please Disarm : DMX!";
    // On super DMX only the DMX key refuses. The pyro key refuses only when the manual fire page
    // is open with it, as the next two rows show.
    QTest::newRow("super DMX armed") << 1 << true << false << 1 << false << false << dmx << 1 << false;
    QTest::newRow("super DMX with manual fire, pyro armed")
        << 1 << false << true << 1 << true << false << "Please Disarm : PYRO!" << 1 << false;
    QTest::newRow("super DMX, pyro armed alone") << 1 << false << true << 1 << false << false << "" << 0 << true;
    QTest::newRow("super DMX with manual fire") << 1 << false << false << 1 << true << false << "" << 0 << true;
    // The library editor returns to index 1 rather than home, and it ignores the pyro key.
    QTest::newRow("library editor armed") << 2 << true << false << 1 << false << false << dmx << 2 << false;
    QTest::newRow("library editor") << 2 << false << true << 1 << false << false << "" << 1 << true;
    QTest::newRow("simple DMX armed") << 3 << true << false << 1 << false << false << dmx << 3 << false;
    QTest::newRow("simple DMX") << 3 << false << false << 1 << false << false << "" << 0 << true;
    // The device grid never refuses, even with both keys armed, and it returns to index 1.
    QTest::newRow("device grid armed") << 4 << true << true << 1 << false << false << "" << 1 << false;
    // Play flag 2 refuses with "Stop first!" ahead of any disarm message. Flag 3 counts as paused,
    // so only the arm keys can refuse, as the "autofire DMX armed" and "autofire paused" rows
    // show.
    QTest::newRow("autofire playing") << 5 << true << true << 2 << false << false << "Stop first!" << 5 << false;
    QTest::newRow("autofire both armed")
        << 5 << true << true << 1 << false << false << "Please Disarm : DMX and PYRO!" << 5 << false;
    QTest::newRow("autofire DMX armed") << 5 << true << false << 3 << false << false << dmx << 5 << false;
    QTest::newRow("autofire pyro armed")
        << 5 << false << true << 1 << false << false << "Please Disarm : PYRO!" << 5 << false;
    QTest::newRow("autofire paused") << 5 << false << false << 3 << false << false << "" << 0 << true;
    // These pages never refuse and go straight home, whatever the keys.
    QTest::newRow("settings armed") << 7 << true << true << 1 << false << false << "" << 0 << false;
    QTest::newRow("noise") << 9 << true << true << 1 << false << false << "" << 0 << false;
    QTest::newRow("network") << 10 << false << false << 1 << false << false << "" << 0 << false;
    // The manual fire page spells the key "Pyro", where the autofire and super DMX refusals write
    // "PYRO".
    QTest::newRow("manual fire pyro armed")
        << 11 << false << true << 1 << false << false << "Please Disarm : Pyro!" << 11 << false;
    QTest::newRow("manual fire with super DMX, DMX armed")
        << 11 << true << false << 1 << false << true << dmx << 11 << false;
    // On manual fire, DMX refuses only while the super DMX page is open with it.
    QTest::newRow("manual fire, DMX armed alone") << 11 << true << false << 1 << false << false << "" << 0 << false;
    QTest::newRow("manual fire with super DMX") << 11 << false << false << 1 << false << true << "" << 0 << true;
    QTest::newRow("analyser") << 12 << true << true << 1 << false << false << "" << 0 << false;
}

void TestWindowShell::backButton()
{
    QFETCH(int, page);
    QFETCH(bool, dmx);
    QFETCH(bool, pyro);
    QFETCH(int, playFlag);
    QFETCH(bool, withManualFire);
    QFETCH(bool, withSuperDmx);
    QFETCH(QString, refusal);
    QFETCH(int, pageAfter);
    QFETCH(bool, channelsZeroed);

    // The flags are set after the page switch, so only the back handler sees these values.
    window->show_page(page);
    dmxarm_key_flag = dmx;
    pyroarm_key_flag = pyro;
    play_video_flag = playFlag;
    manualfire_page_on = withManualFire;
    superdmx_page_on = withSuperDmx;
    // Both are set true so the test can see which exits clear them.
    manual_run = true;
    wireless_analyzer_start = true;
    // Fills 515 bytes with 0x55 so that any zeroing shows. Byte 0 must survive every exit, and the
    // 512 bytes from index 3 are the channels that may be cleared.
    std::fill(data_dmx, data_dmx + 515, u8(0x55));

    pressBack();

    QCOMPARE(stack()->currentIndex(), pageAfter);
    QCOMPARE(button("pushButton_back")->isHidden(), pageAfter == 0);
    // Leaving manual fire saves the scene shown.
    const bool leavesManualFire = page == 11 || (page == 1 && withManualFire);
    // Leaving simple DMX clears its channels.
    const QString saved = leavesManualFire ? QStringLiteral("Write manual fire scene file success.")
                          : page == 3      ? QStringLiteral("Clean all")
                                           : QString();
    // Counting zeros over the 512 channel bytes demands all or nothing: a partial clear fails both
    // ways.
    QCOMPARE(data_dmx[0], u8(0x55));
    QCOMPARE(std::count(data_dmx + 3, data_dmx + 515, u8(0)), channelsZeroed ? 512L : 0L);
    // The scene is written beside the loop: its line follows.
    WAIT_COMPARE(info()->text(), refusal.isEmpty() ? saved : refusal);
    // After a successful exit, the companion flag of the page left is cleared. manual_run drops
    // only when manual fire is left, and the analyser flag drops only when page 12 is left. A
    // refusal leaves all of them as they were.
    if (refusal.isEmpty()) {
        QVERIFY(!(page == 1 && manualfire_page_on));
        QVERIFY(!(page == 11 && superdmx_page_on));
        QCOMPARE(manual_run, !(page == 11 || (page == 1 && withManualFire)));
        QCOMPARE(wireless_analyzer_start, page != 12);
    } else {
        QCOMPARE(manualfire_page_on, withManualFire);
        QCOMPARE(superdmx_page_on, withSuperDmx);
        QVERIFY(manual_run);
    }
}

void TestWindowShell::backFromUsbToArmedAutofireBlinks_data()
{
    // Here the order is "Pyro and DMX", the reverse of the autofire page's "DMX and PYRO".
    QTest::addColumn<bool>("dmx");
    QTest::addColumn<bool>("pyro");
    QTest::addColumn<QString>("warning");

    QTest::newRow("both") << true << true << "Please Disarm : Pyro and DMX!";
    QTest::newRow("pyro") << false << true << "Please Disarm : Pyro!";
    QTest::newRow("DMX") << true << false << "Please Disarm : DMX!";
    QTest::newRow("disarmed") << false << false << "";
}

void TestWindowShell::backFromUsbToArmedAutofireBlinks()
{
    QFETCH(bool, dmx);
    QFETCH(bool, pyro);
    QFETCH(QString, warning);

    // Opens the USB page with autofire as the page to return to. The arm keys are set only after
    // it is open.
    window->usb_disk_page_open(true, MainWindow::PageAutoFire);
    QCOMPARE(stack()->currentIndex(), int(MainWindow::PageUsb));
    dmxarm_key_flag = dmx;
    pyroarm_key_flag = pyro;
    statusLines.clear();
    // qInstallMessageHandler returns the previous handler. The scope guard puts it back even when
    // a failed QCOMPARE returns early.
    const QtMessageHandler testLog = qInstallMessageHandler(collectStatusLines);
    const auto testLogAgain = qScopeGuard([testLog] { qInstallMessageHandler(testLog); });
    pressBack();

    // The warning is on the label at once. When the keys are disarmed, Back reaches autofire and
    // the line stays empty.
    QCOMPARE(info()->text(), warning);
    if (warning.isEmpty()) {
        QCOMPARE(stack()->currentIndex(), int(MainWindow::PageAutoFire));
    } else {
        QCOMPARE(stack()->currentIndex(), int(MainWindow::PageUsb));
        // The blink goes on while the loop runs.
        WAIT_COMPARE(statusLines, (QStringList{warning, "", warning, "", warning}));
    }
}

void TestWindowShell::backFromCheckSlave()
{
    // Opens the slave check page with manual fire as the page to return to.
    window->check_slave_page_open(true, MainWindow::PageManualFire);
    check_scan = true;
    current_slave = 17;
    pyroarm_key_flag = true;
    // Entry 3 differs between the live table and its backup, so restoring it from the backup shows
    // up.
    fire_dev_ch_used[3] = 0;
    fire_dev_ch_used_back[3] = 0x00FF;

    // Even a refused Back stops the scan, zeroes current_slave and clears entry 3, while the page
    // stays on the slave check.
    pressBack();
    QCOMPARE(info()->text(), QString("Please Disarm : Pyro!"));
    QCOMPARE(stack()->currentIndex(), int(MainWindow::PageCheckSlave));
    QVERIFY(!check_scan);
    QCOMPARE(current_slave, 0);
    QCOMPARE(fire_dev_ch_used[3], u16(0));

    pyroarm_key_flag = false;
    // With pyro disarmed, Back returns to manual fire and copies 0x00FF back from the backup. Back
    // stays visible because manual fire is not index 0.
    pressBack();
    QCOMPARE(stack()->currentIndex(), int(MainWindow::PageManualFire));
    QCOMPARE(fire_dev_ch_used[3], u16(0x00FF));
    QVERIFY(!button("pushButton_back")->isHidden());
}

// The first Back only warns and clears change_but_not_save. The second Back, with the flag now
// false, leaves for super DMX.
void TestWindowShell::unsavedLibraryNeedsASecondBack()
{
    auto *save = window->findChild<QPushButton *>("pushButton_dev_save");
    QVERIFY(save);
    window->show_page(MainWindow::PageLibraryEditor);
    change_but_not_save = true;

    pressBack();
    QCOMPARE(info()->text(),
             QString("Changed something,but not saved!\nIf you don't want to save, press back again."));
    QCOMPARE(stack()->currentIndex(), int(MainWindow::PageLibraryEditor));
    // The save button blinks while the loop runs; Back takes presses again after it.
    QVERIFY(!button("pushButton_back")->isEnabled());
    WAIT_VERIFY(button("pushButton_back")->isEnabled());
    QVERIFY(!change_but_not_save);
    // The save button is left with this colour when the blink ends.
    QVERIFY(save->styleSheet().contains("rgb(129, 105, 90)"));

    pressBack();
    QCOMPARE(stack()->currentIndex(), int(MainWindow::PageSuperDmx));
    // Leaving the editor resets the remembered device row to -1.
    QCOMPARE(tableWidget_super_dev_id_old, -1);
}

void TestWindowShell::writeInfo()
{
    // write_info echoes its text as a debug message. ignoreMessage makes that echo required: the
    // test fails if it never arrives.
    QTest::ignoreMessage(QtDebugMsg, "info: Not ready");
    window->write_info("Not ready", 0xFF0000, 5);
    QCOMPARE(info()->text(), QString("Not ready"));
    // The red, light enough to read on the ground.
    QCOMPARE(info()->styleSheet(), QString("color:#ff7373;background-color:#323232;"));

    // The same colours leave the style sheet alone.
    info()->setStyleSheet("marker");
    // The fourth argument is the background colour. Here it matches the default, 0x323232.
    window->write_info("Again", 0xFF0000, 5, 0x323232);
    QCOMPARE(info()->styleSheet(), QString("marker"));

    // Green is written as given, with no lightening, and a new background forces the style sheet
    // to be rewritten.
    window->write_info("Green", 0x00FF00, 5, 0x000001);
    QCOMPARE(info()->styleSheet(), QString("color:#00ff00;background-color:#000001;"));
}

void TestWindowShell::writeInfoTime_data()
{
    QTest::addColumn<int>("seconds");
    // Row "0 s" checks that a zero lifetime is cleared on the very first tick.
    QTest::newRow("5 s") << 5;
    QTest::newRow("10 s") << 10;
    QTest::newRow("1 s") << 1;
    QTest::newRow("0 s") << 0;
}

// A message of s seconds stays through s once-a-second passes and is cleared by pass s + 1.
void TestWindowShell::writeInfoTime()
{
    QFETCH(int, seconds);

    // With 0 seconds the loop body never runs, so the first tick after the write must clear the
    // line.
    window->write_info("Stop first!", 0xFF0000, seconds);
    for (int tick = 1; tick <= seconds; ++tick) {
        window->info_second_tick();
        QCOMPARE(info()->text(), QString("Stop first!"));
    }
    window->info_second_tick();
    QCOMPARE(info()->text(), QString());
    // The countdown global ends at zero, so no later tick clears anything.
    QCOMPARE(info_timer, 0);
}

void TestWindowShell::messageBoxes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("yes");

    // A box closed without a button returns QDialog::Rejected, and that counts as "no".
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
    QTest::newRow("closed") << int(QDialog::Rejected) << false;
}

void TestWindowShell::messageBoxes()
{
    QFETCH(int, answer);
    QFETCH(bool, yes);

    QStringList seen;
    // The hook sees every dialog before it shows and returns the code that dialog exec() would
    // give. It records the title, the text and each button's text in button order.
    answer_dialogs_with([&](QDialog &dialog) {
        // The static_cast holds only because each dialog these two calls raise is a QMessageBox.
        auto &box = static_cast<QMessageBox &>(dialog);
        seen << box.windowTitle() << box.text();
        for (QAbstractButton *b : box.buttons())
            seen << b->text();
        return answer;
    });

    QStringList answered;
    // Exactly one of the two callbacks runs, and it runs before ask_yes_no returns.
    window->ask_yes_no("Delete?", [&] { answered << "yes"; }, [&] { answered << "no"; });
    QCOMPARE(answered, QStringList{yes ? "yes" : "no"});
    QCOMPARE(seen, (QStringList{"Confirm", "Delete?", "Yes", "No"}));

    seen.clear();
    // message() raises a "Critical" box with OK as its only button.
    window->message("No wav file");
    QCOMPARE(seen, (QStringList{"Critical", "No wav file", "OK"}));
}

void TestWindowShell::eventFilter()
{
    // Shown and exposed, so that presses and focus reach real on-screen widgets.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));

    window->write_info("Please Disarm : DMX!", 0xFF0000, 5);
    // Any mouse press through the filter clears the status line.
    QTest::mousePress(button("pushButton_main_file"), Qt::LeftButton);
    QCOMPARE(info()->text(), QString());

    window->show_page(MainWindow::PageSuperDmx);
    flag_page_super_dmx_disp_all = false;
    tick_page_super_dmx = 0;
    // QTest::mouseMove alone may not deliver a move event to the widget. The explicit event makes
    // sure one MouseMove reaches the filter.
    QTest::mouseMove(stack()->currentWidget());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(stack()->currentWidget(), &move);
    // While display-all is off, a move leaves the tick at 1.
    QCOMPARE(tick_page_super_dmx, 1);
    flag_page_super_dmx_disp_all = true;
    tick_page_super_dmx = 7;
    // While display-all is on, a press resets the tick to 0.
    QTest::mousePress(stack()->currentWidget(), Qt::LeftButton);
    QCOMPARE(tick_page_super_dmx, 0);
    flag_page_super_dmx_disp_all = false;

    window->show_page(MainWindow::PageSettings);
    auto *edit = new QLineEdit("9175", stack()->currentWidget());
    edit->show();
    // The line edit can take focus only in the active window. Its text is selected when it takes
    // focus, so the wait lets that happen through the loop.
    QApplication::setActiveWindow(window.data());
    edit->setFocus();
    WAIT_COMPARE(edit->selectedText(), QString("9175"));
}

void TestWindowShell::languageChangeRetranslates()
{
    // A LanguageChange retranslates the form, which would put back its default status text.
    // Writing "x" first shows that the text written survives.
    window->write_info("x", 0xFFFFFF, 5);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(window.data(), &change);
    // The status line still says what happened: the form's welcome does not come back.
    QCOMPARE(info()->text(), QString("x"));
    QCOMPARE(button("pushButton_back")->text(), QString("Back"));
}

void TestWindowShell::simulatedBoardIsMarked()
{
    // The mark is visible only once the window is on screen.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    const auto *mark = window->findChild<QLabel *>("label_simulated_board");
    QVERIFY(mark && mark->isVisible());
    QCOMPARE(mark->text(), QString("Simulated board"));
    // The language list and the Chinese catalogue are put into the temporary root, where the
    // catalogue loader looks.
    QVERIFY(write_file(root->filePath("language_list"), "English\nChinese\n"));
    QVERIFY(QFile::copy(CATALOGUE_DIR "/Chinese.qm", root->filePath("Chinese.qm")));
    QCoreApplication::installTranslator(&translator);
    load_language_catalogue("Chinese");
    // The mark follows the loaded catalogue.
    QCOMPARE(mark->text(), QString("模拟主板"));
    // English is loaded again before the translator is removed, so later tests see English text.
    load_language_catalogue("English");
    QCoreApplication::removeTranslator(&translator);
}

void TestWindowShell::screensaverGesture()
{
    // Taps land on this button.
    QPushButton *blank = button("pushButton_nc4");
    for (int tap = 0; tap < 4; ++tap)
        QTest::mouseClick(blank, Qt::LeftButton);
    // Four taps start a 5000 ms count window.
    QVERIFY(screensaver_click_timer.isActive());
    QCOMPARE(screensaver_click_timer.interval(), 5000);
    // Five seconds pass: the count starts again, so one more tap shows nothing.
    QVERIFY(QMetaObject::invokeMethod(window.data(), "screensaver_click_timer_out"));
    QVERIFY(!screensaver_click_timer.isActive());
    QTest::mouseClick(blank, Qt::LeftButton);
    QVERIFY(!shownScreensaver());

    // The single tap after the reset began a new count, and four more make five, so the saver
    // shows.
    for (int tap = 0; tap < 4; ++tap)
        QTest::mouseClick(blank, Qt::LeftButton);
    screensaver *saver = shownScreensaver();
    QVERIFY(saver);
    QVERIFY(saver->isFullScreen());
    QCOMPARE(screensaver_click_times, 0);
    // While the saver is up, all 16 lamps are lit.
    QCOMPARE(board.board->lamps().lamps(), quint16(0xFFFF));

    // A touch in its first second does not close it; one after it does.
    QTest::mouseClick(saver, Qt::LeftButton);
    QVERIFY(saver->isVisible());
    // WAIT_VERIFY lets the loop run until the saver takes touches.
    WAIT_VERIFY(saver->closes_on_touch());
    // Closing it shows the state again: here the READY lamp and the first cue key's lamp.
    ready_light = true;
    current_cue_page = 0;
    cue[0][0].key_active = true;
    QTest::mouseClick(saver, Qt::LeftButton);
    QVERIFY(!saver->isVisible());
    // 0x2001 has bits 0 and 13 set. The three globals are reset afterwards because they outlive
    // the test.
    QCOMPARE(board.board->lamps().lamps(), quint16(0x2001));
    ready_light = false;
    cue[0][0].key_active = false;
}

// Every picture the form's style sheets, the USB mark and the battery levels name is one of the
// controller's own.
void TestWindowShell::builtInPicturesLoad()
{
    QStringList named;
    // Captures the resource path inside url(...). For example, "url(:/checkbox.png)" gives
    // ":/checkbox.png". Paths that do not start with ":/" are not matched.
    const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        for (auto match = url.globalMatch(widget->styleSheet()); match.hasNext();)
            named << match.next().captured(1);
    }
    // power_style is called with five values. Each result names one picture.
    for (int mv : {9000, 10000, 10800, 11500, 12500})
        named << url.match(power_style(mv)).captured(1);
    named.removeDuplicates();
    QVERIFY(named.contains(":/checkbox.png") && named.contains(":/checkbox_p.png") && named.contains(":/auto_fire.png"));
    // After duplicates are removed, exactly five distinct P1 to P5 names must be found, taking the
    // style sheets and the power styles together.
    QCOMPARE(named.filter(QRegularExpression(":/P[1-5]\\.PNG")).size(), 5);
    for (const QString &picture : qAsConst(named))
        QVERIFY2(!QPixmap(picture).isNull(), qPrintable(picture));
    const QLabel *usb = window->findChild<QLabel *>("label_usb");
    QVERIFY(!usb->pixmap(Qt::ReturnByValue).isNull());
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestWindowShell)
#include "tst_windowshell.moc"
