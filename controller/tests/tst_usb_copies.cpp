// The USB page's copies with a stand-in stick: every file kind in both directions with its checks,
// a stick that changes during a copy, library import, scene picture archives and the signed
// program update.

#include "dotformat.h"
#include "filebytes.h"
#include "textfit.h"
#include "signing.h"
#include "stickpull.h"
#include "usbpagetest.h"

#include <QRandomGenerator>

#include <sys/stat.h>

using namespace usbpage;

// Each slot builds a controller root and a stick folder, clicks one of the USB page's copy or
// update buttons, then checks the status line, the files on both sides and the commands that ran;
// a refused copy must leave both sides as they were. makeSignedUpdate is the shared setup of every
// update row, and the _data slots feed rows that Qt Test runs through the matching slot one at a
// time.
class TestUsbCopies : public UsbPageTest
{
    Q_OBJECT
    void makeSignedUpdate(const QString &script);

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    // Qt Test calls this after every test function and after every data row, so each row's checks
    // can only see what that row wrote.
    void cleanup() { f.cleanup(); }

    void showsBothWays();
    void longNameFitsTheStatusLine();
    void showCopyChecks_data();
    void showCopyChecks();
    void stickPulledDuringACopy();
    void stickPulledAtRandomMomentsOfAShowsCopy();
    void libraryImport_data();
    void libraryImport();
    void librariesAndScenesToTheStick();
    void sceneImportTakesOnlyPictures_data();
    void sceneImportTakesOnlyPictures();
    void manualFireImport_data();
    void manualFireImport();
    // The update rows differ only in how the stick's installer or signature is spoiled after
    // makeSignedUpdate has signed it.
    void update_data();
    void update();
    void fifoOnTheStick_data();
    void fifoOnTheStick();
};

// A show is three files sharing a base name. Touching one row, here the .dot2, is enough to copy
// the set, and the checks compare all three extensions on both sides.
void TestUsbCopies::showsBothWays()
{
    start();
    QVERIFY(QDir().mkpath(stick()));
    putShow(stick(), "fromstick");
    putShow(f.path("autofire/"), "fromlocal");
    // putShow wrote the local show after start(), so leaving the page and opening it again makes
    // its local table list that show too.
    f.click("pushButton_back");
    openPage();
    plug();
    // The stick's table lists only the show's files, sorted by name.
    QCOMPARE(rows("tableWidget_usb_usb_fire"), (QStringList{"fromstick.csv", "fromstick.dot2", "fromstick.wav"}));

    touch("tableWidget_usb_usb_fire", "fromstick.dot2");
    copy("pushButton_usb_fire_U2L");
    // mid(size - 2) keeps the last two lines: the copy adds a start line and then a completion
    // line.
    QCOMPARE(f.statusLines().mid(f.statusLines().size() - 2),
             (QStringList{"Starting copy,please wait.", "Copy all complete!"}));
    for (const char *extension : {".dot2", ".csv", ".wav"})
        QCOMPARE(file_bytes(f.path("autofire/fromstick") + extension), file_bytes(stick("fromstick") + extension));
    QCOMPARE(rows("tableWidget_usb_local_fire"), (QStringList{"fromlocal.csv", "fromlocal.dot2", "fromlocal.wav",
                                                             "fromstick.csv", "fromstick.dot2", "fromstick.wav"}));
    // The list holds each show once by its base name, not once per file, sorted; fromstick is
    // added beside fromlocal.
    QCOMPARE(autofirelist, (QStringList{"[W]fromlocal", "[W]fromstick"}));

    touch("tableWidget_usb_local_fire", "fromlocal.wav");
    // Only the .wav is touched, yet the report below names all three files in the order the copy
    // took them.
    copy("pushButton_usb_fire_L2U");
    // The line tells every file, not the last alone.
    QCOMPARE(f.widget<QLabel>("label_info")->text().simplified(),
             QStringLiteral("Copy fromlocal.wav, fromlocal.dot2, fromlocal.csv complete"));
    for (const char *extension : {".dot2", ".csv", ".wav"})
        QCOMPARE(file_bytes(stick("fromlocal") + extension), file_bytes(f.path("autofire/fromlocal") + extension));
    // Three shows' files that were already on the stick plus three copied to it make 6 rows.
    QCOMPARE(rows("tableWidget_usb_usb_fire").size(), 6);
    // By program: the root's random folder name may hold "cp" itself.
    QCOMPARE(f.commands().filter(QRegularExpression("^(\\S*/)?cp\\s")), QStringList());
}

