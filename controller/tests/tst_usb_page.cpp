// The USB page with a stand-in stick: the folder "mnt/usb" of the data root, plugged and pulled
// while the page is open; the stick's file names as outside input; the companion rule through
// touches on the tables; the page's openers, the folder choice and the unmount button.

#include "usbpagetest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QScopeGuard>

using namespace usbpage;

// Each test builds its data root and window through start or the fixture f; cleanup resets the
// fixture after every test and data row.
class TestUsbPage : public UsbPageTest
{
    Q_OBJECT

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.cleanup(); }

    void plugAndPull();
    void deviceNameFromThePlugScript_data();
    void deviceNameFromThePlugScript();
    void hostileNamesRunNothing();
    void openersAndRefusals();
    void companionRule_data();
    void companionRule();
    void tablesHoldAtMost128Names();
    void listFileRows();
    void folderChoice_data();
    void folderChoice();
    void folderDialogLeavesTheLoopRunning();
    void unmount();
};

void TestUsbPage::plugAndPull()
{
    start();
    // Created before the page's work, it records which of the named files the loop itself opens
    // from here on; at the end none may have been opened by it.
    const LoopThreadOpens opens;
    // A detection the opened page began may still run: its commands came before those counted here.
    WAIT_VERIFY(!f.window->usb_command_under_way());
    f.clearCommands();
    plug({{"dev_USER_a.xml", "x"}, {"show.dot2", "x"}, {"show.wav", "x"}, {"sys_dev2.lib", "x"},
          {"manual_fire_scene1.xml", "x"}});

    QVERIFY(f.statusLines().contains("USB in"));
    const QString mount = stick().chopped(1);
    const QString plugScript = "/bin/sh " + f.path("usb_disk_plug");
    // The negative lookahead matches every command except exactly the plug script's, so filtering
    // with it keeps mount and umount and leaves out the repeated plug script runs.
    const QRegularExpression otherThanPlugScript("^(?!" + QRegularExpression::escape(plugScript) + "$)");
    // One mount, with the device name that the plug script wrote to upan, and the plug script ran
    // first.
    QCOMPARE(f.commands().filter(otherThanPlugScript), QStringList{"mount -t vfat -o utf8 /dev/sdb1 " + mount});
    QCOMPARE(f.commands().first(), plugScript);
    QCOMPARE(f.bytes("upan"), QByteArray("sdb1\n"));
    QVERIFY(f.widget("label_usb")->isVisibleTo(f.window.get()));
    // isVisible is used here, not isVisibleTo, so the button must show on the screen.
    QVERIFY(f.widget("pushButton_usb_path")->isVisible());
    QCOMPARE(rows("tableWidget_usb_usb_xml"), QStringList{"dev_USER_a.xml"});
    QCOMPARE(rows("tableWidget_usb_usb_fire"), (QStringList{"show.dot2", "show.wav"}));
    QCOMPARE(rows("tableWidget_usb_usb_scene"), QStringList{"sys_dev2.lib"});
    QCOMPARE(rows("tableWidget_usb_usb_fire_manual"), QStringList{"manual_fire_scene1.xml"});

    // Mounted once: the next seconds only ask the plug script (each once its last run has ended).
    f.clearCommands();
    // Three more seconds of passes: the plug script is asked again, but nothing is mounted a
    // second time.
    for (int second = 0; second < 3; ++second) {
        f.runToNextSecond();
        QTest::qWait(100);
    }
    QVERIFY(f.commands().contains(plugScript));
    QCOMPARE(f.commands().filter(otherThanPlugScript), QStringList());

    // Removing the stick's folder is how the stick is pulled.
    QVERIFY(QDir(stick()).removeRecursively());
    f.clearCommands();
    waitForDetection(false);
    QCOMPARE(f.statusLines().last(), QString("USB out"));
    // The mount is undone with a lazy umount (-l), because the stick is already gone.
    QCOMPARE(f.commands().filter(otherThanPlugScript), QStringList{"umount -l " + mount});
    QVERIFY(!f.widget("label_usb")->isVisibleTo(f.window.get()));
    for (const char *name : {"tableWidget_usb_usb_xml", "tableWidget_usb_usb_fire", "tableWidget_usb_usb_scene",
                             "tableWidget_usb_usb_fire_manual"})
        QCOMPARE(table(name)->rowCount(), 0);
    // The source label goes back to the plain stick name once no stick is there.
    QCOMPARE(f.widget<QLabel>("label_file_EXsource")->text(), QString("USB Disk"));

    // Leaving the page stops the detection.
    f.click("pushButton_back");
    QCOMPARE(f.page(), int(MainWindow::PageHome));
    // On the home page a stick's folder shows up again, yet 200 passes run no command, not even
    // the plug script.
    QVERIFY(QDir().mkpath(stick()));
    f.clearCommands();
    f.run(200);
    QCOMPARE(f.commands(), QStringList());

    // The stick's lists and the controller's, opened again, were listed and read beside the loop.
    openPage();
    // Reopening the page reads all eight lists again; the empty result means the loop opened none
    // of them itself.
    QCOMPARE(opens.of({"xml_file_list_usb", "scene_file_list_usb", "autofire_namelist_usb",
                       "manualfire_namelist_usb", "xml_file_list", "scene_file_list", "autofire_namelist",
                       "manualfire_namelist"}),
             QStringList());
}

