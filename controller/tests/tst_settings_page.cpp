// The settings and network pages driven as an operator drives them: the network save with the
// commands it leaves in the command log and the settings file it writes, date and time, the
// backlight slider, the options, the wireless DMX module, the global safe channel, the language,
// the touch calibration, cleaning the scenes and the factory reset; and the controls that the
// settings file fills at start.

#include "loopthreadopens.h"
#include "realclockloop.h"
#include "sidejobs.h"
#include "waitfor.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Folder of sample files that cleanScene and the factory reset tests copy into each fresh root;
// SOURCE_ROOT is pasted in front of the literal at compile time.
const QString sampleRoot = QStringLiteral(SOURCE_ROOT "/tools/sample_root/");
// Thread CPU time that one period of the loop may take while a reset runs beside it: a pass, the
// settings page drawn, the reset's end taken.
constexpr double kHeldMsMax = 200;
// Field order is shared with goodNetwork and with the failing index in networkSave_data: field i
// is typed with texts[i], and indices 0 to 6 line up with the seven error messages while index 7
// is the port.
const QStringList networkFields{"lineEdit_local_ip",  "lineEdit_local_netmask", "lineEdit_local_gw",
                                "lineEdit_dns1",      "lineEdit_rndis_ip",      "lineEdit_rndis_netmask",
                                "lineEdit_server_ip", "lineEdit_server_port"};
const QStringList goodNetwork{" 192.168.1.20 ", "255.255.255.0", "192.168.1.1", "8.8.8.8",
                              "10.0.0.2",       "255.255.255.0", "10.0.0.9",    "9175"};

// A theme whose rule line styles the network save button from two of its keys.
const QByteArray theme = "$font_size=16pt\n$border_radius=5px\n$characters=255, 255, 255\n$button_bg=60, 60, 60\n"
                         "$border_color=100, 100, 100\n$label_bg=30, 30, 30\n"
                         "pushButton_setup_network_save=QPushButton{color:rgb(+$characters+);font-size:+$font_size+;}\n";

// The list is taken by value, so goodNetwork itself never changes; nesting two calls changes two
// fields, as the two-fault row does.
QStringList replaced(QStringList list, int index, const QString &text)
{
    list[index] = text;
    return list;
}

} // namespace

// One fixture serves every test function; each test builds its own root through start or makeRoot,
// and cleanup runs after each function.
class TestSettingsPage : public QObject
{
    Q_OBJECT
    WindowFixture f;

    /** The settings file once what was asked was written beside the loop. */
    QString config() const
    {
        // The settings file is written beside the loop, so pending writes are settled first;
        // reading at once could return the file as it was before the change.
        settle_writes();
        return QString::fromUtf8(f.bytes("config"));
    }
    // An empty text writes no config file, so the window starts with whatever makeRoot left in the
    // root.
    void start(const QByteArray &configText = QByteArray())
    {
        f.makeRoot();
        // The file must exist before startWindow, because the window reads its settings once at
        // start.
        if (!configText.isEmpty())
            QVERIFY(f.write("config", configText));
        f.startWindow();
    }
    // The settings button sits on the home page, so any other page is left through the back button
    // first; the comparisons record a failure if either page change does not happen.
    void openSettings()
    {
        if (f.page() != int(MainWindow::PageHome))
            f.click("pushButton_back");
        QCOMPARE(f.page(), int(MainWindow::PageHome));
        f.click("pushButton_main_settings");
        QCOMPARE(f.page(), int(MainWindow::PageSettings));
    }
    // Clicks the slider on its handle rather than on the groove, so the click does not move the
    // value before it is released.
    void pressSliderHandle(QSlider *slider);

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    // Runs after every test function, so state left by one row does not reach the next.
    void cleanup() { f.cleanup(); }

    void networkSave_data();
    void networkSave();
    void dateAndTime();
    void backlightSlider();
    void optionsSaved();
    void wirelessDmx();
    void globalSafeChannel_data();
    void globalSafeChannel();
    void settingsFileFillsTheControls_data();
    void settingsFileFillsTheControls();
    void languageWithoutCatalogue();
    void languageDeclined();
    void languageChangeAsksInTheNewLanguage();
    void touchCalibrationNeverRuns();
    void themeNumbers_data();
    void themeNumbers();
    void themeColours_data();
    void themeColours();
    void cleanScene();
    void factoryReset_data();
    void factoryReset();
    // Uses a loop on the real clock to measure how long each period is held while the reset runs.
    void factoryResetOf500ShowsLeavesTheLoopRunning();
};

