// Manual fire from the panel: the panel simulator sends its status frames over a pty, the main loop
// reads them and runs, the simulated radios put the fire commands on the air, and the air log
// (TESSARON_AIR_LOG) shows what the firing modules heard. PYRO ARM, READY and FIRE fire a group;
// test runs without PYRO ARM send nothing; PYRO ARM off and the emergency stop end a run; the
// keep-alive, FIRE held, the group keys held, and a run that goes on behind "To DMX".

#include "manualfirefixture.h"
#include "panellinks.h"

#include "sim/sim_board.h"

namespace {

constexpr u16 kCue1 = 0x0080, kPyro = 0x0100, kFire = 0x0400, kStop = 0x1000, kReady = 0x2000;
enum { Status = 2, KeyTime = 3 };

/** "module/channel" of a fire packet's data. */
QString fire_text(const QByteArray &data)
{
    return QStringLiteral("%1/%2").arg((quint8(data.at(1)) + 0x80) & 0xFF).arg(quint8(data.at(2)) - 0x10);
}

} // namespace

class TestManualFireKeys : public QObject
{
    Q_OBJECT
    ManualFireFixture f;
    std::unique_ptr<PanelSimulator> panel;
    QString airLogPath;

    /** Opens the window on the manual fire page with scene 0, the panel on its ptys. */
    void open(const QStringList &rows)
    {
        QFile::remove(airLogPath);
        panel = std::make_unique<PanelSimulator>();
        QVERIFY(attach_panel(*panel));
        f.open(rows);
        for (int module = 0; module < 10; ++module)
            f.board.board->air().addModule(quint8(module), 0x1234);
    }

    /** One pass of the main loop at the next 10 ms of board time; returns the fire commands the
     *  radios sent in it, one entry per packet ("radio1 1/3"). */
    QStringList pass()
    {
        const int logged = f.board.board->air().log().size();
        f.board.clock.set(f.board.clock.nowMs() / 10 * 10 + 10);
        f.window->timer_out0();
        panel->readDmxLink();
        QStringList fires;
        const QVector<AirPacket> &log = f.board.board->air().log();
        for (int i = logged; i < log.size(); ++i) {
            if (log.at(i).sender.startsWith("radio") && log.at(i).data.startsWith('\x04'))
                fires << log.at(i).sender + " " + fire_text(log.at(i).data);
        }
        return fires;
    }

    /** A status frame with the key word, waited for at the controller's end, then a pass. */
    QStringList sendStatus(u16 keys)
    {
        send_panel_keys(*panel, keys);
        return pass();
    }

    /** Radio packets of the air log whose data begins with bytes. */
    int packets(const QByteArray &bytes) const
    {
        int count = 0;
        for (const AirPacket &packet : f.board.board->air().log())
            count += packet.sender.startsWith("radio") && packet.data.startsWith(bytes);
        return count;
    }

    /** Lines of the air log file that name a fired channel. */
    QStringList firedLines() const
    {
        QFile log(airLogPath);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString &line : QString::fromUtf8(log.readAll()).split('\n'))
            if (line.contains("fired channel"))
                lines << line.section(' ', 2);
        return lines;
    }

    /** Arms PYRO and presses READY and FIRE; returns what the FIRE pass sent. */
    QStringList fireArmed()
    {
        sendStatus(kPyro);
        sendStatus(kPyro | kReady);
        return sendStatus(kPyro | kReady | kFire);
    }

