// The USB page with a stand-in stick: the folder "mnt/usb" of the data root, plugged and pulled
// while the page is open; the stick's file names as outside input; the companion rule through
// touches on the tables; copies of every kind in both directions with their checks; the folder
// choice, the unmount button and the signed program update.

#include "windowfixture.h"

#include <QLabel>
#include <QProcess>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

const QString sampleRoot = QStringLiteral(SOURCE_ROOT "/tools/sample_root/");
const QString showFixtures = QStringLiteral(FIXTURES_DIR "/shows/");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestUsbPage : public QObject
{
    Q_OBJECT
    WindowFixture f;

    QString stick(const QString &name = QString()) const { return f.path("mnt/usb/" + name); }
    QTableWidget *table(const char *name) const { return f.widget<QTableWidget>(name); }

    /** The names a table shows, row by row. */
    QStringList rows(const char *name) const
    {
        QStringList names;
        QTableWidget *shown = table(name);
        for (int row = 0; row < shown->rowCount(); ++row)
            names << (shown->item(row, 0) ? shown->item(row, 0)->text() : QString());
        return names;
    }

    QStringList selected(const char *name) const
    {
        QStringList names;
        for (const QTableWidgetItem *item : table(name)->selectedItems())
            names << item->text();
        names.sort();
        return names;
    }

    /** A touch on the row of table that shows text. */
    void touch(const char *name, const QString &text)
    {
        QTableWidget *shown = table(name);
        const QList<QTableWidgetItem *> found = shown->findItems(text, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(text));
        shown->scrollToItem(found.first());
        QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->visualItemRect(found.first()).center());
    }

    void start()
    {
        f.makeRoot();
        QVERIFY(QFile::copy(sampleRoot + "autofire/readfilename", f.path("autofire/readfilename")));
        f.startWindow();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.click("pushButton_main_file");
        QCOMPARE(f.page(), int(MainWindow::PageUsb));
    }

    /** Plugs the stand-in stick holding files (name, content) and waits for the next detection. */
    void plug(const QList<QPair<QString, QByteArray>> &files = {})
    {
        QVERIFY(QDir().mkpath(stick()));
        for (const auto &file : files)
            QVERIFY(f.write("mnt/usb/" + file.first, file.second));
        f.runToNextSecond();
        QVERIFY(have_usb_disk);
    }

    void putShow(const QString &folder, const QString &name, bool wav = true) const
    {
        QVERIFY(QFile::copy(showFixtures + "demo.dot2", folder + name + ".dot2"));
        QVERIFY(QFile::copy(showFixtures + "demo.csv", folder + name + ".csv"));
        if (wav)
            QVERIFY(QFile::copy(showFixtures + "demo.csv", folder + name + ".wav"));   // any bytes stand for the music
    }

    void makeSignedUpdate(const QString &script);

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
    void showsBothWays();
    void showCopyChecks_data();
    void showCopyChecks();
    void stickPulledDuringACopy();
    void libraryImport_data();
    void libraryImport();
    void librariesAndScenesToTheStick();
    void sceneImportTakesOnlyPictures_data();
    void sceneImportTakesOnlyPictures();
    void folderChoice_data();
    void folderChoice();
    void unmount();
    void update_data();
    void update();
};