// One row saves cleanly, and each other row breaks one field and names the message expected for
// it.
void TestSettingsPage::networkSave_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("failing");   // the field whose message shows, -1 when saved
    QTest::addColumn<QString>("message");

    // Status line shown on success; rows with failing set to -1 expect it.
    const QString saved = "Network modified successfully";
    QTest::newRow("client, saved") << "client" << goodNetwork << -1 << saved;
    // Message i belongs to networkFields[i]; the port has its own message with its range, added
    // below.
    const QStringList messages{"Local IP error!", "Local netmask error!", "Local gateway error!", "Dns first error!",
                               "Rndis ip error!", "Rndis netmask error!", "Server ip error!"};
    // Each field in turn gets "192.168.1", an address of three parts, and only that field's
    // message is expected.
    for (int field = 0; field < messages.size(); ++field)
        QTest::newRow(qPrintable(messages.at(field)))
            << "client" << replaced(goodNetwork, field, "192.168.1") << field << messages.at(field);
    // An empty address is rejected like a malformed one.
    QTest::newRow("blank address") << "client" << replaced(goodNetwork, 3, "") << 3 << "Dns first error!";
    QTest::newRow("two faults, first shown") << "client" << replaced(replaced(goodNetwork, 5, "x"), 1, "256.0.0.0") << 1
                                             << "Local netmask error!";
    // 4999 lies below the range, 65536 above it, "91a" is not a number and "" is empty; all four
    // give the same port message.
    for (const char *port : {"4999", "65536", "91a", ""})
        QTest::newRow(qPrintable(QStringLiteral("port '%1'").arg(port)))
            << "client" << replaced(goodNetwork, 7, port) << 7 << "Server port error![5000~65535]";
    // 5000 and 65535 both save, so both ends of the range are inclusive.
    QTest::newRow("port 5000") << "client" << replaced(goodNetwork, 7, "5000") << -1 << saved;
    QTest::newRow("port 65535") << "client" << replaced(goodNetwork, 7, "65535") << -1 << saved;
    // Field 6 holds "x", which fails in client mode, yet the save succeeds because the server
    // address is hidden in server mode.
    QTest::newRow("server mode, hidden server address unchecked") << "server" << replaced(goodNetwork, 6, "x") << -1 << saved;
}

void TestSettingsPage::networkSave()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, texts);
    QFETCH(int, failing);
    QFETCH(QString, message);

    // tcp_mode must be in the file before start, since it decides whether the server fields are
    // shown.
    start("tcp_mode=" + mode.toUtf8() + "\n");
    openSettings();
    f.click("pushButton_setup_wireless_setting");
    QCOMPARE(f.page(), int(MainWindow::PageNetwork));
    // isVisibleTo is used because the window may never be shown; the server address field exists
    // only for client mode.
    QCOMPARE(f.widget("lineEdit_server_ip")->isVisibleTo(f.window.get()), mode == "client");
    for (int i = 0; i < networkFields.size(); ++i)
        f.type(qPrintable(networkFields.at(i)), texts.at(i));
    // Commands and the config file are cleared so that anything found afterwards comes from the
    // save alone; serverBefore lets server mode prove server_ip was left as it was.
    f.clearCommands();
    QFile::remove(f.path("config"));
    const QString serverBefore = server_ip;

    f.click("pushButton_setup_network_save");

    QCOMPARE(f.statusLines().last(), message);
    // On failure nothing is set: no command runs, no file is written, local_ip keeps its empty
    // start value, and the faulty field's whole text is selected so it can be typed over.
    if (failing >= 0) {
        QCOMPARE(f.commands(), QStringList());
        QVERIFY(!QFile::exists(f.path("config")));
        QCOMPARE(local_ip, QString());
        auto *field = f.widget<QLineEdit>(qPrintable(networkFields.at(failing)));
        QCOMPARE(field->selectedText(), field->text());
        return;
    }
    // The interfaces are set beside the loop, the touch's handler waits for no command.
    QCOMPARE(f.commands(), QStringList());
    // Settling the writes here also gives the side job time to run; WAIT_COMPARE still polls until
    // the commands arrive.
    const QString written = config();
    // The commands come from work beside the loop and their order is not checked, so both lists
    // are compared sorted.
    const auto sorted = [](QStringList lines) {
        lines.sort();
        return lines;
    };
    // The local address goes to eth0 and the rndis address to usb0, which is brought up in the
    // same command; a sync follows.
    WAIT_COMPARE(sorted(f.commands()), (QStringList{"ifconfig eth0 192.168.1.20 netmask 255.255.255.0",
                                                    "ifconfig usb0 up 10.0.0.2 netmask 255.255.255.0", "sync"}));
    // Each key is wrapped in line ends, so a match must be a whole line and cannot come from the
    // tail of a longer key.
    for (const char *line : {"\nlocal_ip=192.168.1.20\n", "\nlocal_netmask=255.255.255.0\n", "\nlocal_gateway=192.168.1.1\n",
                             "\ndns_first=8.8.8.8\n", "\nrndis_ip=10.0.0.2\n", "\nrndis_netmask=255.255.255.0\n"})
        QVERIFY2(written.contains(QLatin1String(line)), line);
    // In server mode the hidden server address is neither checked nor stored.
    QCOMPARE(server_ip, mode == "server" ? serverBefore : texts.at(6));
    // The stored server_ip is whatever the global holds, so in server mode the old address is
    // written again.
    QVERIFY(written.contains("\nserver_ip=" + server_ip + "\n"));
    QVERIFY(written.contains("\nserver_port=" + texts.at(7) + "\n"));
    // The file has 26 line ends in both modes, so a key that was dropped or written twice would
    // change the count.
    QCOMPARE(written.count('\n'), 26);
}

void TestSettingsPage::dateAndTime()
{
    start();
    openSettings();
    // The date is set on the widget directly; only the OK button's handling is under test.
    f.widget<QDateTimeEdit>("dateTimeEdit_set")->setDateTime(QDateTime(QDate(2031, 2, 3), QTime(4, 5, 6)));
    f.click("pushButton_setup_time_ok");
    // The clock is set beside the loop, the touch's handler waits for no command.
    QCOMPARE(f.commands(), QStringList());
    // date -s sets the system clock, hwclock -w copies it into the clock device, and hwclock -s
    // sets the system time back from that device.
    WAIT_COMPARE(f.commands(), (QStringList{"date -s '2031-02-03 04:05:06'", "hwclock -w -f /dev/rtc1",
                                            "hwclock -s -f /dev/rtc1"}));
    // A successful clock change leaves no status line.
    QCOMPARE(f.statusLines(), QStringList());
}