private slots:
    void initTestCase()
    {
        airLogPath = f.root.filePath("air.log");
        qputenv("TESSARON_AIR_LOG", airLogPath.toUtf8());
        f.initTestCase();
    }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup()
    {
        f.close();
        detach_panel();
        panel.reset();
    }

    // A group of two rows: pattern 0 over modules 1-2 on point 3, and pattern 1 from module 3
    // point 0 to point 2 every 20 ms; row 2 is the next group.
    void armedReadyAndFireFireTheGroup()
    {
        open({"01-02 3-3 0 10", "03-03 0-2 1 20 +", "04-04 5-5 0 10"});
        QTableWidget *table = f.table();
        QVERIFY(fireArmed().isEmpty());   // the pass that locks the table sends nothing
        QVERIFY(manual_run);
        QVERIFY(!table->isEnabled());
        QCOMPARE(f.cell(0, Status), QString("Queue_Done"));
        QCOMPARE(f.cell(1, Status), QString("Active"));
        QCOMPARE(f.cell(0, KeyTime), QString("00:00:00:000"));
        QCOMPARE(f.cell(2, Status), QString("Ready"));

        // One command a pass, each sent twice on both radios.
        QStringList sent;
        for (int i = 0; i < 5; ++i) {
            const QStringList fires = pass();
            QCOMPARE(fires.size(), 4);
            QCOMPARE(fires.count("radio1 " + fires.last().section(' ', 1)), 2);
            QCOMPARE(fires.count("radio2 " + fires.last().section(' ', 1)), 2);
            sent << fires.last().section(' ', 1);
        }
        QCOMPARE(sent, (QStringList{"1/3", "2/3", "3/0", "3/1", "3/2"}));
        QVERIFY(manual_run);
        QVERIFY(pass().isEmpty());   // the row finds no step left and the queue is empty: the run ends
        QVERIFY(!manual_run);
        QCOMPARE(f.cell(0, Status), QString("Done"));
        QCOMPARE(f.cell(1, Status), QString("Done"));
        QCOMPARE(selection(), (QList<int>{2, 1, 2}));
        pass();
        QVERIFY(table->isEnabled());

        // The modules heard each command four times, nothing else: the air log says so too.
        QStringList heard;
        for (const QString &fire : QStringList{"1/3", "2/3", "3/0", "3/1", "3/2"})
            for (int i = 0; i < 4; ++i)
                heard << QStringLiteral("module 0x%1 fired channel %2")
                             .arg(fire.section('/', 0, 0).toInt(), 2, 16, QChar('0'))
                             .arg(fire.section('/', 1));
        QCOMPARE(firedLines(), heard);

        // FIRE again, after its release, fires the next group.
        sendStatus(kPyro | kReady);
        sendStatus(kPyro | kReady | kFire);
        QStringList next;
        for (int i = 0; i < 3; ++i)
            next << pass();
        QCOMPARE(next, (QStringList{"radio1 4/5", "radio2 4/5", "radio1 4/5", "radio2 4/5"}));
        QCOMPARE(f.cell(2, Status), QString("Done"));
        // The rows keep the time of the manual fire clock at which their group was fired.
        QCOMPARE(f.cell(0, KeyTime), QString("00:00:00:000"));
        QCOMPARE(f.cell(2, KeyTime), QString("00:00:00:090"));
    }

    void testRunWithoutPyroArm()
    {
        open({"01-02 3-3 0 10", "03-05 0-0 2 10 +"});
        manualfire_must_pyroarmed = false;
        f.board.board->air().clearLog();
        sendStatus(kReady);
        sendStatus(kReady | kFire);
        QVERIFY(manual_run);
        for (int i = 0; i < 20 && manual_run; ++i)
            pass();
        QVERIFY(!manual_run);
        QCOMPARE(f.cell(0, Status), QString("Done"));
        QCOMPARE(f.cell(1, Status), QString("Done"));
        QCOMPARE(packets(QByteArray(1, '\x04')), 0);
        QVERIFY(firedLines().isEmpty());
        QVERIFY(f.table()->isEnabled());
    }

    // PYRO ARM switched on during a test run: the run started unarmed, so it ends and its queue
    // is emptied; nothing fires until READY and FIRE start an armed run.
    void testRunNeverFiresWhenArmedLate()
    {
        open({"00-09 0-f 0 10"});   // 160 commands at once
        manualfire_must_pyroarmed = false;
        f.board.board->air().clearLog();
        sendStatus(kReady);
        sendStatus(kReady | kFire);
        QVERIFY(manual_run);
        QVERIFY(fire_queue.size() > 100);
        sendStatus(kPyro | kReady | kFire);
        QVERIFY(!manual_run);
        QVERIFY(fire_queue.isEmpty());
        for (int i = 0; i < 60; ++i)
            pass();
        QCOMPARE(packets(QByteArray(1, '\x04')), 0);
        QVERIFY(firedLines().isEmpty());
    }

    void pyroArmRequired()
    {
        open({"01-02 3-3 0 10"});
        sendStatus(kReady);
        sendStatus(kReady | kFire);
        QVERIFY(!manual_run);
        QVERIFY(fire_queue.isEmpty());
        QCOMPARE(f.statusLines().last(), QString("Enable Pyro Arm first!"));
        for (int i = 0; i < 10; ++i)
            pass();
        QCOMPARE(packets(QByteArray(1, '\x04')), 0);
        QCOMPARE(f.cell(0, Status), QString("Ready"));
    }

    // PYRO ARM off or the emergency stop while a group fires: the queue is emptied, the modules are
    // powered off, and nothing fires after it, also when the switch comes back, until FIRE again.
    void runEndsEarly_data()
    {
        QTest::addColumn<u16>("interrupt");
        QTest::addColumn<QString>("status");   // row 0 after it
        QTest::newRow("PYRO ARM off") << u16(0) << "Queue_Done";
        QTest::newRow("emergency stop") << u16(kPyro | kStop) << "Ready";
    }
    void runEndsEarly()
    {
        QFETCH(u16, interrupt);
        QFETCH(QString, status);
        open({"00-09 0-f 0 10"});   // 160 commands at once
        fireArmed();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(pass().size(), 4);
        QVERIFY(fire_queue.size() > 100);
        const int powerOffBefore = packets(QByteArray("\x02\x01\x01", 3));

        const int firesBefore = packets(QByteArray(1, '\x04'));
        sendStatus(interrupt);
        QVERIFY(fire_queue.isEmpty());
        QVERIFY(!manual_run);
        QCOMPARE(packets(QByteArray("\x02\x01\x01", 3)) - powerOffBefore, 4);   // twice on both radios
        QCOMPARE(f.cell(0, Status), status);
        for (int i = 0; i < 20; ++i)
            pass();
        sendStatus(kPyro);
        for (int i = 0; i < 60; ++i)
            pass();
        QCOMPARE(packets(QByteArray(1, '\x04')), firesBefore);
        QCOMPARE(firedLines().size(), firesBefore);   // each packet heard once, by its module
    }

    void keepAliveAfterFiftyEmptyPasses()
    {
        open({"01-01 0-0 0 10"});
        sendStatus(kPyro);   // powers the modules on
        const QByteArray powerOn("\x01\x01\x01", 3);
        const int first = packets(powerOn);
        QCOMPARE(first, 2);
        for (int i = 0; i < 49; ++i)
            pass();
        QCOMPARE(packets(powerOn), first);
        pass();   // the 51st pass after arming
        QCOMPARE(packets(powerOn), first + 2);
        for (int i = 0; i < 50; ++i)
            pass();
        QCOMPARE(packets(powerOn), first + 2);
        pass();
        QCOMPARE(packets(powerOn), first + 4);
    }

    void fireHeldMustBeReleased()
    {
        open({"01-01 0-0 0 10", "02-02 0-0 0 10"});
        fireArmed();
        for (int i = 0; i < 5; ++i)
            pass();
        QVERIFY(!manual_run);
        logged_lines().clear();
        sendStatus(kPyro | kReady | kFire);   // FIRE still held
        QVERIFY(!manual_run);
        QCOMPARE(f.statusLines(), QStringList{"Release key,Press again"});
        sendStatus(kPyro | kFire);   // READY let go: FIRE alone
        QVERIFY(!manual_run);
        sendStatus(kPyro);
        sendStatus(kPyro | kFire);
        QCOMPARE(f.statusLines().last(), QString("Press Ready and Fire together to fire test"));
        QVERIFY(!manual_run);
    }

    void groupKeyHeld()
    {
        QStringList rows;
        for (int i = 0; i < 10; ++i)
            rows << "01-01 0-0 0 10";
        open(rows);
        sendStatus(kCue1);
        QCOMPARE(manual_selected[0], 0);
        // The panel keeps reporting the key held.
        for (int i = 0; i < 19; ++i)
            sendStatus(kCue1);
        QCOMPARE(manual_selected[0], 1);
        for (int i = 0; i < 40; ++i)
            sendStatus(kCue1);
        QCOMPARE(manual_selected[0], 3);
        sendStatus(0);
        for (int i = 0; i < 40; ++i)
            pass();
        QCOMPARE(manual_selected[0], 3);
    }

    // "To DMX" while a group fires: the run goes on behind the super DMX page; FIRE there does nothing.
    void runGoesOnBehindToDmx()
    {
        open({"00-05 7-7 1 30", "06-06 0-0 0 10"});
        fireArmed();
        f.click("pushButton_manual_fire_jump");
        QCOMPARE(f.page(), int(MainWindow::PageSuperDmx));
        QStringList sent;
        for (int i = 0; i < 30 && manual_run; ++i)
            for (const QString &fire : pass())
                if (fire.startsWith("radio1"))
                    sent << fire.section(' ', 1);
        QVERIFY(!manual_run);
        sent.removeDuplicates();
        QCOMPARE(sent, (QStringList{"0/7", "1/7", "2/7", "3/7", "4/7", "5/7"}));
        sendStatus(kPyro | kReady);
        sendStatus(kPyro | kReady | kFire);
        QVERIFY(!manual_run);
        for (int i = 0; i < 5; ++i)
            QVERIFY(pass().isEmpty());
    }
};

QTEST_MAIN(TestManualFireKeys)
#include "tst_manual_fire_keys.moc"
