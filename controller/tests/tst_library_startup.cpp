// The files the controller reads when it starts and when the super DMX page opens: the list
// script of the data root, both device libraries with the recovery question, scene 0 from the
// home page's Super DMX button, and the sample data root's own files.

#include "dialoganswers.h"
#include "app/emergency_stop2.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "dmx/superdmx_scene.h"
#include "filebytes.h"
#include "files/lib_file_process.h"
#include "hw/commandrunner.h"
#include "libraryroot.h"
#include "loopthreadopens.h"
#include "sidejobs.h"
#include "simboard_fixture.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>

namespace {

QStringList logLines;

// Installed as the process-wide message handler in initTestCase. It ignores the message type and
// context and keeps only the text, so every qDebug, qInfo and qWarning line becomes something a
// test can assert on.
void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logLines << text;
}

// Keeps only lines starting with "info:" and drops their first six characters, which is the prefix
// plus the space after it. For example, "info: Please Disarm : DMX!" becomes "Please Disarm :
// DMX!", and a bare "info: " becomes an empty entry.
QStringList statusLines()
{
    QStringList lines;
    for (const QString &line : logLines) {
        if (line.startsWith(QLatin1String("info:")))
            lines << line.mid(6);
    }
    return lines;
}

// The path ends in a slash, so file names are joined by plain concatenation. SOURCE_ROOT must be a
// string literal, because it is pasted together with the rest of the path at compile time.
const QString sampleRoot = QStringLiteral(SOURCE_ROOT "/tools/sample_root/");

} // namespace

// Each test gets a fresh temporary data root and fresh global flags from init. A test builds its
// window through startWindow only after it has prepared the root's files, since the window reads
// those files while it starts.
class TestLibraryStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void sampleLibrariesWithoutQuestion();
    void userLibraryListedFirst();
    void damagedList_data();
    void damagedList();
    void damagedLibrary_data();
    void damagedLibrary();
    void superDmxButtonReadsScene0();
    void superDmxButtonWhileArmed();
    void superDmxButtonShowsPanicNotice();
    void backFromLibraryEditorReadsSceneAgain();
    void libraryEditorOpensOnMakerLibrary();
    void localListScript();
    void sampleFilesInWriterFormat();

private:
    QString rootFile(const QString &name) const { return root->filePath(name); }
    void writeRootFile(const QString &name, const QByteArray &bytes) const;
    QStringList commands() const;
    void startWindow();
    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(name); }
    // Assumes the window has a QStackedWidget named "stackedWidget", and returns its index for
    // comparison with MainWindow's page values.
    int page() const { return window->findChild<QStackedWidget *>("stackedWidget")->currentIndex(); }

    // Replaced in every init, and resetting the pointer deletes the previous QTemporaryDir, which
    // removes that test's files.
    QScopedPointer<QTemporaryDir> root;
    SimBoardFixture board;
    QScopedPointer<MainWindow> window;
    // Holds the text of each message box answered, in the order asked, so tests can compare both
    // which questions came and in what sequence.
    QStringList questions;
    bool answerYes = false;
    QList<bool> answerList;   // answers to the next boxes, before answerYes
};

void TestLibraryStartup::initTestCase()
{
    qInstallMessageHandler(collect);
    answer_dialogs_with([this](QDialog &dialog) {
        // Dialogs that are not message boxes are rejected without being recorded.
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        if (!box)
            return int(QDialog::Rejected);
        questions << box->text();
        // Answers are consumed front to back. With answerList {true, false}, the first box gets
        // Yes, the second gets No, and any later box falls back to answerYes.
        const bool yes = answerList.isEmpty() ? answerYes : answerList.takeFirst();
        return int(yes ? QMessageBox::Yes : QMessageBox::No);
    });
}

void TestLibraryStartup::cleanupTestCase()
{
    // Undoes initTestCase in reverse order, so no dialog is auto-answered after the suite ends.
    stop_answering_dialogs();
    qInstallMessageHandler(nullptr);
}

void TestLibraryStartup::init()
{
    root.reset(new QTemporaryDir);
    QVERIFY(root->isValid());
    // The variable must be set before init_data_paths runs, so that the library paths it derives
    // point into this test's root; sampleLibrariesWithoutQuestion checks those paths against
    // rootFile.
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    init_data_paths();
    QVERIFY(install_device_libraries(root->path()));
    forget_read_libraries();
    // Resets the globals that individual tests set, so an armed or emergency state cannot leak
    // into the next test.
    dmxarm_key_flag = pyroarm_key_flag = Emergency_stop = check_flag = false;
    questions.clear();
    answerYes = false;
    answerList.clear();
    logLines.clear();
    board.setUp();
}

