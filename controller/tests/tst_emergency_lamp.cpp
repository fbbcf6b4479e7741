// The EMERGENCY STOP lamp on the simulated board's lamp register: the panel simulator presses and
// releases the button over the panel link, the main loop takes its status frames, and the lamp
// lights in the pass that takes the press and goes out in the pass that takes the release, on every
// page, armed or not, with a show loaded, refused, playing or none. Pages are opened by clicks.

#include "link/key_lamps.h"
#include "link/panel_keys.h"
#include "filebytes.h"
#include "panellinks.h"
#include "showfixture.h"

#include <QStackedWidget>
#include <QtTest>

#include <memory>

class TestEmergencyLamp : public QObject
{
    Q_OBJECT
    ShowFixture f;
    std::unique_ptr<PanelSimulator> panel;

    /** The panel's key word, taken by the loop in the pass that reads its frame. */
    void press(u16 keys)
    {
        QVERIFY(take_panel_keys(*panel, keys, [this] { f.run(1); }));
    }

    bool lampLit() const { return f.board.board->lamps().lamps() & kLampEmergency; }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void init()
    {
        f.init();
        panel = std::make_unique<PanelSimulator>();
        QVERIFY(attach_panel(*panel));
        f.click("pushButton_back");
        QCOMPARE(f.window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex(),
                 int(MainWindow::PageHome));
    }
    void cleanup()
    {
        detach_panel();
        panel.reset();
        f.cleanup();
    }

    void lampFollowsTheButton_data()
    {
        QTest::addColumn<QStringList>("clicks");   // from the home page
        QTest::addColumn<QString>("show");         // selected on the Auto Fire page, if any
        QTest::addColumn<QList<int>>("keys");       // the panel's keys before the stop
        const QList<int> none;
        const QList<int> armed{kKeyPyroArm | kKeyDmxArm};
        QTest::newRow("home") << QStringList() << QString() << none;
        QTest::newRow("super DMX, DMX armed") << QStringList{"pushButton_main_superdmx"} << QString()
                                              << QList<int>{kKeyDmxArm};
        QTest::newRow("device library editor")
            << QStringList{"pushButton_main_superdmx", "pushButton_add_device"} << QString() << none;
        QTest::newRow("simple DMX, DMX armed") << QStringList{"pushButton_main_simpledmx"} << QString()
                                               << QList<int>{kKeyDmxArm};
        QTest::newRow("auto fire, no show") << QStringList{"pushButton_main_autofire"} << QString() << armed;
        QTest::newRow("auto fire, show refused") << QStringList{"pushButton_main_autofire"} << "short" << armed;
        QTest::newRow("auto fire, show loaded") << QStringList{"pushButton_main_autofire"} << "demo" << armed;
        QTest::newRow("auto fire, show playing")
            << QStringList{"pushButton_main_autofire"} << "demo"
            << QList<int>{kKeyPyroArm | kKeyDmxArm, kKeyPyroArm | kKeyDmxArm | kKeyReady | kKeyFire};
        QTest::newRow("manual fire, PYRO armed") << QStringList{"pushButton_main_manualfire"} << QString()
                                                 << QList<int>{kKeyPyroArm};
        QTest::newRow("module check, PYRO armed") << QStringList{"pushButton_main_checkslave"} << QString()
                                                  << QList<int>{kKeyPyroArm};
        QTest::newRow("noise") << QStringList{"pushButton_main_noiseinfo"} << QString() << none;
        QTest::newRow("USB stick") << QStringList{"pushButton_main_file"} << QString() << none;
        QTest::newRow("settings") << QStringList{"pushButton_main_settings"} << QString() << none;
        QTest::newRow("network") << QStringList{"pushButton_main_settings", "pushButton_setup_wireless_setting"}
                                 << QString() << none;
    }
    void lampFollowsTheButton()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, show);
        QFETCH(QList<int>, keys);
        for (const QString &button : clicks)
            f.click(qPrintable(button));
        if (show == QLatin1String("short")) {
            QVERIFY(write_file(f.show_path(show, ".dot2"), QByteArray(10, '\x5A')));
            f.select(show);
            QCOMPARE(dot_row, 0);
        } else if (!show.isEmpty()) {
            f.install(show, show);
            f.select(show);
            QVERIFY(dot_row > 0);
        }
        u16 held = 0;
        for (int word : keys)
            press(held = u16(word));
        if (keys.size() > 1)
            QCOMPARE(play_video_flag, 2);
        QVERIFY(!lampLit());

        press(held | kKeyEmergency);
        QVERIFY(Emergency_stop);
        QVERIFY(lampLit());
        // Held while the operator leaves the page (or is refused): still lit.
        f.click("pushButton_back");
        f.run(1);
        QVERIFY(lampLit());
        press(held | kKeyEmergency);
        QVERIFY(lampLit());

        press(held);
        QVERIFY(!Emergency_stop);
        QVERIFY(!lampLit());
    }
};

QTEST_MAIN(TestEmergencyLamp)
#include "tst_emergency_lamp.moc"