void TestUsbPage::plugAndPull()
{
    start();
    f.clearCommands();
    plug({{"dev_USER_a.xml", "x"}, {"show.dot2", "x"}, {"show.wav", "x"}, {"sys_dev2.lib", "x"},
          {"manual_fire_scene1.xml", "x"}});

    QVERIFY(f.statusLines().contains("USB in"));
    const QString mount = stick().chopped(1);
    QCOMPARE(f.commands(), (QStringList{"/bin/sh " + f.path("usb_disk_plug"), "mount -t vfat -o utf8 /dev/sdb1 " + mount}));
    QCOMPARE(f.bytes("upan"), QByteArray("sdb1\n"));
    QVERIFY(f.widget("label_usb")->isVisibleTo(f.window.get()));
    QVERIFY(f.widget("pushButton_usb_path")->isVisible());
    QCOMPARE(rows("tableWidget_usb_usb_xml"), QStringList{"dev_USER_a.xml"});
    QCOMPARE(rows("tableWidget_usb_usb_fire"), (QStringList{"show.dot2", "show.wav"}));
    QCOMPARE(rows("tableWidget_usb_usb_scene"), QStringList{"sys_dev2.lib"});
    QCOMPARE(rows("tableWidget_usb_usb_fire_manual"), QStringList{"manual_fire_scene1.xml"});

    // Mounted once: the next seconds only ask the plug script.
    f.clearCommands();
    f.runToNextSecond();
    QCOMPARE(f.commands(), QStringList{"/bin/sh " + f.path("usb_disk_plug")});

    QVERIFY(QDir(stick()).removeRecursively());
    f.runToNextSecond();
    QCOMPARE(f.statusLines().last(), QString("USB out"));
    QCOMPARE(f.commands().mid(1), (QStringList{"/bin/sh " + f.path("usb_disk_plug"), "umount -l " + mount}));
    QVERIFY(!have_usb_disk);
    QVERIFY(!f.widget("label_usb")->isVisibleTo(f.window.get()));
    for (const char *name : {"tableWidget_usb_usb_xml", "tableWidget_usb_usb_fire", "tableWidget_usb_usb_scene",
                             "tableWidget_usb_usb_fire_manual"})
        QCOMPARE(table(name)->rowCount(), 0);
    QCOMPARE(f.widget<QLabel>("label_file_EXsource")->text(), QString("USB Disk"));

    // Leaving the page stops the detection.
    f.click("pushButton_back");
    QCOMPARE(f.page(), int(MainWindow::PageHome));
    QVERIFY(QDir().mkpath(stick()));
    f.clearCommands();
    f.run(200);
    QCOMPARE(f.commands(), QStringList());
}

void TestUsbPage::deviceNameFromThePlugScript_data()
{
    QTest::addColumn<QByteArray>("upan");
    QTest::addColumn<QString>("mounted");

    QTest::newRow("sdb1 and a line end") << QByteArray("sdb1\n") << "/dev/sdb1";
    QTest::newRow("three letters") << QByteArray("sdc\n") << "/dev/sdc";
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
    QVERIFY(f.write("usb_disk_plug", "cd \"$(dirname \"$0\")\" && cp upan_text upan\n"));
    f.clearCommands();
    f.runToNextSecond();

    QCOMPARE(have_usb_disk, !mounted.isEmpty());
    QCOMPARE(f.statusLines().contains("USB in"), !mounted.isEmpty());
    const QStringList expected = mounted.isEmpty()
        ? QStringList{"/bin/sh " + f.path("usb_disk_plug")}
        : QStringList{"/bin/sh " + f.path("usb_disk_plug"), "mount -t vfat -o utf8 " + mounted + " " + stick().chopped(1)};
    QCOMPARE(f.commands(), expected);
}

