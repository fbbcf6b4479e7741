// Panel key words per page: arming, READY and FIRE on the autofire page, the emergency stop with
// its panic notice and power-off messages, the module check page, the touch calibration
// combination and the lamp word; then the editor-built demo show played through the main loop on
// the simulated board, its fire commands logged by the firing modules.

#include "app/loopjobs.h"
#include "hw/commandrunner.h"
#include "link/key_lamps.h"
#include "app/emergency_stop2.h"
#include "show/showtime.h"
#include "filebytes.h"
#include "showfixture.h"

#include <QtTest>

namespace {

// Bits of the panel's key word, each word being the keys held at once: kPyro | kDmx is both arm
// switches on. The rows below show that kFire and kFire2 both count as FIRE, and that kExReady
// does not count as READY in this setup.
constexpr u16 kPyro = 0x0100, kDmx = 0x0800, kFire = 0x0400, kFire2 = 0x8000, kStop = 0x1000, kReady = 0x2000,
              kExReady = 0x4000, kCue8 = 0x0001;

// Gathers the u16 masks, promoted to int, into the QList<int> that the sequence columns store.
QList<int> words(std::initializer_list<int> list)
{
    return QList<int>(list);
}

} // namespace

class TestPanelKeys : public QObject
{
    Q_OBJECT
    ShowFixture f;

    // Clears the logged lines after the install, so checks on the log see only what the keys
    // cause.
    void loadDemo()
    {
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        f.select(QStringLiteral("demo"));
        logged_lines().clear();
    }

    // Each word goes to key_process in turn, like successive panel frames with no loop pass
    // between them. The rows rely on a word repeated being a key held, and a changed word a press
    // or a release.
    void press(const QList<int> &sequence)
    {
        for (int key : sequence)
            f.window->key_process(u16(key));
    }

