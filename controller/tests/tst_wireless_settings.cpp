// The wireless group of the settings page and the wireless DMX module, on the simulated air and
// board: channel changes, the customer ID, sleep and wake-up with the home page's wake-up button,
// a press while a command loop runs, and the module's pin sequence on port G. The commands and the
// pins follow each other in time while the loop runs on: a test waits for their end.

#include "hw/dataroot.h"
#include "showfixture.h"
#include "sidejobs.h"
#include "waitfor.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QtTest>

namespace {

QStringList repeated(int count, const char *packet)
{
    QStringList packets;
    for (int i = 0; i < count; ++i)
        packets << QLatin1String(packet);
    return packets;
}

} // namespace

class TestWirelessSettings : public QObject
{
    Q_OBJECT
    ShowFixture f;

    QPushButton *button(const char *name) const { return f.window->findChild<QPushButton *>(name); }
    int page() const { return f.window->findChild<QStackedWidget *>("stackedWidget")->currentIndex(); }

    /** The settings file once what was asked was written beside the loop. */
    QString configText() const
    {
        settle_writes();
        QFile file(korval_path(QStringLiteral("config")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void openSettings()
    {
        f.window->show_page(MainWindow::PageHome);
        f.click("pushButton_main_settings");
        QCOMPARE(page(), int(MainWindow::PageSettings));
    }

    // Whether the module answers a check now: the module check page polls it once.
    bool answersCheck(int module)
    {
        rf22[module] = slave_state();
        current_slave = module;
        f.window->check_slave_page_open(true, MainWindow::PageHome);
        pyroarm_key_flag = true;
        check_slave_timer = 0;
        rf22_send_flag = false;
        f.run(80);
        pyroarm_key_flag = false;
        return rf22[module].replied_low || rf22[module].replied_high;
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }

    void init()
    {
        QFile::remove(korval_path(QStringLiteral("config")));
        wireless_pyro_sleep = true;
        wireless_dmx_enable = false;
        wireless_dmx_id = 0;
        f.init();
    }

    void cleanup()
    {
        pyroarm_key_flag = false;
        check_scan = false;
        f.cleanup();
    }

    /** True while a command loop runs: the wireless buttons and the wake-up button take no press. */
    bool commandsUnderWay() const
    {
        return !f.window->findChild<QGroupBox *>("groupBox_setup_wireless_settings")->isEnabled()
               && !button("pushButton_nc3")->isEnabled();
    }

    /** The event loop runs until the command loop has ended. */
    void waitForTheCommands() const { WAIT_VERIFY(!commandsUnderWay()); }

    void channelChange()
    {
        FiringModule &module = f.board.board->air().addModule(0x03, 0x1234);
        QVERIFY(answersCheck(0x03));
        openSettings();
        f.board.board->air().clearLog();
        set_board_clock(nullptr);   // the commands' spacing as the board's clock sees it

        f.click("pushButton_wireless_ch2");
        // The click's handler returned with the commands still to send.
        QVERIFY(commandsUnderWay());
        QCOMPARE(f.packets("radio1").size(), 1);
        waitForTheCommands();
        set_board_clock(&f.board.clock);   // the module check counts its passes on the board's clock again

        for (const char *radio : {"radio1", "radio2"}) {
            const QVector<AirPacket> sent = f.board.board->air().sentBy(QLatin1String(radio));
            QCOMPARE(sent.size(), 100);
            for (int i = 0; i < sent.size(); ++i) {
                QCOMPARE(sent.at(i).data, bytes({0x5B, 0x03, 0x03}));
                QCOMPARE(sent.at(i).carrierHz, channel_carrier_hz(sent.at(i).bandMHz, 0));
                // One send a round, at least its 12 ms pause apart (the loop runs meanwhile).
                if (i > 0) {
                    const qint64 spacing = sent.at(i).timeMs - sent.at(i - 1).timeMs;
                    QVERIFY2(spacing >= 12, qPrintable(QString::number(spacing)));
                }
            }
        }
        QCOMPARE(f.statusLines().last(), QStringLiteral("wait...100%"));
        QCOMPARE(int(rf22_channel), 2);
        QCOMPARE(f.board.board->radio1().carrierHz(), channel_carrier_hz(433, 2));
        QCOMPARE(f.board.board->radio2().carrierHz(), channel_carrier_hz(868, 2));
        QVERIFY(configText().contains("\nrf22_channel=3\n"));
        QCOMPARE(module.radioChannel(), 2);
        QVERIFY(button("pushButton_wireless_ch2")->styleSheet().contains("rgb(189,165,150)"));
        QVERIFY(button("pushButton_wireless_ch0")->styleSheet().contains("rgb(129, 105, 90)"));
        QVERIFY(answersCheck(0x03));
    }

    void currentChannelSendsAndWritesNothing()
    {
        openSettings();
        f.board.board->air().clearLog();
        f.click("pushButton_wireless_ch0");
        QVERIFY(f.board.board->air().log().isEmpty());
        QVERIFY(!QFile::exists(korval_path(QStringLiteral("config"))));
    }

    void pressDuringALoopChangesNothing()
    {
        FiringModule &module = f.board.board->air().addModule(0x03, 0x1234);
        openSettings();
        f.board.board->air().clearLog();

        f.click("pushButton_wireless_ch1");
        WAIT_VERIFY(f.packets("radio1").size() >= 50);
        QVERIFY(commandsUnderWay());
        for (const char *other : {"pushButton_wireless_ch2", "pushButton_wireless_sleep", "pushButton_wireless_wake_up",
                                  "pushButton_nc3"})
            f.click(other);
        waitForTheCommands();

        QCOMPARE(f.packets("radio1"), repeated(100, "5b0202"));
        QCOMPARE(int(rf22_channel), 1);
        QCOMPARE(f.board.board->radio1().carrierHz(), channel_carrier_hz(433, 1));
        QVERIFY(configText().contains("\nrf22_channel=2\n"));
        QCOMPARE(module.radioChannel(), 1);
        QVERIFY(f.window->findChild<QGroupBox *>("groupBox_setup_wireless_settings")->isEnabled());
        QVERIFY(button("pushButton_nc3")->isEnabled());
    }

    void customerId_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("customId");
        QTest::newRow("five digits keep the low four") << "1FFFF" << 0xFFFF;
        QTest::newRow("lower case") << "0abc" << 0x0ABC;
        QTest::newRow("not hexadecimal") << "12G4" << 0x1234;
    }

    void customerId()
    {
        QFETCH(QString, typed);
        QFETCH(int, customId);
        openSettings();
        auto *edit = f.window->findChild<QLineEdit *>("lineEdit_wireless_custome_id");
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        f.board.board->air().clearLog();

        f.click("pushButton_wireless_customer_id");

        QCOMPARE(int(custom_id), customId);
        QVERIFY(f.board.board->air().log().isEmpty());   // the modules are not told
        const bool taken = customId != 0x1234;
        settle_writes();
        QCOMPARE(QFile::exists(korval_path(QStringLiteral("config"))), taken);
        if (taken)
            QVERIFY(configText().contains(
                "\ncustom_id=" + QStringLiteral("%1").arg(customId, 4, 16, QLatin1Char('0')).toUpper() + "\n"));
        f.click("pushButton_wireless_sleep");
        waitForTheCommands();
        const QVector<AirPacket> sent = f.board.board->air().sentBy("radio1");
        QCOMPARE(sent.size(), 10);
        QCOMPARE(sent.at(0).header, bytes({customId >> 8, customId & 0xFF}));
    }

    void sleepAndWakeUp()
    {
        FiringModule &module = f.board.board->air().addModule(0x05, 0x1234);
        wireless_pyro_sleep = false;
        openSettings();
        f.board.board->air().clearLog();

        f.click("pushButton_wireless_sleep");
        waitForTheCommands();
        QCOMPARE(f.packets("radio1"), repeated(10, "e6e6e6"));
        QCOMPARE(f.statusLines().last(), QStringLiteral("sleep,wait...100%"));
        QVERIFY(module.asleep());
        QVERIFY(wireless_pyro_sleep);
        QCOMPARE(button("pushButton_nc3")->text(), QStringLiteral("Wake-up"));
        QVERIFY(configText().contains("\nwireless_pyro_sleep=true\n"));
        QVERIFY(!answersCheck(0x05));

        // The home page's wake-up button opens the settings page and wakes the modules.
        f.window->show_page(MainWindow::PageHome);
        f.board.board->air().clearLog();
        f.click("pushButton_nc3");
        QCOMPARE(page(), int(MainWindow::PageSettings));
        waitForTheCommands();
        QCOMPARE(f.packets("radio1"), repeated(1000, "e7e7e7"));
        QCOMPARE(f.statusLines().last(), QStringLiteral("Wake_up,wait...100%"));
        QVERIFY(!module.asleep());
        QVERIFY(!wireless_pyro_sleep);
        QCOMPARE(button("pushButton_nc3")->text(), QString());
        QVERIFY(configText().contains("\nwireless_pyro_sleep=false\n"));
        QVERIFY(answersCheck(0x05));

        // Awake, the button does nothing.
        f.window->show_page(MainWindow::PageHome);
        f.board.board->air().clearLog();
        f.click("pushButton_nc3");
        QCOMPARE(page(), int(MainWindow::PageHome));
        QVERIFY(f.board.board->air().log().isEmpty());
    }

    void leavingStopsTheWakeUp()
    {
        openSettings();
        const QString asleepStyle = button("pushButton_nc3")->styleSheet();
        f.board.board->air().clearLog();

        f.click("pushButton_wireless_wake_up");
        WAIT_VERIFY(f.packets("radio1").size() >= 300);
        f.click("pushButton_back");
        const int sent = f.packets("radio1").size();
        waitForTheCommands();

        QCOMPARE(page(), int(MainWindow::PageHome));
        QCOMPARE(f.packets("radio1").size(), sent);
        QCOMPARE(f.statusLines().last(), QStringLiteral("Wake_up,stop!"));
        QVERIFY(wireless_pyro_sleep);
        QCOMPARE(button("pushButton_nc3")->text(), QStringLiteral("Wake-up"));
        QCOMPARE(button("pushButton_nc3")->styleSheet(), asleepStyle);
        QVERIFY(!QFile::exists(korval_path(QStringLiteral("config"))));
    }

    void languageChangeKeepsWhatTheProgramShows()
    {
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        f.select(QStringLiteral("[W]demo"));
        local_ip = QStringLiteral("192.0.2.77");
        server_port = 9200;
        openSettings();
        auto *customer = f.window->findChild<QLineEdit *>("lineEdit_wireless_custome_id");
        QTest::keyClick(customer, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(customer, "ABCD");
        auto *volume = f.window->findChild<QSlider *>("horizontalSlider_autofire_volume");
        volume->setFocus();
        QTest::keyClick(volume, Qt::Key_PageUp);
        f.click("pushButton_wireless_analyzer_band_select");
        const QStringList before{f.text("label_check_which_proj"), f.text("label_volume_value"),
                                 f.window->findChild<QLineEdit *>("lineEdit_local_ip")->text(),
                                 f.window->findChild<QLineEdit *>("lineEdit_server_port")->text(), customer->text(),
                                 f.window->findChild<QPushButton *>("pushButton_wireless_analyzer_band_select")->text()};
        QCOMPARE(before, (QStringList{"demo", "60", "192.0.2.77", "9200", "ABCD", "High"}));

        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(f.window.get(), &change);

        const QStringList after{f.text("label_check_which_proj"), f.text("label_volume_value"),
                                f.window->findChild<QLineEdit *>("lineEdit_local_ip")->text(),
                                f.window->findChild<QLineEdit *>("lineEdit_server_port")->text(), customer->text(),
                                f.window->findChild<QPushButton *>("pushButton_wireless_analyzer_band_select")->text()};
        QCOMPARE(after, before);
        QCOMPARE(f.text("label_check_title"), QStringLiteral(" Pyro Slave"));   // a form text all the same
        wireless_analyzer_band_select = 1;
        local_ip.clear();
        server_port = 9175;
    }

    void wirelessDmxModulePins_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("id");
        QTest::newRow("enabled, id 3") << true << 3;
        QTest::newRow("disabled, id 0") << false << 0;
    }

    void wirelessDmxModulePins()
    {
        QFETCH(bool, enabled);
        QFETCH(int, id);
        // As the board starts: the module off, both marks high.
        GPIO_SetPin(PG, 2, 0);
        GPIO_SetPin(PG, 1, 1);
        GPIO_SetPin(PG, 0, 1);
        QFile config(korval_path(QStringLiteral("config")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("wireless_dmx_enable=%1\nwireless_dmx_id=%2\n")
                         .arg(enabled ? "true" : "false").arg(id).toUtf8());
        config.close();
        const int before = f.board.board->portGEvents().size();
        set_board_clock(nullptr);   // the pulses' lengths as the board's clock sees them

        f.window = std::make_unique<MainWindow>();   // reading the settings drives the module
        // The pulses go on beside the loop; the window's start did not wait for them.
        const QVector<PinEvent> atStart = f.board.board->portGEvents().mid(before);
        QCOMPARE(atStart.size(), enabled ? 2 : 1);

        // Each level with the least time since the event before it: the pulses and the gaps
        // between them last at least their 20 ms, however late a busy machine lets them end.
        QStringList expected;
        if (enabled)
            expected << "PG2=1 after 0";
        expected << "PG0=0 after 0" << "PG0=1 after 20";
        for (int pulse = 0; pulse < id; ++pulse)
            expected << QStringLiteral("PG1=0 after %1").arg(pulse == 0 ? 0 : 20) << "PG1=1 after 20";
        expected << QStringLiteral("PG0=0 after %1").arg(id > 0 ? 40 : 20) << "PG0=1 after 20";
        const auto events = [&] {
            QStringList shown;
            const QVector<PinEvent> all = f.board.board->portGEvents().mid(before);
            for (int i = 0; i < all.size(); ++i) {
                const qint64 since = i == 0 ? 0 : all.at(i).timeMs - all.at(i - 1).timeMs;
                const int least = expected.value(i).section(' ', 2).toInt();
                shown << QStringLiteral("PG%1=%2 after %3").arg(all.at(i).pin).arg(int(all.at(i).level)).arg(since >= least ? least : since);
            }
            return shown;
        };
        WAIT_COMPARE(events(), expected);
        QVERIFY(f.wasLogged("wireless_dmx_control"));
    }
};

QTEST_MAIN(TestWirelessSettings)
#include "tst_wireless_settings.moc"