void TestLibraryStartup::cleanup()
{
    // The window is destroyed first, while the simulated board still exists, and only then is the
    // board torn down.
    window.reset();
    board.tearDown();
    Emergency_stop = dmxarm_key_flag = false;
}

// Truncate makes shorter content fully replace an existing file. A failing QVERIFY returns from
// this helper only, so the calling test continues and its later checks then fail.
void TestLibraryStartup::writeRootFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(rootFile(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A missing command log yields an empty list, meaning no command ran. Each non-empty line is one
// command, so count() and contains() match whole command lines exactly.
QStringList TestLibraryStartup::commands() const
{
    QFile log(CommandRunner::logPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The window, and what its start asked beside the loop: the lists, the libraries they name and
// what the answers to the questions then asked start.
void TestLibraryStartup::startWindow()
{
    // Resetting deletes any earlier window before the new one is built.
    window.reset(new MainWindow);
    settle_side_jobs();
}

void TestLibraryStartup::sampleLibrariesWithoutQuestion()
{
    // Created before the window so that it sees the files opened during startup; of() must then
    // report none of the named files as opened on the loop thread.
    const LoopThreadOpens opens;
    startWindow();
    // The lists and the libraries they name were read beside the loop.
    QCOMPARE(opens.of({"xml_file_list", "dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"}), QStringList());
    QCOMPARE(questions, QStringList());
    // The list script runs exactly once during startup.
    QCOMPARE(commands().count(rootFile("read_local_sh")), 1);
    QCOMPARE(file_bytes(rootFile("xml_file_list")), QByteArray("dev_KORVAL_manufactor.xml\ndev_USER_manufactor.xml\n"));
    QCOMPARE(DEV_LIB_PATH_KORVAL, rootFile("dev_KORVAL_manufactor.xml"));
    QCOMPARE(DEV_LIB_PATH_USER, rootFile("dev_USER_manufactor.xml"));
    // Slot 0 holds the maker library, whose sample has 4 device types. Slot 1 holds the user
    // library, which has 1 type.
    QCOMPARE(dev[0].size(), 4);
    QCOMPARE(dev[0].at(0).productName, QStringLiteral("Flame Machine"));
    QCOMPARE(dev[1].size(), 1);
    QCOMPARE(logLines.count("read_lib_file return true"), 2);
}

void TestLibraryStartup::userLibraryListedFirst()
{
    // With the script removed, startup relies on the list written here. Even with the names in
    // reverse order, each path is still matched to its library by name.
    QVERIFY(QFile::remove(rootFile("read_local_sh")));
    writeRootFile("xml_file_list", "dev_USER_manufactor.xml\ndev_KORVAL_manufactor.xml\n");
    startWindow();
    QCOMPARE(questions, QStringList());
    QCOMPARE(DEV_LIB_PATH_KORVAL, rootFile("dev_KORVAL_manufactor.xml"));
    QCOMPARE(DEV_LIB_PATH_USER, rootFile("dev_USER_manufactor.xml"));
    QCOMPARE(dev[0].size(), 4);
    QCOMPARE(dev[1].size(), 1);
}

// The "no list" row writes nothing, so startup sees only what the root holds after init. An empty
// status means no "Something wrong!" line is expected.
void TestLibraryStartup::damagedList_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("status");

    QTest::newRow("three lines") << QByteArray("dev_KORVAL_manufactor.xml\ndev_USER_manufactor.xml\ndev_USER_b.xml\n")
                                 << "Something wrong!";
    QTest::newRow("one line") << QByteArray("dev_KORVAL_manufactor.xml\n") << "Something wrong!";
    QTest::newRow("no list") << QByteArray() << "";
}

void TestLibraryStartup::damagedList()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, status);

    QVERIFY(QFile::remove(rootFile("read_local_sh")));
    if (!list.isEmpty())
        writeRootFile("xml_file_list", list);
    startWindow();
    // Every row asks the recovery question exactly once. answerYes is false, so it is declined,
    // and the check at 212 confirms that no reboot follows.
    QCOMPARE(questions, QStringList{"File corruption,recovery and reboot?"});
    QVERIFY(dev[0].isEmpty());
    QVERIFY(dev[1].isEmpty());
    QCOMPARE(DEV_LIB_PATH_KORVAL, QString());
    QCOMPARE(statusLines().contains(QStringLiteral("Something wrong!")), !status.isEmpty());
    QVERIFY(!commands().contains("reboot"));
}

// makerTypes and userTypes are the type counts read into dev[0] and dev[1]. asked is the exact
// sequence of box texts.
void TestLibraryStartup::damagedLibrary_data()
{
    QTest::addColumn<QString>("damaged");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("factoryCopies");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("makerTypes");
    QTest::addColumn<int>("userTypes");
    QTest::addColumn<bool>("reboot");

    const QString recovery = "File corruption,recovery and reboot?";
    const QString reset = "Factory reset?";
    // No to a damaged maker library reads no user library.
    QTest::newRow("maker, no") << "dev_KORVAL_manufactor.xml" << QList<bool>{false} << true << QStringList{recovery}
                               << 1 << 0 << false;
    // Yes, then the reset restores both libraries and only then reboots.
    QTest::newRow("maker, yes") << "dev_KORVAL_manufactor.xml" << QList<bool>{true, true} << true
                                << QStringList{recovery, reset} << 4 << 1 << true;
    // With Yes to recovery and No to reset, the cut maker library keeps its one surviving type and
    // the user library is still read, but nothing reboots.
    QTest::newRow("maker, yes, reset declined") << "dev_KORVAL_manufactor.xml" << QList<bool>{true, false} << true
                                                << QStringList{recovery, reset} << 1 << 1 << false;
    // Without factory copies, a third box reports the missing files. It is answered by the
    // answerYes fallback, and both libraries stay as they were read.
    QTest::newRow("maker, yes, no factory copies")
        << "dev_KORVAL_manufactor.xml" << QList<bool>{true, true} << false
        << QStringList{recovery, reset, "Can't find manufactor file,failed!"} << 1 << 1 << false;
    // The sample user library has only one type, so cutting after the first type leaves it
    // readable with 1 type, while the maker library reads whole with 4.
    QTest::newRow("user, no") << "dev_USER_manufactor.xml" << QList<bool>{false} << true << QStringList{recovery}
                              << 4 << 1 << false;
    QTest::newRow("user, yes") << "dev_USER_manufactor.xml" << QList<bool>{true, true} << true
                               << QStringList{recovery, reset} << 4 << 1 << true;
}

void TestLibraryStartup::damagedLibrary()
{
    QFETCH(QString, damaged);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, factoryCopies);
    QFETCH(QStringList, asked);
    QFETCH(int, makerTypes);
    QFETCH(int, userTypes);
    QFETCH(bool, reboot);

    if (factoryCopies) {
        QVERIFY(QFile::copy(sampleRoot + "dev_KORVAL.manufactor", rootFile("dev_KORVAL.manufactor")));
        QVERIFY(QFile::copy(sampleRoot + "dev_USER.manufactor", rootFile("dev_USER.manufactor")));
    }
    // Cut after the first device type.
    const QByteArray whole = file_bytes(rootFile(damaged));
    // Adding 10, the length of "</Product>", keeps the closing tag. If the tag were absent,
    // indexOf returns -1 and the cut keeps only the first 9 bytes.
    writeRootFile(damaged, whole.left(whole.indexOf("</Product>") + 10));
    answerList = answers;
    startWindow();
    QCOMPARE(questions, asked);
    QCOMPARE(dev[0].size(), makerTypes);
    QCOMPARE(dev[1].size(), userTypes);
    QCOMPARE(commands().count("reboot"), reboot ? 1 : 0);
    QVERIFY(logLines.join('\n').contains("read_lib_file return false"));
    // After a reboot, the damaged file must equal its original bytes, which shows that the reset
    // rewrote it before rebooting.
    if (reboot)
        QCOMPARE(file_bytes(rootFile(damaged)), whole);
}