// Builds the same style option the slider paints with, so the handle's rectangle matches the one
// on screen under the current style and value.
void TestSettingsPage::pressSliderHandle(QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    // The rectangle is in slider coordinates, which is what QTest's mouse functions take.
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle.center());
}

void TestSettingsPage::backlightSlider()
{
    start("backlight_pwm=100\n");
    // The window is shown and exposed because the handle's geometry and the mouse events need a
    // laid-out, visible slider.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    openSettings();
    auto *slider = f.widget<QSlider>("horizontalSlider_backlight");
    QCOMPARE(slider->value(), 100);
    // Two page steps down; the step size is not fixed here, so the new value is read back and only
    // checked to be below 100.
    QTest::keyClick(slider, Qt::Key_PageDown);
    QTest::keyClick(slider, Qt::Key_PageDown);
    const int moved = slider->value();
    QVERIFY(moved < 100);
    QCOMPARE(f.widget<QLabel>("label_setup_backlight_value")->text(), QString::number(moved) + "%");
    QCOMPARE(f.commands(), QStringList());   // moving only shows the value

    // Releasing on the handle is what stores the value: the global, the config line and the
    // commands all follow.
    pressSliderHandle(slider);

    QCOMPARE(backlight_pwm, moved);
    QVERIFY(config().contains(QStringLiteral("\nbacklight_pwm=%1\n").arg(moved)));
    // The duty cycle is the percentage times 10000, for example 40% gives 400000, followed by a
    // sync.
    QCOMPARE(f.commands(), (QStringList{QStringLiteral("echo %1 > /sys/class/pwm/pwmchip0/pwm0/duty_cycle").arg(moved * 10000),
                                        "sync"}));
}

void TestSettingsPage::optionsSaved()
{
    start();
    openSettings();
    // Pairs each check box with the global it sets and the key it writes to the settings file.
    struct Option
    {
        const char *box;
        bool *setting;
        const char *key;
    };
    const Option options[] = {
        {"checkBox_del_confirm", &del_confirm, "del_confirm"},
        {"checkBox_manualfire_must_pyroarmed", &manualfire_must_pyroarmed, "manualfire_must_pyroarmed"},
        {"checkBox_setup_autofire_timecode_stop_firing_stop", &timecode_stop_firing_stop, "timecode_stop_firing_stop"},
        {"checkBox_setup_disable_deadman_buttom", &disable_deadman_buttom, "disable_deadman_buttom"},
    };
    for (const Option &option : options) {
        // Two clicks per box toggle it both ways, so both true and false are written; the starting
        // state is not assumed and the checked state is read back each time.
        for (int round = 0; round < 2; ++round) {
            f.click(option.box);
            const bool checked = f.widget<QCheckBox>(option.box)->isChecked();
            QCOMPARE(*option.setting, checked);
            QVERIFY2(config().contains(QStringLiteral("\n%1=%2\n").arg(option.key, checked ? "true" : "false")),
                     option.key);
        }
    }
}

void TestSettingsPage::wirelessDmx()
{
    // Starting disabled means the label starts hidden and the first click turns the module on.
    start("wireless_dmx_enable=false\n");
    openSettings();
    auto *label = f.widget<QLabel>("label_wireless_dmx");
    QVERIFY(label->isHidden());

    f.click("checkBox_Wireless_DMX_enable");
    QVERIFY(wireless_dmx_enable);
    QVERIFY(!label->isHidden());
    QVERIFY(config().contains("\nwireless_dmx_enable=true\n"));
    // Turning the module on drives it at once, which leaves this line in the log.
    QVERIFY(f.logged("wireless_dmx_control"));

    auto *identifiers = f.widget<QComboBox>("comboBox_Wireless_DMX_id");
    // Entries are numbered from 1 in their text while the index starts at 0, so index 3 reads "4.
    // blue".
    QCOMPARE(identifiers->count(), 7);
    QCOMPARE(identifiers->itemText(3), QString("4. blue"));
    // The log is cleared so that only the drives caused by the identifier changes are counted.
    window_log_lines().clear();
    // Three Down presses end on index 3, and the stored identifier equals the index.
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(identifiers, Qt::Key_Down);
    QCOMPARE(wireless_dmx_id, 3);
    QVERIFY(config().contains("\nwireless_dmx_id=3\n"));
    // The module is driven once at once; the changes that come while its pins pulse are merged
    // into one drive after it, with the newest identifier.
    WAIT_COMPARE(window_log_lines().count("wireless_dmx_control"), 2);

    // The second click turns the module off: the label hides again and false is written.
    f.click("checkBox_Wireless_DMX_enable");
    QVERIFY(label->isHidden());
    QVERIFY(config().contains("\nwireless_dmx_enable=false\n"));
}