void TestUsbPage::hostileNamesRunNothing()
{
    start();
    f.clearCommands();
    plug({{"x;reboot.dot2", "x"}, {"$(touch pwned).xml", "x"}, {"-rf.wav", "x"}, {"line\nbreak.csv", "x"},
          {"`touch pwned2`.wav", "x"}});

    QCOMPARE(rows("tableWidget_usb_usb_fire"), (QStringList{"-rf.wav", "`touch pwned2`.wav", "x;reboot.dot2"}));
    QCOMPARE(rows("tableWidget_usb_usb_xml"), QStringList{"$(touch pwned).xml"});
    QVERIFY(f.logged("stick file name left out: line%0Abreak.csv"));

    // Imports refuse them by their rules; nothing reaches a shell.
    touch("tableWidget_usb_usb_xml", "$(touch pwned).xml");
    f.click("pushButton_usb_xml_U2L");
    QCOMPARE(f.statusLines().last(), QString("File name wrong."));
    f.runToNextSecond();
    QCOMPARE(f.commands(), (QStringList{"/bin/sh " + f.path("usb_disk_plug"), "mount -t vfat -o utf8 /dev/sdb1 " + stick().chopped(1),
                                        f.path("read_local_sh"), "sync", "/bin/sh " + f.path("usb_disk_plug")}));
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
    f.window->show_page(MainWindow::PageAutoFire);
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
    QCOMPARE(f.page(), int(MainWindow::PageAutoFire));
    pyroarm_key_flag = false;
    f.click("pushButton_auto_import");
    QCOMPARE(f.page(), int(MainWindow::PageUsb));
    QCOMPARE(rows("tableWidget_usb_local_xml"), (QStringList{"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"}));
    f.click("pushButton_back");
    QCOMPARE(f.page(), int(MainWindow::PageAutoFire));
    QCOMPARE(table("tableWidget_usb_local_xml")->item(0, 0), nullptr);

    // Without a stick every stick button answers the same.
    f.click("pushButton_main_file");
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
    QTest::addColumn<QStringList>("touched");   // one after the other, each giving the same selection
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("reports");

    const QString usbScene = "tableWidget_usb_usb_scene";
    const QString usbFire = "tableWidget_usb_usb_fire";
    const QString localScene = "tableWidget_usb_local_scene";
    const QString localFire = "tableWidget_usb_local_fire";
    const QStringList scene1{"sys_dev1.lib", "sys_cue1.lib", "sys_pic1.lib"};
    QTest::newRow("whole scene") << usbScene << scene1 << scene1 << scene1 << QStringList();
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
    QTest::newRow("stick, x.wav alone stays") << usbFire << QStringList{"x.wav"} << QStringList{"x.wav"}
                                              << QStringList{"x.wav"} << QStringList{"Can't find .dot2", "Can't find x.csv"};
    QTest::newRow("controller, x.dot2 without music") << localFire << QStringList{"x.csv", "x.dot2"} << QStringList{"x.dot2"}
                                                      << QStringList{"x.csv", "x.dot2"} << QStringList{"Can't find x.wav"};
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
    selection.sort();

    const bool local = tableName.contains("local");
    const QString folder = !local ? QString("mnt/usb/") : tableName.contains("fire") ? QString("autofire/") : QString();
    start();
    for (const QString &name : files)
        QVERIFY(f.write(folder + name, "x"));
    if (local) {
        f.click("pushButton_back");
        f.click("pushButton_main_file");
    } else {
        plug();
    }

    for (const QString &name : touched) {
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
    QCOMPARE(table("tableWidget_usb_usb_fire")->rowCount(), 128);
    QCOMPARE(rows("tableWidget_usb_usb_fire").last(), QString("show127.wav"));
}

void TestUsbPage::listFileRows()
{
    // Without the list script the page shows the list files as they are.
    f.makeRoot();
    QVERIFY(QFile::remove(f.path("read_local_sh")));
    QVERIFY(f.write("autofire_namelist", "a\n\nb\n"));
    QVERIFY(f.write("scene_file_list", ""));
    f.startWindow();
    f.click("pushButton_main_file");
    QCOMPARE(rows("tableWidget_usb_local_fire"), (QStringList{"a", "", "b"}));
    QCOMPARE(table("tableWidget_usb_local_scene")->rowCount(), 0);
    QCOMPARE(table("tableWidget_usb_local_fire_manual")->rowCount(), 0);
}

void TestUsbPage::showsBothWays()
{
    start();
    QVERIFY(QDir().mkpath(stick()));
    putShow(stick(), "fromstick");
    putShow(f.path("autofire/"), "fromlocal");
    f.click("pushButton_back");
    f.click("pushButton_main_file");
    plug();
    QCOMPARE(rows("tableWidget_usb_usb_fire"), (QStringList{"fromstick.csv", "fromstick.dot2", "fromstick.wav"}));

    touch("tableWidget_usb_usb_fire", "fromstick.dot2");
    f.click("pushButton_usb_fire_U2L");
    QCOMPARE(f.statusLines().mid(f.statusLines().size() - 2),
             (QStringList{"Starting copy,please wait.", "Copy all complete!"}));
    for (const char *extension : {".dot2", ".csv", ".wav"})
        QCOMPARE(fileBytes(f.path("autofire/fromstick") + extension), fileBytes(stick("fromstick") + extension));
    QCOMPARE(rows("tableWidget_usb_local_fire"), (QStringList{"fromlocal.csv", "fromlocal.dot2", "fromlocal.wav",
                                                             "fromstick.csv", "fromstick.dot2", "fromstick.wav"}));
    QCOMPARE(autofirelist, (QStringList{"[W]fromlocal", "[W]fromstick"}));

    touch("tableWidget_usb_local_fire", "fromlocal.wav");
    window_log_lines().clear();
    f.click("pushButton_usb_fire_L2U");
    QCOMPARE(f.statusLines().filter("Copy "),
             (QStringList{"Copy fromlocal.wav complete", "Copy fromlocal.dot2 complete", "Copy fromlocal.csv complete"}));
    for (const char *extension : {".dot2", ".csv", ".wav"})
        QCOMPARE(fileBytes(stick("fromlocal") + extension), fileBytes(f.path("autofire/fromlocal") + extension));
    QCOMPARE(rows("tableWidget_usb_usb_fire").size(), 6);
    QCOMPARE(f.commands().filter("cp").size(), 0);
}

void TestUsbPage::showCopyChecks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("touched");
    QTest::addColumn<QString>("answer");

    QTest::newRow("damaged .dot2") << "pushButton_usb_fire_U2L" << QStringList{"bad.dot2", "bad.wav"} << "bad.dot2"
                                   << "Dot file not support!";
    QTest::newRow("only a .dot2, to the controller") << "pushButton_usb_fire_U2L" << QStringList{"lone.dot2"} << "lone.dot2"
                                                     << "Missing file!";
    QTest::newRow("only a .dot2, to the stick") << "pushButton_usb_fire_L2U" << QStringList{"lone.dot2"} << "lone.dot2"
                                                << "Missing file!";
    QTest::newRow("nothing selected") << "pushButton_usb_fire_U2L" << QStringList{"lone.dot2"} << "" << "No file selected!";
    QTest::newRow("two of a scene") << "pushButton_usb_scene_U2L" << QStringList{"sys_dev1.lib", "sys_cue1.lib"}
                                    << "sys_dev1.lib" << "No file selected!";
}