void TestLibraryStartup::superDmxButtonReadsScene0()
{
    for (const char *name : {"sys_dev0.lib", "sys_cue0.lib"})
        QVERIFY(QFile::copy(sampleRoot + QLatin1String(name), rootFile(QLatin1String(name))));
    startWindow();
    // Fills the 512 bytes at offsets 3 to 514 with 7, so the check at 283 can show that the click
    // cleared them before the side jobs finished.
    std::fill(data_dmx + 3, data_dmx + 515, u8(7));
    const LoopThreadOpens opens;
    QTest::mouseClick(button("pushButton_main_superdmx"), Qt::LeftButton);

    QCOMPARE(page(), int(MainWindow::PageSuperDmx));
    QVERIFY(!button("pushButton_back")->isHidden());
    QVERIFY(std::all_of(data_dmx + 3, data_dmx + 515, [](u8 value) { return value == 0; }));
    settle_side_jobs();   // the scene, read beside the loop
    QCOMPARE(opens.of({"sys_dev0.lib", "sys_cue0.lib"}), QStringList());
    QCOMPARE(dev_super.size(), 4);
    // The third device in scene 0 sits at address 5.
    QCOMPARE(dev_super.at(2).addr, 5);
    QVERIFY(logLines.contains("first0"));
    QVERIFY(cue[0][0].enable && cue[0][1].enable && cue[1][0].enable && cue[2][0].enable);
    QCOMPARE(cue[0][0].dev_id, (QList<int>{1, 2}));
    QVERIFY(cue[1][0].key_locked);
    // Flame machine, short burst: its safe channel 1 takes the safe value 0.
    QCOMPARE(cue[0][0].custom_value, (QList<int>{0, 160}));
    QCOMPARE(cue[1][0].custom_value, (QList<int>{255, 0}));
    QVERIFY(!window->panic_notice().isVisible());
}