// Each row starts from a stored channel and value, types one text into one field, and gives the
// globals and field texts expected afterwards.
void TestSettingsPage::globalSafeChannel_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("newChannel");
    QTest::addColumn<int>("newValue");
    QTest::addColumn<QString>("channelText");
    QTest::addColumn<QString>("valueText");

    const QString channelField = "lineEdit_global_safe_channel";
    const QString valueField = "lineEdit_global_safe_channel_value";
    // A channel chosen while the value is 0 gets the value 255.
    QTest::newRow("300, value 0 becomes 255") << 0 << 0 << channelField << "300" << 300 << 255 << "300" << "255";
    // 512 is accepted and the old value is kept.
    QTest::newRow("new channel keeps its value") << 12 << 40 << channelField << "512" << 512 << 40 << "512" << "40";
    // 0, 513 and text are all refused, and both fields show the stored numbers again.
    QTest::newRow("0 restores") << 12 << 40 << channelField << "0" << 12 << 40 << "12" << "40";
    QTest::newRow("513 restores") << 12 << 40 << channelField << "513" << 12 << 40 << "12" << "40";
    QTest::newRow("text restores") << 12 << 40 << channelField << "x1" << 12 << 40 << "12" << "40";
    // Emptying either field turns the safe channel off: both numbers become 0 and both fields go
    // blank.
    QTest::newRow("empty channel: off") << 12 << 40 << channelField << "" << 0 << 0 << "" << "";
    QTest::newRow("value 1") << 12 << 40 << valueField << "1" << 12 << 1 << "12" << "1";
    // 256 is refused, so values run from 1 to 255 here.
    QTest::newRow("value 256 restores") << 12 << 40 << valueField << "256" << 12 << 40 << "12" << "40";
    QTest::newRow("empty value: off") << 12 << 40 << valueField << "" << 0 << 0 << "" << "";
}

void TestSettingsPage::globalSafeChannel()
{
    QFETCH(int, channel);
    QFETCH(int, value);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, newChannel);
    QFETCH(int, newValue);
    QFETCH(QString, channelText);
    QFETCH(QString, valueText);

    // Both numbers must be in the file before start, because the fields are filled from it.
    start(QStringLiteral("global_safe_channel=%1\nglobal_safe_channel_value=%2\n").arg(channel).arg(value).toUtf8());
    openSettings();
    f.type(qPrintable(field), typed);

    QCOMPARE(global_safe_channel, newChannel);
    QCOMPARE(global_safe_channel_value, newValue);
    QCOMPARE(f.widget<QLineEdit>("lineEdit_global_safe_channel")->text(), channelText);
    QCOMPARE(f.widget<QLineEdit>("lineEdit_global_safe_channel_value")->text(), valueText);
    // The value field is editable only while a channel is set.
    QCOMPARE(f.widget("lineEdit_global_safe_channel_value")->isEnabled(), newChannel > 0);
    // The two keys are written next to each other in this order.
    QVERIFY(config().contains(QStringLiteral("\nglobal_safe_channel=%1\nglobal_safe_channel_value=%2\n")
                                  .arg(newChannel)
                                  .arg(newValue)));
}

// The on row turns on every option that has a control; manualfire_must_pyroarmed is false in it,
// so its box is expected unchecked when the others are checked.
void TestSettingsPage::settingsFileFillsTheControls_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("on");

    QTest::newRow("all on") << QByteArray("del_confirm=true\nglobal_safe_channel=12\nglobal_safe_channel_value=200\n"
                                          "wireless_dmx_enable=true\nwireless_dmx_id=4\nbacklight_pwm=40\n"
                                          "tcp_mode=client\nmanualfire_must_pyroarmed=false\n"
                                          "timecode_stop_firing_stop=true\ndisable_deadman_buttom=true\nvolume=70\n")
                            << true;
    // A channel of 12 with value 0 counts as off: both safe channel fields stay empty and the
    // value field is disabled.
    QTest::newRow("all off") << QByteArray("del_confirm=false\nglobal_safe_channel=12\nglobal_safe_channel_value=0\n"
                                           "wireless_dmx_enable=false\nwireless_dmx_id=0\nbacklight_pwm=100\n"
                                           "tcp_mode=server\nmanualfire_must_pyroarmed=true\n"
                                           "timecode_stop_firing_stop=false\ndisable_deadman_buttom=false\n"
                                           "volume=50\n")   // where the slider starts: no change reported
                             << false;
}

void TestSettingsPage::settingsFileFillsTheControls()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, on);

    // Only the window's start is under test; no page is opened.
    start(text);
    // The settings pages are not shown: their widgets count as shown unless hidden themselves.
    QCOMPARE(f.widget<QCheckBox>("checkBox_del_confirm")->isChecked(), on);
    QCOMPARE(f.widget<QCheckBox>("checkBox_Wireless_DMX_enable")->isChecked(), on);
    QCOMPARE(f.widget("label_wireless_dmx")->isHidden(), !on);
    // The stored identifier 4 becomes the list's index 4.
    QCOMPARE(f.widget<QComboBox>("comboBox_Wireless_DMX_id")->currentIndex(), on ? 4 : 0);
    QCOMPARE(f.widget<QSlider>("horizontalSlider_backlight")->value(), on ? 40 : 100);
    QCOMPARE(f.widget<QLabel>("label_setup_backlight_value")->text(), on ? QString("40%") : QString("100%"));
    QCOMPARE(f.widget<QSlider>("horizontalSlider_autofire_volume")->value(), on ? 70 : 50);
    QCOMPARE(f.widget<QLabel>("label_volume_value")->text(), on ? QString("70") : QString("50"));
    // The server address and its label show only in client mode, which is the on row's tcp_mode.
    QCOMPARE(f.widget("lineEdit_server_ip")->isHidden(), !on);
    QCOMPARE(f.widget("label_setup_server_ip")->isHidden(), !on);
    QCOMPARE(f.widget<QCheckBox>("checkBox_manualfire_must_pyroarmed")->isChecked(), !on);
    QCOMPARE(f.widget<QCheckBox>("checkBox_setup_autofire_timecode_stop_firing_stop")->isChecked(), on);
    QCOMPARE(f.widget<QCheckBox>("checkBox_setup_disable_deadman_buttom")->isChecked(), on);
    QCOMPARE(f.widget<QLineEdit>("lineEdit_global_safe_channel")->text(), on ? QString("12") : QString());
    QCOMPARE(f.widget<QLineEdit>("lineEdit_global_safe_channel_value")->text(), on ? QString("200") : QString());
    QCOMPARE(f.widget("lineEdit_global_safe_channel_value")->isEnabled(), on);
}