// A show's file name longer than the status line holds is cut there with "…"; the log keeps it whole.
void TestUsbCopies::longNameFitsTheStatusLine()
{
    start();
    const QString name = "New_Years_Eve_finale_over_the_harbour_with_the_second_barge_and_the_bridge_cascade";
    putShow(f.path("autofire/"), name);
    f.click("pushButton_back");
    openPage();
    plug();
    touch("tableWidget_usb_local_fire", name + ".dot2");
    copy("pushButton_usb_fire_L2U");
    // The last status line is the full report; each file's whole name must appear in it, even
    // though the label shows it cut.
    const QString report = f.statusLines().last();
    for (const char *extension : {".dot2", ".csv", ".wav"})
        QVERIFY2(report.startsWith("Copy ") && report.endsWith(" complete") && report.contains(name + extension),
                 qPrintable(report));
    auto *status = f.widget<QLabel>("label_info");
    // The label may wrap its text with line breaks, so they become spaces before the start and end
    // are checked.
    const QString shown = QString(status->text()).replace('\n', ' ');
    // QChar 0x2026 is the single-character horizontal ellipsis, not three dots.
    QVERIFY2(shown.startsWith("Copy New_Years_Eve_finale") && shown.endsWith(QChar(0x2026)), qPrintable(shown));
    // An empty result from screen::label_misfit is what this check takes to mean the text fits its
    // label.
    QCOMPARE(screen::label_misfit(status), QString());
}

// Each row gives a copy button, the files put on the side it copies from, the row to touch (empty
// for none) and the status line the refusal must show.
void TestUsbCopies::showCopyChecks_data()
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
    // Both scene files are listed, but the check expects "No file selected!", the same answer as
    // when nothing is touched.
    QTest::newRow("two of a scene") << "pushButton_usb_scene_U2L" << QStringList{"sys_dev1.lib", "sys_cue1.lib"}
                                    << "sys_dev1.lib" << "No file selected!";
}

// Every row is a refusal, so no command may run and the side copied from keeps exactly the files
// written to it while the other side gets none.
void TestUsbCopies::showCopyChecks()
{
    QFETCH(QString, button);
    QFETCH(QStringList, files);
    QFETCH(QString, touched);
    QFETCH(QString, answer);

    // Buttons named with L2U copy from the controller to the stick; every other button here copies
    // from the stick.
    const bool toStick = button.contains("L2U");
    start();
    for (const QString &name : files)
        QVERIFY(f.write((toStick ? "autofire/" : "mnt/usb/") + name, name == "bad.dot2" ? "not a show" : "x"));
    plug();
    if (toStick) {
        f.click("pushButton_back");
        openPage();
    }
    // The scene button reads the stick's scene table, a copy to the stick reads the controller's
    // show table, and the rest read the stick's show table.
    const char *tableName = button.contains("scene") ? "tableWidget_usb_usb_scene"
                          : toStick                  ? "tableWidget_usb_local_fire"
                                                     : "tableWidget_usb_usb_fire";
    if (!touched.isEmpty())
        touch(tableName, touched);
    if (button.contains("scene"))   // the companion rule let go of the touched file: take it again
        table(tableName)->item(0, 0)->setSelected(true);
    // Commands from setup and stick detection are cleared so that only the copy's own commands
    // count.
    f.clearCommands();

    copy(qPrintable(button));

    QCOMPARE(f.statusLines().last(), answer);
    QCOMPARE(f.commandsBesideStickDetection(), QStringList());
    // entryList sorts by name, so the row's files are sorted before being compared; for "only a
    // .dot2, to the stick" the controller lists {lone.dot2} and the stick lists nothing.
    files.sort();
    QCOMPARE(QDir(f.path("autofire")).entryList({"*.dot2", "*.wav"}, QDir::Files), toStick ? files : QStringList());
    QCOMPARE(QDir(stick()).entryList(QDir::Files), toStick ? QStringList() : files);
}

