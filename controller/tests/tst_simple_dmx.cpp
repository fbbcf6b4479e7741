// The simple DMX page on the simulated board: the window is driven by clicks and key presses on its
// widgets and by the panel simulator's key words over ptys; what reaches the devices is read from
// the DMX frames the simulator receives, the lamps from the LED shift-register model. Time is the
// stub clock, 10 ms per main-loop pass.

#include "app/emergency_stop2.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dmx/simple_dmx.h"
#include "hw/serial_link.h"
#include "sim/panel_simulator.h"
#include "dmxframes.h"
#include "libraryroot.h"
#include "panellinks.h"
#include "logrecorder.h"
#include "simboard_fixture.h"
#include "waitfor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr u16 kArm = 0x0800, kStop = 0x1000;
constexpr u16 kCueKey2 = 0x0040, kCueKey4 = 0x0010;
constexpr quint16 kLampReady = 0x2000, kLampEmergency = 0x1000, kLamp4 = 0x0008;

void reset_simple_globals()
{
    system_tick = 0;
    key_old = 0;
    pyroarm_key_flag = dmxarm_key_flag = Emergency_stop = false;
    safe_ch_key_flag = ready_light = ready_light_off = false;
    fire_key_flag = false;
    check_flag = false;
    manualfire_page_on = superdmx_page_on = false;
    rev2_len = rev3_len = 0;
    std::fill(std::begin(simple_dmx_value), std::end(simple_dmx_value), u8(0));
    std::fill(std::begin(simple_dmx_value_min), std::end(simple_dmx_value_min), u8(0));
    simple_current_page = 0;
    take_serial_link_failures();
}

/** The channels of 1..128 whose value differs from 0, as "channel=value". */
QStringList nonzero(const u8 *values)
{
    QStringList set;
    for (int i = 0; i < kSimpleChannels; ++i) {
        if (values[i])
            set << QStringLiteral("%1=%2").arg(i + 1).arg(values[i]);
    }
    return set;
}

} // namespace