void TestUsbPage::showCopyChecks()
{
    QFETCH(QString, button);
    QFETCH(QStringList, files);
    QFETCH(QString, touched);
    QFETCH(QString, answer);

    const bool toStick = button.contains("L2U");
    start();
    for (const QString &name : files)
        QVERIFY(f.write((toStick ? "autofire/" : "mnt/usb/") + name, name == "bad.dot2" ? "not a show" : "x"));
    plug();
    if (toStick) {
        f.click("pushButton_back");
        f.click("pushButton_main_file");
    }
    const char *tableName = button.contains("scene") ? "tableWidget_usb_usb_scene"
                          : toStick                  ? "tableWidget_usb_local_fire"
                                                     : "tableWidget_usb_usb_fire";
    if (!touched.isEmpty())
        touch(tableName, touched);
    if (button.contains("scene"))   // the companion rule let go of the touched file: take it again
        table(tableName)->item(0, 0)->setSelected(true);
    f.clearCommands();

    f.click(qPrintable(button));

    QCOMPARE(f.statusLines().last(), answer);
    QCOMPARE(f.commands(), QStringList());
    files.sort();
    QCOMPARE(QDir(f.path("autofire")).entryList({"*.dot2", "*.wav"}, QDir::Files), toStick ? files : QStringList());
    QCOMPARE(QDir(stick()).entryList(QDir::Files), toStick ? QStringList() : files);
}

