// The 10 ms main loop on the simulated board: the DMX frame cadence and poll
// alternation seen by the panel simulator over ptys, panel frames through the
// loop, fire commands and keep-alives on the air log, the bounded send wait and
// the decoding of module replies. Time is the stub clock, 10 ms per pass.

#include "app/mainwindow.h"
#include "link/panel_link.h"
#include "sim/panel_simulator.h"
#include "link/radio_messages.h"
#include "link/rf22b.h"
#include "hw/serial_link.h"
#include "dmxframes.h"
#include "libraryroot.h"
#include "panellinks.h"
#include "simboard_fixture.h"

#include <QLabel>
#include <QScopeGuard>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

/** A clock that the loop's thread moves on by 1 ms at each reading, as the waits of its handlers
 *  read it; what the threads beside the loop read meanwhile moves it not, however slowly the
 *  loop's thread runs among them. */
class LoopReadsClock : public BoardClock
{
public:
    explicit LoopReadsClock(qint64 startUs)
        : now(startUs)
    {
    }
    qint64 nowUs() override { return std::this_thread::get_id() == loop ? now.fetch_add(1000) : now.load(); }
    void idle() override { now += StubClock::kIdleUs; }

private:
    std::atomic<qint64> now;
    const std::thread::id loop = std::this_thread::get_id();
};

// Three patched devices of the super DMX page, as the DMX link polls them.
struct FakeDevices : PolledDevices
{
    QVector<int> addresses{5, 300, 7};
    QVector<int> replies{0, 0, 0};
    QVector<int> shown;
    int count() const override { return addresses.size(); }
    int address(int index) const override { return addresses.at(index); }
    void setReply(int index, int value) override { replies[index] = value; }
    void showReply(int index) override { shown.append(index); }
};

constexpr u16 kKeyPyroArm = 0x0100, kKeyEmergency = 0x1000;

void reset_loop_globals()
{
    system_tick = 0;
    fire_queue.clear();
    wireless_power_on_timer = 0;
    pyroarm_key_flag = false;
    Emergency_stop = false;
    key_old = 0;
    play_video_flag = 1;
    check_flag = false;
    check_twinkle = false;
    check_twinkle_count = 0;
    power_value = power_value_old = 0;
    rev2_len = rev3_len = 0;
    current_slave = 0;
    for (auto &slave : rf22)
        slave = slave_state();
    for (auto &used : fire_dev_ch_used)
        used = 0;
    take_serial_link_failures();
    take_radio_send_timeouts();
}

} // namespace

class TestMainLoop : public QObject
{
    Q_OBJECT
    QTemporaryDir root;
    SimBoardFixture f;
    std::unique_ptr<PanelSimulator> sim;
    std::unique_ptr<MainWindow> window;

    QLabel *label(const QString &name)
    {
        auto *found = window->findChild<QLabel *>(name);
        if (!found) {
            found = new QLabel(window.get());
            found->setObjectName(name);
        }
        return found;
    }

    // Waits (without running the event loop, so the window's own timer stays
    // quiet) until the simulator has read count frames in all.
    void waitForFrames(int count)
    {
        QCOMPARE(wait_for_dmx_frames(*sim, count), count);
    }

    // Runs passes, each 10 ms of board time later, reading the DMX link after each.
    void run(int passes)
    {
        f.run_passes(*window, passes, [this] { sim->readDmxLink(); });
    }

    // Passes until the loop has taken what the simulator wrote on the panel link.
    void runUntilRead(int filledBefore)
    {
        for (int i = 0; i < 500; ++i) {
            QThread::usleep(1000);
            run(1);
            if (rev2_len != filledBefore || power_value_old != 0)
                return;
        }
    }

    QVector<AirPacket> radioPackets() const
    {
        QVector<AirPacket> sent;
        for (const AirPacket &p : f.board->air().log())
            if (p.sender.startsWith(QLatin1String("radio")))
                sent.append(p);
        return sent;
    }

    int firePackets() const
    {
        const QVector<AirPacket> sent = radioPackets();
        return int(std::count_if(sent.begin(), sent.end(), [](const AirPacket &p) { return p.data.startsWith('\x04'); }));
    }

    /** A status frame with the key word from the panel, run through the loop until it is taken. */
    void sendKeys(u16 keys)
    {
        QVERIFY(take_panel_keys(*sim, keys, [this] { run(1); }));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        qputenv("TESSARON_ROOT", root.path().toUtf8());
        QVERIFY(install_device_libraries(root.path()));
        init_data_paths();
    }