// Only English.qm is copied, so Chinese and Klingon have no catalogue in this root.
void TestSettingsPage::languageWithoutCatalogue()
{
    f.makeRoot();
    // The list has three names; the question about Chinese shows it as 中文.
    QVERIFY(f.write("language_list", "English\nChinese\nKlingon\n"));
    QVERIFY(f.write("language", "English"));
    QVERIFY(QFile::copy(FIXTURES_DIR "/startup_root/English.qm", f.path("English.qm")));
    f.startWindow();
    openSettings();
    auto *languages = f.widget<QComboBox>("comboBox_setup_language");
    QCOMPARE(languages->count(), 3);
    QCOMPARE(languages->currentText(), QString("English"));

    // Two answers are supplied before the two changes are tried.
    f.answers = {true, true};
    QTest::keyClick(languages, Qt::Key_Down);   // Chinese has no catalogue in this root
    // A language without a catalogue does not stay selected; the list goes back to English.
    QCOMPARE(languages->currentText(), QString("English"));
    // End selects the last entry, Klingon.
    QTest::keyClick(languages, Qt::Key_End);

    // Each attempt asks about the change and then about a reboot, four questions in all.
    QCOMPARE(f.questions, (QStringList{"Change to 中文?", "reboot?", "Change to Klingon?", "reboot?"}));
    // The language stays English in memory and in the file, yet sync and reboot are still issued
    // once per attempt.
    QCOMPARE(language_name, QString("English"));
    QCOMPARE(f.bytes("language"), QByteArray("English"));
    QVERIFY(f.logged("No Klingon.qm file,Changed to English"));
    QCOMPARE(languages->currentText(), QString("English"));
    QCOMPARE(f.commands(), (QStringList{"sync", "reboot", "sync", "reboot"}));

    // The identifier list is quiet until the next once-a-second pass selects its entry again.
    auto *identifiers = f.widget<QComboBox>("comboBox_Wireless_DMX_id");
    // The identifier list's signals are blocked after the change and stay blocked until the
    // once-a-second pass, which unblocks them.
    QVERIFY(identifiers->signalsBlocked());
    f.runToNextSecond();
    QVERIFY(!identifiers->signalsBlocked());
    // No change of language is recorded after the failed attempts.
    QVERIFY(!language_changed);
}

void TestSettingsPage::languageDeclined()
{
    f.makeRoot();
    QVERIFY(f.write("language", "English"));
    QVERIFY(f.write("language_list", "English\nChinese\n"));
    f.startWindow();
    openSettings();
    auto *languages = f.widget<QComboBox>("comboBox_setup_language");
    // A single refusal: no file is written, no command runs and the list returns to English.
    f.answers = {false};
    QTest::keyClick(languages, Qt::Key_Down);
    QCOMPARE(f.questions, QStringList{"Change to 中文?"});
    QCOMPARE(languages->currentText(), QString("English"));
    QCOMPARE(f.bytes("language"), QByteArray("English"));
    QCOMPARE(f.commands(), QStringList());
}

void TestSettingsPage::languageChangeAsksInTheNewLanguage()
{
    f.makeRoot();
    QVERIFY(f.write("language", "English"));
    QVERIFY(f.write("language_list", "English\nChinese\n"));
    // Chinese has a catalogue this time, so the change can go through.
    QVERIFY(QFile::copy(CATALOGUE_DIR "/Chinese.qm", f.path("Chinese.qm")));
    // The application-wide translator is installed before start, so texts built after the change
    // come out in Chinese.
    QApplication::installTranslator(&translator);
    f.startWindow();
    openSettings();
    // The change is accepted and the reboot is refused.
    f.answers = {true, false};
    QTest::keyClick(f.widget<QComboBox>("comboBox_setup_language"), Qt::Key_Down);
    // The state names are copied before the translator is removed, so the check sees them as the
    // change left them.
    const QStringList cueStates = state_namelist;
    QApplication::removeTranslator(&translator);
    // The reboot question and its Yes/No offer are both in the new language.
    QCOMPARE(f.questions, (QStringList{"Change to 中文?", "重启？"}));
    QCOMPARE(f.offers, (QStringList{"Yes/No", "是/否"}));
    // The show table's state names follow too.
    QCOMPARE(cueStates.first(), QStringLiteral("就绪"));
}