// Files vanish from the stick after it was listed and touched, which is when the copy first looks
// at them.
void TestUsbCopies::stickPulledDuringACopy()
{
    start();
    QVERIFY(QDir().mkpath(stick()));
    putShow(stick(), "show");
    QVERIFY(f.write("autofire/show.wav", "the music already here"));
    plug();
    touch("tableWidget_usb_usb_fire", "show.dot2");
    // The stick's music is gone after the listing.
    QVERIFY(QFile::remove(stick("show.wav")));
    copy("pushButton_usb_fire_U2L");

    // The show's files travel as one set: none of them came, the music already here stays.
    QCOMPARE(f.statusLines().last(), QString("Copy failed,try again"));
    QCOMPARE(f.bytes("autofire/show.wav"), QByteArray("the music already here"));
    // Only the music that was already there matches show*: no .csv or .dot2 of the failed set was
    // left behind.
    QCOMPARE(QDir(f.path("autofire")).entryList({"show*"}, QDir::Files), QStringList{"show.wav"});

    // A scene whose device list went away is refused whole.
    putShow(stick(), "other");
    for (const char *name : {"sys_dev3.lib", "sys_cue3.lib", "sys_pic3.lib"})
        QVERIFY(f.write(QString("mnt/usb/") + name, "x"));
    // The chosen folder is the stick's path with its last character dropped; pressing the path
    // button points the page at it again so the new scene files are listed.
    f.chosenFolder = stick().chopped(1);
    f.click("pushButton_usb_path");
    settleLists();
    touch("tableWidget_usb_usb_scene", "sys_cue3.lib");
    // The device list is removed after the cue file was touched, so the scene's set is already
    // incomplete when the copy starts.
    QVERIFY(QFile::remove(stick("sys_dev3.lib")));
    copy("pushButton_usb_scene_U2L");
    QCOMPARE(f.statusLines().last(), QString("Scene file not support!"));
    // Refusing the scene keeps even the cue file, which was still on the stick, out of the
    // controller.
    QVERIFY(!QFile::exists(f.path("sys_cue3.lib")));
}

// A show's three files copied to the controller while the stick is pulled at some moment of the
// copy: the controller has the old show or the new one, never a part of each, and says which.
void TestUsbCopies::stickPulledAtRandomMomentsOfAShowsCopy()
{
    start();
    QVERIFY(QDir().mkpath(stick()));
    putShow(stick(), "show");
    // A fixed seed gives the same music bytes and the same cut moments on every run, so a failing
    // moment can be repeated.
    QRandomGenerator random(86);
    // 300 KiB of random bytes replace the show's music and give the copy a large file to be cut
    // in.
    QByteArray music(300 * 1024, '\0');
    for (char &byte : music)
        byte = char(random.bounded(256));
    QVERIFY(f.write("mnt/usb/show.wav", music));
    const QStringList names{"show.csv", "show.dot2", "show.wav"};
    QMap<QString, QByteArray> oldShow, newShow;
    // newBytes is the total size of the three new files, the bound for the random cut moments.
    qint64 newBytes = 0;
    for (const QString &name : names) {
        oldShow[name] = "the old " + name.toUtf8();
        newShow[name] = file_bytes(stick(name));
        newBytes += newShow[name].size();
    }
    plug();
    touch("tableWidget_usb_usb_fire", "show.dot2");
    StickPull pull(stick().chopped(1));

    // The moments: the first byte, then anywhere in the bytes the copy must read; last, none.
    QVector<qint64> cuts{0};
    while (cuts.size() < 24)
        cuts << random.bounded(int(newBytes));
    cuts << -1;
    for (const qint64 cut : qAsConst(cuts)) {
        // Every pass starts from the same old show, so whatever the controller holds afterwards
        // can be compared with known bytes.
        for (const QString &name : names)
            QVERIFY(f.write("autofire/" + name, oldShow[name]));
        pull.pull_after(cut);
        copy("pushButton_usb_fire_U2L");
        // -1, as in the last moment, means no pull; it is set right after the copy so the next
        // pass writes the old show with the stick whole.
        pull.pull_after(-1);

        QMap<QString, QByteArray> held;
        for (const QString &name : names)
            held[name] = f.bytes("autofire/" + name);
        const QString moment = QStringLiteral("stick pulled after %1 bytes").arg(cut);
        // A copy that was cut must leave all three old files unchanged; only the uncut pass may
        // bring the new set.
        QVERIFY2(held == (cut < 0 ? newShow : oldShow), qPrintable(moment));
        // Pulled before the download file's header could be checked, the show is refused before any copy.
        const QString said = cut < 0                        ? "Copy all complete!"
                           : cut < dotformat::HEADER_SIZE   ? "Dot file not support!"
                                                            : "Copy failed,try again";
        QVERIFY2(f.statusLines().last() == said, qPrintable(moment + ": " + f.statusLines().last()));
        // Nothing of the cut copy is left beside the show.
        QCOMPARE(QDir(f.path("autofire")).entryList({"show*", ".*"}, QDir::Files | QDir::Hidden),
                 (QStringList{"show.csv", "show.dot2", "show.wav"}));
    }
}