    void init()
    {
        reset_loop_globals();
        f.setUp();
        sim = std::make_unique<PanelSimulator>();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no custom divisor"));
        QVERIFY(attach_panel(*sim));
        custom_id = 0x1234;
        rf22_channel = 2;
        window = std::make_unique<MainWindow>();
    }

    void cleanup()
    {
        window.reset();
        set_polled_devices(nullptr);
        detach_panel();
        sim.reset();
        f.tearDown();
    }

    void startUpLeavesRadiosReceiving()
    {
        for (Si4432Model *radio : {&f.board->radio1(), &f.board->radio2()}) {
            QCOMPARE(radio->state(), Si4432Model::State::Receiving);
            QCOMPARE(int(radio->peek(0x3A)), 0x12);
            QCOMPARE(int(radio->peek(0x40)), 0x34);
        }
        QCOMPARE(f.board->radio1().carrierHz(), qint64(435125000));
    }

    void dmxFrameEvery40ms_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("emergency");
        QTest::newRow("home") << int(MainWindow::PageHome) << false;
        QTest::newRow("autofire") << int(MainWindow::PageAutoFire) << false;
        QTest::newRow("autofire, emergency stop") << int(MainWindow::PageAutoFire) << true;
        QTest::newRow("module check") << int(MainWindow::PageCheckSlave) << false;
    }
    void dmxFrameEvery40ms()
    {
        QFETCH(int, page);
        QFETCH(bool, emergency);
        waitForFrames(1);
        QCOMPARE(sim->dmxFrames().at(0).bytes.left(3), bytes({0xFA, 0xAF, 0xAE}));
        window->show_page(page);
        Emergency_stop = emergency;
        pyroarm_key_flag = true;
        data_dmx[3 + 9] = 77;   // channel 10
        run(40);
        waitForFrames(11);
        const QVector<ReceivedDmxFrame> frames = sim->dmxFrames();
        for (int i = 1; i < frames.size(); ++i) {
            QCOMPARE(frames.at(i).bytes.size(), kDmxFrameBytes);
            QCOMPARE(frames.at(i).bytes.left(3), bytes({0xFA, 0xAF, 0xAF}));
            QCOMPARE(quint8(frames.at(i).bytes.at(12)), quint8(77));
            QCOMPARE(frames.at(i).timeMs, qint64(1000 + 40 * i));
        }
        data_dmx[3 + 9] = 0;
    }

    void checkModePollsAlternate()
    {
        FakeDevices devices;
        set_polled_devices(&devices);
        sim->setDeviceReply(5, 20);
        sim->setDeviceReply(7, 30);   // a lone reply waits for more bytes before it is scanned
        check_flag = true;
        data_dmx[3] = 99;
        waitForFrames(1);
        run(40);   // ten frames
        waitForFrames(11);
        const QVector<ReceivedDmxFrame> frames = sim->dmxFrames();
        const int expectedByte3[] = {44, 99, 7, 99, 5, 99, 44, 99, 7, 99};
        for (int i = 0; i < 10; ++i) {
            const ReceivedDmxFrame &frame = frames.at(i + 1);
            QCOMPARE(frame.command(), i % 2 == 0 ? kDmxPoll : kDmxPlain);
            QCOMPARE(int(quint8(frame.bytes.at(3))), expectedByte3[i]);
        }
        QCOMPARE(devices.shown, (QVector<int>{0, 1, 2, 0, 1}));
        QCOMPARE(int(data_dmx[3]), 99);
        // The reply A3 05 14 of the device at address 5 arrives on a later pass.
        for (int i = 0; i < 200 && devices.replies.at(0) != 100; ++i) {
            QThread::usleep(1000);
            window->timer_out0();
        }
        QCOMPARE(devices.replies.at(0), 100);
        QCOMPARE(devices.replies.at(1), -1);
        QVERIFY(devices.replies.at(2) == 150 || devices.replies.at(2) == -1);   // 300 travels as 44 and never matches
        data_dmx[3] = 0;
        check_flag = false;
    }

    void panelFramesThroughTheLoop()
    {
        QLabel *version = label(QStringLiteral("label_setup_version_stm32_value"));
        auto *power = window->findChild<QLabel *>(QStringLiteral("label_power"));
        QVERIFY(power);
        sim->setSupplyMillivolts(11250);
        sim->setVersion(23);
        const QByteArray status = sim->statusFrame();
        sim->sendRaw(QByteArray("\x7E", 1) + sim->versionFrame() + status.left(9));
        runUntilRead(0);
        for (int i = 0; i < 20 && version->text().isEmpty(); ++i) {
            QThread::usleep(1000);
            run(1);
        }
        QCOMPARE(version->text(), QStringLiteral("V2.3"));
        QCOMPARE(power->text(), QString());
        sim->sendRaw(status.mid(9));
        for (int i = 0; i < 200 && power_value_old == 0; ++i) {
            QThread::usleep(1000);
            run(1);
        }
        QCOMPARE(power->text(), QStringLiteral("   11.25V"));
        QCOMPARE(power->styleSheet(), QStringLiteral("background-image: url(:/P4.PNG);"));
        // A change below 100 mV leaves the display alone.
        sim->setSupplyMillivolts(11250 + 99);
        sim->sendStatusFrame();
        for (int i = 0; i < 200 && power_value != 11349; ++i) {
            QThread::usleep(1000);
            run(1);
        }
        QCOMPARE(int(power_value), 11349);
        QCOMPARE(power->text(), QStringLiteral("   11.25V"));
    }

    void fireCommandsTwiceOnBothRadios()
    {
        window->show_page(MainWindow::PageAutoFire);
        pyroarm_key_flag = true;
        play_video_flag = 2;
        FiringModule &m05 = f.board->air().addModule(0x05, 0x1234);
        m05.setRadioChannel(2);
        QVERIFY(queue_fire_command(0x80, 0));
        QVERIFY(queue_fire_command(0x05, 15));
        QVERIFY(queue_fire_command(0xFF, 0));
        QTest::ignoreMessage(QtWarningMsg, "fire command refused: module 5 channel 16");
        QVERIFY(!queue_fire_command(0x05, 16));
        f.board->air().clearLog();
        run(4);   // passes 10, 20, 30 fire; 40 writes the DMX frame
        QVERIFY(fire_queue.isEmpty());
        const QVector<AirPacket> sent = radioPackets();
        QCOMPARE(sent.size(), 12);
        const QByteArray expected[] = {bytes({0x04, 0x00, 0x10}), bytes({0x04, 0x85, 0x1F}), bytes({0x04, 0x7F, 0x10})};
        for (int command = 0; command < 3; ++command) {
            // Each copy on both radios, the second copy only once the first is out.
            for (int copy = 0; copy < 2; ++copy) {
                const AirPacket &a = sent.at(command * 4 + copy * 2);
                const AirPacket &b = sent.at(command * 4 + copy * 2 + 1);
                QCOMPARE(QSet<QString>({a.sender, b.sender}), QSet<QString>({"radio1", "radio2"}));
                for (const AirPacket &p : {a, b}) {
                    QCOMPARE(p.data, expected[command]);
                    QCOMPARE(p.header, bytes({0x12, 0x34}));
                    QVERIFY(!p.cut);
                    if (copy == 1)
                        QVERIFY(p.timeMs >= sent.at(command * 4).endMs);
                }
            }
        }
        QCOMPARE(f.board->air().cutPackets(), 0);
        QCOMPARE(m05.fires().size(), 4);
        for (const ModuleFire &fire : m05.fires())
            QCOMPARE(fire.channel, 15);
    }

    void keepAliveEvery51EmptyFirePasses()
    {
        window->show_page(MainWindow::PageAutoFire);
        pyroarm_key_flag = true;
        play_video_flag = 2;
        f.board->air().clearLog();
        run(68);   // 51 fire passes
        QVector<AirPacket> sent = radioPackets();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).data, bytes({0x01, 0x01, 0x01}));
        QCOMPARE(sent.at(0).timeMs, qint64(1000 + 670));
        // A sent command restarts the count.
        run(4);
        QVERIFY(queue_fire_command(0x01, 3));
        run(1);
        f.board->air().clearLog();
        run(67);   // 50 empty fire passes: no keep-alive yet
        QVERIFY(radioPackets().isEmpty());
        run(1);
        QCOMPARE(radioPackets().size(), 2);
    }

    // A queued fire command leaves only while the show plays and PYRO ARM is on: the emergency
    // stop and PYRO ARM off from the panel empty the queue (logged), a paused show holds it back;
    // commands queued while PYRO ARM was off are dropped when it comes on, for the arm that was off.
    void nothingFiresOutsideAPlayingShowUnderPyroArm_data()
    {
        QTest::addColumn<QList<int>>("keys");     // key words the panel sends in turn
        QTest::addColumn<int>("playState");
        QTest::addColumn<QString>("dropped");   // the log line of the emptied queue
        QTest::newRow("emergency stop held and released")
            << QList<int>{kKeyPyroArm, kKeyPyroArm | kKeyEmergency, kKeyPyroArm} << 2 << "emergency stop";
        QTest::newRow("PYRO ARM off") << QList<int>{kKeyPyroArm, 0} << 2 << "PYRO ARM off";
        QTest::newRow("queued while PYRO ARM was off, then PYRO ARM on") << QList<int>{0, kKeyPyroArm} << 2 << "PYRO ARM off";
        QTest::newRow("paused show") << QList<int>{kKeyPyroArm} << 3 << "";
    }
    void nothingFiresOutsideAPlayingShowUnderPyroArm()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, playState);
        QFETCH(QString, dropped);
        window->show_page(MainWindow::PageAutoFire);
        sendKeys(u16(keys.takeFirst()));
        play_video_flag = playState;
        for (int i = 0; i < 83; ++i)
            queue_fire_command(0x02, i % 16);
        f.board->air().clearLog();
        if (!dropped.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("fire queue emptied (%1): 83 fire commands dropped").arg(dropped)));
        for (int key : qAsConst(keys))
            sendKeys(u16(key));
        QCOMPARE(fire_queue.size(), dropped.isEmpty() ? 83 : 0);
        run(200);
        QCOMPARE(firePackets(), 0);
    }

    // Whatever road leads off the autofire page (back, the module check or USB page), the queue
    // of the show is dropped there.
    void leavingTheAutofirePageEmptiesTheQueue()
    {
        window->show_page(MainWindow::PageAutoFire);
        queue_fire_command(0x02, 1);
        queue_fire_command(0x02, 2);
        window->show_page(MainWindow::PageAutoFire);
        QCOMPARE(fire_queue.size(), 2);
        QTest::ignoreMessage(QtWarningMsg, "fire queue emptied (autofire page left): 2 fire commands dropped");
        window->show_page(MainWindow::PageCheckSlave);
        QVERIFY(fire_queue.isEmpty());
    }

    // A missing radio 1: its first send waits the full time, then only radio 2 is waited for; the
    // log names radio 1, and every copy goes out whole on radio 2.
    void timedOutFireIsReportedAndLoopGoesOn()
    {
        waitForFrames(1);
        window->show_page(MainWindow::PageAutoFire);
        pyroarm_key_flag = true;
        play_video_flag = 2;
        f.board->radio1().setSilent(true);
        {
            LoopReadsClock clock(f.clock.nowUs());
            set_board_clock(&clock);
            const auto clockBack = qScopeGuard([&] {
                f.clock.setUs(clock.nowUs());
                set_board_clock(&f.clock);
            });
            f.board->air().clearLog();
            queue_fire_command(0x80, 4);
            QTest::ignoreMessage(QtWarningMsg, "radio send timed out on radio 1 (433 MHz) after 50 ms: 04 00 14");
            QTest::ignoreMessage(QtWarningMsg, "fire command not sent on radio 1 (433 MHz): module 128 channel 4");
            const qint64 start = clock.nowMs();
            window->timer_out0();
            QVERIFY(fire_queue.isEmpty());
            QVERIFY(clock.nowMs() - start < 2 * kRadioSendWaitMs);   // the second copy does not wait again
            // The next command in the same second costs the loop no wait for radio 1.
            queue_fire_command(0x80, 5);
            QTest::ignoreMessage(QtWarningMsg, "fire command not sent on radio 1 (433 MHz): module 128 channel 5");
            const qint64 second = clock.nowMs();
            window->timer_out0();
            QVERIFY(clock.nowMs() - second < 20);
        }
        QCOMPARE(f.board->air().sentBy(QStringLiteral("radio2")).size(), 4);
        QCOMPARE(f.board->air().cutPackets(), 0);
        auto *info = window->findChild<QLabel *>(QStringLiteral("label_info"));
        QCOMPARE(info->text(), QStringLiteral("Radio send timed out"));
        f.board->radio1().setSilent(false);
        QTest::ignoreMessage(QtInfoMsg, "radio 1 (433 MHz) sends again");
        QCOMPARE(int(to_tx_mode(RF_BUF_power_on, 3)), int(kBothRadios));   // the radio is back
        const int framesBefore = sim->dmxFrames().size();
        run(8);
        waitForFrames(framesBefore + 2);
    }

    void unopenedLinkIsReportedOnce()
    {
        QTest::ignoreMessage(QtWarningMsg, "open /nonexistent/ttyS1 error!");
        uart_init(&fd_stm32_uart2, "/nonexistent/ttyS1", 31250);
        auto *info = window->findChild<QLabel *>(QStringLiteral("label_info"));
        run(1);
        QCOMPARE(info->text(), QStringLiteral("open /nonexistent/ttyS1 error!"));
        info->clear();
        run(10);
        QCOMPARE(info->text(), QString());
    }

    void moduleRepliesDecoded_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("battery");
        QTest::addColumn<QString>("batteryText");
        QTest::newRow("battery 100") << bytes({0x07, 0x85, 0x00}) << 100 << "Bat:100%";
        QTest::newRow("battery 101") << bytes({0x07, 0x85, 0x00}) << 101 << "Bat:ERR";
        QTest::newRow("channels") << bytes({0x11, 0x85, 0x00}) << 50 << "";
    }
    void moduleRepliesDecoded()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, battery);
        QFETCH(QString, batteryText);
        QLabel *bat = label(QStringLiteral("label_check_bat"));
        QVector<QLabel *> channels;
        for (int i = 0; i < 16; ++i)
            channels.append(label(QStringLiteral("label_check_%1").arg(i)));
        FiringModule &module = f.board->air().addModule(0x05, 0x1234);
        module.setRadioChannel(2);
        module.setBattery(battery);
        module.setReadyChannels(0x0001);   // the reply 17 FE FF: only channel 0 ready
        fire_dev_ch_used[5] = 0x0003;      // the show uses channels 0 and 1
        current_slave = 5;
        // As the module poll does it: the request names the module, then both radios listen.
        u8 *buffer = request.at(0) == 0x11 ? RF_BUF_check_slave : RF_BUF_bat;
        buffer[1] = quint8(request.at(1));
        QVERIFY(to_tx_mode(reinterpret_cast<const quint8 *>(request.constData()), 3));
        to_rx_mode();
        f.clock.advance(5);
        QCOMPARE(ReadRawRC1(0x03) & 0x02, 0x02);
        u8 reply[3];
        for (u8 &b : reply)
            b = ReadRawRC1(0x7F);
        window->rf22_rev_data_process(reply);
        if (request.at(0) == 0x11) {
            QCOMPARE(QByteArray(reinterpret_cast<char *>(reply), 3), bytes({0x17, 0xFE, 0xFF}));
            QCOMPARE(rf22[5].channel_state & 0xFFFF, 0x0001);
            QCOMPARE(channels.at(0)->styleSheet(), QStringLiteral("background-color:rgb(115, 210, 22)"));
            QCOMPARE(channels.at(1)->styleSheet(), QStringLiteral("background-color:rgb(210, 0, 22)"));
            QCOMPARE(channels.at(2)->styleSheet(), QStringLiteral("background-color:rgb(255, 255, 255)"));
        } else {
            QCOMPARE(bat->text(), batteryText);
            QCOMPARE(rf22[5].battery, battery > 100 ? -1 : battery);
        }
    }

    void replyOfPreviousModuleIsIgnored()
    {
        QLabel *bat = label(QStringLiteral("label_check_bat"));
        bat->setText(QStringLiteral("Bat:"));
        RF_BUF_bat[1] = module_on_air(5);
        current_slave = 6;   // the operator chose the next module before the reply came
        const u8 reply[3] = {0x1A, 80, 0};
        QTest::ignoreMessage(QtWarningMsg, "reply 1A ignored: it answers module 5, module 6 is selected");
        window->rf22_rev_data_process(reply);
        QCOMPARE(bat->text(), QStringLiteral("Bat:"));
        QCOMPARE(rf22[6].battery, 0);
        QCOMPARE(rf22[5].battery, 0);
    }

    void emptyQueueSendsNothing()
    {
        f.board->air().clearLog();
        QVERIFY(!send_fire_one_member());
        QVERIFY(f.board->air().log().isEmpty());
    }

    void cueTableWindowRewrittenOverSixteenSlots()
    {
        auto *table = window->findChild<QTableWidget *>(QStringLiteral("tableWidget_auto_dot"));
        if (!table) {
            table = new QTableWidget(16, 11, window.get());
            table->setObjectName(QStringLiteral("tableWidget_auto_dot"));
        }
        table->setItem(7, 5, new QTableWidgetItem(QStringLiteral("stale")));
        autofire_cue_list.clear();
        for (int i = 0; i < 20; ++i) {
            autofire_cue cue;
            cue.state = i == 17 ? 1 : 0;
            for (int t = 0; t < 9; ++t)
                cue.text[t] = QStringLiteral("c%1t%2").arg(i).arg(t);
            autofire_cue_list.append(cue);
        }
        p_expect = {17, 18};
        autofire_change_page = true;
        autofire_change_page_count = 0;
        window->show_page(MainWindow::PageAutoFire);
        run(60);   // 15 slots
        QVERIFY(autofire_change_page);
        run(4);
        QVERIFY(!autofire_change_page);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("17"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("c16t0"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("c16t1"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("Ready"));
        QCOMPARE(table->item(0, 4)->text(), QStringLiteral("c16t2"));
        QCOMPARE(table->item(0, 10)->text(), QStringLiteral("c16t8"));
        QCOMPARE(table->item(1, 3)->text(), QStringLiteral("Queued"));
        QCOMPARE(table->item(1, 3)->background().color(), QColor(Qt::darkGray));
        QCOMPARE(table->item(0, 3)->background().color(), QColor(Qt::transparent));
        QCOMPARE(table->item(3, 0)->text(), QStringLiteral("20"));
        QCOMPARE(table->item(4, 0)->text(), QString());
        QCOMPARE(table->item(7, 5)->text(), QString());
        autofire_cue_list.clear();
        p_expect.clear();
    }

    void analyserHalvesHandedOver()
    {
        window->show_page(MainWindow::PageAnalyser);
        buffer_low_len[0] = buffer_low_len[1] = buffer_high_len[0] = buffer_high_len[1] = 7;
        buffer_request_change = false;
        buffer_changed = false;
        run(1);
        QVERIFY(buffer_request_change);
        which_buffer = 0;   // the capture thread switched to half 0 and says so
        buffer_changed = true;
        run(1);
        QVERIFY(!buffer_changed);
        QCOMPARE(buffer_low_len[1], 0);
        QCOMPARE(buffer_high_len[1], 0);
        QCOMPARE(buffer_low_len[0], 7);
        which_buffer = 0;
        buffer_request_change = buffer_changed = false;
        buffer_low_len[0] = buffer_high_len[0] = 0;
    }

    void onceASecondBlock()
    {
        QLabel *backlight = label(QStringLiteral("label_setup_backlight_value"));
        auto *power = window->findChild<QLabel *>(QStringLiteral("label_power"));
        power_value = 11250;
        power->clear();
        autofire_pushbutton_lock_3sec_flag = 3;
        language_changed = true;
        run(99);
        QCOMPARE(power->text(), QString());
        QCOMPARE(autofire_pushbutton_lock_3sec_flag, 3);
        run(1);
        QVERIFY(!language_changed);
        QCOMPARE(power->text(), QStringLiteral("   11.25V"));
        QCOMPARE(backlight->text(), QString::number(backlight_pwm) + "%");
        QCOMPARE(autofire_pushbutton_lock_3sec_flag, 2);
        run(300);
        QCOMPARE(autofire_pushbutton_lock_3sec_flag, 0);
    }

    void noiseLevelsOncePerSecond()
    {
        QLabel *low = label(QStringLiteral("label_noise_low_value"));
        QLabel *high = label(QStringLiteral("label_noise_high_value"));
        f.board->radio1().setRssi(42);
        f.board->radio2().setRssi(17);
        window->show_page(MainWindow::PageNoise);
        run(99);
        QCOMPARE(low->text(), QStringLiteral("0"));   // the form's value until the first second
        run(1);
        QCOMPARE(low->text(), QStringLiteral("42"));
        QCOMPARE(high->text(), QStringLiteral("17"));
    }
};

QTEST_MAIN(TestMainLoop)
#include "tst_main_loop.moc"