void TestUsbPage::deviceNameFromThePlugScript_data()
{
    QTest::addColumn<QByteArray>("upan");
    QTest::addColumn<QString>("mounted");

    // Each row gives the bytes the plug script reports and the device that must be mounted, or an
    // empty string when the report is refused and nothing is mounted.
    QTest::newRow("sdb1 and a line end") << QByteArray("sdb1\n") << "/dev/sdb1";
    QTest::newRow("three letters") << QByteArray("sdc\n") << "/dev/sdc";
    // Only the first four characters are taken from a longer name: "sda1234" mounts /dev/sda1.
    QTest::newRow("longer name: first four") << QByteArray("sda1234") << "/dev/sda1";
    QTest::newRow("shell character") << QByteArray("sd;b") << "";
    QTest::newRow("path") << QByteArray("../x") << "";
    QTest::newRow("upper case") << QByteArray("SDB1") << "";
    QTest::newRow("blank first") << QByteArray(" sdb") << "";
}

void TestUsbPage::deviceNameFromThePlugScript()
{
    QFETCH(QByteArray, upan);
    QFETCH(QString, mounted);

    start();
    // The plug script of this root reports the device name under test.
    QVERIFY(f.write("upan_text", upan));
    // This plug script only copies the prepared report to upan, in its own folder.
    QVERIFY(f.write("usb_disk_plug", "cd \"$(dirname \"$0\")\" && cp upan_text upan\n"));
    f.clearCommands();
    // Seconds until the script has written its report, then until a detection has read it (a pass
    // takes the script's end once it has ended), then the pass that takes the mount's end.
    QVERIFY(f.runSecondsUntil([&] { return f.bytes("upan") == upan; }));
    // Each finished detection logs one "run usb_disk_plug=" line, so the count grows by one per
    // detection read.
    const auto detections = [] { return window_log_lines().filter("run usb_disk_plug=").size(); };
    const int before = detections();
    QVERIFY(f.runSecondsUntil([&] { return detections() > before; }));
    // The mount the detection asked for runs beside the loop.
    QVERIFY(f.board.run_passes_while(*f.window, [this] { return f.window->usb_command_under_way(); }));

    // A refused name leaves no disk, no "USB in" line and no mount command.
    QCOMPARE(have_usb_disk, !mounted.isEmpty());
    QCOMPARE(f.statusLines().contains("USB in"), !mounted.isEmpty());
    const QStringList expected = mounted.isEmpty()
        ? QStringList()
        : QStringList{"mount -t vfat -o utf8 " + mounted + " " + stick().chopped(1)};
    QCOMPARE(f.commands().filter("mount"), expected);
}