// The touched row can differ from the FIFO's file: in the music row the .dot2 is touched, and the
// show's .wav becomes the FIFO.
void TestUsbCopies::fifoOnTheStick_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QString>("fifo");      // on the stick, in the place of a file
    QTest::addColumn<QString>("touched");
    QTest::addColumn<QString>("answer");

    QTest::newRow("a show's download file") << "pushButton_usb_fire_U2L" << "tableWidget_usb_usb_fire" << "show.dot2"
                                            << "show.dot2" << "Dot file not support!";
    // The .dot2 is read whole and passes, so this row fails at the music and shows the general
    // copy failure rather than the header answer.
    QTest::newRow("a show's music") << "pushButton_usb_fire_U2L" << "tableWidget_usb_usb_fire" << "show.wav"
                                    << "show.dot2" << "Copy failed,try again";
    QTest::newRow("a scene's cue file") << "pushButton_usb_scene_U2L" << "tableWidget_usb_usb_scene" << "sys_cue1.lib"
                                        << "sys_dev1.lib" << "Scene file not support!";
    QTest::newRow("a device library") << "pushButton_usb_xml_U2L" << "tableWidget_usb_usb_xml" << "dev_USER_fifo.xml"
                                      << "dev_USER_fifo.xml" << "Copy dev_USER_fifo.xml fail";
    QTest::newRow("a manual-fire scene") << "pushButton_usb_fire_U2L_manual" << "tableWidget_usb_usb_fire_manual"
                                         << "manual_fire_scene1.xml" << "manual_fire_scene1.xml"
                                         << "Copy manual_fire_scene1.xml failed";
}

// A FIFO named like a file the stick brings (after the stick was listed: the listing leaves out
// what is no regular file) would hold its reader, the loop with it, until something writes to it:
// it is refused as no file, and nothing of it reaches the controller.
void TestUsbCopies::fifoOnTheStick()
{
    QFETCH(QString, button);
    QFETCH(QString, tableName);
    QFETCH(QString, fifo);
    QFETCH(QString, touched);
    QFETCH(QString, answer);
    // The stick holds a show and scene 1's three files, so every row's touched file is there when
    // the stick is listed.
    start();
    QVERIFY(QDir().mkpath(stick()));
    putShow(stick(), "show");
    for (const char *name : {"sys_dev1.lib", "sys_cue1.lib", "sys_pic1.lib"})
        QVERIFY(f.write(QString("mnt/usb/") + name, "x"));
    // The library and manual-fire names are in no set already on the stick, so they are written as
    // regular files first so that the listing includes them.
    if (!QFile::exists(stick(fifo)))
        QVERIFY(f.write("mnt/usb/" + fifo, "x"));
    plug();
    touch(qPrintable(tableName), touched);
    // The stick's file becomes a FIFO after it was listed.
    QVERIFY(QFile::remove(stick(fifo)));
    // mkfifo returns 0 on success; mode 0644 lets the copy open the FIFO for reading.
    QCOMPARE(::mkfifo(qPrintable(stick(fifo)), 0644), 0);

    copy(qPrintable(button));

    QCOMPARE(f.statusLines().last(), answer);
    // Each folder a copy could write to is checked: the root, autofire/ and manualfire/.
    for (const QString &folder : {QStringLiteral(""), QStringLiteral("autofire/"), QStringLiteral("manualfire/")})
        QVERIFY(!QFileInfo::exists(f.path(folder + fifo)));
    // The stick's entry stays a FIFO, which is not a regular file.
    QVERIFY(!QFileInfo(stick(fifo)).isFile());
}