void TestUsbPage::stickPulledDuringACopy()
{
    start();
    QVERIFY(QDir().mkpath(stick()));
    putShow(stick(), "show");
    QVERIFY(f.write("autofire/show.wav", "the music already here"));
    plug();
    touch("tableWidget_usb_usb_fire", "show.dot2");
    // The stick's music is gone after the listing.
    QVERIFY(QFile::remove(stick("show.wav")));
    f.click("pushButton_usb_fire_U2L");

    QCOMPARE(f.statusLines().last(), QString("Copy failed,try again"));
    QCOMPARE(f.bytes("autofire/show.wav"), QByteArray("the music already here"));
    QCOMPARE(fileBytes(f.path("autofire/show.dot2")), fileBytes(stick("show.dot2")));
    QCOMPARE(QDir(f.path("autofire")).entryList({"show*"}, QDir::Files), (QStringList{"show.csv", "show.dot2", "show.wav"}));

    // A scene whose device list went away is refused whole.
    putShow(stick(), "other");
    for (const char *name : {"sys_dev3.lib", "sys_cue3.lib", "sys_pic3.lib"})
        QVERIFY(f.write(QString("mnt/usb/") + name, "x"));
    f.chosenFolder = stick().chopped(1);
    f.click("pushButton_usb_path");
    touch("tableWidget_usb_usb_scene", "sys_cue3.lib");
    QVERIFY(QFile::remove(stick("sys_dev3.lib")));
    f.click("pushButton_usb_scene_U2L");
    QCOMPARE(f.statusLines().last(), QString("Scene file not support!"));
    QVERIFY(!QFile::exists(f.path("sys_cue3.lib")));
}

void TestUsbPage::libraryImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("answer");

    QTest::newRow("user library") << "dev_USER_stage.xml" << false << "Copy dev_USER_stage.xml complete";
    QTest::newRow("maker library") << "dev_KORVAL_2.xml" << false << "Copy dev_KORVAL_2.xml complete";
    QTest::newRow("damaged library") << "dev_USER_cut.xml" << true << "Copy dev_USER_cut.xml fail";
    QTest::newRow("no library name") << "mylib.xml" << false << "File name wrong.";
}

void TestUsbPage::libraryImport()
{
    QFETCH(QString, name);
    QFETCH(bool, damaged);
    QFETCH(QString, answer);

    f.makeRoot();
    for (const char *scene : {"sys_dev0.lib", "sys_cue0.lib"})
        QVERIFY(QFile::copy(sampleRoot + scene, f.path(scene)));
    QVERIFY(f.write("dev_USER_manufactor.xml.bak", "kept"));
    f.startWindow();
    f.window->show();
    f.click("pushButton_main_file");
    QByteArray library = fileBytes(FIXTURES_DIR "/libraries/dev_USER_small.xml");
    if (damaged)
        library.chop(30);
    plug({{name, library}});
    const QByteArray scene0 = f.bytes("sys_dev0.lib");

    touch("tableWidget_usb_usb_xml", name);
    f.click("pushButton_usb_xml_U2L");

    QVERIFY(f.statusLines().contains(answer));
    const int kind = name.startsWith("dev_USER") ? 1 : name.startsWith("dev_KORVAL") ? 0 : -1;
    const bool replaced = kind >= 0 && !damaged;
    QStringList libraries{"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"};
    if (replaced)
        libraries[kind] = name;
    libraries.sort();
    QCOMPARE(QDir(f.path("")).entryList({"dev_*.xml"}, QDir::Files), libraries);
    QCOMPARE(f.bytes("dev_USER_manufactor.xml.bak"), QByteArray("kept"));
    QCOMPARE(rows("tableWidget_usb_local_xml"), libraries);
    QCOMPARE(f.page(), int(MainWindow::PageUsb));
    if (!replaced) {
        QCOMPARE(f.bytes("sys_dev0.lib"), scene0);
        QCOMPARE(dev[0].size(), 4);
        QCOMPARE(dev[1].size(), 1);
        return;
    }
    QCOMPARE(fileBytes(f.path(name)), library);
    QCOMPARE(kind == 0 ? DEV_LIB_PATH_KORVAL : DEV_LIB_PATH_USER, f.path(name));
    QCOMPARE(dev[kind].size(), 3);   // read at once
    for (int scene = 0; scene < 4; ++scene)
        QCOMPARE(f.bytes(QStringLiteral("sys_dev%1.lib").arg(scene)), QByteArray("dev_number \t\t\t= 0\n"));
    QVERIFY(dev_super.isEmpty());
}