void TestLibraryStartup::superDmxButtonWhileArmed()
{
    QVERIFY(QFile::copy(sampleRoot + "sys_dev0.lib", rootFile("sys_dev0.lib")));
    startWindow();
    // Arming happens after startup, so only the click is refused. The log is cleared so
    // statusLines holds just the lines this click produced.
    dmxarm_key_flag = true;
    logLines.clear();
    QTest::mouseClick(button("pushButton_main_superdmx"), Qt::LeftButton);
    QCOMPARE(page(), int(MainWindow::PageHome));
    // WAIT_COMPARE polls until the status lines match: the warning appears three times with empty
    // lines between.
    WAIT_COMPARE(statusLines(), (QStringList{"Please Disarm : DMX!", "", "Please Disarm : DMX!", "", "Please Disarm : DMX!"}));
    QVERIFY(dev_super.isEmpty());
}

void TestLibraryStartup::superDmxButtonShowsPanicNotice()
{
    startWindow();
    // Unlike arming, the emergency flag does not keep the page from switching; it only shows the
    // notice. The notice is closed at 317 so it does not outlive the test.
    Emergency_stop = true;
    QTest::mouseClick(button("pushButton_main_superdmx"), Qt::LeftButton);
    QCOMPARE(page(), int(MainWindow::PageSuperDmx));
    QVERIFY(window->panic_notice().isVisible());
    window->panic_notice().close();
}

void TestLibraryStartup::backFromLibraryEditorReadsSceneAgain()
{
    // Scene 0 is copied under the name sys_dev1.lib, so setting the scene index to 1 at 324 finds
    // a file with 4 devices.
    QVERIFY(QFile::copy(sampleRoot + "sys_dev0.lib", rootFile("sys_dev1.lib")));
    startWindow();
    current_sys_dev_cue_index = 1;
    // No unsaved changes are flagged when the back button is pressed.
    change_but_not_save = false;
    window->show_page(MainWindow::PageLibraryEditor);
    QTest::mouseClick(button("pushButton_back"), Qt::LeftButton);
    QCOMPARE(page(), int(MainWindow::PageSuperDmx));
    settle_side_jobs();
    QCOMPARE(dev_super.size(), 4);
}

// The tree is filled when its page opens: the maker library with its first type selected.
void TestLibraryStartup::libraryEditorOpensOnMakerLibrary()
{
    startWindow();
    QTest::mouseClick(button("pushButton_main_superdmx"), Qt::LeftButton);
    settle_side_jobs();
    QTest::mouseClick(button("pushButton_add_device"), Qt::LeftButton);
    QCOMPARE(page(), int(MainWindow::PageLibraryEditor));
    auto *tree = window->findChild<QTreeWidget *>("treeWidget_lib");
    // The header names the maker library's file, and the 4 items are its 4 types.
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("dev_KORVAL_manufactor.xml"));
    QCOMPARE(tree->topLevelItemCount(), 4);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Flame Machine"));
    QVERIFY(tree->topLevelItem(0)->isSelected());
}