// A name starting with neither dev_USER nor dev_KORVAL is refused by name before its content is
// read.
void TestUsbCopies::libraryImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("answer");

    QTest::newRow("user library") << "dev_USER_stage.xml" << false << "Copy dev_USER_stage.xml complete";
    QTest::newRow("maker library") << "dev_KORVAL_2.xml" << false << "Copy dev_KORVAL_2.xml complete";
    QTest::newRow("damaged library") << "dev_USER_cut.xml" << true << "Copy dev_USER_cut.xml fail";
    QTest::newRow("no library name") << "mylib.xml" << false << "File name wrong.";
}

// A library replaces the controller's library of the same kind; a refused one leaves the
// libraries, scene 0 and the loaded lists unchanged.
void TestUsbCopies::libraryImport()
{
    QFETCH(QString, name);
    QFETCH(bool, damaged);
    QFETCH(QString, answer);

    f.makeRoot();
    // Scene 0's device and cue files give the import something it must reset when it succeeds.
    for (const char *scene : {"sys_dev0.lib", "sys_cue0.lib"})
        QVERIFY(QFile::copy(sampleRoot + scene, f.path(scene)));
    // The .bak file matches neither the dev_*.xml listing nor any copy, and must keep its bytes.
    QVERIFY(f.write("dev_USER_manufactor.xml.bak", "kept"));
    f.startWindow();
    f.window->show();
    openPage();
    QByteArray library = file_bytes(FIXTURES_DIR "/libraries/dev_USER_small.xml");
    // Cutting the last 30 bytes leaves an unfinished XML file.
    if (damaged)
        library.chop(30);
    plug({{name, library}});
    // Taken before the copy so a refused import can be shown to leave scene 0's device file as it
    // was.
    const QByteArray scene0 = f.bytes("sys_dev0.lib");

    const LoopThreadOpens opens;
    touch("tableWidget_usb_usb_xml", name);
    copy("pushButton_usb_xml_U2L");

    // The new library and the lists were read beside the loop.
    QCOMPARE(opens.of({name, "xml_file_list"}), QStringList());
    QVERIFY(f.statusLines().contains(answer));
    // 1 for a user library and 0 for a maker library, the same as their slots in libraries below;
    // -1 for a name of neither kind. For example, mylib.xml gives -1, so nothing is replaced.
    const int kind = name.startsWith("dev_USER") ? 1 : name.startsWith("dev_KORVAL") ? 0 : -1;
    const bool replaced = kind >= 0 && !damaged;
    // Sorted, this list puts the maker library at 0 and the user library at 1. A replacing import
    // takes its kind's slot, so dev_USER_stage.xml leaves {dev_KORVAL_manufactor.xml,
    // dev_USER_stage.xml}: one file per kind, never an added third.
    QStringList libraries{"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"};
    if (replaced)
        libraries[kind] = name;
    libraries.sort();
    QCOMPARE(QDir(f.path("")).entryList({"dev_*.xml"}, QDir::Files), libraries);
    QCOMPARE(f.bytes("dev_USER_manufactor.xml.bak"), QByteArray("kept"));
    QCOMPARE(rows("tableWidget_usb_local_xml"), libraries);
    QCOMPARE(f.page(), int(MainWindow::PageUsb));
    // Without a replacement the loaded lists keep the sizes they had at start-up: 4 in dev[0] and
    // 1 in dev[1].
    if (!replaced) {
        QCOMPARE(f.bytes("sys_dev0.lib"), scene0);
        QCOMPARE(dev[0].size(), 4);
        QCOMPARE(dev[1].size(), 1);
        return;
    }
    QCOMPARE(file_bytes(f.path(name)), library);
    // The library path for that kind now points at the imported file.
    QCOMPARE(kind == 0 ? DEV_LIB_PATH_KORVAL : DEV_LIB_PATH_USER, f.path(name));
    QCOMPARE(dev[kind].size(), 3);   // read at once
    auto *tree = f.widget<QTreeWidget>("treeWidget_lib");   // the library editor shows the maker library
    QCOMPARE(tree->headerItem()->text(0), QFileInfo(DEV_LIB_PATH_KORVAL).fileName());
    QCOMPARE(tree->topLevelItemCount(), dev[0].size());
    // A successful import rewrites the device files of scenes 0 to 3 to the same single line, not
    // only scene 0's, which was the only one written at setup.
    for (int scene = 0; scene < 4; ++scene)
        QCOMPARE(f.bytes(QStringLiteral("sys_dev%1.lib").arg(scene)), QByteArray("dev_number \t\t\t= 0\n"));
    QVERIFY(dev_super.isEmpty());
}

