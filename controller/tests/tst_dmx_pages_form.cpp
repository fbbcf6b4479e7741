// The form of the DMX pages (super DMX with its cue panels, library editor, simple DMX, overview):
// spot checks of named widgets, the cue keys' class, the tables' fixed items, the pictures the
// pages name, and what start-up sets on them (the cue setting panel shown, the input limits).

#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/mydoublevalidator.h"
#include "app/mypushbutton.h"
#include "formdetails.h"
#include "libraryroot.h"
#include "waitfor.h"
#include "simboard_fixture.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QIntValidator>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

namespace {

// The column names the form gives a table of eight unnamed columns.
#define EIGHT_PLACEHOLDERS "新建列|新建列|新建列|新建列|新建列|新建列|新建列|新建列"

// Each row gives a widget's object name, the class name the form gives it, its parent, its
// geometry as x, y, width, height, its text and a details string (table columns, rows and font
// size, a slider's range, value and steps, centring, auto-repeat). namedWidgets hands the whole
// table to add_form_rows and checks each row against the running window.
const FormWidget formWidgets[] = {
    // Super DMX page
    {"pushButton_select_even", "QPushButton", "page_2", {20, 40, 109, 31}, "Select Even", ""},
    {"pushButton_delete_all", "QPushButton", "page_2", {690, 40, 109, 31}, "Delete All", ""},
    // The device table's two lines and the cue grid's three fit their rows.
    {"tableWidget_super_dev", "QTableWidget", "page_2", {10, 90, 991, 360}, "", "columns " EIGHT_PLACEHOLDERS ", rows 32, 9 pt"},
    {"pushButton_center", "QPushButton", "page_2", {323, 500, 100, 31}, "→ ←", ""},
    {"pushButton_together", "QPushButton", "page_2", {20, 500, 100, 31}, "↑↑↑", ""},
    {"tableWidget_super_cue", "QTableWidget", "page_2", {10, 550, 1261, 120}, "", "columns " EIGHT_PLACEHOLDERS ", rows 4, 11 pt"},
    {"pushButton_key1", "mypushbutton", "page_2", {10, 680, 140, 50}, "Key1", ""},
    {"pushButton_key8", "mypushbutton", "page_2", {1130, 680, 140, 50}, "Key8", ""},
    {"pushButton_dev_cue_F4", "QPushButton", "page_2", {703, 0, 100, 31}, "SCENE3", ""},
    {"label_cue_current_page", "QLabel", "page_2", {210, 470, 81, 20}, "1~8", "centred"},
    {"label_cue_linkage_7", "QLabel", "page_2", {1088, 545, 154, 3}, "", ""},
    {"stackedWidget_cue_setting_and_value", "QStackedWidget", "page_2", {1030, 0, 231, 543}, "", ""},
    {"pushButton_superdmx_jump", "QPushButton", "page_2", {920, 0, 100, 31}, "To Pyro", ""},
    // Cue setting panel
    {"groupBox", "QGroupBox", "page_cue_setting", {0, 0, 231, 543}, " CUE setting", ""},
    {"comboBox_super_effect", "QComboBox", "groupBox", {10, 60, 211, 31}, "", "items 1|2"},
    {"lineEdit_time_t", "QLineEdit", "groupBox", {140, 180, 81, 28}, "0.10", "centred"},
    {"label_counts_cue_group", "QLabel", "groupBox", {10, 413, 129, 40}, "CUE Group\nRepeat Counts", ""},
    {"pushButton_count_group_sub", "QPushButton", "groupBox", {9, 455, 105, 35}, "-", "auto-repeat"},
    {"pushButton_superdmx_ok", "QPushButton", "groupBox", {10, 500, 150, 38}, "OK", ""},
    // Cue value panel
    {"horizontalSlider_cue_value_3", "QSlider", "groupBox_cue_value", {40, 195, 141, 41}, "", "range 0-255 value 70 steps 1/10"},
    {"label_cue_value_0", "QLabel", "groupBox_cue_value", {185, 29, 40, 41}, "255\n233", "centred"},
    {"label_cue_value_1", "QLabel", "groupBox_cue_value", {185, 85, 40, 41}, "255\n233", "centred"},
    {"label_cue_value_ch_7", "QLabel", "groupBox_cue_value", {5, 425, 30, 20}, "8", "centred"},
    {"pushButton_cue_value_add", "QPushButton", "groupBox_cue_value", {115, 460, 108, 38}, "+", "auto-repeat"},
    // Library editor
    {"tableWidget_effect", "QTableWidget", "page_3", {570, 10, 451, 721}, "", "columns Channel|Value|SafeChannel, rows 0, 20 pt"},
    {"treeWidget_lib", "QTreeWidget", "page_3", {20, 70, 271, 661}, "", ""},
    // The form's "1" gives way to the type the window marks when it shows the maker library at
    // start: the first of the sample library installed below.
    {"lineEdit_product_name", "QLineEdit", "page_3", {320, 170, 221, 25}, "Flame Machine", ""},
    {"lineEdit_SafeChannel_value_2", "QLineEdit", "page_3", {490, 400, 51, 25}, "", "centred"},
    {"label_channel1", "QLabel", "page_3", {300, 365, 75, 20}, "Channel", ""},
    {"pushButton_dev_count_add", "QPushButton", "page_3", {1146, 250, 95, 31}, "+", "auto-repeat"},
    // Simple DMX page
    {"verticalSlider_1", "QSlider", "page_4", {50, 200, 61, 421}, "", "range 0-255 value 0 steps 1/10"},
    // The form leaves this fader at 200; the window starts every fader at 0.
    {"verticalSlider_7", "QSlider", "page_4", {1010, 200, 61, 421}, "", "range 0-255 value 0 steps 1/10"},
    {"label_simple_ch_8", "QLabel", "page_4", {1130, 670, 140, 35}, "8", "centred"},
    {"label_simple_value_2", "QLabel", "page_4", {190, 170, 100, 20}, "0/0%", "centred"},
    {"pushButton_simple_page_home", "QPushButton", "page_4", {1060, 60, 131, 51}, "Home", ""},
    // Overview
    {"tableWidget_super_dev_d", "QTableWidget", "page_5", {0, 45, 1280, 631}, "", "columns " EIGHT_PLACEHOLDERS ", rows 32, 12 pt"},
    {"pushButton_key5_2", "mypushbutton", "page_5", {650, 680, 140, 50}, "Key5", ""},
    {"label_cue_current_page_2", "QLabel", "page_5", {10, 20, 81, 20}, "1~8", "centred"},
};

} // namespace

