// The super DMX page in the running window: the device tables and their summary, check mode with
// the panel simulator's poll replies, the device colours, the cue grid's texts, arrows, paging and
// links, the cue keys' lock and long touch, the direction and scene buttons.

#include "drawncontrast.h"
#include "loopthreadopens.h"
#include "superdmxfixture.h"
#include "waitfor.h"

#include "app/my_icon.h"

#include <QApplication>

#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

namespace {

/** The cell's background as a name: "red", "grey", "blue" or "none"; "unreadable" where its
 *  text colour contrasts less than 4.5:1 with that state colour. */
QString colour_of(const QTableWidgetItem *item)
{
    const QBrush brush = item->background();
    if (brush.style() == Qt::NoBrush || brush.color().alpha() == 0)
        return "none";
    if (screen::contrast(item->foreground().color(), brush.color()) < 4.5)
        return "unreadable";
    if (brush.color() == QColor(Qt::red))
        return "red";
    if (brush.color() == QColor(0x80, 0x80, 0x80))
        return "grey";
    if (brush.color() == QColor(Qt::blue))
        return "blue";
    return brush.color().name();
}

/** Which of the three arrow pictures the cell shows. */
QString arrow_of(const QTableWidgetItem *item)
{
    const QImage shown = item->icon().pixmap(QSize(5, 50)).toImage();
    for (const char *name : {"down", "up", "null"}) {
        const QImage picture = QIcon(QStringLiteral(":/have_cue_%1.png").arg(name)).pixmap(QSize(5, 50)).toImage();
        if (picture == shown)
            return name;
    }
    return "?";
}

const QByteArray eightBars = scene_devices("1@1,1@9,1@17,1@25,1@33,1@41,1@49,1@57");

} // namespace

class TestSuperDmxPage : public QObject
{
    Q_OBJECT
    SuperDmxFixture f;

    QTableWidget *devices() const { return f.widget<QTableWidget>("tableWidget_super_dev"); }
    QTableWidget *overview() const { return f.widget<QTableWidget>("tableWidget_super_dev_d"); }
    QTableWidget *grid() const { return f.widget<QTableWidget>("tableWidget_super_cue"); }