    // A missing log, meaning no command ran since init removed it, gives an empty list, not a
    // failure.
    QStringList commandLog() const
    {
        QFile log(CommandRunner::logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void init()
    {
        f.init();
        // Each test counts only the commands it caused itself.
        QFile::remove(CommandRunner::logPath());
    }
    void cleanup() { f.cleanup(); }

    // The expected play_video_flag is 1 before a start, 2 while playing and 3 once paused. The
    // status is the first status line, or empty when there is none, and lamps are the board's lamp
    // bits after the last word.
    void autofireKeys_data()
    {
        QTest::addColumn<bool>("show");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("sequence");
        QTest::addColumn<int>("playState");
        QTest::addColumn<bool>("fireKey");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("lamps");

        QTest::newRow("both arms: ready lamp") << true << 1 << words({kPyro, kPyro | kDmx}) << 1 << false << ""
                                               << int(kLampReady);
        QTest::newRow("one arm: not ready") << true << 1 << words({kPyro}) << 1 << false << "" << 0;
        QTest::newRow("READY held puts the lamp out")
            << true << 1 << words({kPyro | kDmx, kPyro | kDmx | kReady}) << 1 << false << "" << 0;
        QTest::newRow("READY and FIRE start the show")
            << true << 1 << words({kPyro | kDmx, kPyro | kDmx | kReady, kPyro | kDmx | kReady | kFire}) << 2 << true
            << "" << int(kLampFire);
        QTest::newRow("either FIRE bit counts")
            << true << 1 << words({kPyro | kDmx, kPyro | kDmx | kReady | kFire2}) << 2 << true << ""
            << int(kLampFire);
        QTest::newRow("external READY counts only when fitted")
            << true << 1 << words({kPyro | kDmx, kPyro | kDmx | kExReady | kFire}) << 1 << false << ""
            << int(kLampReady);
        QTest::newRow("FIRE alone does not start")
            << true << 1 << words({kPyro | kDmx, kPyro | kDmx | kFire}) << 1 << false << "" << int(kLampReady);
        // FIRE pressed again after its release pauses the playing show, and both lamps go out.
        QTest::newRow("FIRE again after its release pauses")
            << true << 1
            << words({kPyro | kDmx, kPyro | kDmx | kReady | kFire, kPyro | kDmx | kReady, kPyro | kDmx | kReady | kFire})
            << 3 << false << "" << 0;
        // Letting READY go while FIRE stays down keeps the show playing; with both arms on, the
        // ready lamp lights beside the fire lamp.
        QTest::newRow("FIRE held does not pause")
            << true << 1 << words({kPyro | kDmx, kPyro | kDmx | kReady | kFire, kPyro | kDmx | kFire}) << 2 << true
            << "" << int(kLampFire | kLampReady);
        QTest::newRow("no show loaded") << false << 1 << words({kPyro | kDmx, kPyro | kDmx | kReady | kFire}) << 1
                                        << false << "No autofire project!" << 0;
        // In mode 2 a FIRE press is answered with a status line and the show stays at 1.
        QTest::newRow("time code drives the show")
            << true << 2 << words({kPyro | kDmx, kPyro | kDmx | kReady | kFire}) << 1 << false
            << "MIDI and LTC mode not need pressed!" << 0;
    }
    void autofireKeys()
    {
        QFETCH(bool, show);
        QFETCH(int, mode);
        QFETCH(QList<int>, sequence);
        QFETCH(int, playState);
        QFETCH(bool, fireKey);
        QFETCH(QString, status);
        QFETCH(int, lamps);
        if (show)
            loadDemo();
        auto_fire_mode = mode;
        press(sequence);
        QCOMPARE(play_video_flag, playState);
        QCOMPARE(fire_key_flag, fireKey);
        QCOMPARE(f.statusLines().value(0), status);
        QCOMPARE(int(f.board.board->lamps().lamps()), lamps);
        // key_old keeps the last word, which is the one the next word is compared with.
        QCOMPARE(key_old, sequence.last());
        QCOMPARE(f.window->findChild<QLabel *>(QStringLiteral("label_pyroarm"))->isVisibleTo(f.window.get()),
                 bool(sequence.last() & kPyro));
    }

    // With only PYRO ARM on, FIRE still starts the show, but it is marked abnormal for the missing
    // DMX arm.
    void fireLampBlinksWhileAnArmIsMissing()
    {
        loadDemo();
        press({kPyro, kPyro | kReady | kFire});
        QCOMPARE(play_video_flag, 2);
        QVERIFY(autofire_abnormal);
        QVERIFY(autofire_abnormal_dmx);
        QVERIFY(!autofire_abnormal_pyro);
        // Each lamp_word() call flips the FIRE bit, so the lamp blinks: the second read is the
        // first one inverted, and the third equals the first.
        const quint16 first = lamp_word() & kLampFire;
        QCOMPARE(quint16(lamp_word() & kLampFire), quint16(first ^ kLampFire));
        QCOMPARE(quint16(lamp_word() & kLampFire), first);
        // Turning on the missing arm clears the abnormal mark, and the fire lamp stays lit
        // steadily.
        press({kPyro | kDmx | kReady});
        QVERIFY(!autofire_abnormal);
        QCOMPARE(int(f.board.board->lamps().lamps()), int(kLampFire));
    }

    void readyNotNeededWhenTheDeadManKeyIsOff()
    {
        loadDemo();
        // With the dead-man key off, FIRE alone starts the show, with no READY.
        disable_deadman_buttom = true;
        press({kPyro | kDmx, kPyro | kDmx | kFire});
        QCOMPARE(play_video_flag, 2);
    }

    void emergencyStopPausesZeroesAndPowersOff()
    {
        loadDemo();
        press({kPyro | kDmx, kPyro | kDmx | kReady | kFire});
        QCOMPARE(play_video_flag, 2);
        // One autofire send puts the demo's values 5, 6 and 7 on channels 1-3. The air log is
        // cleared so that only the stop's packets are counted.
        f.window->send_dmx_auto_fire();
        QCOMPARE(f.channels(1, 3), (QVector<int>{5, 6, 7}));
        f.board.board->air().clearLog();

        // The stop pauses the show (3), drops the arm, fire and safe flags, zeroes all 512
        // channels and lights only the emergency lamp. It also sends the power-off packet twice on
        // each radio.
        press({kPyro | kDmx | kStop});
        QVERIFY(Emergency_stop);
        QCOMPARE(play_video_flag, 3);
        QVERIFY(!fire_key_flag);
        QVERIFY(!pyroarm_key_flag);
        QVERIFY(!dmxarm_key_flag);
        QVERIFY(!safe_ch_key_flag);
        QCOMPARE(f.channels(1, 512), QVector<int>(512, 0));
        QVERIFY(f.window->panic_notice().isVisible());
        QCOMPARE(int(f.board.board->lamps().lamps()), int(kLampEmergency));
        const QStringList powerOff{QStringLiteral("020101"), QStringLiteral("020101")};
        QCOMPARE(f.packets(QStringLiteral("radio1")), powerOff);
        QCOMPARE(f.packets(QStringLiteral("radio2")), powerOff);

        // Held: every frame keeps the channels at 0, no further power-off.
        data_dmx[3] = 9;
        press({kPyro | kDmx | kStop});
        QCOMPARE(int(data_dmx[3]), 0);
        QCOMPARE(f.packets(QStringLiteral("radio1")).size(), 2);

        // Releasing the stop clears the emergency and hides the notice, but the show stays paused
        // rather than resuming.
        press({kPyro | kDmx});
        QVERIFY(!Emergency_stop);
        QVERIFY(!f.window->panic_notice().isVisible());
        QCOMPARE(play_video_flag, 3);
    }

    void emergencyStopOnTheHomePageShowsNoNotice()
    {
        f.window->show_page(MainWindow::PageHome);
        press({kStop});
        QVERIFY(Emergency_stop);
        QVERIFY(!f.window->panic_notice().isVisible());
    }

    // PYRO ARM empties the fire queue and sends one power-on packet on radio1. Releasing the arm
    // sends power-off twice; mid(1) skips the power-on.
    void pyroArmSendsPowerOnAndEmptiesTheQueue()
    {
        loadDemo();
        fire_queue.append(fire_data{1, 2});
        press({kPyro});
        QVERIFY(fire_queue.isEmpty());
        QCOMPARE(f.packets(QStringLiteral("radio1")), QStringList{QStringLiteral("010101")});
        press({0});
        QCOMPARE(f.packets(QStringLiteral("radio1")).mid(1), (QStringList{QStringLiteral("020101"), QStringLiteral("020101")}));
    }

    // On the module check page, arming stops a running scan and lights the ready lamp. Releasing
    // the arm puts the lamp out.
    void moduleCheckPageFollowsPyroArm()
    {
        f.window->show_page(MainWindow::PageCheckSlave);
        check_scan = true;
        press({kPyro});
        QVERIFY(!check_scan);
        QCOMPARE(f.statusLines(), QStringList{QStringLiteral("Stop scan")});
        QVERIFY(ready_light);
        QCOMPARE(int(f.board.board->lamps().lamps()), int(kLampReady));
        press({0});
        QVERIFY(!ready_light);
        QCOMPARE(int(f.board.board->lamps().lamps()), 0);
    }

    void touchCalibrationOnAFreshPress_data()
    {
        // runs is how often calibration starts: once for READY with kCue8 freshly pressed, again
        // only after a release. Nothing starts for READY alone, or while a show plays (2).
        QTest::addColumn<QList<int>>("sequence");
        QTest::addColumn<int>("playState");
        QTest::addColumn<int>("runs");
        QTest::newRow("pressed and held") << words({kReady | kCue8, kReady | kCue8, kReady | kCue8}) << 1 << 1;
        QTest::newRow("pressed twice") << words({kReady | kCue8, kReady, kReady | kCue8}) << 1 << 2;
        QTest::newRow("READY alone") << words({kReady}) << 1 << 0;
        QTest::newRow("beside a playing show") << words({kReady | kCue8}) << 2 << 0;
    }
    // Off the board the calibration program of the data root is only recorded, never run: it
    // would take the screen of the machine the tests run on.
    void touchCalibrationOnAFreshPress()
    {
        QFETCH(QList<int>, sequence);
        QFETCH(int, playState);
        QFETCH(int, runs);
        const QString program = f.root.filePath(QStringLiteral("touch_calibrate"));
        const QString ran = f.root.filePath(QStringLiteral("calibrated"));
        QFile::remove(ran);
        // If run, the script would leave the file calibrated beside itself. The test checks that
        // this file never appears, while the command log still counts each launch.
        QVERIFY(write_file(program, "#!/bin/sh\ntouch \"$(dirname \"$0\")/calibrated\"\n"));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        f.window->show_page(MainWindow::PageHome);
        play_video_flag = playState;
        // Each word as the panel sends it, a pass apart, a calibration taken in before the next.
        for (int key : sequence) {
            press({key});
            // Loop passes run until the calibration job is no longer busy, so each press is
            // handled before the next word arrives.
            QVERIFY(f.board.run_passes_while(*f.window, [] { return loop_jobs().busy(TouchCalibrationJob); }));
        }
        // play_video_flag is left at 1 whatever the row set.
        play_video_flag = 1;
        QCOMPARE(commandLog().filter(QStringLiteral("touch_calibrate")).size(), runs);
        QVERIFY(!QFile::exists(ran));
    }

    // The demo show through the 10 ms loop: module 0 channel 3 and module 2 channel 10 at 1000 ms,
    // module 0 channel 0 at 1240 ms, each fire command taking its air time; the show starts at the
    // first 40 ms pass after FIRE with slot 0.
    void demoShowFiresThroughTheMainLoop_data()
    {
        QTest::addColumn<bool>("pyro");
        QTest::newRow("PYRO ARM on") << true;
        QTest::newRow("PYRO ARM off") << false;
    }
    void demoShowFiresThroughTheMainLoop()
    {
        QFETCH(bool, pyro);
        // Firing modules at addresses 0 and 2 on the simulated air, which record each fire command
        // they receive.
        FiringModule &m0 = f.board.board->air().addModule(0x00, 0x1234);
        FiringModule &m2 = f.board.board->air().addModule(0x02, 0x1234);
        loadDemo();
        disable_deadman_buttom = true;
        // With system_tick starting at 0, every fourth 10 ms pass falls on a multiple of 40.
        system_tick = 0;
        const u16 arms = u16(kDmx | (pyro ? kPyro : 0));
        press({arms, u16(arms | kFire)});
        QCOMPARE(play_video_flag, 2);
        f.board.board->air().clearLog();
        QVector<int> channel1;   // one value per 40 ms pass, from the first
        qint64 showZeroMs = -1;
        // Each turn advances the clock 10 ms, waits for the show's reads and runs one timer pass.
        // It ends when the show leaves state 2, or after 5000 ticks if it never does.
        while (play_video_flag == 2 && system_tick < 5000) {
            f.board.clock.advance(10);
            f.board.await_show_reads();
            f.window->timer_out0();
            if (system_tick % 40 == 0) {
                // Channel 1 is sampled every 40 ms. showZeroMs is the board clock minus the show
                // clock at the first sample, which turns fire times into show times.
                channel1 << data_dmx[3];
                if (showZeroMs < 0)
                    showZeroMs = f.board.clock.nowMs() - show_time().clock();
            }
        }
        QCOMPARE(play_video_flag, 1);
        // Sample 9 falls at 360 ms and reads 5; samples 10-14, at 400-560 ms, read 10; sample 15
        // returns to 5.
        QCOMPARE(channel1.mid(9, 7), (QVector<int>{5, 10, 10, 10, 10, 10, 5}));   // slots 10-14 from 400 ms
        QCOMPARE(channel1.last(), 5);

        // Without PYRO ARM the DMX still plays, but no module fires and radio1 sends nothing.
        if (!pyro) {
            QVERIFY(m0.fires().isEmpty());
            QVERIFY(m2.fires().isEmpty());
            QVERIFY(f.board.board->air().sentBy(QStringLiteral("radio1")).isEmpty());
            return;
        }
        // Twice on both radios: four receptions of each command, in the passes after its slot.
        const auto fired = [showZeroMs](const FiringModule &module, int channel) {
            QList<qint64> times;
            for (const ModuleFire &fire : module.fires())
                if (fire.channel == channel)
                    times << fire.timeMs - showZeroMs;
            return times;
        };
        const struct { FiringModule *module; int channel; int timeMs; } fires[] = {
            {&m0, 3, 1000}, {&m2, 10, 1000}, {&m0, 0, 1240}};
        for (const auto &fire : fires) {
            const QList<qint64> times = fired(*fire.module, fire.channel);
            QCOMPARE(times.size(), 4);
            for (qint64 at : times)
                QVERIFY2(at >= fire.timeMs + 10 && at <= fire.timeMs + 40,
                         qPrintable(QStringLiteral("channel %1 at %2 ms").arg(fire.channel).arg(at)));
        }
        // Three commands times four receptions makes 12 in all, so any stray fire fails the test.
        QCOMPARE(m0.fires().size() + m2.fires().size(), 12);
    }
};

QTEST_MAIN(TestPanelKeys)
#include "tst_panel_keys.moc"