void TestUsbPage::librariesAndScenesToTheStick()
{
    f.makeRoot();
    for (const char *scene : {"sys_dev0.lib", "sys_cue0.lib"})
        QVERIFY(QFile::copy(sampleRoot + scene, f.path(scene)));
    QVERIFY(f.write("sys_pic0.lib", "pictures"));
    QVERIFY(f.write("manualfire/manual_fire_scene2.xml", "<Root/>\n"));
    f.startWindow();
    f.window->show();
    QVERIFY(QDir().mkpath(stick()));
    f.click("pushButton_main_file");
    f.runToNextSecond();

    touch("tableWidget_usb_local_xml", "dev_USER_manufactor.xml");
    f.click("pushButton_usb_xml_L2U");
    touch("tableWidget_usb_local_scene", "sys_pic0.lib");
    f.click("pushButton_usb_scene_L2U");
    touch("tableWidget_usb_local_fire_manual", "manual_fire_scene2.xml");
    f.click("pushButton_usb_fire_L2U_manual");

    for (const char *name : {"dev_USER_manufactor.xml", "sys_dev0.lib", "sys_cue0.lib", "sys_pic0.lib"})
        QCOMPARE(fileBytes(stick(name)), f.bytes(name));
    QCOMPARE(fileBytes(stick("manual_fire_scene2.xml")), f.bytes("manualfire/manual_fire_scene2.xml"));
    QCOMPARE(rows("tableWidget_usb_usb_scene"), (QStringList{"sys_dev0.lib", "sys_cue0.lib", "sys_pic0.lib"}));
    QCOMPARE(rows("tableWidget_usb_usb_fire_manual"), QStringList{"manual_fire_scene2.xml"});
    QVERIFY(f.statusLines().contains("Copy manual_fire_scene2.xml complete"));
}

void TestUsbPage::sceneImportTakesOnlyPictures_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QStringList>("pictures");

    QTest::newRow("good archive") << "good.lib" << QStringList{"p0", "p5"};
    QTest::newRow("hostile archive") << "hostile.lib" << QStringList{"p1"};
}

