// The form of the setup, module check, noise, network and wireless analyser pages: every named
// widget's class, parent, geometry, initial text and the ranges, items, columns and settings it
// carries, as the window shows them after start-up.

#include "app/globals.h"
#include "app/mainwindow.h"
#include "formdetails.h"
#include "libraryroot.h"
#include "simboard_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the layout of the setup, module check, noise, network and wireless analyser pages as the
// main window has them right after start-up. Each entry of the widget table below becomes one row
// of a data-driven test, which looks up that widget in one window built in initTestCase and
// compares it against the row. That single window is shared by every test function, so the
// stacking, table-header and picture checks also see the state start-up left behind. The window is
// destroyed before the simulated board is torn down. redGreen holds the items expected in the
// wireless DMX id combo box, separated by '|'.
const char *const redGreen = "items 1. red|2. green|3. yellow|4. blue|5. purple|6. cyan|7. white";

// Each entry gives an object name, the expected class, the parent's object name, four geometry
// numbers, the initial text and a detail string. namedWidgets_data draws its rows only from this
// table, so adding a widget here adds a row to the test. Parents such as page_8, page_9, page_10,
// page and page_12 are the window's pages; entries are grouped by page with a heading comment. An
// entry whose text is "" expects empty text, so a widget that gains text at start-up has to change
// here too.
const FormWidget formWidgets[] = {
    // Setup page
    {"groupBox_setup_view", "QGroupBox", "page_8", {30, 30, 291, 681}, "", ""},
    {"label_setup_view", "QLabel", "groupBox_setup_view", {30, 20, 81, 21}, "View", "centred"},
    {"label_setup_color", "QLabel", "groupBox_setup_view", {140, 49, 81, 21}, "color", "centred"},
    {"label_setup_characters", "QLabel", "groupBox_setup_view", {20, 70, 121, 20}, "Characters", ""},
    {"pushButton_setup_characters_color", "QPushButton", "groupBox_setup_view", {150, 70, 60, 25}, "", ""},
    {"lineEdit_font_size", "QLineEdit", "groupBox_setup_view", {220, 70, 61, 25}, "16", "centred"},
    {"label_setup_background", "QLabel", "groupBox_setup_view", {20, 100, 121, 20}, "Background1", ""},
    {"pushButton_setup_background_color_button", "QPushButton", "groupBox_setup_view", {150, 100, 60, 25}, "", ""},
    {"label_setup_border", "QLabel", "groupBox_setup_view", {20, 130, 121, 20}, "Border", ""},
    {"pushButton_setup_border_color", "QPushButton", "groupBox_setup_view", {150, 130, 60, 25}, "", ""},
    {"lineEdit_border_radius", "QLineEdit", "groupBox_setup_view", {220, 130, 61, 25}, "5", "centred"},
    {"label_setup_background_label", "QLabel", "groupBox_setup_view", {20, 160, 121, 20}, "Background2", ""},
    {"pushButton_setup_background_color_label", "QPushButton", "groupBox_setup_view", {150, 160, 60, 25}, "", ""},
    {"label_setup_language", "QLabel", "groupBox_setup_view", {20, 200, 130, 41}, "Language/语言", ""},
    {"comboBox_setup_language", "QComboBox", "groupBox_setup_view", {150, 205, 131, 31}, "", "items "},
    {"pushButton_setup_touch_panel_calibrate", "QPushButton", "groupBox_setup_view", {20, 280, 251, 40},
     "Touch panel calibrate", ""},
    {"label_setup_version_stm32", "QLabel", "groupBox_setup_view", {20, 350, 181, 20}, "Version_Boot", ""},
    {"label_setup_version_stm32_value", "QLabel", "groupBox_setup_view", {210, 350, 71, 20}, "V1.0", ""},
    {"label_setup_backlight", "QLabel", "groupBox_setup_view", {20, 440, 101, 41}, "Backlight", ""},
    {"horizontalSlider_backlight", "QSlider", "groupBox_setup_view", {120, 440, 111, 41}, "",
     "range 10-100 value 70 steps 1/10"},
    {"label_setup_backlight_value", "QLabel", "groupBox_setup_view", {240, 450, 41, 20}, "70%", ""},
    {"label_volume", "QLabel", "groupBox_setup_view", {20, 500, 81, 51}, "Volume", ""},
    {"horizontalSlider_autofire_volume", "QSlider", "groupBox_setup_view", {120, 500, 111, 51}, "",
     "range 0-100 value 50 steps 10/10"},
    {"label_volume_value", "QLabel", "groupBox_setup_view", {240, 510, 41, 31}, "50", ""},   // the volume setting
    {"label_logo", "QLabel", "groupBox_setup_view", {5, 600, 280, 70}, "", ""},
    {"groupBox_setup_option", "QGroupBox", "page_8", {340, 30, 481, 681}, "", ""},
    {"label_setup_option", "QLabel", "groupBox_setup_option", {50, 20, 81, 21}, "Option", "centred"},
    {"label_setup_global_safe_channel", "QLabel", "groupBox_setup_option", {30, 60, 181, 41}, "Global safe channel", ""},
    {"lineEdit_global_safe_channel", "QLineEdit", "groupBox_setup_option", {220, 70, 71, 25}, "", "centred"},
    {"label_setup_global_safe_channel_value", "QLabel", "groupBox_setup_option", {300, 70, 61, 20}, "Value", ""},
    {"lineEdit_global_safe_channel_value", "QLineEdit", "groupBox_setup_option", {370, 70, 71, 25}, "", "centred"},
    {"label_setup_clean_scene", "QLabel", "groupBox_setup_option", {30, 115, 331, 20}, "Clean scene", ""},
    {"pushButton_setup_clean_scene", "QPushButton", "groupBox_setup_option", {370, 110, 71, 31}, "", ""},
    {"label_setup_recovery", "QLabel", "groupBox_setup_option", {30, 155, 331, 20}, "Factory Reset", ""},
    {"pushButton_setup_recovery", "QPushButton", "groupBox_setup_option", {370, 150, 71, 31}, "", ""},
    {"label_setup_clean_all_autofire_projects", "QLabel", "groupBox_setup_option", {30, 200, 331, 20},
     "Clean all autofire projects", ""},
    {"pushButton_setup_clean_autofire", "QPushButton", "groupBox_setup_option", {370, 190, 71, 31}, "", ""},
    {"label_setup_delete_need_confirm", "QLabel", "groupBox_setup_option", {30, 250, 351, 20},
     "Delete DEV and CUE need confirm", ""},
    {"checkBox_del_confirm", "QCheckBox", "groupBox_setup_option", {390, 250, 31, 26}, "", "unchecked"},
    {"label_setup_Wireless_DMX_enable", "QLabel", "groupBox_setup_option", {30, 290, 351, 20}, "Wireless DMX enable", ""},
    {"checkBox_Wireless_DMX_enable", "QCheckBox", "groupBox_setup_option", {390, 290, 31, 26}, "", "unchecked"},
    {"label_setup_Wireless_DMX_channel", "QLabel", "groupBox_setup_option", {30, 330, 301, 20}, "Wireless DMX id", ""},
    {"comboBox_Wireless_DMX_id", "QComboBox", "groupBox_setup_option", {350, 325, 111, 31}, "", redGreen},
    {"label_setup_Wireless_setting", "QLabel", "groupBox_setup_option", {30, 370, 311, 20}, "Network settings", ""},
    {"pushButton_setup_wireless_setting", "QPushButton", "groupBox_setup_option", {370, 365, 71, 31}, "", ""},
    {"label_setup_manualfire_must_pyroarmed", "QLabel", "groupBox_setup_option", {30, 410, 351, 20},
     "Pyro armed is required for manual fire", ""},
    {"checkBox_manualfire_must_pyroarmed", "QCheckBox", "groupBox_setup_option", {390, 410, 31, 26}, "", "unchecked"},
    {"label_setup_autofire_timecode_stop_firing_stop", "QLabel", "groupBox_setup_option", {30, 450, 351, 20},
     "TimeCode stop firing stop", ""},
    {"checkBox_setup_autofire_timecode_stop_firing_stop", "QCheckBox", "groupBox_setup_option", {390, 450, 31, 26},
     "", "unchecked"},
    {"label_setup_disable_deadman_buttom", "QLabel", "groupBox_setup_option", {30, 490, 351, 20},
     "Disable Deadman button", ""},
    {"checkBox_setup_disable_deadman_buttom", "QCheckBox", "groupBox_setup_option", {390, 490, 31, 26}, "", "unchecked"},
    {"groupBox_setup_wireless_settings", "QGroupBox", "page_8", {840, 30, 411, 561}, "", ""},
    {"label_setup_wireless_settings", "QLabel", "groupBox_setup_wireless_settings", {30, 20, 141, 21},
     "Wireless Settings", "centred"},
    {"label_wireless_channel", "QLabel", "groupBox_setup_wireless_settings", {30, 50, 211, 31}, "Channel:", ""},
    {"pushButton_wireless_ch0", "QPushButton", "groupBox_setup_wireless_settings", {30, 90, 71, 41}, "Ch 1", ""},
    {"pushButton_wireless_ch1", "QPushButton", "groupBox_setup_wireless_settings", {125, 90, 71, 41}, "Ch 2", ""},
    {"pushButton_wireless_ch2", "QPushButton", "groupBox_setup_wireless_settings", {220, 90, 71, 41}, "Ch 3", ""},
    {"pushButton_wireless_ch3", "QPushButton", "groupBox_setup_wireless_settings", {315, 90, 71, 41}, "Ch 4", ""},
    {"label_wireless_custome_id", "QLabel", "groupBox_setup_wireless_settings", {30, 140, 201, 31}, "Customer ID:", ""},
    {"lineEdit_wireless_custome_id", "QLineEdit", "groupBox_setup_wireless_settings", {30, 170, 181, 41}, "0102",
     "centred"},
    {"pushButton_wireless_customer_id", "QPushButton", "groupBox_setup_wireless_settings", {230, 170, 71, 41}, "OK", ""},
    {"label_wireless_command", "QLabel", "groupBox_setup_wireless_settings", {30, 220, 211, 31}, "Commands:", ""},
    {"pushButton_wireless_sleep", "QPushButton", "groupBox_setup_wireless_settings", {30, 260, 171, 41}, "Sleep", ""},
    {"pushButton_wireless_wake_up", "QPushButton", "groupBox_setup_wireless_settings", {220, 260, 171, 41}, "Wake-up", ""},
    {"groupBox_setup_time", "QGroupBox", "page_8", {840, 610, 411, 101}, "", ""},
    {"label_time_setup", "QLabel", "groupBox_setup_time", {20, 10, 241, 21}, "Time setup", "centred"},
    {"dateTimeEdit_set", "ClockEdit", "groupBox_setup_time", {20, 40, 241, 31}, "",
     "format yyyy-MM-dd hh:mm:ss, no buttons, no pop-up"},
    {"pushButton_setup_time_ok", "QPushButton", "groupBox_setup_time", {280, 35, 110, 40}, "OK", ""},

    // Module check page
    {"groupBox_2", "QGroupBox", "page_9", {540, 110, 334, 545}, "", ""},
    {"label", "QLabel", "groupBox_2", {0, 0, 334, 545}, "", "picture"},
    {"label_check_0", "QLabel", "groupBox_2", {62, 465, 40, 5}, "", ""},
    {"label_check_1", "QLabel", "groupBox_2", {62, 410, 40, 5}, "", ""},
    {"label_check_2", "QLabel", "groupBox_2", {62, 347, 40, 5}, "", ""},
    {"label_check_3", "QLabel", "groupBox_2", {62, 290, 40, 5}, "", ""},
    {"label_check_4", "QLabel", "groupBox_2", {62, 235, 40, 5}, "", ""},
    {"label_check_5", "QLabel", "groupBox_2", {62, 176, 40, 5}, "", ""},
    {"label_check_6", "QLabel", "groupBox_2", {62, 120, 40, 5}, "", ""},
    {"label_check_7", "QLabel", "groupBox_2", {62, 64, 40, 5}, "", ""},
    {"label_check_8", "QLabel", "groupBox_2", {218, 465, 40, 5}, "", ""},
    {"label_check_9", "QLabel", "groupBox_2", {218, 410, 40, 5}, "", ""},
    {"label_check_10", "QLabel", "groupBox_2", {218, 347, 40, 5}, "", ""},
    {"label_check_11", "QLabel", "groupBox_2", {218, 290, 40, 5}, "", ""},
    {"label_check_12", "QLabel", "groupBox_2", {218, 235, 40, 5}, "", ""},
    {"label_check_13", "QLabel", "groupBox_2", {218, 176, 40, 5}, "", ""},
    {"label_check_14", "QLabel", "groupBox_2", {218, 120, 40, 5}, "", ""},
    {"label_check_15", "QLabel", "groupBox_2", {218, 64, 40, 5}, "", ""},
    {"label_check_title", "QLabel", "groupBox_2", {30, 500, 271, 41}, " Pyro Slave", "centred"},
    {"label_check_bat", "QLabel", "groupBox_2", {30, 0, 271, 41}, "Bat:ERR", "centred"},
    {"label_check_low", "QLabel", "groupBox_2", {152, 430, 21, 21}, "", ""},
    {"label_check_high", "QLabel", "groupBox_2", {150, 83, 21, 21}, "", ""},
    {"label_check_response", "QLabel", "groupBox_2", {30, 250, 271, 31}, "No response", "centred"},
    {"pushButton_check_up", "QPushButton", "page_9", {940, 169, 61, 91}, "Up", "auto-repeat"},
    {"pushButton_check_down", "QPushButton", "page_9", {940, 390, 61, 91}, "Down", "auto-repeat"},
    {"lineEdit_check_current_addr", "QLineEdit", "page_9", {940, 300, 61, 51}, "00", "centred"},
    {"label_check_which_proj", "QLabel", "page_9", {20, 60, 291, 41}, "No project", "centred"},
    {"pushButton_check_scan", "QPushButton", "page_9", {320, 60, 151, 41}, "Rescan Universe", "auto-repeat"},
    {"tableWidget_check_scan", "QTableWidget", "page_9", {20, 110, 451, 550}, "", "columns Device|Problem, rows 0, 20 pt"},

    // Noise page
    {"label_noise_title", "QLabel", "page_10", {0, 100, 1280, 41}, "Noise Info  ( Ch  4 )", "centred"},
    {"label_noise_high_band", "QLabel", "page_10", {280, 260, 91, 31}, "H band:", ""},
    {"label_noise_low_band", "QLabel", "page_10", {280, 330, 91, 31}, "L band:", ""},
    {"horizontalSlider_noise_high", "QSlider", "page_10", {390, 250, 501, 51}, "", "range 0-255 value 50 steps 1/10"},
    {"horizontalSlider_noise_low", "QSlider", "page_10", {390, 320, 501, 51}, "", "range 0-255 value 60 steps 1/10"},
    {"label_noise_high_value", "QLabel", "page_10", {910, 260, 71, 31}, "0", "centred"},
    {"label_noise_low_value", "QLabel", "page_10", {910, 330, 71, 31}, "0", "centred"},

    // Network page
    {"label_network_title", "QLabel", "page", {0, 100, 1280, 41}, "Network Settings", "centred"},
    {"groupBox_setup_network", "QGroupBox", "page", {400, 170, 451, 361}, "", ""},
    {"label_network", "QLabel", "groupBox_setup_network", {110, 15, 131, 21}, "Network", "centred"},
    {"label_rndis", "QLabel", "groupBox_setup_network", {250, 15, 131, 21}, "RNDIS", "centred"},
    {"label_setup_ip", "QLabel", "groupBox_setup_network", {10, 55, 91, 21}, "IP", ""},
    {"lineEdit_local_ip", "QLineEdit", "groupBox_setup_network", {110, 50, 131, 28}, "192.0.2.10", "centred"},
    {"lineEdit_rndis_ip", "QLineEdit", "groupBox_setup_network", {250, 50, 131, 28}, "192.0.2.129", "centred"},
    {"label_setup_netmask", "QLabel", "groupBox_setup_network", {10, 85, 91, 41}, "Netmask", ""},
    {"lineEdit_local_netmask", "QLineEdit", "groupBox_setup_network", {110, 90, 131, 28}, "255.255.255.0", "centred"},
    {"lineEdit_rndis_netmask", "QLineEdit", "groupBox_setup_network", {250, 90, 131, 28}, "255.255.255.0", "centred"},
    {"label_setup_gateway", "QLabel", "groupBox_setup_network", {10, 125, 91, 41}, "Gateway", ""},
    {"lineEdit_local_gw", "QLineEdit", "groupBox_setup_network", {110, 130, 131, 28}, "192.0.2.1", "centred"},
    {"label_setup_dns1", "QLabel", "groupBox_setup_network", {10, 175, 91, 21}, "DNS", ""},
    {"lineEdit_dns1", "QLineEdit", "groupBox_setup_network", {110, 170, 131, 28}, "192.0.2.53", "centred"},
    {"label_setup_server_port", "QLabel", "groupBox_setup_network", {10, 215, 91, 21}, "Tcp Port", ""},
    {"lineEdit_server_port", "QLineEdit", "groupBox_setup_network", {110, 210, 131, 28}, "9175", "centred"},
    {"label_setup_server_ip", "QLabel", "groupBox_setup_network", {10, 255, 88, 21}, "Server IP", ""},
    {"lineEdit_server_ip", "QLineEdit", "groupBox_setup_network", {110, 250, 131, 28}, "192.0.2.130", "centred"},
    {"pushButton_setup_network_save", "QPushButton", "groupBox_setup_network", {160, 300, 110, 40}, "Save", ""},

    // Wireless analyser page
    {"label_wireless_analyzer", "QLabel", "page_12", {420, 100, 411, 41}, "Wireless Analyzer", ""},
    {"tableWidget_wireless_analyzer", "QTableWidget", "page_12", {0, 160, 1280, 571}, "",
     "columns Timer|Rx Data Low|Rx Data High|Mean, rows 0, 12 pt, dashed"},
    {"pushButton_wireless_analyzer_clean", "QPushButton", "page_12", {1000, 100, 128, 41}, "Clean", ""},
    {"pushButton_wireless_analyzer_start", "QPushButton", "page_12", {1130, 100, 128, 41}, "Start", ""},
    {"pushButton_wireless_analyzer_band_select", "QPushButton", "page_12", {870, 100, 128, 41}, "Low", ""},
};

} // namespace