void TestUsbPage::hostileNamesRunNothing()
{
    start();
    f.clearCommands();
    plug({{"x;reboot.dot2", "x"}, {"$(touch pwned).xml", "x"}, {"-rf.wav", "x"}, {"line\nbreak.csv", "x"},
          {"`touch pwned2`.wav", "x"}});

    // The names are sorted in byte order: '-' before '`' before 'x'; shell syntax is kept as plain
    // text in the rows.
    QCOMPARE(rows("tableWidget_usb_usb_fire"), (QStringList{"-rf.wav", "`touch pwned2`.wav", "x;reboot.dot2"}));
    QCOMPARE(rows("tableWidget_usb_usb_xml"), QStringList{"$(touch pwned).xml"});
    // The name with a line break is left out of the table and logged with the break written as
    // %0A.
    QVERIFY(f.logged("stick file name left out: line%0Abreak.csv"));

    // Imports refuse them by their rules; nothing reaches a shell.
    touch("tableWidget_usb_usb_xml", "$(touch pwned).xml");
    copy("pushButton_usb_xml_U2L");
    QCOMPARE(f.statusLines().last(), QString("File name wrong."));
    f.runToNextSecond();
    const QString plugScript = "/bin/sh " + f.path("usb_disk_plug");
    // The paced "sync" and the local lists' script run beside the loop, in no promised order.
    const auto ran = [&] {
        QStringList commands = f.commands().filter(QRegularExpression("^(?!" + QRegularExpression::escape(plugScript) + "$)"));
        commands.sort();
        return commands;
    };
    // The commands since before the plug: the plug's mount, sync and the local lists' script; none
    // of them carries a stick file name.
    QStringList expected{"mount -t vfat -o utf8 /dev/sdb1 " + stick().chopped(1), "sync", f.path("read_local_sh")};
    expected.sort();
    WAIT_COMPARE(ran(), expected);
    // Neither marker file was made in the data root, on the stick or in the working folder.
    for (const QString &folder : {f.path(""), stick(), QDir::currentPath()}) {
        QVERIFY(!QFile::exists(folder + "/pwned"));
        QVERIFY(!QFile::exists(folder + "/pwned2"));
    }
}

void TestUsbPage::openersAndRefusals()
{
    start();
    f.click("pushButton_back");
    QCOMPARE(f.page(), int(MainWindow::PageHome));

    // The autofire page's import button, then back to the autofire page.
    f.click("pushButton_main_autofire");
    QCOMPARE(f.page(), int(MainWindow::PageAutoFire));
    // A play_video_flag of 3 is refused with "Reset first!" even while the pyro key is armed, so
    // that check comes before the arm keys.
    play_video_flag = 3;
    pyroarm_key_flag = true;
    f.click("pushButton_auto_import");
    QCOMPARE(f.statusLines().last(), QString("Reset first!"));
    play_video_flag = 1;
    dmxarm_key_flag = true;
    f.click("pushButton_auto_import");
    QCOMPARE(f.statusLines().last(), QString("Please Disarm : DMX and PYRO!"));
    pyroarm_key_flag = false;
    f.click("pushButton_auto_import");
    QCOMPARE(f.statusLines().last(), QString("Please Disarm : DMX!"));
    dmxarm_key_flag = false;
    pyroarm_key_flag = true;
    f.click("pushButton_auto_import");
    QCOMPARE(f.statusLines().last(), QString("Please Disarm : PYRO!"));
    // After every refusal the autofire page stays open.
    QCOMPARE(f.page(), int(MainWindow::PageAutoFire));
    pyroarm_key_flag = false;
    f.click("pushButton_auto_import");
    QCOMPARE(f.page(), int(MainWindow::PageUsb));
    settleLists();
    // The controller's own libraries fill the local table in name order once the lists have
    // settled.
    QCOMPARE(rows("tableWidget_usb_local_xml"), (QStringList{"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"}));
    f.click("pushButton_back");
    QCOMPARE(f.page(), int(MainWindow::PageAutoFire));
    // Leaving the page empties the local table: row 0 has no item.
    QCOMPARE(table("tableWidget_usb_local_xml")->item(0, 0), nullptr);

    // The library editor's Export and Import, then back to the library editor.
    for (const char *opener : {"pushButton_dev_export", "pushButton_dev_import"}) {
        // Only the first opener needs this walk to the library editor; after the first back press
        // the second starts there.
        if (f.page() != int(MainWindow::PageLibraryEditor)) {
            f.click("pushButton_back");
            f.click("pushButton_main_superdmx");
            f.click("pushButton_add_device");
        }
        QCOMPARE(f.page(), int(MainWindow::PageLibraryEditor));
        f.click(opener);
        QCOMPARE(f.page(), int(MainWindow::PageUsb));
        settleLists();
        QCOMPARE(rows("tableWidget_usb_local_xml").size(), 2);
        f.click("pushButton_back");
        QCOMPARE(f.page(), int(MainWindow::PageLibraryEditor));
    }

    // Without a stick every stick button answers the same.
    openPage();
    // Without a stick all six buttons give the same refusal.
    for (const char *button : {"pushButton_usb_xml_L2U", "pushButton_usb_fire_U2L", "pushButton_usb_scene_U2L",
                               "pushButton_usb_fire_U2L_manual", "pushButton_auto_usb_out", "pushButton_usb_update"}) {
        f.click(button);
        QCOMPARE(f.statusLines().last(), QString("No usb disk!"));
    }
}