void TestSettingsPage::touchCalibrationNeverRuns()
{
    start();
    // A script that, if run, leaves a file named calibrated next to itself.
    QVERIFY(f.write("touch_calibrate", "#!/bin/sh\ntouch \"$(dirname \"$0\")/calibrated\"\n"));
    // Made executable so that running it would work and would leave the file.
    QFile(f.path("touch_calibrate")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    openSettings();
    // The first question is refused and runs nothing; the second click's question is asked again.
    f.answers = {false};
    f.click("pushButton_setup_touch_panel_calibrate");
    QCOMPARE(f.commands(), QStringList());
    f.click("pushButton_setup_touch_panel_calibrate");
    QCOMPARE(f.questions, (QStringList{"calibrate and reboot?", "calibrate and reboot?"}));
    // The script's path is logged as a command beside the loop, yet the file it would create never
    // appears.
    WAIT_COMPARE(f.commands(), QStringList{f.path("touch_calibrate")});   // beside the loop
    QVERIFY(!QFile::exists(f.path("calibrated")));
}

// Font sizes from 10 to 18 and radii from 0 to 8 are accepted, ends included; anything else, text
// included, puts the old number back and leaves the theme file as it was.
void TestSettingsPage::themeNumbers_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("themeLine");   // empty: the theme file is unchanged
    QTest::newRow("font 9") << "lineEdit_font_size" << "9" << "16" << "";
    QTest::newRow("font 19") << "lineEdit_font_size" << "19" << "16" << "";
    QTest::newRow("font text") << "lineEdit_font_size" << "big" << "16" << "";
    QTest::newRow("font 10") << "lineEdit_font_size" << "10" << "10" << "$font_size=10pt";
    QTest::newRow("font 18") << "lineEdit_font_size" << "18" << "18" << "$font_size=18pt";
    QTest::newRow("radius 9") << "lineEdit_border_radius" << "9" << "5" << "";
    QTest::newRow("radius -1") << "lineEdit_border_radius" << "-1" << "5" << "";
    QTest::newRow("radius 0") << "lineEdit_border_radius" << "0" << "0" << "$border_radius=0px";
    QTest::newRow("radius 8") << "lineEdit_border_radius" << "8" << "8" << "$border_radius=8px";
}

void TestSettingsPage::themeNumbers()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, themeLine);
    f.makeRoot();
    // The theme is written before start so that the fields and the styles are built from it.
    QVERIFY(f.write("config_color", theme));
    f.startWindow();
    openSettings();
    // 16pt and 5px show as bare numbers, without their units.
    QCOMPARE(f.widget<QLineEdit>("lineEdit_font_size")->text(), QString("16"));
    QCOMPARE(f.widget<QLineEdit>("lineEdit_border_radius")->text(), QString("5"));

    f.type(qPrintable(field), typed);
    QCOMPARE(f.widget<QLineEdit>(qPrintable(field))->text(), shown);
    const QString written = QString::fromUtf8(f.bytes("config_color"));
    if (themeLine.isEmpty()) {
        // A refused number leaves the file byte for byte as written.
        QCOMPARE(f.bytes("config_color"), theme);
        return;
    }
    // An accepted number is written back with its unit, for example 10 becomes $font_size=10pt.
    QVERIFY2(written.split('\n').contains(themeLine), qPrintable(written));
    const int number = shown.toInt();
    const bool font = field == QLatin1String("lineEdit_font_size");
    QCOMPARE(font ? f.window->theme_font_size : f.window->theme_border_radius, number);
    // The theme is read again at once: its rule line and the ready-made sheets take the number.
    const QString sheet = f.widget("pushButton_setup_network_save")->styleSheet();
    // The save button's rule uses $font_size but no radius, so its sheet takes the new size on
    // font rows and keeps 16 on radius rows.
    QCOMPARE(sheet.contains(QStringLiteral("font-size:%1pt").arg(font ? number : 16)), true);
    // style_button holds the new number in either case.
    QVERIFY(f.window->style_button.contains(
        font ? QStringLiteral("font-size:%1pt").arg(number) : QStringLiteral("border-radius:%1px").arg(number)));
}

// Each row picks a colour button, the theme key it sets, the colour the dialog returns and the
// theme colour it must open with.
void TestSettingsPage::themeColours_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<QColor>("start");   // the theme's colour, which the button shows
    QTest::newRow("text") << "pushButton_setup_characters_color" << "$characters" << QColor(10, 20, 30) << QColor(255, 255, 255);
    QTest::newRow("button") << "pushButton_setup_background_color_button" << "$button_bg" << QColor(0, 128, 255) << QColor(60, 60, 60);
    QTest::newRow("border") << "pushButton_setup_border_color" << "$border_color" << QColor(200, 0, 7) << QColor(100, 100, 100);
    QTest::newRow("label") << "pushButton_setup_background_color_label" << "$label_bg" << QColor(1, 2, 3) << QColor(30, 30, 30);
    // An invalid QColor is what a cancelled colour dialog returns, so nothing is written.
    QTest::newRow("cancelled") << "pushButton_setup_characters_color" << "" << QColor() << QColor(255, 255, 255);
}

void TestSettingsPage::themeColours()
{
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(QColor, chosen);
    QFETCH(QColor, start);
    f.makeRoot();
    QVERIFY(f.write("config_color", theme));
    f.startWindow();
    openSettings();
    // The fixture's colour dialog returns this colour.
    f.chosenColour = chosen;
    f.click(qPrintable(button));
    // The dialog opens once, starting from the theme's colour for that button.
    QCOMPARE(f.colourDialogStarts, QList<QColor>{start});
    if (key.isEmpty()) {
        QCOMPARE(f.bytes("config_color"), theme);
        QCOMPARE(f.window->characters_color, QString("255, 255, 255"));
        return;
    }
    // Colours are stored as "r, g, b", the format the theme file uses.
    const QString value = QStringLiteral("%1, %2, %3").arg(chosen.red()).arg(chosen.green()).arg(chosen.blue());
    const QString written = QString::fromUtf8(f.bytes("config_color"));
    QVERIFY2(written.split('\n').contains(key + '=' + value), qPrintable(written));
    // Maps each theme key to the window field that holds it.
    const QMap<QString, QString> fields{{"$characters", f.window->characters_color},
                                        {"$button_bg", f.window->button_bg},
                                        {"$border_color", f.window->border_color},
                                        {"$label_bg", f.window->label_bg}};
    QCOMPARE(fields.value(key), value);
    // The button shows the colour it set.
    const QImage face = f.widget(qPrintable(button))->grab().toImage();
    QCOMPARE(face.pixelColor(face.rect().center()), chosen);
    const bool textColour = key == QLatin1String("$characters");
    // Only $characters appears in the save button's rule, so only a text colour change shows up in
    // its sheet.
    QCOMPARE(f.widget("pushButton_setup_network_save")->styleSheet().contains(value), textColour);
}

