// Patching devices of the library editor's selected type into scene 0, assigning devices to cue
// rows with OK, and the three deletes, driven by the page's buttons and cells; the scene files
// are read back as text.

#include "superdmxeditfixture.h"

#include "dmx/cue_values.h"

#include <QComboBox>
#include <QDir>
#include <QTreeWidget>

namespace {

// The values are row indices of the user library's top-level tree items, and each matches the type
// id in the device strings: Eight gives "1:0", Sixteen "1:1", Other "1:3".
enum Type { Eight = 0, Sixteen = 1, Ten = 2, Other = 3 };

} // namespace

// Each test function opens a fresh scene through the shared fixture and then drives the page's
// buttons and cells. It checks the status lines, the message boxes and the scene files the page
// writes.
class TestSuperDmxPatching : public QObject
{
    Q_OBJECT
    SuperDmxEditFixture f;

    /** The library page with a type of the user library selected in its tree. */
    void selectType(int type)
    {
        // The add-device press only happens when the page is not already the library editor, so a
        // second call does not press it again.
        if (f.page() != int(MainWindow::PageLibraryEditor))
            f.click("pushButton_add_device");
        QCOMPARE(f.page(), int(MainWindow::PageLibraryEditor));
        // The user library button is pressed on every call, so the tree's top-level rows are the
        // ones the Type values index.
        f.click("pushButton_lib_user");
        auto *tree = f.widget<QTreeWidget>("treeWidget_lib");
        QTreeWidgetItem *item = tree->topLevelItem(type);
        QVERIFY(item);
        // The press goes to the viewport at the centre of the item's rectangle, as a mouse would.
        // The check below then confirms that current_node follows the row index.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QCOMPARE(current_node, type);
        // The log is cleared so that the caller's statusLines() holds only the lines of the action
        // under test.
        logged_lines().clear();
    }

    // Formats dev_super in its stored order with the same "lib:id@addr" notation that f.open
    // takes, so lib 1, id 0 at address 9 gives "1:0@9". The expected results show the list kept in
    // address order after an Add.
    QString addresses() const
    {
        QStringList list;
        for (const device_super &d : qAsConst(dev_super))
            list << QStringLiteral("%1:%2@%3").arg(d.lib).arg(d.id).arg(d.addr);
        return list.join(QLatin1Char(' '));
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    // The fixture lives for the whole run, and cleanup closes the scene after every test function,
    // so each one starts with its own f.open.
    void cleanup() { f.close(); }

    // The count clamps to [1,256]: minus at 1 stays at 1, and plus at 256 stays at 256. An empty
    // field counts as out of range: minus gives 1 and plus gives 256.
    void countButtons_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        QTest::newRow("minus at 1") << "1" << "pushButton_dev_count_sub" << "1";
        QTest::newRow("minus at 5") << "5" << "pushButton_dev_count_sub" << "4";
        QTest::newRow("plus at 255") << "255" << "pushButton_dev_count_add" << "256";
        QTest::newRow("plus at 256") << "256" << "pushButton_dev_count_add" << "256";
        QTest::newRow("minus on empty") << "" << "pushButton_dev_count_sub" << "1";
        QTest::newRow("plus on empty") << "" << "pushButton_dev_count_add" << "256";
    }
    void countButtons()
    {
        QFETCH(QString, count);
        QFETCH(QString, button);
        QFETCH(QString, result);
        f.open({});
        selectType(Eight);
        f.widget<QLineEdit>("lineEdit_dev_count")->setText(count);
        // f.click takes a char pointer; the Latin-1 temporary lives until the end of this full
        // expression.
        f.click(button.toLatin1().constData());
        QCOMPARE(f.text("lineEdit_dev_count"), result);
    }

    // Eight devices are 8 channels wide. With devices at 1..8 and 20..27, AUTO for one device
    // proposes 9, because 9..16 ends before 20. Two devices need 16 channels and the gap 9..19
    // holds only 11, so AUTO proposes 28 after the last device.
    void autoAndAdd_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("start");        // typed; "auto" presses AUTO first
        QTest::addColumn<QString>("proposal");     // the start field after AUTO
        QTest::addColumn<QString>("result");       // the devices after Add, or the refusal
        QTest::addColumn<bool>("red");