// One MainWindow is built in initTestCase and shared by every slot, so each check sees the state
// start-up left. No slot here changes the window, so the order the slots run in does not matter.
class TestDmxPagesForm : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    // Set up before the window is constructed and torn down only after the window is destroyed.
    SimBoardFixture board;
    // Held by pointer so cleanupTestCase can destroy the window at a chosen point, before the
    // board fixture goes away.
    std::unique_ptr<MainWindow> window;

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        // The library root must point at the temporary folder before the window exists, since the
        // window reads its libraries at start-up from there.
        QVERIFY(use_library_root(root.path()));
        board.setUp();
        // Built only after board.setUp(), so start-up finds the simulated board already in place.
        window = std::make_unique<MainWindow>();
        // The libraries, read beside the loop as the lists name them, taken as passes take them.
        QElapsedTimer waited;
        waited.start();
        // Each pass takes one queued job and sleeps 1 ms rather than spinning. The loop ends once
        // dev[0] is filled and no LibraryReadJob is busy, or once generous_Wait_Ms has passed.
        while ((dev[0].isEmpty() || loop_jobs().busy(LibraryReadJob)) && waited.elapsed() < generous_Wait_Ms) {
            loop_jobs().take();
            QThread::msleep(1);
        }
        // Fails here when the deadline passed with no library read, instead of letting later slots
        // fail on empty tables.
        QVERIFY(!dev[0].isEmpty());
    }

    void cleanupTestCase()
    {
        // Reverse of set-up order: the window goes first, while the board it was built on still
        // exists.
        window.reset();
        board.tearDown();
    }

    // Data half of the pair: one data row per entry of formWidgets.
    void namedWidgets_data() { add_form_rows(formWidgets); }
    void namedWidgets() { compare_form_row(window.get()); }

    // findChildren searches every page of the window, so the count of 16 covers the cue keys on
    // the super DMX page and those on the overview page together.
    void sixteenCueKeys()
    {
        QStringList keys;
        for (const mypushbutton *key : window->findChildren<mypushbutton *>())
            keys << key->objectName();
        keys.sort();
        QCOMPARE(keys.size(), 16);
        // pushButton_key1 is expected to be the default button, with 200×200 icon room.
        QVERIFY(window->findChild<QPushButton *>("pushButton_key1")->isDefault());
        QCOMPARE(window->findChild<QPushButton *>("pushButton_key1")->iconSize(), QSize(200, 200));
    }

    void tableItemsAndHeaders()
    {
        auto *devices = window->findChild<QTableWidget *>("tableWidget_super_dev");
        QCOMPARE(devices->selectionMode(), QAbstractItemView::MultiSelection);
        QVERIFY(devices->horizontalHeader()->isHidden() && devices->verticalHeader()->isHidden());
        // The rows are 36 px by default and cannot shrink below 24 px.
        QCOMPARE(devices->verticalHeader()->defaultSectionSize(), 36);
        QCOMPARE(devices->verticalHeader()->minimumSectionSize(), 24);
        QCOMPARE(devices->item(0, 0)->text(), QString("1"));
        // The form's first device cell shows "1" struck out and has no background brush.
        QVERIFY(devices->item(0, 0)->font().strikeOut());
        QCOMPARE(devices->item(0, 0)->background().style(), Qt::NoBrush);

        auto *cues = window->findChild<QTableWidget *>("tableWidget_super_cue");
        QCOMPARE(cues->selectionMode(), QAbstractItemView::SingleSelection);
        // The 5×50 icon size matches the have_cue pictures checked in picturesAreBuiltIn, so a cue
        // marker fills its slot unscaled.
        QCOMPARE(cues->iconSize(), QSize(5, 50));
        QCOMPARE(cues->verticalHeader()->defaultSectionSize(), 59);
        QCOMPARE(cues->item(0, 0)->text(), QString("123"));
        QVERIFY(!cues->item(0, 1)->icon().isNull());
        // The window makes the cells the form lacks: all 32, text centred.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 8; ++column)
                QCOMPARE(cues->item(row, column)->textAlignment(), int(Qt::AlignCenter));
        }

        auto *overview = window->findChild<QTableWidget *>("tableWidget_super_dev_d");
        // The overview table accepts no selection, unlike the device table (multi) and the cue
        // table (single).
        QCOMPARE(overview->selectionMode(), QAbstractItemView::NoSelection);
        QCOMPARE(overview->verticalHeader()->defaultSectionSize(), 20);

        auto *tree = window->findChild<QTreeWidget *>("treeWidget_lib");
        QVERIFY(!tree->isHeaderHidden());
        // The tree keeps its header shown, and a double-click does not expand a branch.
        QVERIFY(!tree->expandsOnDoubleClick());
    }

    // Start-up shows the cue setting panel and limits the entry fields.
    void startUpSettings()
    {
        // Page 0 of the stack is the cue setting panel; the cue value panel is the other page.
        QCOMPARE(window->findChild<QStackedWidget *>("stackedWidget_cue_setting_and_value")->currentIndex(), 0);
        const struct {
            const char *field;
            double top;
            int decimals;
        } times[] = {{"lineEdit_time_d", 100000, 1}, {"lineEdit_time_t", 300, 2}, {"lineEdit_time_p", 300, 1}};
        for (const auto &time : times) {
            // qobject_cast gives null when the field has no validator or one of another class, and
            // QVERIFY2 then names the field.
            auto *validator = qobject_cast<const myDoubleValidator *>(window->findChild<QLineEdit *>(time.field)->validator());
            QVERIFY2(validator, time.field);
            QCOMPARE(validator->bottom(), 0.0);
            QCOMPARE(validator->top(), time.top);
            QCOMPARE(validator->decimals(), time.decimals);
            QCOMPARE(validator->notation(), QDoubleValidator::StandardNotation);
        }
        const struct {
            const char *field;
            int top;
        } counts[] = {{"lineEdit_time_c", 10}, {"lineEdit_time_cg", 10}, {"lineEdit_dev_start_addr", 512},
                      {"lineEdit_dev_count", 512}};
        for (const auto &count : counts) {
            auto *validator = qobject_cast<const QIntValidator *>(window->findChild<QLineEdit *>(count.field)->validator());
            QVERIFY2(validator, count.field);
            QCOMPARE(validator->bottom(), 1);
            QCOMPARE(validator->top(), count.top);
        }
    }

    void picturesAreBuiltIn_data()
    {
        QTest::addColumn<QSize>("size");
        // The data tag is the resource path itself, so the row name says which picture failed.
        QTest::newRow(":/lock.png") << QSize(24, 30);
        QTest::newRow(":/have_cue_down.png") << QSize(5, 50);
        QTest::newRow(":/have_cue_up.png") << QSize(5, 50);
        QTest::newRow(":/have_cue_null.png") << QSize(5, 50);
        QTest::newRow(":/logo1.bmp") << QSize(560, 140);
    }
    void picturesAreBuiltIn()
    {
        QFETCH(QSize, size);
        // A ":/" path loads from the Qt resource system, so the picture must be built into the
        // program. A missing resource gives a null image of size 0×0 and fails the compare.
        const QImage picture(QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(picture.size(), size);
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need.
QTEST_MAIN(TestDmxPagesForm)
#include "tst_dmx_pages_form.moc"