// Each local table's copy to the stick runs on a stick folder that was present when the page
// opened, with no plug() needed.
void TestUsbCopies::librariesAndScenesToTheStick()
{
    f.makeRoot();
    for (const char *scene : {"sys_dev0.lib", "sys_cue0.lib"})
        QVERIFY(QFile::copy(sampleRoot + scene, f.path(scene)));
    QVERIFY(f.write("sys_pic0.lib", "pictures"));
    QVERIFY(f.write("manualfire/manual_fire_scene2.xml", "<Root/>\n"));
    f.startWindow();
    f.window->show();
    QVERIFY(QDir().mkpath(stick()));
    openPage();
    waitForDetection(true);

    touch("tableWidget_usb_local_xml", "dev_USER_manufactor.xml");
    copy("pushButton_usb_xml_L2U");
    touch("tableWidget_usb_local_scene", "sys_pic0.lib");
    // Touching only the picture file sends scene 0's device and cue files too, as the comparisons
    // below require.
    copy("pushButton_usb_scene_L2U");
    touch("tableWidget_usb_local_fire_manual", "manual_fire_scene2.xml");
    copy("pushButton_usb_fire_L2U_manual");

    for (const char *name : {"dev_USER_manufactor.xml", "sys_dev0.lib", "sys_cue0.lib", "sys_pic0.lib"})
        QCOMPARE(file_bytes(stick(name)), f.bytes(name));
    QCOMPARE(file_bytes(stick("manual_fire_scene2.xml")), f.bytes("manualfire/manual_fire_scene2.xml"));
    // The stick's scene table lists a scene's files as device, cue, picture, not alphabetically.
    QCOMPARE(rows("tableWidget_usb_usb_scene"), (QStringList{"sys_dev0.lib", "sys_cue0.lib", "sys_pic0.lib"}));
    QCOMPARE(rows("tableWidget_usb_usb_fire_manual"), QStringList{"manual_fire_scene2.xml"});
    QVERIFY(f.statusLines().contains("Copy manual_fire_scene2.xml complete"));
}

// Each row names one archive made by the fixture script and the only picture files allowed into
// picture1.
void TestUsbCopies::sceneImportTakesOnlyPictures_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QStringList>("pictures");

    QTest::newRow("good archive") << "good.lib" << QStringList{"p0", "p5"};
    QTest::newRow("hostile archive") << "hostile.lib" << QStringList{"p1"};
    QTest::newRow("a picture too large for a key") << "big.lib" << QStringList{"p1"};
}

