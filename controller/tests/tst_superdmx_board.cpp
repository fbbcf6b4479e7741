// The super DMX engine and output in the running program on the simulated board: the Super DMX
// button opens scene 0 from its files, a started cue row's devices show their effect values in the
// DMX frames the panel simulator receives from their start, then their safe values; under the
// emergency stop the frames go on and the engine stands. Time is the stub clock, 10 ms a pass.

#include "app/mainwindow.h"
#include "dmx/superdmx_scene.h"
#include "filebytes.h"
#include "hw/serial_link.h"
#include "dmxframes.h"
#include "libraryroot.h"
#include "panellinks.h"
#include "link/panel_link.h"
#include "sidejobs.h"
#include "sim/panel_simulator.h"
#include "simboard_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <unistd.h>

namespace {

// One type of three channels, the third a safe channel with the safe value 40.
const char userLibrary[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Root>\n"
    "<Product productName=\"Bar\" manufactor=\"Test\" channelNum=\"3\" safeChannel=\"[3,40,0,0,0,0]\">\n"
    "<Effect effectName=\"Up\" duration=\"1.00\" description=\"\" content=\"[200,100,0]\"/>\n"
    "<Effect effectName=\"Down\" duration=\"1.00\" description=\"\" content=\"[50,60,70]\"/>\n"
    "</Product>\n</Root>\n";

// Two bars at channels 10 and 20.
const char sceneDevices[] =
    "dev_number = 2\n"
    "dev[0]_lib = 1\ndev[0]_id = 0\ndev[0]_addr = 10\ndev[0]_disable = no\ndev[0]_ready = no\n"
    "dev[1]_lib = 1\ndev[1]_id = 0\ndev[1]_addr = 20\ndev[1]_disable = no\ndev[1]_ready = no\n";

// Key 3: the bars to the right, 200 ms apart, 400 ms each, the first with "Up", the second "Down".
const char sceneCues[] =
    "cue[3][0]:enable = yes\ncue[3][0]:dir = 1\ncue[3][0]:key_locked = no\n"
    "cue[3][0]:time_d = 400\ncue[3][0]:time_t = 200\ncue[3][0]:time_p = 1000\n"
    "cue[3][0]:time_c = 1\ncue[3][0]:time_cg = 1\n"
    "cue[3][0]:dev_id = 1,2,\ncue[3][0]:effect_select = 0,1,\n";

constexpr u16 kKeyEmergency = 0x1000;

} // namespace

class TestSuperDmxBoard : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    SimBoardFixture f;
    std::unique_ptr<PanelSimulator> sim;
    std::unique_ptr<MainWindow> window;

    // Passes of the loop, 10 ms of board time each. The simulator reads the DMX link as it goes,
    // as a real receiver does: a second of frames written at once would overflow the pty.
    void run(int passes)
    {
        f.run_passes(*window, passes, [this] { sim->readDmxLink(); });
    }

    void waitForFrames(int count)
    {
        QCOMPARE(wait_for_dmx_frames(*sim, count), count);
    }

    // Reads what is still on its way until the link stays quiet.
    void drainFrames()
    {
        for (int quiet = 0; quiet < 10;) {
            QThread::usleep(2000);
            quiet = sim->readDmxLink() > 0 ? 0 : quiet + 1;
        }
    }

    /** Channels 10-12 and 20-22 of frame i as "a,b,c/d,e,f". */
    QString barsIn(int i) const
    {
        const QByteArray &bytes = sim->dmxFrames().at(i).bytes;
        auto bar = [&](int first) {
            return QStringLiteral("%1,%2,%3").arg(quint8(bytes.at(2 + first))).arg(quint8(bytes.at(3 + first)))
                .arg(quint8(bytes.at(4 + first)));
        };
        return bar(10) + QLatin1Char('/') + bar(20);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QVERIFY(use_library_root(root.path()));
        QVERIFY(write_file(root.filePath("dev_USER_manufactor.xml"), userLibrary));
        QVERIFY(write_file(root.filePath("sys_dev0.lib"), sceneDevices));
        QVERIFY(write_file(root.filePath("sys_cue0.lib"), sceneCues));
    }