        const QStringList two = {"1:0@1", "1:0@20"};
        // These rows also show that Add keeps dev_super sorted by address: the device at 9 lands
        // between 1 and 20.
        QTest::newRow("auto into the gap") << two << int(Eight) << "1" << "auto" << "9" << "1:0@1 1:0@9 1:0@20" << false;
        QTest::newRow("auto after the last") << two << int(Eight) << "2" << "auto" << "28"
                                             << "1:0@1 1:0@20 1:0@28 1:0@36" << false;
        QTest::newRow("auto in front") << QStringList{"1:0@17"} << int(Eight) << "2" << "auto" << "1"
                                       << "1:0@1 1:0@9 1:0@17" << false;
        QTest::newRow("auto on an empty scene") << QStringList{} << int(Sixteen) << "1" << "auto" << "1" << "1:1@1" << false;
        // Sixteen devices are 16 channels wide. Four of them from 449 end at 449 + 4×16 − 1 = 512,
        // the last channel, while the next row's start of 450 would need channel 513.
        QTest::newRow("four to the end") << QStringList{} << int(Sixteen) << "4" << "449" << "449"
                                         << "1:1@449 1:1@465 1:1@481 1:1@497" << false;
        QTest::newRow("one channel past 512") << QStringList{} << int(Sixteen) << "4" << "450" << "450"
                                              << "Error: start_addr + dev_count > 512" << true;
        QTest::newRow("start 0") << QStringList{} << int(Eight) << "1" << "0" << "0" << "Error: start addr range : [1,512]"
                                 << true;
        QTest::newRow("no count") << QStringList{} << int(Eight) << "" << "1" << "1" << "Error: device count" << true;
        QTest::newRow("count 0") << QStringList{} << int(Eight) << "0" << "1" << "1" << "Error: dev count range : [1,256]"
                                 << true;
        // Start 5 would cover 5..12, which meets the device at 1..8. The refusal is a message box,
        // not a status line, so the red column goes unchecked here.
        QTest::newRow("overlap") << QStringList{"1:0@1", "1:0@17"} << int(Eight) << "1" << "5" << "5" << "box Address error!"
                                 << false;
        // A device whose type the library lacks is one channel wide.
        QTest::newRow("unknown type") << QStringList{"1:9@10"} << int(Eight) << "1" << "2" << "2" << "1:0@2 1:9@10" << false;
        QTest::newRow("after unknown type") << QStringList{"1:9@10"} << int(Eight) << "1" << "11" << "11"
                                            << "1:9@10 1:0@11" << false;
    }
    void autoAndAdd()
    {
        QFETCH(QStringList, devices);
        QFETCH(int, type);
        QFETCH(QString, count);
        QFETCH(QString, start);
        QFETCH(QString, proposal);
        QFETCH(QString, result);
        QFETCH(bool, red);
        f.open(devices);
        // The device file is kept from before the press so that every refusal can be shown to
        // leave it untouched.
        const QByteArray before = f.deviceFile();
        selectType(type);
        f.widget<QLineEdit>("lineEdit_dev_count")->setText(count);
        if (start == "auto")
            f.click("pushButton_dev_addr_auto");
        else
            f.widget<QLineEdit>("lineEdit_dev_start_addr")->setText(start);
        QCOMPARE(f.text("lineEdit_dev_start_addr"), proposal);
        f.click("pushButton_dev_add");
        // The result column picks the check by its prefix: "box " for a message box with the
        // prefix removed, "Error" for a status line and its colour, and anything else for a device
        // list.
        if (result.startsWith("box ")) {
            QCOMPARE(f.boxes, QStringList{result.mid(4)});
            QCOMPARE(f.deviceFile(), before);
        } else if (result.startsWith("Error")) {
            QCOMPARE(f.statusLines(), QStringList{result});
            QCOMPARE(f.statusRed(), red);
            QCOMPARE(f.deviceFile(), before);
        } else {
            QCOMPARE(addresses(), result);
            QCOMPARE(f.statusLines(), QStringList{"Added successfully!"});
            // Read back by the program's own reader from the written file.
            dev_super.clear();
            // Reading scene 0's device file back proves that the written file, not only memory,
            // holds the new list.
            lib_file_process->read_sys_file(current_sys_dev_path[0]);
            QCOMPARE(addresses(), result);
        }
    }

    void insertRenumbersCues()
    {
        // Cue row 0 holds devices 1 and 2; row 1 holds device 2.
        f.open({"1:0@1", "1:0@17"}, scene_cue(0, 0, "1,2,", "0,0,") + scene_cue(1, 0, "2,", "1,"));
        selectType(Eight);
        f.widget<QLineEdit>("lineEdit_dev_start_addr")->setText("9");
        f.click("pushButton_dev_add");
        // Inserting at 9 moves the device at 17 from number 2 to number 3. The cue rows' dev_id
        // lists follow that renumbering: "1,2," becomes "1,3," and "2," becomes "3,".
        QCOMPARE(addresses(), QString("1:0@1 1:0@9 1:0@17"));
        const QByteArray cues = f.cueFile();
        QCOMPARE(f.lines(cues, "cue[0][0]:dev_id"), QStringList{"cue[0][0]:dev_id = 1,3,"});
        QCOMPARE(f.lines(cues, "cue[0][0]:all_or_not"), QStringList{"cue[0][0]:all_or_not = N"});
        QCOMPARE(f.lines(cues, "cue[1][0]:dev_id"), QStringList{"cue[1][0]:dev_id = 3,"});
        // A new device takes the switched-off state of its type.
        f.close();
        f.open({"1:0@1!"});
        selectType(Eight);
        f.widget<QLineEdit>("lineEdit_dev_start_addr")->setText("9");
        f.click("pushButton_dev_add");
        QCOMPARE(f.lines(f.deviceFile(), "dev[1]_disable"), QStringList{"dev[1]_disable = yes"});
    }

    void addFailsToWrite()
    {
        f.open({});
        // A folder where the device file goes: it cannot be replaced (also as root).
        QFile::remove(current_sys_dev_path[0]);
        // mkpath leaves a directory at the device file's path, so the save has to fail.
        QVERIFY(QDir().mkpath(current_sys_dev_path[0]));
        selectType(Eight);
        f.widget<QLineEdit>("lineEdit_dev_start_addr")->setText("1");
        f.click("pushButton_dev_add");
        QCOMPARE(f.statusLines(), QStringList{"Scene save failed!"});
        QVERIFY(f.statusRed());
        // rmdir succeeds only on an empty directory, and it removes the directory before the next
        // test opens a scene there.
        QVERIFY(QDir().rmdir(current_sys_dev_path[0]));
    }

    // Scene of four devices: three Eight at 1, 9 and 17, then one of type id 3 at 25. Positions 2
    // and 3 therefore have different types.
    void okRefusals_data()
    {
        QTest::addColumn<QByteArray>("cues");
        QTest::addColumn<QList<int>>("devices");   // pressed device positions; two or more: drawn across
        QTest::addColumn<int>("cueRow");           // pressed cue cell in column 0, -1 none
        QTest::addColumn<QString>("timing");       // "field=text" typed first, or empty
        QTest::addColumn<QString>("refusal");      // status line or "box ..."
        QTest::addColumn<int>("pointedRow");       // the cue cell selected afterwards

        QTest::newRow("no cue cell") << QByteArray() << QList<int>{0} << -1 << "" << "Save nothing!" << -1;
        QTest::newRow("no device") << QByteArray() << QList<int>{} << 0 << "" << "Selected device NULL!" << 0;
        QTest::newRow("two types") << QByteArray() << QList<int>{2, 3} << 0 << "" << "box Different devices!" << 0;
        // Pressing row 2 while the key has no rows moves the selection back to row 0 without a
        // status line. With row 0 in use, the next row moves it to row 1, right below the used
        // row.
        QTest::newRow("row 2 of an empty key") << QByteArray() << QList<int>{0} << 2 << "" << "" << 0;
        QTest::newRow("row 2 under row 0") << scene_cue(0, 0, "1,", "0,") << QList<int>{0} << 2 << "" << "" << 1;
        QTest::newRow("duration 0.0") << QByteArray() << QList<int>{0} << 0 << "lineEdit_time_d=0.0" << "box Timing error!"
                                      << 0;
    }
    void okRefusals()
    {
        QFETCH(QByteArray, cues);
        QFETCH(QList<int>, devices);
        QFETCH(int, cueRow);
        QFETCH(QString, timing);
        QFETCH(QString, refusal);
        QFETCH(int, pointedRow);
        f.open({"1:0@1", "1:0@9", "1:0@17", "1:3@25"}, cues);
        const QByteArray before = f.cueFile();
        // As an operator: the cue cell first (its press shows that cue's devices), then the devices.
        if (cueRow >= 0)
            f.pressCue(cueRow, 0);
        if (devices.size() == 1)
            f.pressDevice(devices.first());
        else if (devices.size() > 1)
            f.dragDevices(devices.first(), devices.last());
        // The timing text splits at its first '=' into the field's object name and the text to
        // type.
        if (!timing.isEmpty())
            f.widget<QLineEdit>(timing.section('=', 0, 0).toLatin1().constData())->setText(timing.section('=', 1));
        f.click("pushButton_superdmx_ok");
        if (refusal.startsWith("box "))
            QCOMPARE(f.boxes, QStringList{refusal.mid(4)});
        else
            QCOMPARE(f.statusLines(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // The cue file stays byte for byte the same in every refusal.
        QCOMPARE(f.cueFile(), before);
        const QModelIndexList selected = f.widget<QTableWidget>("tableWidget_super_cue")->selectionModel()->selectedIndexes();
        // With no selected cue cell the compared row is -1, matching the "no cue cell" row.
        QCOMPARE(selected.isEmpty() ? -1 : selected.first().row(), pointedRow);
        // Row 2 of key 0 is refused in every case, so it never becomes enabled.
        QVERIFY(!cue[0][2].enable);
    }

    void okAssigns()
    {
        f.open({"1:0@1", "1:0@9", "1:0@17", "1:0@25"});
        // pressCue takes the row first and then the column, while cue[][] is indexed by column
        // first and then row, so pressCue(0, 1) lands on cue[1][0].
        f.pressCue(0, 1);
        f.pressDevice(0);
        f.pressDevice(2);
        // The device press filled the effect box with the type's effects: E2 is two steps down.
        auto *effects = f.widget<QComboBox>("comboBox_super_effect");
        QCOMPARE(effects->count(), 3);
        effects->setFocus();
        // The effect box starts on its first entry; two Down keys reach index 2, which is E2. That
        // index is what effect_select stores for each device.
        QTest::keyClick(effects, Qt::Key_Down);
        QTest::keyClick(effects, Qt::Key_Down);
        QCOMPARE(effects->currentText(), QStringLiteral("E2"));
        f.click("pushButton_superdmx_ok");
        const QByteArray cues = f.cueFile();
        // Device positions 0 and 2 are saved as numbers 1 and 3.
        QCOMPARE(f.lines(cues, "cue[1][0]:dev_id"), QStringList{"cue[1][0]:dev_id = 1,3,"});
        QCOMPARE(f.lines(cues, "cue[1][0]:effect_select"), QStringList{"cue[1][0]:effect_select = 2,2,"});
        QCOMPARE(f.lines(cues, "cue[1][0]:all_or_not"), QStringList{"cue[1][0]:all_or_not = N"});
        QCOMPARE(f.lines(cues, "cue[1][0]:key_locked"), QStringList{"cue[1][0]:key_locked = yes"});
        // custom_value is compared as eight entries that are all 3.
        QCOMPARE(cue[1][0].custom_value, QVector<int>(8, 3).toList());
    }

    void okOnACustomRow()
    {
        // Devices 1 and 2 with effects 1 and 2; device 3 joins.
        f.open({"1:0@1", "1:0@9", "1:0@17"}, scene_cue(0, 0, "1,2,", "1,2,", true));
        // The cue's press selects its devices 1 and 2; device 3 is pressed to join them.
        f.pressCue(0, 0);
        f.pressDevice(2);
        f.click("pushButton_superdmx_ok");
        // The joining device 3 gets effect 0, while devices 1 and 2 keep their own effects, and
        // the row stays custom.
        QCOMPARE(cue[0][0].dev_id, QList<int>({1, 2, 3}));
        QCOMPARE(cue[0][0].effect_select, QList<int>({1, 2, 0}));
        QVERIFY(cue[0][0].custom);
        // Only device 2 stays: its effect alone, no longer custom.
        f.pressDevice(0);
        f.pressDevice(2);
        f.click("pushButton_superdmx_ok");
        QCOMPARE(f.lines(f.cueFile(), "cue[0][0]:effect_select"), QStringList{"cue[0][0]:effect_select = 2,"});
        QCOMPARE(f.lines(f.cueFile(), "cue[0][0]:custom"), QStringList{"cue[0][0]:custom = no"});
    }

    void deleteDevice()
    {
        // Cue row 0 holds devices 1, 2 and 3 with effects 0, 1 and 2; row 1 holds only device 2.
        f.open({"1:0@1", "1:0@9", "1:0@17"}, scene_cue(0, 0, "1,2,3,", "0,1,2,", true) + scene_cue(1, 0, "2,", "0,"));
        f.pressDevice(1);
        f.click("pushButton_delete_dev");
        QCOMPARE(f.statusLines(), QStringList{"Delete success!"});
        const QByteArray cues = f.cueFile();
        // Deleting device 2 removes it and its effect 1 from row 0, and device 3 is renumbered 2
        // while keeping its effect 2. Row 1 had no other device, so it is gone from the file.
        QCOMPARE(f.lines(cues, "cue[0][0]:dev_id"), QStringList{"cue[0][0]:dev_id = 1,2,"});
        QCOMPARE(f.lines(cues, "cue[0][0]:effect_select"), QStringList{"cue[0][0]:effect_select = 0,2,"});
        QCOMPARE(f.lines(cues, "cue[0][0]:all_or_not"), QStringList{"cue[0][0]:all_or_not = Y"});
        QVERIFY(f.lines(cues, "cue[1][0]").isEmpty());   // left without devices
        QCOMPARE(f.lines(f.deviceFile(), "dev_number"), QStringList{"dev_number = 2"});
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("nothingSelected");
        QTest::newRow("device") << "pushButton_delete_dev" << "Which device you want delete?";
        // Delete-all needs no selection, so its no-selection step is skipped.
        QTest::newRow("all") << "pushButton_delete_all" << "";
        QTest::newRow("cue") << "pushButton_delete_cue" << "Which cue you want delete?";
    }
    void deleteRefusals()
    {
        QFETCH(QString, button);
        QFETCH(QString, nothingSelected);
        const QByteArray name = button.toLatin1();
        f.open({"1:0@1", "1:0@9"}, scene_cue(0, 0, "1,", "0,") + scene_cue(1, 0, "2,", "0,"));
        const QByteArray devices = f.deviceFile();
        const QByteArray cues = f.cueFile();
        if (!nothingSelected.isEmpty()) {
            f.click(name.constData());
            QCOMPARE(f.statusLines(), QStringList{nothingSelected});
        }
        f.pressDevice(0);
        f.pressCue(0, 0);
        // A running row refuses at once.
        cue[1][0].running = true;
        logged_lines().clear();
        f.click(name.constData());
        QCOMPARE(f.statusLines(), QStringList{"Device running,can't delete!"});
        // The refusal comes before any question, so no box appears.
        QVERIFY(f.boxes.isEmpty());
        // A row a panel key starts while the question is open refuses after Yes.
        cue[1][0].running = false;
        // With del_confirm set the click reaches the question. The hook marks the row running
        // while the question is open, and the check after Yes must see that.
        del_confirm = true;
        meanwhile_next_dialog() = [] { cue[1][0].running = true; };
        logged_lines().clear();
        f.click(name.constData());
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.statusLines(), QStringList{"Device running,can't delete!"});
        QCOMPARE(f.deviceFile(), devices);
        QCOMPARE(f.cueFile(), cues);
        QCOMPARE(dev_super.size(), 2);
        QVERIFY(cue[0][0].enable);
        // No keeps everything too.
        cue[1][0].running = false;
        // This time the question is answered No.
        f.answers = {false};
        f.click(name.constData());
        QCOMPARE(dev_super.size(), 2);
        QVERIFY(cue[0][0].enable);
        QCOMPARE(f.cueFile(), cues);
    }

    void deleteAll()
    {
        f.open({"1:0@1", "1:0@9"}, scene_cue(0, 0, "1,", "0,"));
        f.click("pushButton_delete_all");
        // The only box is the question, and the delete goes on after it.
        QCOMPARE(f.boxes, QStringList{"delete_all?"});
        QCOMPARE(f.statusLines(), QStringList{"Delete all dev and cue success!"});
        QCOMPARE(f.lines(f.deviceFile(), "dev_number"), QStringList{"dev_number = 0"});
        QVERIFY(f.cueFile().isEmpty());
    }

    void deleteCueClearsLinks()
    {
        // Links chain row 0 to row 1 and row 1 to row 2, so cue[1][0] is linked on both sides.
        f.open({"1:0@1"}, scene_cue(0, 0, "1,", "0,") + scene_cue(1, 0, "1,", "0,") + scene_cue(2, 0, "1,", "0,")
                              + "cue[1][0]:linkage_right = yes\ncue[2][0]:linkage_left = yes\n"
                                "cue[0][0]:linkage_right = yes\ncue[1][0]:linkage_left = yes\n");
        QVERIFY(cue[1][0].linkage_right && cue[2][0].linkage_left);
        f.pressCue(0, 1);
        f.click("pushButton_delete_cue");
        QCOMPARE(f.statusLines(), QStringList{"Delete cue success!"});
        QVERIFY(!cue[1][0].enable);
        // Deleting the middle row clears the right link of the row before it and the left link of
        // the row after it, both in memory and in the file.
        QVERIFY(!cue[0][0].linkage_right);
        QVERIFY(!cue[2][0].linkage_left);
        const QByteArray cues = f.cueFile();
        QCOMPARE(f.lines(cues, "cue[0][0]:linkage_right"), QStringList{"cue[0][0]:linkage_right = no"});
        QCOMPARE(f.lines(cues, "cue[2][0]:linkage_left"), QStringList{"cue[2][0]:linkage_left = no"});
    }

    void deleteCueFailsToWrite()
    {
        f.open({"1:0@1"}, scene_cue(0, 0, "1,", "0,"));
        QFile::remove(current_sys_cue_path[0]);
        // As in addFailsToWrite, a directory at the cue file's path makes the save fail.
        QVERIFY(QDir().mkpath(current_sys_cue_path[0]));
        f.pressCue(0, 0);
        f.click("pushButton_delete_cue");
        QCOMPARE(f.statusLines(), QStringList{"Scene save failed!"});
        QVERIFY(QDir().rmdir(current_sys_cue_path[0]));
    }

    // Odd and even count device numbers from 1: odd picks positions 0, 2 and 4, and even picks
    // positions 1, 3 and 5.
    void selectByType_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("selected");
        // Four of "Eight", then two of "Other"; the 3rd to the 6th drawn across.
        QTest::newRow("even") << "pushButton_select_even" << QList<int>{1, 3, 5};
        QTest::newRow("odd") << "pushButton_select_odd" << QList<int>{0, 2, 4};
        QTest::newRow("same") << "pushButton_select_same" << QList<int>{0, 1, 2, 3, 4, 5};
    }
    void selectByType()
    {
        QFETCH(QString, button);
        QFETCH(QList<int>, selected);
        const QByteArray name = button.toLatin1();
        f.open({"1:0@1", "1:0@9", "1:0@17", "1:0@25", "1:3@33", "1:3@41"});
        f.click(name.constData());
        // With no device selected the buttons do nothing but ask for a benchmark.
        QCOMPARE(f.statusLines(), QStringList{"Need a benchmark"});
        f.dragDevices(2, 5);
        f.click(name.constData());
        QList<int> positions;
        for (const QModelIndex &index : f.widget<QTableWidget>("tableWidget_super_dev")->selectionModel()->selectedIndexes())
            positions << index.row() * 8 + index.column();
        // The positions are sorted because selectedIndexes() gives no set order.
        std::sort(positions.begin(), positions.end());
        QCOMPARE(positions, selected);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestSuperDmxPatching)
#include "tst_superdmx_patching.moc"