void TestUsbPage::sceneImportTakesOnlyPictures()
{
    QFETCH(QString, archive);
    QFETCH(QStringList, pictures);

    start();
    const QString escape = QDir::temp().filePath(QStringLiteral("tessaron-usb-escape-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(QDir().mkpath(f.path("made")));
    QVERIFY(runTool("/usr/bin/python3", {FIXTURES_DIR "/archives/make_picture_archives.py", f.path("made"), escape}));
    QVERIFY(QDir().mkpath(stick()));
    QVERIFY(QFile::copy(f.path("made/") + archive, stick("sys_pic1.lib")));
    for (const char *name : {"sys_dev1.lib", "sys_cue1.lib"})
        QVERIFY(QFile::copy(sampleRoot + QString(name).replace('1', '0'), stick(name)));
    plug();
    const QStringList before = QDir(f.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    touch("tableWidget_usb_usb_scene", "sys_pic1.lib");
    f.click("pushButton_usb_scene_U2L");

    for (const char *name : {"sys_dev1.lib", "sys_cue1.lib", "sys_pic1.lib"})
        QCOMPARE(f.bytes(name), fileBytes(stick(name)));
    QCOMPARE(QDir(f.path("picture1")).entryList(QDir::Files), pictures);
    QStringList after = QDir(f.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char *added : {"picture1", "sys_cue1.lib", "sys_dev1.lib", "sys_pic1.lib"})
        after.removeOne(added);
    QCOMPARE(after, before);
    QVERIFY(!QFileInfo::exists(escape));
    QVERIFY(!QFile::exists(f.path("korval/Tessaron2")) && !QFile::exists(f.path("Tessaron2")));
    QCOMPARE(rows("tableWidget_usb_local_scene"), (QStringList{"sys_dev1.lib", "sys_cue1.lib", "sys_pic1.lib"}));
    QCOMPARE(f.commands().filter("tar").size(), 0);
}

void TestUsbPage::folderChoice_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("shows");

    QTest::newRow("sub-folder") << "mnt/usb/shows" << "USB Disk /shows" << QStringList{"inner.dot2", "inner.wav"};
    QTest::newRow("the stick itself") << "mnt/usb" << "USB Disk " << QStringList{"top.dot2"};
    QTest::newRow("outside the stick") << "autofire" << "" << QStringList{"top.dot2"};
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
    QVERIFY(QFile::link(f.path("autofire"), stick("out")));
    plug({{"top.dot2", "x"}});
    f.chosenFolder = chosen.isEmpty() ? QString() : f.path(chosen);

    f.click("pushButton_usb_path");

    const bool taken = !label.isEmpty();
    QCOMPARE(usb_opt_path, taken ? f.path(chosen) : stick().chopped(1));
    QCOMPARE(f.widget<QLabel>("label_file_EXsource")->text(), taken ? label : QString("USB Disk"));
    QCOMPARE(rows("tableWidget_usb_usb_fire"), shows);
    if (!taken && !chosen.isEmpty())
        QCOMPARE(f.statusLines().last(), QString("Choose a folder of the USB disk!"));
    usb_opt_path = usb_mount_path();
}

void TestUsbPage::unmount()
{
    start();
    plug({{"a.dot2", "x"}, {"a.wav", "x"}});
    f.clearCommands();
    f.click("pushButton_auto_usb_out");
    QCOMPARE(f.commands(), QStringList{"umount " + stick().chopped(1)});
    QCOMPARE(f.statusLines().last(), QString("USB save pull out"));
    QVERIFY(!f.widget("pushButton_auto_usb_out")->isEnabled());
    QVERIFY(!f.widget("label_usb")->isEnabled());
    QCOMPARE(table("tableWidget_usb_usb_fire")->rowCount(), 0);
    QVERIFY(have_usb_disk);   // until the stick is gone
    QVERIFY(QDir(stick()).removeRecursively());
    f.runToNextSecond();
    QVERIFY(!have_usb_disk);
    QVERIFY(f.widget("pushButton_auto_usb_out")->isEnabled());
}

void TestUsbPage::makeSignedUpdate(const QString &script)
{
    QVERIFY(f.write("mnt/usb/update/update", script.toUtf8()));
    const QString secret = f.path("signer.pem");
    QVERIFY(runTool("openssl", {"genpkey", "-algorithm", "ed25519", "-out", secret}));
    QVERIFY(runTool("openssl", {"pkey", "-in", secret, "-pubout", "-out", f.path("update_key.pem")}));
    QVERIFY(runTool("openssl", {"pkeyutl", "-sign", "-inkey", secret, "-rawin", "-in", stick("update/update"), "-out",
                                stick("update/update.sig")}));
}

void TestUsbPage::update_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ran");

    QTest::newRow("signed") << "signed" << 0 << "Starting update,please wait." << true;
    QTest::newRow("signed, fails") << "signed" << 1 << "Something wrong in updata file" << true;
    QTest::newRow("no signature") << "unsigned" << 0 << "Update file not signed" << false;
    QTest::newRow("tampered") << "tampered" << 0 << "Update file not signed" << false;
    QTest::newRow("no installer") << "missing" << 0 << "No update file" << false;
    QTest::newRow("empty installer") << "empty" << 0 << "No update file" << false;
}

void TestUsbPage::update()
{
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(QString, answer);
    QFETCH(bool, ran);

    start();
    const QString marker = f.path("installed");
    makeSignedUpdate(QStringLiteral("#!/bin/sh\necho installed > '%1'\nexit %2\n").arg(marker).arg(exitCode));
    if (kind == "unsigned")
        QVERIFY(QFile::remove(stick("update/update.sig")));
    if (kind == "tampered")
        QVERIFY(f.write("mnt/usb/update/update", "#!/bin/sh\necho tampered > '" + marker.toUtf8() + "'\n"));
    if (kind == "missing")
        QVERIFY(QFile::remove(stick("update/update")));
    if (kind == "empty")
        QVERIFY(f.write("mnt/usb/update/update", ""));
    plug();
    f.clearCommands();
    f.answers = {true};

    f.click("pushButton_usb_update");

    QVERIFY(f.statusLines().contains(answer));
    QCOMPARE(QFile::exists(marker), ran);
    QCOMPARE(QFile::exists(f.path("update")), ran);
    const bool done = ran && exitCode == 0;
    QCOMPARE(f.questions, done ? QStringList{"Update complete, reboot?"} : QStringList());
    QStringList commands;
    if (ran)
        commands << f.path("update");
    if (done)
        commands << "sync" << "reboot";
    QCOMPARE(f.commands(), commands);
}

QTEST_MAIN(TestUsbPage)
#include "tst_usb_page.moc"