    /** Presses the grid cell (row, column) as a finger does: press, then lift; a long touch is
     *  held until the cell's hold time the press started has run out. */
    void touchCue(int row, int column, bool longTouch = false)
    {
        grid()->scrollToItem(grid()->item(row, column));
        const QPoint at = grid()->visualItemRect(grid()->item(row, column)).center();
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, at);
        if (longTouch)
            WAIT_VERIFY(!cue_table_timer.isActive());
        QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, at);
    }

    void touchDevice(int position)
    {
        const QPoint at = devices()->visualItemRect(devices()->item(position / 8, position % 8)).center();
        QTest::mouseClick(devices()->viewport(), Qt::LeftButton, {}, at);
    }

    QPushButton *key(int column) const
    {
        return f.widget<QPushButton>(QStringLiteral("pushButton_key%1").arg(column + 1).toLatin1().constData());
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.close(); }

    void deviceTable_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("first");           // cell 0 of the device table
        QTest::addColumn<QString>("firstOverview");   // cell 0 of the overview
        QTest::newRow("packed 8-channel") << "1@1,1@9,1@17" << "Device No. 3        Address range : 1 ~ 24 FULL"
                                          << "1. Eight Ch / 1" << "1. Eight Ch / 1";
        QTest::newRow("a gap") << "1@1,1@9,1@18" << "Device No. 3        Address range : 1 ~ 25"
                               << "1. Eight Ch / 1" << "1. Eight Ch / 1";
        QTest::newRow("4 then 8 channels") << "2@1,1@5" << "Device No. 2        Address range : 1 ~ 12 FULL"
                                           << "1. Four / 1" << "1. Four / 1";
        // A long name stays whole: the grid breaks it at its spaces where its column needs.
        QTest::newRow("22 characters") << "0@1" << "Device No. 1        Address range : 1 ~ 8 FULL"
                                       << "1. Fifteen Letters / 1" << "1. Fifteen Letters / 1";
        QTest::newRow("no device") << "" << "Device No. 0" << "" << "";
        QTest::newRow("type not in the library") << "7@3" << "Device No. 1        Address range : 3 ~ 2 FULL"
                                                 << "1.  / 3" << "1.  / 3";
    }
    void deviceTable()
    {
        QFETCH(QString, scene);
        QFETCH(QString, summary);
        QFETCH(QString, first);
        QFETCH(QString, firstOverview);
        f.open(scene_devices(scene), QByteArray());
        QCOMPARE(f.widget<QLabel>("label_dev_info")->text(), summary);
        QCOMPARE(devices()->item(0, 0)->text(), first);
        QVERIFY(devices()->wordWrap());
        QCOMPARE(overview()->item(0, 0)->text(), firstOverview);
        // The cells past the scene are empty and cannot be selected.
        QCOMPARE(devices()->item(31, 7)->text(), QString());
        QVERIFY(!(devices()->item(31, 7)->flags() & Qt::ItemIsSelectable));
        QCOMPARE(bool(devices()->item(0, 0)->flags() & Qt::ItemIsSelectable), !scene.isEmpty());
    }

    // Check mode polls the devices through the DMX link; the simulator answers two of three.
    void checkModeShowsReplies()
    {
        f.open(scene_devices("1@1,1@9,1@17"), QByteArray());
        f.sim->setDeviceReply(1, 0xC5);
        f.sim->setDeviceReply(9, 0x14);
        const int height = devices()->rowHeight(0);
        f.click("pushButton_check");
        QVERIFY(check_flag);
        QCOMPARE(devices()->rowHeight(5), 2 * height);
        QCOMPARE(overview()->item(0, 0)->text(), QString("1. Eight Ch / 1\n< ... >"));
        QStringList polled;
        for (int i = 0; i < 200; ++i) {
            f.pass();
            QThread::usleep(300);
            polled = QStringList{overview()->item(0, 0)->text(), overview()->item(0, 1)->text(), overview()->item(0, 2)->text()};
            if (polled.at(0).endsWith("E1 >") && polled.at(1).endsWith("100 >") && i > 60)
                break;
        }
        QCOMPARE(polled, QStringList({"1. Eight Ch / 1\n< E1 >", "2. Eight Ch / 9\n< 100 >", "3. Eight Ch / 17\n< ... >"}));
        QVERIFY(std::any_of(f.sim->dmxFrames().begin(), f.sim->dmxFrames().end(),
                            [](const ReceivedDmxFrame &frame) { return frame.command() == 0xAD; }));

        // The overview's button turns it off: the codes go, the rows return.
        f.click("pushButton_more");
        f.click("pushButton_check_2");
        QVERIFY(!check_flag);
        QCOMPARE(overview()->item(0, 0)->text(), QString("1. Eight Ch / 1"));
        QCOMPARE(devices()->rowHeight(5), height);
    }

    // Devices by state: safe values out (blue, a type with a safe channel), running (red with DMX
    // output on, grey without), disabled (struck out, dimmer text, no colour).
    void deviceColours()
    {
        f.open(scene_devices("0@1,1@9,0@17!"), scene_cue(0, 0, "dir=0;time_d=5000;dev_id=1,2,;effect_select=0,0,"));
        QVERIFY(devices()->item(0, 2)->font().strikeOut());
        QCOMPARE(devices()->item(0, 2)->foreground().color(), QColor(155, 155, 155));
        QCOMPARE(devices()->item(0, 0)->foreground().color(), QColor(255, 255, 255));
        safe_ch_key_flag = true;
        f.pass();
        QCOMPARE(colour_of(devices()->item(0, 0)), QString("blue"));
        QCOMPARE(colour_of(overview()->item(0, 0)), QString("blue"));
        QCOMPARE(colour_of(devices()->item(0, 1)), QString("none"));
        QCOMPARE(colour_of(devices()->item(0, 2)), QString("none"));

        // Panel key 1 with DMX armed: both devices run.
        f.panel_keys(0x0800 | 0x0080);
        f.passes(3);
        QCOMPARE(colour_of(devices()->item(0, 0)), QString("red"));
        QCOMPARE(colour_of(devices()->item(0, 1)), QString("red"));
        QCOMPARE(colour_of(grid()->item(0, 0)), QString("red"));
        safe_ch_key_flag = false;
        f.passes(1);
        QCOMPARE(colour_of(devices()->item(0, 1)), QString("grey"));
        QCOMPARE(colour_of(grid()->item(0, 0)), QString("red"));   // recoloured on the next start or stop
    }

    // Pressing devices: a second device of the same type joins the selection, another type
    // replaces it; the effect box shows the type's effects.
    void devicePress()
    {
        f.open(scene_devices("1@1,1@9,2@17"), QByteArray());
        touchDevice(0);
        QCOMPARE(f.widget<QLineEdit>("lineEdit_super_dev_name")->text(), QString("Eight Ch"));
        QCOMPARE(f.widget<QComboBox>("comboBox_super_effect")->count(), 1);
        touchDevice(1);
        QCOMPARE(devices()->selectedItems().size(), 2);
        touchDevice(2);
        QCOMPARE(devices()->selectedItems().size(), 1);
        QCOMPARE(f.widget<QLineEdit>("lineEdit_super_dev_name")->text(), QString("Four"));
        QCOMPARE(f.widget<QComboBox>("comboBox_super_effect")->itemText(0), QString("Run"));
        touchDevice(2);   // deselects the last one: the panel empties
        QVERIFY(devices()->selectedItems().isEmpty());
        QCOMPARE(f.widget<QLineEdit>("lineEdit_super_dev_name")->text(), QString());
        QCOMPARE(tableWidget_super_dev_id_old, -1);
        touchDevice(20);   // an empty cell
        QVERIFY(devices()->selectedItems().isEmpty());
        f.click("pushButton_select_clear");
    }

    void cueTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("1~8 to the right") << 0 << 0 << "Eight Ch\nGo\n 1~8 / Y / →";
        QTest::newRow("custom") << 0 << 1 << "Eight Ch\ncustom\n 2~3 / N / ←";
        QTest::newRow("dir 9") << 0 << 2 << "Eight Ch\nGo\n 4~4 / Y / ";
        QTest::newRow("device 99") << 0 << 3 << "\n\n 99~99 / Y / →←";
        QTest::newRow("effect 7") << 0 << 4 << "Eight Ch\n\n 1~1 / Y / ←→";
        QTest::newRow("no row 0") << 0 << 5 << "";
        QTest::newRow("row 1") << 1 << 5 << "Eight Ch\nGo\n 5~6 / Y / ↑↑↑";
    }
    void cueTexts()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        f.open(eightBars, scene_cue(0, 0, "dir=1;all_or_not=Y;dev_id=1,2,3,4,5,6,7,8,;effect_select=0,0,0,0,0,0,0,0,")
                              + scene_cue(1, 0, "dir=2;all_or_not=N;custom=yes;dev_id=2,3,;effect_select=0,0,")
                              + scene_cue(2, 0, "dir=9;all_or_not=Y;dev_id=4,;effect_select=0,")
                              + scene_cue(3, 0, "dir=3;all_or_not=Y;dev_id=99,;effect_select=0,")
                              + scene_cue(4, 0, "dir=4;all_or_not=Y;dev_id=1,;effect_select=7,")
                              + scene_cue(5, 1, "dir=0;all_or_not=Y;dev_id=5,6,;effect_select=0,0,"));
        QCOMPARE(grid()->item(row, column)->text(), text);
        QCOMPARE(grid()->item(row, column)->textAlignment(), int(Qt::AlignCenter));
    }

    // Custom values in use add " / V" at the next refresh (here: a page there and back).
    void customValuesMark()
    {
        f.open(eightBars, scene_cue(0, 0, "dir=1;all_or_not=Y;dev_id=1,2,;effect_select=0,0,"));
        cue[0][0].custom_value_used = true;
        f.click("pushButton_page_add");
        f.click("pushButton_page_sub");
        QCOMPARE(grid()->item(0, 0)->text(), QString("Eight Ch\nGo\n 1~2 / Y / → / V"));
    }

    void paging_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<int>("page");
        QTest::newRow("below the first") << QStringList{"pushButton_page_sub"} << "Current page is 1" << "1~8" << 0;
        QTest::newRow("next") << QStringList{"pushButton_page_add"} << "Current page is 2" << "9~16" << 1;
        QTest::newRow("overview buttons") << QStringList{"pushButton_more", "pushButton_page_add_2", "pushButton_page_add_2",
                                                         "pushButton_page_sub_2"}
                                          << "Current page is 2" << "9~16" << 1;
        QStringList sixteen;
        for (int i = 0; i < 16; ++i)
            sixteen << "pushButton_page_add";
        QTest::newRow("past the last") << sixteen << "Current page is 16" << "121~128" << 15;
    }
    void paging()
    {
        QFETCH(QStringList, buttons);
        QFETCH(QString, info);
        QFETCH(QString, labels);
        QFETCH(int, page);
        f.open(eightBars, scene_cue(8, 0, "dir=1;dev_id=1,;effect_select=0,;picture_path=/tmp/x);") + scene_cue(124, 0, "dev_id=2,;effect_select=0,"));
        QCOMPARE(f.widget<QLabel>("label_cue_current_page")->text(), QString("1~8"));
        for (const QString &button : buttons)
            f.click(button.toLatin1().constData());
        QCOMPARE(current_cue_page, page);
        QCOMPARE(f.info(), info);
        QCOMPARE(f.widget<QLabel>("label_cue_current_page")->text(), labels);
        QCOMPARE(f.widget<QLabel>("label_cue_current_page_2")->text(), labels);
        // Key faces: "key" and the number; a picture outside the scene's folder is no picture.
        QCOMPARE(key(0)->text(), QStringLiteral("key%1").arg(8 * page + 1));
        QVERIFY(!key(0)->styleSheet().contains("/tmp/x"));
        QCOMPARE(grid()->item(0, 4)->text().isEmpty(), page != 15);
    }

    // The arrows tell of rows scrolled out of view; cells the position does not name keep theirs.
    void arrows_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("cells");   // "row,column=arrow" of the cells named at the position
        QTest::newRow("top") << 0 << "1,0=down 1,1=down 1,2=null 0,7=null";
        QTest::newRow("middle") << 1 << "1,0=up 2,0=down 2,1=null 1,1=up";
        QTest::newRow("bottom") << 2 << "2,0=up 2,1=up 3,2=null";
    }
    void arrows()
    {
        QFETCH(int, position);
        QFETCH(QString, cells);
        QByteArray cues;
        for (int r = 0; r < 4; ++r)
            cues += scene_cue(0, r, "dev_id=1,;effect_select=0,");
        for (int r = 0; r < 3; ++r)
            cues += scene_cue(1, r, "dev_id=1,;effect_select=0,");
        f.open(eightBars, cues);
        grid()->verticalScrollBar()->setValue(position);
        for (const QString &cell : cells.split(' ')) {
            const int row = cell.section(',', 0, 0).toInt();
            const int column = cell.section(',', 1).section('=', 0, 0).toInt();
            QCOMPARE(cell.section('=', 0, 0) + '=' + arrow_of(grid()->item(row, column)), cell);
        }
    }

    // Selecting a cue fills the cue panel, selects its devices and the key; holding a row-0 cell
    // for a second starts linkage editing, whose presses move the range; a page change ends it.
    void selectAndLink()
    {
        QByteArray cues;
        for (int k = 0; k < 6; ++k)
            cues += scene_cue(k, 0, QStringLiteral("dir=%1;time_d=2500;time_t=300;time_c=11;dev_id=%2,3,;effect_select=0,0,")
                                        .arg(k % 2).arg(k + 1));
        cues += scene_cue(1, 0, "linkage_right=yes") + scene_cue(2, 0, "linkage_left=yes;linkage_right=yes")
            + scene_cue(3, 0, "linkage_left=yes");
        f.open(eightBars, cues);
        touchCue(0, 1);
        QCOMPARE(f.widget<QLineEdit>("lineEdit_time_d")->text(), QString("2.5"));
        QCOMPARE(f.widget<QLineEdit>("lineEdit_time_t")->text(), QString("0.30"));
        QCOMPARE(f.widget<QLineEdit>("lineEdit_time_c")->text(), QString("infinite"));
        QCOMPARE(f.widget<QLineEdit>("lineEdit_super_dev_name")->text(), QString("Eight Ch"));
        QCOMPARE(devices()->selectedItems().size(), 2);
        QCOMPARE(tableWidget_super_dev_id_old, 1);
        QCOMPARE(tableWidget_super_dev_lib_old, 1);
        touchCue(0, 2);   // pattern 0: no trigger delay
        QVERIFY(!f.widget<QLineEdit>("lineEdit_time_t")->isEnabled());
        QCOMPARE(f.widget<QLineEdit>("lineEdit_time_t")->text(), QString());

        auto *bar2 = f.widget<QLabel>("label_cue_linkage_2");
        QVERIFY(bar2->isVisibleTo(f.window.get()));
        QCOMPARE(bar2->geometry(), QRect(10 + 154 * 2, 545, 154, 3));
        QCOMPARE(f.widget<QLabel>("label_cue_linkage_1")->geometry(), QRect(20 + 154, 545, 144, 3));
        QVERIFY(!f.widget<QLabel>("label_cue_linkage_5")->isVisibleTo(f.window.get()));

        touchCue(1, 2, true);   // row 1: no editing
        touchCue(0, 5);
        touchCue(0, 2, true);   // keys 2 to 4 (columns 1 to 3)
        QCOMPARE(bar2->styleSheet(), QString("background-color: rgb(200, 200, 200);"));
        touchCue(0, 4);         // extends to key 5
        QVERIFY(cue[3][0].linkage_right && cue[4][0].linkage_left);
        QVERIFY(!f.read("sys_cue0.lib").contains("cue[4][0]:linkage_left       = yes"));
        touchCue(0, 1);         // cuts key 2 off
        QVERIFY(!cue[1][0].linkage_right && !cue[2][0].linkage_left);
        QVERIFY(!f.widget<QLabel>("label_cue_linkage_1")->isVisibleTo(f.window.get()));

        // A page change ends editing as an ending press does: bars green, file written.
        f.click("pushButton_page_add");
        QCOMPARE(bar2->styleSheet(), QString("background-color: rgb(115, 210, 22);"));
        const QByteArray file = f.read("sys_cue0.lib");
        QVERIFY(file.contains("cue[4][0]:linkage_left       = yes"));
        QVERIFY(file.contains("cue[1][0]:linkage_right       = no"));
        f.click("pushButton_page_sub");
        touchCue(0, 0);   // an ordinary selection again, no editing
        QVERIFY(!cue[0][0].linkage_right);
    }

    // A short touch toggles the lock and its line in the cue file; a long touch (its release
    // included) and the second tap of a double tap leave it.
    void keyLock()
    {
        f.open(eightBars, scene_cue(2, 0, "dev_id=1,;effect_select=0,"));
        auto lockLine = [this] {
            const QByteArray file = f.read("sys_cue0.lib");
            const int at = file.indexOf("cue[2][0]:key_locked");
            return file.mid(at, file.indexOf('\n', at) - at);
        };
        QTest::mouseClick(key(2), Qt::LeftButton);
        QVERIFY(cue[2][0].key_locked);
        QCOMPARE(lockLine(), QByteArray("cue[2][0]:key_locked  = yes"));
        QVERIFY(key(2)->styleSheet().contains(":/lock.png"));
        QVERIFY(f.widget<QPushButton>("pushButton_key3_2")->styleSheet().contains(":/lock.png"));
        QTest::mouseClick(f.widget<QPushButton>("pushButton_key3_2"), Qt::LeftButton);
        QVERIFY(!cue[2][0].key_locked);
        QCOMPARE(lockLine(), QByteArray("cue[2][0]:key_locked  = no"));

        // Long touch: the editing face; the release does not toggle.
        QTest::mousePress(key(2), Qt::LeftButton);
        WAIT_VERIFY(!key_timer.isActive());
        QVERIFY(key(2)->styleSheet().startsWith(f.window->style_cue_key_editing));
        QTest::mouseRelease(key(2), Qt::LeftButton);
        QVERIFY(!cue[2][0].key_locked);
        // The long touch opened the key's picture editor over the page; "X" closes it.
        my_icon *editor = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            editor = editor ? editor : qobject_cast<my_icon *>(widget);
        QVERIFY(editor && editor->isVisible());
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButton_close"), Qt::LeftButton);
        QVERIFY(!editor->isVisible());

        // A double tap toggles once.
        const QPoint centre = key(2)->mapTo(f.window.get(), key(2)->rect().center());
        QTest::mouseDClick(f.window->windowHandle(), Qt::LeftButton, {}, centre);
        QVERIFY(cue[2][0].key_locked);

        // A key without a cue: no long touch, the file is written unchanged.
        QTest::mousePress(key(6), Qt::LeftButton);
        WAIT_VERIFY(!key_timer.isActive());
        QCOMPARE(key(6)->text(), QString("key7"));
        QTest::mouseRelease(key(6), Qt::LeftButton);
        QVERIFY(!cue[6][0].enable && !cue[6][0].key_locked);
    }

    // The window going while a key is held (the program quitting under a finger) lets the key go
    // without acting on it: no lock toggled, no scene written from the going window.
    void keyHeldAsTheWindowGoes()
    {
        f.open(eightBars, scene_cue(2, 0, "dev_id=1,;effect_select=0,"));
        const QByteArray scene = f.read("sys_cue0.lib");
        QTest::mousePress(key(2), Qt::LeftButton);
        f.window.reset();
        QVERIFY(!cue[2][0].key_locked);
        QCOMPARE(f.read("sys_cue0.lib"), scene);
    }

    void directions()
    {
        f.open(eightBars, scene_cue(0, 0, "dir=0;dev_id=1,2,;effect_select=0,0,"));
        f.click("pushButton_right");
        QCOMPARE(f.info(), QString("Which cue you want change?"));
        f.click("pushButton_left");
        QCOMPARE(f.info(), QString("which cue you want change?"));
        touchCue(0, 0);
        f.click("pushButton_side");
        QCOMPARE(cue[0][0].dir, 4);
        QVERIFY(grid()->item(0, 0)->text().endsWith("←→"));
        QVERIFY(f.read("sys_cue0.lib").contains("cue[0][0]:dir          = 4"));
        QCOMPARE(f.widget<QPushButton>("pushButton_side")->styleSheet(), f.window->style_button_selected);
        touchCue(1, 0);   // a disabled cell: the record changes, nothing else
        f.click("pushButton_right");
        QCOMPARE(cue[0][1].dir, 1);
        QCOMPARE(grid()->item(1, 0)->text(), QString());
    }

    void scenes()
    {
        f.write("sys_dev1.lib", scene_devices("2@100"));
        f.write("sys_cue1.lib", scene_cue(9, 0, "dev_id=1,;effect_select=0,"));
        f.open(eightBars, scene_cue(0, 0, "dev_id=1,;effect_select=0,"));
        // DMX armed: refused.
        dmxarm_key_flag = true;
        f.click("pushButton_dev_cue_F2");
        QCOMPARE(f.info(), QString("DMX Arm"));
        QCOMPARE(current_sys_dev_cue_index, 0);
        dmxarm_key_flag = false;

        // The same scene reads nothing and stops nothing.
        cue[0][0].running = true;
        f.write("sys_dev0.lib", scene_devices("2@1"));
        f.click("pushButton_dev_cue_F1");
        QCOMPARE(dev_super.size(), 8);
        QVERIFY(cue[0][0].running);

        // Another scene: the old cue file keeps a timing edit held in memory, the new files are
        // read, every row stops.
        cue[0][0].time_d = 4200;
        const LoopThreadOpens opens;
        f.click("pushButton_dev_cue_F2");
        QCOMPARE(current_sys_dev_cue_index, 1);
        QVERIFY(f.read("sys_cue0.lib").contains("cue[0][0]:time_d       = 4200"));
        settle_side_jobs();   // the new scene, read beside the loop
        QCOMPARE(opens.of({"sys_dev1.lib", "sys_cue1.lib"}), QStringList());
        QCOMPARE(dev_super.size(), 1);
        QCOMPARE(dev_super.first().addr, 100);
        QVERIFY(!cue[0][0].enable && !cue[0][0].running);
        QVERIFY(cue[9][0].enable);
        QCOMPARE(f.widget<QLabel>("label_dev_info")->text(), QString("Device No. 1        Address range : 100 ~ 103 FULL"));
        QCOMPARE(f.widget<QPushButton>("pushButton_dev_cue_F2")->styleSheet(), f.window->style_button_selected);
        QCOMPARE(f.widget<QPushButton>("pushButton_dev_cue_F1")->styleSheet(), f.window->style_button);
    }

    // A cue file that cannot be written keeps the scene shown, with its edits in memory.
    void sceneSwitchNeedsTheSave()
    {
        f.write("sys_dev1.lib", scene_devices("2@100"));
        f.open(eightBars, scene_cue(0, 0, "dev_id=1,;effect_select=0,"));
        QVERIFY(QFile::remove(f.root.filePath("sys_cue0.lib")));
        QVERIFY(QDir(f.root.path()).mkdir("sys_cue0.lib"));
        cue[0][0].time_d = 4200;
        f.click("pushButton_dev_cue_F2");
        QVERIFY(QDir(f.root.path()).rmdir("sys_cue0.lib"));
        QCOMPARE(current_sys_dev_cue_index, 0);
        QCOMPARE(cue[0][0].time_d, 4200);
        QCOMPARE(dev_super.size(), 8);
        QCOMPARE(f.info(), QString("Scene save failed!"));
        QCOMPARE(f.widget<QPushButton>("pushButton_dev_cue_F1")->styleSheet(), f.window->style_button_selected);
        QCOMPARE(f.widget<QPushButton>("pushButton_dev_cue_F2")->styleSheet(), f.window->style_button);
    }

    // Opening while DMX is armed blinks the refusal; Add Device stops the cues and opens the
    // library editor, whose back button returns to the scene read again.
    void openingAndAddDevice()
    {
        f.open(eightBars, scene_cue(0, 0, "dev_id=1,;effect_select=0,"));
        f.click("pushButton_back");
        QCOMPARE(f.page(), int(MainWindow::PageHome));
        dmxarm_key_flag = true;
        f.click("pushButton_main_superdmx");
        QCOMPARE(f.page(), int(MainWindow::PageHome));
        QCOMPARE(f.info(), QString("Please Disarm : DMX!"));
        WAIT_COMPARE(status_lines().count("Please Disarm : DMX!"), 3);
        dmxarm_key_flag = false;
        f.click("pushButton_main_superdmx");
        settle_side_jobs();
        cue[0][0].running = cue[0][0].key_active = true;
        f.click("pushButton_add_device");
        QCOMPARE(f.page(), int(MainWindow::PageLibraryEditor));
        QVERIFY(!cue[0][0].running && !cue[0][0].key_active);
        f.write("sys_dev0.lib", scene_devices("2@1"));
        f.click("pushButton_back");
        QCOMPARE(f.page(), int(MainWindow::PageSuperDmx));
        settle_side_jobs();
        QCOMPARE(f.widget<QLabel>("label_dev_info")->text(), QString("Device No. 1        Address range : 1 ~ 4 FULL"));
        QCOMPARE(f.widget<QLineEdit>("lineEdit_time_d")->text(), QString("1.0"));
    }

    // Without a touch the page goes full screen after the idle time, warned 3 s before; a touch
    // brings the cue panel back.
    void fullScreen()
    {
        page_super_dmx_full_screen_time = 5;
        f.open(eightBars, QByteArray());
        tick_page_super_dmx = 1;
        f.passes(200);
        QCOMPARE(f.info(), QString("CUE Setting disappear in 3 seconds"));
        QVERIFY(!flag_page_super_dmx_disp_all);
        f.passes(300);
        QVERIFY(flag_page_super_dmx_disp_all);
        QVERIFY(!f.widget("stackedWidget_cue_setting_and_value")->isVisibleTo(f.window.get()));
        QCOMPARE(devices()->geometry(), QRect(QPoint(10, 90), QPoint(1269, 449)));
        qApp->installEventFilter(f.window.get());
        QTest::mouseClick(devices()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        qApp->removeEventFilter(f.window.get());
        f.passes(1);
        QVERIFY(!flag_page_super_dmx_disp_all);
        QVERIFY(f.widget("stackedWidget_cue_setting_and_value")->isVisibleTo(f.window.get()));
        QCOMPARE(devices()->geometry(), QRect(QPoint(10, 90), QPoint(991, 449)));
        page_super_dmx_full_screen_time = 20;
    }
};

QTEST_MAIN(TestSuperDmxPage)
#include "tst_superdmx_page.moc"