void TestUsbPage::companionRule_data()
{
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QStringList>("files");
    // Each name in touched is touched on its own, and after every touch the table must show the
    // same selection and reports.
    QTest::addColumn<QStringList>("touched");   // one after the other, each giving the same selection
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("reports");

    const QString usbScene = "tableWidget_usb_usb_scene";
    const QString usbFire = "tableWidget_usb_usb_fire";
    const QString localScene = "tableWidget_usb_local_scene";
    const QString localFire = "tableWidget_usb_local_fire";
    const QStringList scene1{"sys_dev1.lib", "sys_cue1.lib", "sys_pic1.lib"};
    QTest::newRow("whole scene") << usbScene << scene1 << scene1 << scene1 << QStringList();
    // Touching sys_dev1.lib leaves sys_cue1.lib as the selection and reports the missing picture
    // file.
    QTest::newRow("scene without its pictures") << usbScene << QStringList{"sys_dev1.lib", "sys_cue1.lib"}
                                                << QStringList{"sys_dev1.lib"} << QStringList{"sys_cue1.lib"}
                                                << QStringList{"Can't find sys_pic1.lib"};
    QTest::newRow("controller's scene, cue file alone")
        << localScene << QStringList{"sys_cue2.lib"} << QStringList{"sys_cue2.lib"} << QStringList()
        << QStringList{"Can't find sys_dev2.lib", "Can't find sys_pic2.lib"};
    const QStringList show{"x.csv", "x.dot2", "x.wav"};
    QTest::newRow("stick, whole show") << usbFire << show << show << show << QStringList();
    QTest::newRow("controller, whole show") << localFire << show << show << show << QStringList();
    QTest::newRow("stick, last row x.csv") << usbFire << QStringList{"a.dot2", "a.wav", "x.csv"} << QStringList{"x.csv"}
                                           << QStringList{"x.csv"} << QStringList{"Can't find .dot2", "Can't find x.wav"};
    // On the stick a lone x.wav stays selected and its two missing companions are reported.
    QTest::newRow("stick, x.wav alone stays") << usbFire << QStringList{"x.wav"} << QStringList{"x.wav"}
                                              << QStringList{"x.wav"} << QStringList{"Can't find .dot2", "Can't find x.csv"};
    QTest::newRow("controller, x.dot2 without music") << localFire << QStringList{"x.csv", "x.dot2"} << QStringList{"x.dot2"}
                                                      << QStringList{"x.csv", "x.dot2"} << QStringList{"Can't find x.wav"};
    // On the controller an x.wav whose x.dot2 is missing leaves nothing selected.
    QTest::newRow("controller, x.wav without x.dot2") << localFire << QStringList{"x.csv", "x.wav"} << QStringList{"x.wav"}
                                                      << QStringList() << QStringList{"Can't find x.dot2", "Can't find x.csv"};
}

void TestUsbPage::companionRule()
{
    QFETCH(QString, tableName);
    QFETCH(QStringList, files);
    QFETCH(QStringList, touched);
    QFETCH(QStringList, selection);
    QFETCH(QStringList, reports);
    // The expected names are sorted, so the data rows may list them in any order.
    selection.sort();

    const bool local = tableName.contains("local");
    // Stick files go under mnt/usb/, controller shows under autofire/, and controller scene files
    // at the root.
    const QString folder = !local ? QString("mnt/usb/") : tableName.contains("fire") ? QString("autofire/") : QString();
    start();
    for (const QString &name : files)
        QVERIFY(f.write(folder + name, "x"));
    // Controller files are read when the page opens, so the page is left and opened again; stick
    // files come in through a plug.
    if (local) {
        f.click("pushButton_back");
        openPage();
    } else {
        plug();
    }

    for (const QString &name : touched) {
        // Clearing the log before each touch keeps only that touch's reports in statusLines.
        window_log_lines().clear();
        touch(qPrintable(tableName), name);
        QCOMPARE(selected(qPrintable(tableName)), selection);
        QCOMPARE(f.statusLines(), reports);
    }
}