    void init()
    {
        system_tick = 0;
        key_old = 0;
        Emergency_stop = false;
        dmxarm_key_flag = false;
        safe_ch_key_flag = false;
        current_sys_dev_cue_index = 0;
        f.setUp();
        sim = std::make_unique<PanelSimulator>();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no custom divisor"));
        QVERIFY(attach_panel(*sim));
        window = std::make_unique<MainWindow>();
        waitForFrames(1);   // the start-up frame
        settle_side_jobs();   // the libraries, read beside the loop
        QTest::mouseClick(window->findChild<QPushButton *>("pushButton_main_superdmx"), Qt::LeftButton);
        QCOMPARE(window->findChild<QStackedWidget *>("stackedWidget")->currentIndex(), int(MainWindow::PageSuperDmx));
        settle_side_jobs();   // the scene
        QCOMPARE(dev_super.size(), 2);
        QVERIFY(cue[3][0].enable);
        drainFrames();   // those of the passes run while the scene was read
        sim->clearDmxFrames();
    }

    void cleanup()
    {
        window.reset();
        detach_panel();
        sim.reset();
        f.tearDown();
        Emergency_stop = false;
    }

    void startedRowInTheFrames()
    {
        system_tick = 0;
        safe_ch_key_flag = true;   // DMX ARM on, as the panel's switch gives it
        run(4);                    // system_tick 40: one frame of the idle scene
        // A key press starts the row on the next pass, at 80.
        cue[3][0].running = true;
        cue[3][0].key_active = true;
        cue[3][0].start_tick = 80;
        run(4 * 20);               // up to 840: frames at 80, 120, ..., 840
        waitForFrames(21);
        QCOMPARE(barsIn(0), QString("0,0,40/0,0,40"));   // 40: idle, the safe values
        QStringList frames;
        for (int i = 1; i < 21; ++i)
            frames << QStringLiteral("%1 %2").arg(40 * (i + 1)).arg(barsIn(i));
        // The first bar runs 80 to 480, the second 280 to 680; a safe channel of a running
        // device takes the cue's value above 0, or keeps its safe value.
        for (const QString &frame : qAsConst(frames)) {
            const int t = frame.section(' ', 0, 0).toInt();
            const QString first = t >= 80 && t < 480 ? "200,100,40" : "0,0,40";
            const QString second = t >= 280 && t < 680 ? "50,60,70" : "0,0,40";
            QCOMPARE(frame, QStringLiteral("%1 %2/%3").arg(t).arg(first, second));
        }
        QVERIFY(!cue[3][0].running);
        QVERIFY(!cue[3][0].key_active);
        QVERIFY(!dev_running_flag);
    }

    void emergencyStopHoldsTheEngine()
    {
        system_tick = 0;
        safe_ch_key_flag = true;
        cue[3][0].running = true;
        cue[3][0].start_tick = 10;
        run(20);   // to 200: the first bar runs from 10 to 410, the second from 210 to 610
        QCOMPARE(dev_super.at(0).running_cue, QList<int>{12});

        QVERIFY(take_panel_keys(*sim, kKeyEmergency, [this] { run(1); }));
        QVERIFY(Emergency_stop);
        QVERIFY(system_tick < 410);
        const QList<int> first = dev_super.at(0).running_cue;
        const QList<int> second = dev_super.at(1).running_cue;
        drainFrames();
        sim->clearDmxFrames();
        run(100);   // a second: the stops at 410 and 610 pass unseen
        waitForFrames(25);
        QCOMPARE(dev_super.at(0).running_cue, first);
        QCOMPARE(dev_super.at(1).running_cue, second);
        // The stop's status frame ended every row; the frames carry zeros.
        QVERIFY(!cue[3][0].running && !cue[3][0].key_active);
        QCOMPARE(barsIn(sim->dmxFrames().size() - 1), QString("0,0,0/0,0,0"));
    }
};

QTEST_MAIN(TestSuperDmxBoard)
#include "tst_superdmx_board.moc"