void TestSettingsPage::cleanScene()
{
    f.makeRoot();
    // Scene 0 files from the sample root give the super DMX page devices to load.
    for (const char *name : {"sys_dev0.lib", "sys_cue0.lib"})
        QVERIFY(QFile::copy(sampleRoot + name, f.path(name)));
    f.startWindow();
    // Opening the super DMX page loads the scene, and the side jobs are settled before the devices
    // are checked.
    f.click("pushButton_main_superdmx");
    settle_side_jobs();   // the scene, read beside the loop
    QVERIFY(!dev_super.isEmpty());
    // A non-zero scene index shows that the cleaning sets it back to 0.
    current_sys_dev_cue_index = 2;
    openSettings();

    // The first question is refused and the devices stay; the second click's question is asked
    // again.
    f.answers = {false};
    f.click("pushButton_setup_clean_scene");
    QVERIFY(!dev_super.isEmpty());
    f.click("pushButton_setup_clean_scene");

    QCOMPARE(f.questions, (QStringList{"Clean scene?", "Clean scene?"}));
    QVERIFY(dev_super.isEmpty());
    QCOMPARE(current_sys_dev_cue_index, 0);
    // All four scenes are reset: each device file holds only a zero device count, and each cue
    // file exists but is empty.
    for (int scene = 0; scene < 4; ++scene) {
        QCOMPARE(f.bytes(QStringLiteral("sys_dev%1.lib").arg(scene)), QByteArray("dev_number \t\t\t= 0\n"));
        QVERIFY(QFile::exists(f.path(QStringLiteral("sys_cue%1.lib").arg(scene))));
        QCOMPARE(f.bytes(QStringLiteral("sys_cue%1.lib").arg(scene)), QByteArray());
    }
    QCOMPARE(f.statusLines().last(), QString("Clean scene success"));
}

// The damage is a file to remove, or, when it ends in '/', a folder made at a library's path.
void TestSettingsPage::factoryReset_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("failure");

    QTest::newRow("reset") << "" << "";
    // With either factory copy missing the reset stops at once with the same message.
    QTest::newRow("user copy missing") << "dev_USER.manufactor" << "Can't find manufactor file,failed!";
    QTest::newRow("maker copy missing") << "dev_KORVAL.manufactor" << "Can't find manufactor file,failed!";
    // A folder where the restored library goes: the copy fails (the tests may run as root).
    QTest::newRow("user library not writable") << "dev_USER_manufactor.xml/" << "Recovery failed!";
    QTest::newRow("maker library not writable") << "dev_KORVAL_manufactor.xml/" << "Recovery failed!";
}