void TestUsbPage::tablesHoldAtMost128Names()
{
    start();
    QList<QPair<QString, QByteArray>> shows;
    for (int i = 0; i < 200; ++i)
        shows.append({QStringLiteral("show%1.wav").arg(i, 3, 10, QLatin1Char('0')), "x"});
    plug(shows);
    // Only 128 of the 200 names are shown, the first 128 in order, so the last row is show127.wav.
    QCOMPARE(table("tableWidget_usb_usb_fire")->rowCount(), 128);
    QCOMPARE(rows("tableWidget_usb_usb_fire").last(), QString("show127.wav"));
}

void TestUsbPage::listFileRows()
{
    // Without the list script the page shows the list files as they are.
    f.makeRoot();
    // The list script is removed before the window starts, so the page reads the list files as
    // they are.
    QVERIFY(QFile::remove(f.path("read_local_sh")));
    QVERIFY(f.write("autofire_namelist", "a\n\nb\n"));
    QVERIFY(f.write("scene_file_list", ""));
    f.startWindow();
    openPage();
    // A blank line is kept as an empty row; an empty list file gives no rows.
    QCOMPARE(rows("tableWidget_usb_local_fire"), (QStringList{"a", "", "b"}));
    QCOMPARE(table("tableWidget_usb_local_scene")->rowCount(), 0);
    QCOMPARE(table("tableWidget_usb_local_fire_manual")->rowCount(), 0);
}

void TestUsbPage::folderChoice_data()
{
    // The chosen folder is relative to the data root; an empty one stands for a cancelled dialog.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("shows");

    QTest::newRow("sub-folder") << "mnt/usb/shows" << "USB Disk /shows" << QStringList{"inner.dot2", "inner.wav"};
    // The stick itself is taken, with "USB Disk " and a trailing space as its label.
    QTest::newRow("the stick itself") << "mnt/usb" << "USB Disk " << QStringList{"top.dot2"};
    QTest::newRow("outside the stick") << "autofire" << "" << QStringList{"top.dot2"};
    // The link lies inside the stick but leads to autofire, and it is refused like a folder
    // outside the stick.
    QTest::newRow("link out of the stick") << "mnt/usb/out" << "" << QStringList{"top.dot2"};
    QTest::newRow("cancelled") << "" << "" << QStringList{"top.dot2"};
}

void TestUsbPage::folderChoice()
{
    QFETCH(QString, chosen);
    QFETCH(QString, label);
    QFETCH(QStringList, shows);

    start();
    QVERIFY(f.write("mnt/usb/shows/inner.dot2", "x"));
    QVERIFY(f.write("mnt/usb/shows/inner.wav", "x"));
    // This link is the one the "link out of the stick" row chooses.
    QVERIFY(QFile::link(f.path("autofire"), stick("out")));
    plug({{"top.dot2", "x"}});
    // The fixture's folder dialog answers with this path, or with none for a cancel.
    f.chosenFolder = chosen.isEmpty() ? QString() : f.path(chosen);

    f.click("pushButton_usb_path");
    settleLists();

    const bool taken = !label.isEmpty();
    // A refused or cancelled choice leaves usb_opt_path at the mount path, which is stick()
    // without its trailing slash.
    QCOMPARE(usb_opt_path, taken ? f.path(chosen) : stick().chopped(1));
    QCOMPARE(f.widget<QLabel>("label_file_EXsource")->text(), taken ? label : QString("USB Disk"));
    QCOMPARE(rows("tableWidget_usb_usb_fire"), shows);
    // A refused choice is reported; a cancel is not checked for any message.
    if (!taken && !chosen.isEmpty())
        QCOMPARE(f.statusLines().last(), QString("Choose a folder of the USB disk!"));
    // usb_opt_path is a global, so it is reset for the next row.
    usb_opt_path = usb_mount_path();
}