void TestLibraryStartup::localListScript()
{
    const QStringList files{
        "dev_USER_b.xml", "dev_KORVAL_a.xml", "dev_KORVAL.manufactor", "other.xml", "dev_USERx.txt",
        "sys_cue1.lib", "sys_dev1.lib", "sys_pic1.lib", "sys_dev0.lib", "sys_dev4.lib",
        "autofire/show.wav", "autofire/show.dot2", "autofire/show.csv", "autofire/Zeta.dot2",
        "autofire/namelist", "autofire/readfilename", "autofire/a b.wav",
        "manualfire/manual_fire_scene1.xml", "manualfire/manual_fire_scene0.xml", "manualfire/notes.txt"};
    QVERIFY(QDir().mkpath(rootFile("autofire")));
    QVERIFY(QDir().mkpath(rootFile("manualfire")));
    // A folder carrying a scene file's name must not appear in the scene list.
    QVERIFY(QDir().mkpath(rootFile("sys_cue0.lib")));   // a folder is no scene file
    for (const QString &name : files)
        writeRootFile(name, "x");
    // A file name containing a newline must not reach the autofire name list, where it would break
    // the one-name-per-line format.
    writeRootFile("autofire/line\nbreak.wav", "x");

    // The script is run directly with no window, and it must exit with 0.
    QCOMPARE(CommandRunner::instance().run(rootFile("read_local_sh")), 0);
    QCOMPARE(file_bytes(rootFile("xml_file_list")),
             QByteArray("dev_KORVAL_a.xml\ndev_KORVAL_manufactor.xml\ndev_USER_b.xml\ndev_USER_manufactor.xml\n"));
    // Scene files are listed dev first, then cue, then pic, rather than alphabetically.
    // sys_dev4.lib and the sys_cue0.lib folder are left out.
    QCOMPARE(file_bytes(rootFile("scene_file_list")), QByteArray("sys_dev0.lib\nsys_dev1.lib\nsys_cue1.lib\nsys_pic1.lib\n"));
    // "Zeta" precedes lowercase names because of byte order. The namelist and readfilename files
    // and the line-break name are excluded, while "a b.wav", which contains a space, is kept.
    QCOMPARE(file_bytes(rootFile("autofire_namelist")),
             QByteArray("Zeta.dot2\na b.wav\nshow.csv\nshow.dot2\nshow.wav\n"));
    QCOMPARE(file_bytes(rootFile("manualfire_namelist")),
             QByteArray("manual_fire_scene0.xml\nmanual_fire_scene1.xml\n"));
    // The script must leave no temporary files in the root.
    QVERIFY(QDir(root->path()).entryList({"*.tmp"}).isEmpty());
}

void TestLibraryStartup::sampleFilesInWriterFormat()
{
    // The sample root's files read without a finding and write back byte for byte.
    for (const char *name : {"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"}) {
        QVERIFY(lib_file_process->read_lib_file(rootFile(QLatin1String(name))));
        QVERIFY(lib_file_process->write_lib_file(rootFile(QLatin1String(name))));
        QCOMPARE(file_bytes(rootFile(QLatin1String(name))), file_bytes(sampleRoot + QLatin1String(name)));
    }
    // A return of 0 means the file read without a finding.
    QCOMPARE(lib_file_process->read_sys_file(sampleRoot + "sys_dev0.lib"), 0);
    QCOMPARE(lib_file_process->read_cue_file(sampleRoot + "sys_cue0.lib"), 0);
    QVERIFY(lib_file_process->write_sys_file(rootFile("sys_dev0.lib")));
    QVERIFY(lib_file_process->write_cue_file(rootFile("sys_cue0.lib")));
    QCOMPARE(file_bytes(rootFile("sys_dev0.lib")), file_bytes(sampleRoot + "sys_dev0.lib"));
    QCOMPARE(file_bytes(rootFile("sys_cue0.lib")), file_bytes(sampleRoot + "sys_cue0.lib"));
    // Any logged line containing these words fails the test, and the line itself is printed as the
    // failure message.
    for (const QString &line : logLines)
        QVERIFY2(!line.contains("ERROR") && !line.contains("outside") && !line.contains("must"), qPrintable(line));
}

QTEST_MAIN(TestLibraryStartup)
#include "tst_library_startup.moc"