void TestSettingsPage::factoryReset()
{
    QFETCH(QString, damage);
    QFETCH(QString, failure);

    f.makeRoot();
    // The libraries in use are others than the factory's, with three device types each.
    for (const char *name : {"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"}) {
        // Each manufactor library is removed and the three-type library is copied as
        // dev_KORVAL_old.xml and dev_USER_old.xml.
        QVERIFY(QFile::remove(f.path(name)));
        QVERIFY(QFile::copy(FIXTURES_DIR "/libraries/dev_USER_small.xml", f.path(QString(name).replace("manufactor", "old"))));
    }
    // The factory copies that the reset restores from.
    QVERIFY(QFile::copy(sampleRoot + "dev_KORVAL.manufactor", f.path("dev_KORVAL.manufactor")));
    QVERIFY(QFile::copy(sampleRoot + "dev_USER.manufactor", f.path("dev_USER.manufactor")));
    // The script is made executable.
    QVERIFY(QFile::copy(sampleRoot + "autofire/readfilename", f.path("autofire/readfilename")));
    QFile(f.path("autofire/readfilename")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char *name : {"sys_dev0.lib", "sys_cue0.lib"})
        QVERIFY(QFile::copy(sampleRoot + name, f.path(name)));
    // Show, manual fire and picture files that the reset must clear.
    for (const char *name : {"autofire/a.dot2", "autofire/a.csv", "autofire/a.wav", "autofire/b.wav",
                             "manualfire/manual_fire_scene1.xml", "picture0/p1"})
        QVERIFY(f.write(name, "old"));
    // mkpath with the trailing '/' makes a folder where the restored library would go, so the copy
    // onto it fails.
    if (damage.endsWith('/'))
        QVERIFY(QDir().mkpath(f.path(damage)));
    else if (!damage.isEmpty())
        QVERIFY(QFile::remove(f.path(damage)));
    f.startWindow();
    QCOMPARE(dev[0].size(), 3);
    QCOMPARE(dev[1].size(), 3);
    // The root's file list is kept so that a failed reset can be shown to leave every file in
    // place.
    const QStringList before = QDir(f.path("")).entryList(QDir::Files);
    // Manual fire state is set up so that the reset has something to clear.
    manual_fire_scene.append(Manual_fire_scene());
    manual_selected[0] = 2;
    openSettings();
    f.questions.clear();
    f.answers = {true};

    // Records the files the loop's thread opens from here on; none of the libraries or lists may
    // be among them.
    const LoopThreadOpens opens;
    f.click("pushButton_setup_recovery");
    settle_side_jobs();   // the libraries and the lists, read beside the loop
    QCOMPARE(opens.of({"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml", "namelist", "xml_file_list"}),
             QStringList());

    QCOMPARE(f.questions.value(0), QString("Factory reset?"));
    // On failure the message appears both as a status line and in a message box, and the files,
    // the shows and the device types are left as they were.
    if (!failure.isEmpty()) {
        QCOMPARE(f.statusLines().last(), failure);
        QCOMPARE(f.questions.value(1), failure);   // and in a message box
        QCOMPARE(QDir(f.path("")).entryList(QDir::Files), before);
        QCOMPARE(f.bytes("autofire/a.dot2"), QByteArray("old"));
        QCOMPARE(dev[0].size(), 3);
        QVERIFY(!f.statusLines().contains("Recovery success"));
        return;
    }
    QCOMPARE(f.statusLines().last(), QString("Recovery success"));
    const QStringList libraries = QDir(f.path("")).entryList({"dev_*.xml"}, QDir::Files);
    // Only the two restored libraries remain; the two old ones are gone.
    QCOMPARE(libraries, (QStringList{"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"}));
    QCOMPARE(f.bytes("dev_KORVAL_manufactor.xml"), f.bytes("dev_KORVAL.manufactor"));
    QCOMPARE(f.bytes("dev_USER_manufactor.xml"), f.bytes("dev_USER.manufactor"));
    // The path globals point at the restored files, so later reads use them.
    QCOMPARE(DEV_LIB_PATH_KORVAL, f.path("dev_KORVAL_manufactor.xml"));
    QCOMPARE(DEV_LIB_PATH_USER, f.path("dev_USER_manufactor.xml"));
    // The restored files hold 4 and 1 device types, against 3 and 3 before.
    QCOMPARE(dev[0].size(), 4);   // read again from the restored files
    QCOMPARE(dev[1].size(), 1);
    auto *tree = f.widget<QTreeWidget>("treeWidget_lib");   // the library editor shows the maker library
    QCOMPARE(tree->headerItem()->text(0), QString("dev_KORVAL_manufactor.xml"));
    QCOMPARE(tree->topLevelItemCount(), 4);
    QCOMPARE(f.bytes("xml_file_list"), QByteArray("dev_KORVAL_manufactor.xml\ndev_USER_manufactor.xml\n"));
    // Every scene's device file holds only a zero count, and every manual fire scene file holds a
    // single line end.
    for (int scene = 0; scene < 4; ++scene) {
        QCOMPARE(f.bytes(QStringLiteral("sys_dev%1.lib").arg(scene)), QByteArray("dev_number \t\t\t= 0\n"));
        QCOMPARE(f.bytes(QStringLiteral("manualfire/manual_fire_scene%1.xml").arg(scene)), QByteArray("\n"));
    }
    QCOMPARE(QDir(f.path("autofire")).entryList({"*.dot2", "*.csv", "*.wav"}, QDir::Files), QStringList());
    QVERIFY(autofirelist.isEmpty());
    QVERIFY(manual_fire_scene.isEmpty());
    QCOMPARE(manual_selected[0], -1);
    QCOMPARE(f.widget<QTableWidget>("tableWidget_manual_fire")->rowCount(), 0);
    // The reset finishes without a reboot.
    QVERIFY(!f.commands().contains("reboot"));
}

// A factory reset of 500 shows runs beside the loop: the loop's thread removes none of their 1,500
// files and reads no library, and the DMX frames keep coming while the reset runs.
void TestSettingsPage::factoryResetOf500ShowsLeavesTheLoopRunning()
{
    // The loop runs on the real clock and is attached before the window starts.
    RealClockLoop loop;
    loop.attach();
    f.makeRoot();
    for (const char *name : {"dev_KORVAL.manufactor", "dev_USER.manufactor", "autofire/readfilename"})
        QVERIFY(QFile::copy(sampleRoot + name, f.path(name)));
    // Three files per show make 1,500 files to remove.
    constexpr int kShows = 500;
    for (int show = 0; show < kShows; ++show) {
        for (const char *extension : {".dot2", ".csv", ".wav"})
            QVERIFY(f.write(QStringLiteral("autofire/show%1").arg(show) + extension, "old"));
    }
    f.startWindow();
    loop.start();
    openSettings();
    f.answers = {true};

    const LoopThreadOpens opens;
    // The measured stretch begins just before the click, so the whole reset lies inside it.
    loop.beginStretch();
    f.click("pushButton_setup_recovery");
    // The run ends once success has been reported and the loop's job list is idle, so the work
    // beside the loop is finished too.
    const LoopRun reset = loop.runUntil([&] { return f.statusLines().contains("Recovery success") && loop_jobs().idle(); }, 20);

    QCOMPARE(QDir(f.path("autofire")).entryList({"*.dot2", "*.csv", "*.wav"}, QDir::Files), QStringList());
    // The files are gone, yet the loop's thread removed none of them.
    QCOMPARE(opens.removed_of({"*.dot2", "*.csv", "*.wav"}), QStringList());
    QCOMPARE(opens.of({"dev_KORVAL.manufactor", "dev_USER.manufactor", "dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"}),
             QStringList());
    // At least one DMX frame went out while the reset ran; describe gives the run's details if it
    // fails.
    QVERIFY2(reset.frames > 0, qPrintable(reset.describe()));
    // Each period held by the loop during the reset must stay within kHeldMsMax.
    loop.checkKept(reset, kHeldMsMax);
}

QTEST_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