// The folder dialog waits for its answer without holding the loop: the button's handler returns
// with the dialog open, passes go on under it, and the folder chosen in it is taken when given.
void TestUsbPage::folderDialogLeavesTheLoopRunning()
{
    start();
    QVERIFY(f.write("mnt/usb/shows/inner.dot2", "x"));
    plug({{"top.dot2", "x"}});
    // File dialogs are left open for the test to drive; any other dialog is rejected at once.
    answer_dialogs_with([](QDialog &dialog) {
        return qobject_cast<QFileDialog *>(&dialog) ? DialogLeftOpen : int(QDialog::Rejected);
    });
    // f.initTestCase sets the fixture's own dialog answers again when the test ends, even when it
    // ends early.
    const auto fixtureAnswersAgain = qScopeGuard([this] { f.initTestCase(); });

    f.click("pushButton_usb_path");
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    QVERIFY(dialog && dialog->isVisible());
    const qint64 tickBefore = system_tick;
    // system_tick advancing by more than 100 while the modal dialog is up shows that the loop runs
    // under it.
    WAIT_VERIFY(system_tick > tickBefore + 100);   // the window's own loop runs under the dialog
    // Until a folder is chosen the label keeps the stick's plain name.
    QCOMPARE(f.widget<QLabel>("label_file_EXsource")->text(), QString("USB Disk"));

    // The folder's row, then the dialog's own choose button.
    auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("treeView"));
    QVERIFY(list);
    // The dialog's model fills its rows after a delay, so the test waits for the first row before
    // searching.
    WAIT_VERIFY(list->model()->rowCount(list->rootIndex()) > 0);
    const QModelIndexList shows = list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, "shows");
    QCOMPARE(shows.size(), 1);
    // Clicking the "shows" row selects it; the Open button then accepts that folder.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(shows.first()).center());
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open), Qt::LeftButton);
    settleLists();
    QCOMPARE(usb_opt_path, stick("shows"));
    QCOMPARE(f.widget<QLabel>("label_file_EXsource")->text(), QString("USB Disk /shows"));
    QCOMPARE(rows("tableWidget_usb_usb_fire"), QStringList{"inner.dot2"});
    // The global path is reset for the tests that follow.
    usb_opt_path = usb_mount_path();
}

void TestUsbPage::unmount()
{
    start();
    plug({{"a.dot2", "x"}, {"a.wav", "x"}});
    f.clearCommands();
    f.click("pushButton_auto_usb_out");
    QVERIFY(f.commands().isEmpty());   // not waited for in the button's handler
    // The button is disabled as soon as it is clicked, while the unmount still waits to run beside
    // the loop.
    QVERIFY(!f.widget("pushButton_auto_usb_out")->isEnabled());
    QVERIFY(f.board.run_passes_while(*f.window, [this] { return f.window->usb_command_under_way(); }));
    // The button asks for a plain umount, not the lazy one used when a stick is pulled.
    QCOMPARE(f.commands(), QStringList{"umount " + stick().chopped(1)});
    QCOMPARE(f.statusLines().last(), QString("USB save pull out"));
    QVERIFY(!f.widget("pushButton_auto_usb_out")->isEnabled());
    QVERIFY(!f.widget("label_usb")->isEnabled());
    QVERIFY(!f.widget("label_usb")->isVisibleTo(f.window.get()));
    QVERIFY(!f.widget("pushButton_usb_path")->isVisibleTo(f.window.get()));
    settleLists();
    QCOMPARE(table("tableWidget_usb_usb_fire")->rowCount(), 0);
    // Unmounting does not clear have_usb_disk; that happens only once the stick's folder is gone.
    QVERIFY(have_usb_disk);   // until the stick is gone
    // Unmounted, the mount folder is no stick: nothing is copied into it.
    touch("tableWidget_usb_local_xml", "dev_USER_manufactor.xml");
    copy("pushButton_usb_xml_L2U");
    QCOMPARE(f.statusLines().last(), QString("No usb disk!"));
    QVERIFY(!QFile::exists(stick("dev_USER_manufactor.xml")));
    QVERIFY(QDir(stick()).removeRecursively());
    waitForDetection(false);
    // Only after the pull does the unmount button work again.
    QVERIFY(f.widget("pushButton_auto_usb_out")->isEnabled());
}


QTEST_MAIN(TestUsbPage)
#include "tst_usb_page.moc"