class TestSimpleDmx : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    SimBoardFixture f;
    std::unique_ptr<PanelSimulator> sim;
    std::unique_ptr<MainWindow> window;
    QByteArray frame;   // the DMX frame the simulator received last

    template <typename T>
    T *widget(const QString &name) const
    {
        auto *found = window->findChild<T *>(name);
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }

    QSlider *slider(int column) const { return widget<QSlider>(QStringLiteral("verticalSlider_%1").arg(column + 1)); }
    QString clearText(int column) const
    {
        return widget<QAbstractButton>(QStringLiteral("pushButton_simple_clear_%1").arg(column + 1))->text();
    }
    QString valueText(int column) const
    {
        return widget<QLabel>(QStringLiteral("label_simple_value_%1").arg(column + 1))->text();
    }
    int page() const { return widget<QStackedWidget>(QStringLiteral("stackedWidget"))->currentIndex(); }
    quint16 lamps() const { return f.board->lamps().lamps(); }
    QString lastStatus() const { return status_lines().value(status_lines().size() - 1); }

    void click(const QString &name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton); }
    void clickClear(int column) { click(QStringLiteral("pushButton_simple_clear_%1").arg(column + 1)); }

    /** Main-loop passes, each 10 ms of board time later, reading the DMX link after each. */
    void run(int passes)
    {
        f.run_passes(*window, passes, [this] { sim->readDmxLink(); });
    }

    /** A status frame with the key word from the panel, run through the loop until it is taken. */
    void sendKeys(u16 keys)
    {
        QVERIFY(take_panel_keys(*sim, keys, [this] { run(1); }));
    }

    /** Runs the loop until the next DMX frame has reached the simulator; keeps it in frame. */
    void takeFrame()
    {
        const int before = sim->dmxFrames().size();
        run(4);
        QVERIFY(wait_for_dmx_frames(*sim, before + 1) > before);
        frame = sim->dmxFrames().last().bytes;
        QCOMPARE(frame.size(), PanelSimulator::kDmxFrameBytes);
    }

    int dmx(int channel) const { return 2 + channel < frame.size() ? quint8(frame.at(2 + channel)) : 0; }

    /** Channels 1..512 of the last frame that are not 0, as "channel=value". */
    QStringList lit() const
    {
        QStringList set;
        for (int c = 1; c <= 512; ++c) {
            if (dmx(c))
                set << QStringLiteral("%1=%2").arg(c).arg(dmx(c));
        }
        return set;
    }

    void openPage()
    {
        click(QStringLiteral("pushButton_main_simpledmx"));
        QCOMPARE(page(), int(MainWindow::PageSimpleDmx));
    }

    /** Opens the page, arms DMX on the panel and shows page (0-based) with the page buttons. */
    void openArmedOnPage(int shown)
    {
        openPage();
        sendKeys(kArm);
        for (int p = 0; p < shown; ++p)
            click(QStringLiteral("pushButton_simple_page_add"));
        QCOMPARE(simple_current_page, shown);
    }

    /** The fader of column raised by presses of Page Up from 0, ten a press. */
    void raiseFader(int column, int presses)
    {
        QSlider *fader = slider(column);
        QTest::keyClick(fader, Qt::Key_Home);
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(fader, Qt::Key_PageUp);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        qputenv("TESSARON_ROOT", root.path().toUtf8());
        QVERIFY(install_device_libraries(root.path()));
        init_data_paths();
        qInstallMessageHandler(record_log);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(nullptr);
    }

    void init()
    {
        reset_simple_globals();
        f.setUp();
        sim = std::make_unique<PanelSimulator>();
        QVERIFY(attach_panel(*sim));
        window = std::make_unique<MainWindow>();
        window->show();
        QApplication::setActiveWindow(window.get());
        global_safe_channel = 0;
        global_safe_channel_value = 0;
        logged_lines().clear();
    }

    void cleanup()
    {
        window.reset();
        detach_panel();
        sim.reset();
        f.tearDown();
    }

    // Page 1 (channels 9 to 16) with the global safe channel on it, beyond the page, or none.
    void globalSafeChannel_data()
    {
        QTest::addColumn<int>("safeChannel");
        QTest::newRow("channel 10, column 1 of page 1") << 10;
        QTest::newRow("channel 300, beyond the page") << 300;
        QTest::newRow("none") << 0;
    }
    void globalSafeChannel()
    {
        QFETCH(int, safeChannel);
        global_safe_channel = safeChannel;
        global_safe_channel_value = 77;
        const bool onPage = safeChannel == 10;

        openArmedOnPage(1);
        for (int k = 0; k < 8; ++k)
            QCOMPARE(clearText(k), onPage && k == 1 ? QString("SAFETY") : QString("Clear"));
        QCOMPARE(slider(1)->isEnabled(), !onPage);
        QVERIFY(slider(2)->isEnabled());
        // Arming puts the safe value into the page's values only for a channel of the page.
        QCOMPARE(nonzero(simple_dmx_value), onPage ? QStringList{"10=77"} : QStringList());
        QCOMPARE(nonzero(simple_dmx_value_min), onPage ? QStringList{"10=77"} : QStringList());

        // Faders of channels 10 and 11 pushed to the top: the safe channel's is disabled.
        QTest::keyClick(slider(1), Qt::Key_End);
        QTest::keyClick(slider(2), Qt::Key_End);
        QCOMPARE(valueText(2), QString("255/100%"));
        takeFrame();
        const QStringList beyond = safeChannel == 300 ? QStringList{"300=77"} : QStringList();
        QCOMPARE(lit(), (onPage ? QStringList{"10=77", "11=255"} : QStringList{"10=255", "11=255"} + beyond));

        // Clear on the safe channel's column leaves it; any other column is cleared.
        clickClear(1);
        QCOMPARE(int(simple_dmx_value[9]), onPage ? 77 : 0);
        if (onPage)
            QCOMPARE(lastStatus(), QString("Global safe channel"));
        click(QStringLiteral("pushButton_simple_clear_all"));
        QCOMPARE(lastStatus(), QString("Clean all"));
        QCOMPARE(nonzero(simple_dmx_value), onPage ? QStringList{"10=77"} : QStringList());
        QCOMPARE(nonzero(simple_dmx_value_min), onPage ? QStringList{"10=77"} : QStringList());
        QCOMPARE(clearText(1), onPage ? QString("SAFETY") : QString("Clear"));

        // The frame carries the safe value whatever the page holds for the channel.
        simple_dmx_value[9] = 33;
        takeFrame();
        QCOMPARE(lit(), onPage ? QStringList{"10=77"} : QStringList{"10=33"} + beyond);
    }

    void valueLabel_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("full") << 255 << "255/100%";
        QTest::newRow("half, rounded down") << 128 << "128/50%";
        QTest::newRow("one") << 1 << "1/0%";
        QTest::newRow("zero") << 0 << "0/0%";
    }
    void valueLabel()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        simple_dmx_value[3] = u8(value);
        openPage();
        QCOMPARE(valueText(3), text);
        QCOMPARE(slider(3)->value(), value);
    }

    void pagingStopsAtTheEnds()
    {
        openPage();
        click(QStringLiteral("pushButton_simple_page_sub"));
        QCOMPARE(simple_current_page, 0);
        QCOMPARE(lastStatus(), QString("Current page is 1"));
        for (int i = 0; i < 17; ++i)
            click(QStringLiteral("pushButton_simple_page_add"));
        QCOMPARE(simple_current_page, 15);
        QCOMPARE(lastStatus(), QString("Current page is 16"));
        QCOMPARE(widget<QLabel>("label_simple_ch_1")->text(), QString("121"));
        QCOMPARE(widget<QLabel>("label_simple_ch_8")->text(), QString("128"));
        click(QStringLiteral("pushButton_simple_page_home"));
        QCOMPARE(simple_current_page, 0);
        QCOMPARE(lastStatus(), QString("Current page is 1"));
    }

    void pageChangeMovesFadersWithoutStoring()
    {
        openArmedOnPage(0);
        simple_dmx_value[8] = 50;   // channel 9 above its rest value, as a flash leaves it
        click(QStringLiteral("pushButton_simple_page_add"));
        QCOMPARE(slider(0)->value(), 50);
        QCOMPARE(int(simple_dmx_value_min[8]), 0);
        QCOMPARE(int(simple_dmx_value[8]), 50);
    }

    void flashKeyRaisesItsChannelWhileHeld()
    {
        openArmedOnPage(2);
        raiseFader(3, 4);   // channel 20 at 40
        QCOMPARE(int(simple_dmx_value_min[19]), 40);

        sendKeys(kArm | kCueKey4);
        takeFrame();
        QCOMPARE(dmx(20), 255);
        QCOMPARE(lamps(), quint16(kLamp4 | kLampReady));
        QCOMPARE(valueText(3), QString("255/100%"));

        sendKeys(kArm);
        takeFrame();
        QCOMPARE(lit(), QStringList{"20=40"});
        QCOMPARE(lamps(), kLampReady);

        // The fader moved while the key is held sets what the release restores.
        sendKeys(kArm | kCueKey4);
        QTest::keyClick(slider(3), Qt::Key_PageDown);
        QCOMPARE(int(simple_dmx_value_min[19]), 245);
        sendKeys(kArm);
        takeFrame();
        QCOMPARE(lit(), QStringList{"20=245"});
    }

    void releaseAfterPagingRestoresTheFlashedChannel()
    {
        openArmedOnPage(2);
        raiseFader(3, 4);   // channel 20 at 40
        sendKeys(kArm | kCueKey4);
        click(QStringLiteral("pushButton_simple_page_add"));
        QCOMPARE(simple_current_page, 3);
        sendKeys(kArm);
        takeFrame();
        QCOMPARE(lit(), QStringList{"20=40"});
        QCOMPARE(nonzero(simple_dmx_value), QStringList{"20=40"});
    }

    void keysWhileDisarmed()
    {
        openPage();
        simple_dmx_value[0] = simple_dmx_value_min[0] = 90;
        simple_dmx_value[127] = 12;
        sendKeys(kCueKey2);
        QCOMPARE(lastStatus(), QString("Please enable ARM : DMX"));
        QCOMPARE(nonzero(simple_dmx_value), QStringList());
        QCOMPARE(nonzero(simple_dmx_value_min), QStringList());
        QVERIFY(!slider(0)->isEnabled());
        takeFrame();
        QCOMPARE(lit(), QStringList());
        QCOMPARE(lamps(), quint16(0));
    }

    void emergencyStopAndRelease()
    {
        global_safe_channel = 10;
        global_safe_channel_value = 77;
        openArmedOnPage(0);
        QTest::keyClick(slider(0), Qt::Key_End);
        sendKeys(kArm | kCueKey2);
        takeFrame();
        QCOMPARE(lit(), (QStringList{"1=255", "2=255", "10=77"}));

        sendKeys(kArm | kCueKey2 | kStop);
        QVERIFY(window->panic_notice().isVisible());
        QCOMPARE(nonzero(simple_dmx_value), QStringList());
        QCOMPARE(nonzero(simple_dmx_value_min), QStringList());
        QVERIFY(!dmxarm_key_flag);
        QVERIFY(!widget<QLabel>("label_dmxarm")->isVisible());
        QVERIFY(!slider(0)->isEnabled());
        QCOMPARE(lamps(), kLampEmergency);
        takeFrame();
        QCOMPARE(lit(), QStringList());
        // Other keys change nothing while the stop is down.
        sendKeys(kArm | kStop);
        QCOMPARE(nonzero(simple_dmx_value), QStringList());

        // Released with DMX armed: from zero, but for the global safe channel.
        sendKeys(kArm);
        QVERIFY(!window->panic_notice().isVisible());
        QVERIFY(widget<QLabel>("label_dmxarm")->isVisible());
        QCOMPARE(nonzero(simple_dmx_value), QStringList{"10=77"});
        QCOMPARE(lamps(), kLampReady);
        takeFrame();
        QCOMPARE(lit(), QStringList{"10=77"});
    }

    void openingAndLeavingNeedDmxDisarmed()
    {
        global_safe_channel = 10;
        global_safe_channel_value = 77;
        sendKeys(kArm);
        click(QStringLiteral("pushButton_main_simpledmx"));
        QCOMPARE(page(), int(MainWindow::PageHome));
        const QString refusal("Please Disarm : DMX!");
        QCOMPARE(status_lines(), QStringList{refusal});   // the rest of the blink follows while the loop runs
        WAIT_COMPARE(status_lines(), (QStringList{refusal, "", refusal, "", refusal}));

        sendKeys(0);
        openPage();
        sendKeys(kArm);
        QTest::keyClick(slider(0), Qt::Key_End);
        click(QStringLiteral("pushButton_back"));
        QCOMPARE(page(), int(MainWindow::PageSimpleDmx));
        QCOMPARE(lastStatus(), refusal);
        takeFrame();
        QCOMPARE(lit(), (QStringList{"1=255", "10=77"}));

        sendKeys(0);
        // Values the page holds when it is left: the back button clears all but the safe channel.
        simple_dmx_value[9] = simple_dmx_value_min[9] = 77;
        simple_dmx_value[40] = simple_dmx_value_min[40] = 5;
        data_dmx[2 + 300] = 9;
        click(QStringLiteral("pushButton_back"));
        QCOMPARE(page(), int(MainWindow::PageHome));
        QCOMPARE(lastStatus(), QString("Clean all"));
        QCOMPARE(nonzero(simple_dmx_value), QStringList{"10=77"});
        QCOMPARE(lamps(), quint16(0));
        takeFrame();
        QCOMPARE(lit(), QStringList());
    }
};

QTEST_MAIN(TestSimpleDmx)
#include "tst_simple_dmx.moc"