// Built once, the window is kept for the whole run, and the test functions run in declaration
// order against it with no reset between them. A test that clicked or typed into the window would
// change what the later form rows see.
class TestRadioPagesForm : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    // Set up before the window is made and torn down only after the window is gone, so the window
    // never exists without its board.
    SimBoardFixture board;
    // Held by unique_ptr so cleanupTestCase can choose when the window dies: before the board, not
    // at the test object's destruction.
    std::unique_ptr<MainWindow> window;

private slots:
    // Order matters: the root variable is set first so that installing the device libraries and
    // init_data_paths work under the temporary directory. Then the board is set up, and only then
    // is the window constructed, so its start-up sees both the files and the board.
    void initTestCase()
    {
        // QTemporaryDir removes its directory by default when destroyed, so every file written
        // under this root goes away with the test object.
        qputenv("TESSARON_ROOT", root.path().toUtf8());
        QVERIFY(install_device_libraries(root.path()));
        init_data_paths();
        board.setUp();
        window = std::make_unique<MainWindow>();
    }

    void cleanupTestCase()
    {
        // Destroying the window here, ahead of board.tearDown(), keeps the window's destructor
        // running while the board still exists. Swapping these two lines would reverse that order.
        window.reset();
        board.tearDown();
    }

    // Adds one row per formWidgets entry. The array is passed directly, so its length is taken
    // from the array itself.
    void namedWidgets_data() { add_form_rows(formWidgets); }
    // Takes the current row and checks the named widget in the shared window against it;
    // window.get() passes the window without giving up ownership.
    void namedWidgets() { compare_form_row(window.get()); }

    // In Qt, sibling widgets are painted in the order of their parent's children list, and raise()
    // and lower() reorder that list. The list's order is therefore the stacking order from bottom
    // to top.
    void moduleViewStacking()
    {
        // The picture lies below the bars, the title, the battery read-out, the lamps and the notice.
        auto *view = window->findChild<QGroupBox *>("groupBox_2");
        // children() can also hold non-widget objects. Only widgets are collected, so such objects
        // cannot shift the compared order.
        QStringList order;
        for (QObject *child : view->children())
            if (child->isWidgetType())
                order << child->objectName();
        // The background picture comes first, so it sits at the bottom. Then come the 16 bars,
        // label_check_0 through label_check_15, from the loop over channels 0 to 15. The five
        // read-outs follow on top, giving 21 names in all. An extra widget child, or a raise()
        // anywhere in this group box, makes the comparison fail.
        QStringList expected{"label"};
        for (int channel = 0; channel < 16; ++channel)
            expected << QStringLiteral("label_check_%1").arg(channel);
        expected << "label_check_title" << "label_check_bat" << "label_check_low" << "label_check_high"
                 << "label_check_response";
        QCOMPARE(order, expected);
    }

    // The headers are checked after the window's constructor has run, not only as the form
    // declares them. Code that hides a header or resizes a column at start-up is therefore caught
    // here.
    void tablesAfterStartUp()
    {
        // Start-up shows the scan table's column names and both analyser headers, at their widths.
        auto *scan = window->findChild<QTableWidget *>("tableWidget_check_scan");
        // The scan table shows its column names but no row numbers.
        QVERIFY(!scan->horizontalHeader()->isHidden());
        QVERIFY(scan->verticalHeader()->isHidden());
        // The last column, Problem, takes up the table's remaining width, and a touch selects a
        // whole row rather than a single cell.
        QVERIFY(scan->horizontalHeader()->stretchLastSection());
        QCOMPARE(scan->selectionBehavior(), QAbstractItemView::SelectRows);
        auto *analyser = window->findChild<QTableWidget *>("tableWidget_wireless_analyzer");
        QVERIFY(!analyser->horizontalHeader()->isHidden());
        // Unlike the scan table, the analyser shows row numbers as well.
        QVERIFY(!analyser->verticalHeader()->isHidden());
        QCOMPARE(analyser->horizontalHeader()->minimumSectionSize(), 30);
        // Only the first three columns have fixed widths: 140 + 500 + 500 = 1140 of the table's
        // 1280. The fourth column, Mean, is not checked.
        QCOMPARE(analyser->columnWidth(0), 140);
        QCOMPARE(analyser->columnWidth(1), 500);
        QCOMPARE(analyser->columnWidth(2), 500);
        // Every edit trigger is expected to be on for the analyser, so its cells open for editing
        // in all the ways Qt allows.
        QCOMPARE(analyser->editTriggers(), QAbstractItemView::AllEditTriggers);
    }

    // The ":/" paths come from Qt's resource system, which is built into the program. A null
    // QPixmap means the picture could not be found or decoded.
    void picturesAreBuiltIn()
    {
        // The path string itself is the failure message, so a failure names the picture that did
        // not load.
        for (const char *picture : {":/check_slave.png", ":/logo.png", ":/checkbox.png", ":/checkbox_p.png"})
            QVERIFY2(!QPixmap(QLatin1String(picture)).isNull(), picture);
        // The module check picture is 334 by 545 pixels. That matches groupBox_2 and its "label"
        // entry, {0, 0, 334, 545}, so the picture fills the group box exactly without scaling.
        QCOMPARE(QPixmap(":/check_slave.png").size(), QSize(334, 545));
        // The check box picture is 25 by 25 pixels, a little smaller than the 31 by 26 check boxes
        // on the setup page.
        QCOMPARE(QPixmap(":/checkbox.png").size(), QSize(25, 25));
    }
};

// QTEST_MAIN supplies main(), which creates the application object and then runs every private
// slot in the order declared. Because the Q_OBJECT class is declared in this .cpp file, the
// generated moc file has to be included here for it to link.
QTEST_MAIN(TestRadioPagesForm)
#include "tst_radio_pages_form.moc"