void TestUsbCopies::sceneImportTakesOnlyPictures()
{
    QFETCH(QString, archive);
    QFETCH(QStringList, pictures);

    start();
    // A path outside the controller's root, unique to this process, is given to the archive
    // script; the test requires that nothing exists there after the import.
    const QString escape = QDir::temp().filePath(QStringLiteral("tessaron-usb-escape-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(QDir().mkpath(f.path("made")));
    QVERIFY(runTool("/usr/bin/python3", {FIXTURES_DIR "/archives/make_picture_archives.py", f.path("made"), escape}));
    QVERIFY(QDir().mkpath(stick()));
    QVERIFY(QFile::copy(f.path("made/") + archive, stick("sys_pic1.lib")));
    // Scene 1's device and cue files are sample scene 0's files, the '1' in the name swapped for
    // '0' to find the source.
    for (const char *name : {"sys_dev1.lib", "sys_cue1.lib"})
        QVERIFY(QFile::copy(sampleRoot + QString(name).replace('1', '0'), stick(name)));
    plug();
    // A listing of the root taken before the import; after it, only the scene's three files and
    // the picture folder may be added.
    const QStringList before = QDir(f.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    touch("tableWidget_usb_usb_scene", "sys_pic1.lib");
    copy("pushButton_usb_scene_U2L");

    for (const char *name : {"sys_dev1.lib", "sys_cue1.lib", "sys_pic1.lib"})
        QCOMPARE(f.bytes(name), file_bytes(stick(name)));
    QCOMPARE(QDir(f.path("picture1")).entryList(QDir::Files), pictures);
    QStringList after = QDir(f.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char *added : {"picture1", "sys_cue1.lib", "sys_dev1.lib", "sys_pic1.lib"})
        after.removeOne(added);
    QCOMPARE(after, before);
    QVERIFY(!QFileInfo::exists(escape));
    // Neither the root nor a korval folder may gain a program file from the archive.
    QVERIFY(!QFile::exists(f.path("korval/Tessaron2")) && !QFile::exists(f.path("Tessaron2")));
    QCOMPARE(rows("tableWidget_usb_local_scene"), (QStringList{"sys_dev1.lib", "sys_cue1.lib", "sys_pic1.lib"}));
    // No tar ran (its name alone could stand in a temporary folder's name).
    QCOMPARE(f.commands().filter(QRegularExpression("^(\\S*/)?tar\\s")), QStringList());
}

void TestUsbCopies::manualFireImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("the loaded scene is read again") << "manual_fire_scene0.xml" << true;
    QTest::newRow("another scene changes nothing in memory") << "manual_fire_scene1.xml" << false;
}

// Importing a manual-fire scene stores the file and resets the selection and the timer. The scene
// in memory is read again only when the imported name is the scene currently loaded.
void TestUsbCopies::manualFireImport()
{
    QFETCH(QString, name);
    QFETCH(bool, loaded);
    // One ID element; the scene on the controller holds one and the imported one holds three, so a
    // reread shows as a count of 3.
    const QByteArray row = "  <ID describe=\"\" key_time=\"-1\" addr_start=\"1\" addr_end=\"1\" point_start=\"0\" "
                           "point_end=\"3\" dir=\"0\" interval_time=\"100\" group_up=\"false\"/>\n";
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Root>\n";
    f.makeRoot();
    QVERIFY(f.write("manualfire/manual_fire_scene0.xml", head + row + "</Root>\n"));
    f.startWindow();
    f.window->show();
    QCOMPARE(current_manual_fire_scene, 0);
    QCOMPARE(manual_fire_scene.size(), 1);
    openPage();
    const QByteArray imported = head + row + row + row + "</Root>\n";
    plug({{name, imported}});
    QCOMPARE(rows("tableWidget_usb_usb_fire_manual"), QStringList{name});

    // The selection and the timer are set to values the import must clear, in both rows, including
    // when a different scene is imported.
    manual_selected[0] = manual_selected[1] = manual_selected[2] = 0;
    manual_timer = 1234;
    manual_timer_start = true;
    const LoopThreadOpens opens;
    touch("tableWidget_usb_usb_fire_manual", name);
    copy("pushButton_usb_fire_U2L_manual");
    QCOMPARE(opens.of({name, "manualfire_namelist"}), QStringList());   // read beside the loop
    QCOMPARE(f.bytes("manualfire/" + name), imported);
    QVERIFY(f.statusLines().contains("Copy " + name + " complete"));
    QCOMPARE(rows("tableWidget_usb_local_fire_manual").contains(name), true);
    // Only the loaded scene0 is read again: 3 rows from the imported file, against the 1 row
    // loaded at start.
    QCOMPARE(manual_fire_scene.size(), loaded ? 3 : 1);
    QCOMPARE(f.widget<QTableWidget>("tableWidget_manual_fire")->rowCount(), loaded ? 3 : 1);
    QCOMPARE((QList<int>{manual_selected[0], manual_selected[1], manual_selected[2]}), (QList<int>{-1, -1, -1}));
    QVERIFY(!manual_timer_start);
    QCOMPARE(manual_timer, 0);
    QCOMPARE(f.widget<QLabel>("label_manual_time")->text(), time_process_ms(0));
}

// The installer is written to update/update on the stick, and the public half of a fresh key pair
// becomes the controller's update_key.pem, so only this signature verifies. The rows then remove
// or replace the installer or update/update.sig.
void TestUsbCopies::makeSignedUpdate(const QString &script)
{
    QVERIFY(f.write("mnt/usb/update/update", script.toUtf8()));
    const QString secret = f.path("signer.pem");
    QVERIFY(signing::make_key_pair(secret, f.path("update_key.pem")));
    QVERIFY(signing::sign(secret, stick("update/update")));
}

// ran tells whether the installer script itself ran, which the script's marker file shows.
void TestUsbCopies::update_data()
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
    // A FIFO would hold its reader, the loop with it, until something writes to it.
    QTest::newRow("a FIFO for the signature") << "fifo signature" << 0 << "Update file not signed" << false;
    QTest::newRow("a FIFO for the installer") << "fifo installer" << 0 << "Copy updata file fail" << false;
    // A signed program elsewhere, reached through the stick, is not the stick's installer.
    QTest::newRow("a link to a signed installer off the stick") << "linked installer" << 0 << "No update file" << false;
    QTest::newRow("a link to a folder off the stick") << "linked folder" << 0 << "No update file" << false;
}

void TestUsbCopies::update()
{
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(QString, answer);
    QFETCH(bool, ran);

    start();
    const QString marker = f.path("installed");
    // The installer records that it ran by writing the marker, then exits with the row's code; a
    // nonzero code stands for a failed install.
    makeSignedUpdate(QStringLiteral("#!/bin/sh\necho installed > '%1'\nexit %2\n").arg(marker).arg(exitCode));
    if (kind == "unsigned")
        QVERIFY(QFile::remove(stick("update/update.sig")));
    if (kind == "tampered")
        QVERIFY(f.write("mnt/usb/update/update", "#!/bin/sh\necho tampered > '" + marker.toUtf8() + "'\n"));
    if (kind == "missing")
        QVERIFY(QFile::remove(stick("update/update")));
    if (kind == "empty")
        QVERIFY(f.write("mnt/usb/update/update", ""));
    // Both linked kinds keep a correctly signed installer, but the installer itself is reached
    // only through a link on the stick.
    if (kind.startsWith("linked")) {
        // The signed installer and its signature moved off the stick, reached by a link there.
        QVERIFY(QDir().rename(stick("update"), f.path("elsewhere")));
        if (kind == "linked folder") {
            QVERIFY(QFile::link(f.path("elsewhere"), stick("update")));
        } else {
            QVERIFY(QDir().mkpath(stick("update")));
            QVERIFY(QFile::link(f.path("elsewhere/update"), stick("update/update")));
            QVERIFY(QFile::copy(f.path("elsewhere/update.sig"), stick("update/update.sig")));
        }
    }
    // One loop handles both FIFO kinds: only the file named by the row's kind is replaced by a
    // FIFO.
    for (const QString &fifo : {QStringLiteral("signature"), QStringLiteral("installer")}) {
        const QString path = stick(fifo == "signature" ? "update/update.sig" : "update/update");
        if (kind == "fifo " + fifo)
            QVERIFY(QFile::remove(path) && ::mkfifo(qPrintable(path), 0644) == 0);
    }
    plug();
    f.clearCommands();
    // This gives a yes to the reboot question the completed update asks.
    f.answers = {true};

    f.click("pushButton_usb_update");
    // Read and checked beside the loop, then run beside it: passes until the update's end shows.
    const QString end = !ran ? answer : exitCode == 0 ? QString() : QStringLiteral("Something wrong in updata file");
    WAIT_VERIFY((f.run(1), end.isEmpty() ? !f.questions.isEmpty() : f.statusLines().contains(end)));

    QVERIFY(f.statusLines().contains(answer));
    QCOMPARE(QFile::exists(marker), ran);
    // The installer reaches the root's update file only on the way to running it, so that file
    // exists only in the rows that ran.
    QCOMPARE(QFile::exists(f.path("update")), ran);
    const bool done = ran && exitCode == 0;
    QCOMPARE(f.questions, done ? QStringList{"Update complete, reboot?"} : QStringList());
    // While the box asks, the line no longer says that the update is starting.
    QCOMPARE(f.statusWhenAsked, done ? QStringList{QString()} : QStringList());
    // Signed with exit code 0 gives {root/update, sync, reboot}; signed with exit code 1 gives
    // {root/update} alone; every refused row gives nothing.
    QStringList commands;
    if (ran)
        commands << f.path("update");
    if (done)
        commands << "sync" << "reboot";
    QCOMPARE(f.commandsBesideStickDetection(), commands);
}


// QTEST_MAIN supplies main(), which builds the application and runs every private slot of this
// class.
QTEST_MAIN(TestUsbCopies)
#include "tst_usb_copies.moc"
