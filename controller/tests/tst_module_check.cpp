// The module check page on the simulated air, driven by clicks and main loop passes: choosing a
// module, the poll of one module, the scan over the modules a show uses, and its refusals.

#include "link/radio_messages.h"
#include "showfixture.h"
#include "waitfor.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

#include <atomic>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

/** Busy threads on one CPU, to which this thread is bound while they run: the main loop then waits
 *  for its CPU as on a loaded board. The CPU is the highest one this thread may use, away from the
 *  first, where the system's own services tend to run. */
class CpuLoad
{
public:
    // Saves the thread's allowed CPUs, finds the highest one in that set and binds this thread to
    // it alone, then starts the busy threads. They are created after the bind, so on Linux they
    // inherit the one-CPU affinity and compete with this thread for it.
    explicit CpuLoad(int threads)
    {
        sched_getaffinity(0, sizeof m_mask, &m_mask);
        int cpu = CPU_SETSIZE - 1;
        // CPU 0 itself is never tested, so when no higher CPU is allowed, CPU 0 is used.
        while (cpu > 0 && !CPU_ISSET(cpu, &m_mask))
            --cpu;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] {
                // Spins on the atomic flag without yielding, so each thread keeps the CPU busy
                // until the destructor sets the flag.
                while (!m_stop)
                    ;
            });
    }
    // Stops and joins every thread before it restores the saved mask, so the test thread returns
    // to its CPUs only once the load is gone.
    ~CpuLoad()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
        sched_setaffinity(0, sizeof m_mask, &m_mask);
    }

private:
    // The affinity the test thread had before the bind, restored on destruction.
    cpu_set_t m_mask;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace

class TestModuleCheck : public QObject
{
    Q_OBJECT
    ShowFixture f;

    QLineEdit *address() const { return f.window->findChild<QLineEdit *>("lineEdit_check_current_addr"); }
    QTableWidget *scanTable() const { return f.window->findChild<QTableWidget *>("tableWidget_check_scan"); }
    int page() const { return f.window->findChild<QStackedWidget *>("stackedWidget")->currentIndex(); }
    // Uses isHidden rather than isVisible, so a label counts as shown even while its page is off
    // screen.
    bool shown(const char *label) const { return !f.window->findChild<QLabel *>(label)->isHidden(); }

    // Starts from home so the check page opens through its own button, which is refused while
    // armed; callers therefore arm only after this.
    void openCheckPage()
    {
        f.window->show_page(MainWindow::PageHome);
        f.click("pushButton_main_checkslave");
        QCOMPARE(page(), int(MainWindow::PageCheckSlave));
    }

    // Select all and Backspace clear the field first, so the text replaces the old address; Return
    // submits it, and empty text submits an empty field.
    void typeAddress(const QString &text)
    {
        QLineEdit *edit = address();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Column 0 and column 1 of each row joined by a space, for example "07 Power,Low,0,A".
    QStringList scanRows() const
    {
        QStringList rows;
        for (int row = 0; row < scanTable()->rowCount(); ++row)
            rows << scanTable()->item(row, 0)->text() + " " + scanTable()->item(row, 1)->text();
        return rows;
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }

    void init()
    {
        // The scan flag, current module, per-module reply state and both channel-use tables are
        // globals shared with the window, so each test starts with none set.
        f.init();
        check_scan = false;
        current_slave = 0;
        for (auto &slave : rf22)
            slave = slave_state();
        std::fill(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), u16(0));
        std::fill(std::begin(fire_dev_ch_used_back), std::end(fire_dev_ch_used_back), u16(0));
    }

    void cleanup()
    {
        // Disarms before the fixture's own cleanup, since many tests arm.
        pyroarm_key_flag = false;
        f.cleanup();
    }

    void scanOverTheShowsModules()
    {
        Air &air = f.board.board->air();
        air.addModule(0x03, 0x1234);
        // Module 7 is heard only on the 868 MHz band, has a battery reading of 29, and has
        // channels 0 and 10 not ready.
        FiringModule &weak = air.addModule(0x07, 0x1234, FiringModule::Band868);
        weak.setBattery(29);
        weak.setReadyChannels(u16(~((1u << 0) | (1u << 10))));
        // The show uses channels 4 to 7 of module 3 and channels 0, 1 and 10 of module 7. Module
        // 7's row lists 0 and A, the used channels that are not ready.
        fire_dev_ch_used[0x03] = 0x00F0;
        fire_dev_ch_used[0x07] = (1u << 0) | (1u << 1) | (1u << 10);
        // 0x20 is not in the show; the scan must put it back, with the address field, when it
        // ends.
        current_slave = 0x20;
        openCheckPage();
        pyroarm_key_flag = true;
        air.clearLog();

        f.click("pushButton_check_scan");
        QVERIFY(check_scan);
        // The scan starts on the lowest module the show uses, shown as 03.
        QCOMPARE(address()->text(), QStringLiteral("03"));
        QCOMPARE(f.statusLines().last(), QStringLiteral("Scanning..."));
        // At most 1000 passes, stopping as soon as the scan ends.
        for (int pass = 0; pass < 1000 && check_scan; ++pass)
            f.run(1);

        QVERIFY(!check_scan);
        QCOMPARE(scanRows(), (QStringList{"03 All point ready", "07 Power,Low,0,A"}));
        QVERIFY(f.statusLines().contains("Scan finished"));
        QCOMPARE(current_slave, 0x20);
        QCOMPARE(address()->text(), QStringLiteral("20"));
        // Each radio sends the same four packets in the same order, two per module, module 3's
        // before module 7's.
        QCOMPARE(f.packets("radio1").mid(0, 4), (QStringList{"118300", "078300", "118700", "078700"}));
        QCOMPARE(f.packets("radio2").mid(0, 4), (QStringList{"118300", "078300", "118700", "078700"}));
        QCOMPARE(scanTable()->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
        QVERIFY(!(scanTable()->item(1, 1)->flags() & Qt::ItemIsEditable));
        // Module 7 was heard on 868 MHz only, and its battery reading reached the page.
        QCOMPARE(int(rf22[7].replied_high), 1);
        QCOMPARE(int(rf22[7].replied_low), 0);
        QCOMPARE(rf22[7].battery, 29);
    }

    // The loop held up between each send and the radios' return to receive for longer than a
    // poll's 300 ms: the module's answers reach radios that are not listening. That silence is no
    // answer; once the radios listen in time the module is found.
    void answersTheRadiosCouldNotHearAreAskedForAgain()
    {
        f.board.board->air().addModule(0x05, 0x1234);
        fire_dev_ch_used[0x05] = 0x0001;
        openCheckPage();
        pyroarm_key_flag = true;
        f.click("pushButton_check_scan");
        f.board.clock.setStepPerRead(5);   // each reading of the clock 5 ms after the last
        f.run(100);   // three polls' time
        // Reads no longer move the clock, so the radios return to receive in time.
        f.board.clock.setStepPerRead(0);
        QVERIFY(check_scan);
        // Neither the scan table nor the no-response label may report the module while its answers
        // were missed.
        QVERIFY(!scanRows().contains("05 No response!"));
        QVERIFY(!shown("label_check_response"));
        for (int pass = 0; pass < 1000 && check_scan; ++pass)
            f.run(1);
        QCOMPARE(scanRows(), QStringList{"05 All point ready"});
    }

    // Five modules scanned again and again on the real clock, the loop run by its own timer, while
    // busy threads share the loop's CPU: every module that answers is found in every scan.
    void everyModuleFoundUnderLoad()
    {
        set_board_clock(nullptr);   // real time for the loop, the radios' air time and the answers
        QStringList allReady;
        for (int module = 1; module <= 5; ++module) {
            f.board.board->air().addModule(quint8(module), 0x1234);
            fire_dev_ch_used[module] = 0x0001;
            allReady << module_address_text(module) + QStringLiteral(" All point ready");
        }
        openCheckPage();
        pyroarm_key_flag = true;
        // From here to the end of the test the loop shares one CPU with three spinning threads.
        CpuLoad load(3);
        for (int scan = 0; scan < 20; ++scan) {
            f.click("pushButton_check_scan");
            QVERIFY(check_scan);
            // qWaitFor runs the event loop, so the loop's own timer drives the scan, for at most
            // 60 s per scan.
            QVERIFY(QTest::qWaitFor([] { return !check_scan; }, 60000));
            QCOMPARE(scanRows(), allReady);
        }
    }

    void silentModuleHasNoResponse()
    {
        // Module 9 is in the show but not on the air.
        fire_dev_ch_used[0x09] = 0x0001;
        openCheckPage();
        pyroarm_key_flag = true;
        f.click("pushButton_check_scan");
        for (int pass = 0; pass < 1000 && check_scan; ++pass)
            f.run(1);
        QCOMPARE(scanRows(), QStringList{"09 No response!"});
        QVERIFY(shown("label_check_response"));
        QVERIFY(!shown("label_check_low"));
        QVERIFY(!shown("label_check_high"));
    }

    void singleModuleOnAir()
    {
        // Module 200, C8, has only channel 0 ready while the show uses channels 0 and 1.
        FiringModule &module = f.board.board->air().addModule(200, 0x1234);
        module.setReadyChannels(0x0001);
        fire_dev_ch_used[200] = 0x0003;
        openCheckPage();
        pyroarm_key_flag = true;
        // Lowercase hex is taken and shown in uppercase.
        typeAddress("c8");
        QCOMPARE(current_slave, 200);
        QCOMPARE(address()->text(), QStringLiteral("C8"));
        f.board.board->air().clearLog();
        // At 10 ms a pass, 49 passes are 490 ms and nothing is sent yet; the 50th reaches 500 ms.
        f.run(49);
        QVERIFY(f.packets("radio1").isEmpty());
        f.run(1);   // 500 ms after opening: the first check
        QCOMPARE(f.packets("radio1"), QStringList{"114800"});
        f.run(30);   // 300 ms later: the answers are shown and the battery request leaves
        QCOMPARE(f.packets("radio1"), (QStringList{"114800", "074800"}));
        QVERIFY(shown("label_check_low"));
        QVERIFY(shown("label_check_high"));
        QVERIFY(!shown("label_check_response"));
        QVERIFY(shown("label_check_0"));
        // Channel 1 is used but not ready, and is shown in this red.
        QCOMPARE(f.window->findChild<QLabel *>("label_check_1")->styleSheet(),
                 QStringLiteral("background-color:rgb(210, 0, 22)"));
        // Another 300 ms for the battery answer to reach the label.
        f.run(30);
        QCOMPARE(f.text("label_check_bat"), QStringLiteral("Bat:100%"));
    }

    void disarmedPollSendsNothing()
    {
        f.board.board->air().addModule(0x00, 0x1234);
        openCheckPage();
        f.board.board->air().clearLog();
        // Five seconds of passes with the key off put no packet on the air, show no response label
        // and no battery value.
        f.run(500);
        QVERIFY(f.board.board->air().log().isEmpty());
        QVERIFY(!shown("label_check_response"));
        QCOMPARE(f.text("label_check_bat"), QStringLiteral("Bat:"));
    }

    void addressControls_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("status");

        const QString range = QStringLiteral("Error,slave addr range:[0x00,0xFF]");
        // The up and down buttons wrap between 00 and FF.
        QTest::newRow("down from 00 wraps") << 0x00 << "down" << true << "FF" << "";
        QTest::newRow("up from FF wraps") << 0xFF << "up" << true << "00" << "";
        // Stepping while disarmed still moves the address, but logs the arming warning.
        QTest::newRow("up while disarmed") << 0x05 << "up" << false << "06" << "Enable Pyro Arm first!";
        // Non-hex text, a value above FF and an empty field all leave the address unchanged and
        // log the range error. A single digit is shown padded to two.
        QTest::newRow("typed 1g") << 0x05 << "1g" << true << "05" << range;
        QTest::newRow("typed 100") << 0x05 << "100" << true << "05" << range;
        QTest::newRow("typed a") << 0x05 << "a" << true << "0A" << "";
        QTest::newRow("typed nothing") << 0x05 << "" << true << "05" << range;
    }

    void addressControls()
    {
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(bool, armed);
        QFETCH(QString, field);
        QFETCH(QString, status);

        openCheckPage();
        current_slave = start;
        address()->setText(module_address_text(start));
        pyroarm_key_flag = armed;
        // The expected address, read back from the expected field text as hex.
        const int next = field.toInt(nullptr, 16);
        // Marks the target as having replied on both bands, so the test can see a step clear that
        // state.
        rf22[next].replied_low = rf22[next].replied_high = 1;
        // Cleared so that only this action's status lines are compared.
        logged_lines().clear();

        if (action == QLatin1String("up"))
            f.click("pushButton_check_up");
        else if (action == QLatin1String("down"))
            f.click("pushButton_check_down");
        else
            typeAddress(action);

        QCOMPARE(address()->text(), field);
        QCOMPARE(current_slave, next);
        QCOMPARE(f.statusLines(), status.isEmpty() ? QStringList() : QStringList{status});
        const bool stepped = action == QLatin1String("up") || action == QLatin1String("down");
        // Only the buttons are checked for a cleared battery label and reply state; typed
        // addresses are not.
        if (stepped) {
            QCOMPARE(f.text("label_check_bat"), QStringLiteral("Bat:"));
            QCOMPARE(int(rf22[next].replied_low + rf22[next].replied_high), 0);
        }
    }

    void scanRefusals()
    {
        openCheckPage();
        // Disarmed, the scan is refused first. Once armed, with an empty channel-use table, it is
        // refused for lack of fire data.
        f.click("pushButton_check_scan");
        QCOMPARE(f.statusLines().last(), QStringLiteral("Enable Pyro Arm first!"));
        pyroarm_key_flag = true;
        f.click("pushButton_check_scan");
        QCOMPARE(f.statusLines().last(), QStringLiteral("No fire data"));
        QVERIFY(!check_scan);
        // A second press stops a running scan.
        fire_dev_ch_used[0x11] = 1;
        f.click("pushButton_check_scan");
        QVERIFY(check_scan);
        f.click("pushButton_check_scan");
        QVERIFY(!check_scan);
        QCOMPARE(f.statusLines().last(), QStringLiteral("Stop scan"));
    }

    void openingWhileArmedIsRefused()
    {
        f.window->show_page(MainWindow::PageHome);
        pyroarm_key_flag = true;
        logged_lines().clear();
        f.click("pushButton_main_checkslave");
        QCOMPARE(page(), int(MainWindow::PageHome));
        const QString warning = QStringLiteral("Please Disarm : Pyro!");
        // The status log must come to hold the warning three times, separated by empty lines.
        WAIT_COMPARE(f.statusLines(), (QStringList{warning, "", warning, "", warning}));
    }

    void backStopsTheScanAndRestoresTheManualFireView()
    {
        // The saved show name and channel table that the page restores on leaving; the live table
        // uses only channel 0 of module 4.
        check_slave_proj_back = QStringLiteral("scene 2");
        fire_dev_ch_used_back[0x04] = 0x0003;
        fire_dev_ch_used[0x04] = 0x0001;
        // Opened from the manual fire page rather than from home, so back returns there.
        f.window->check_slave_page_open(true, MainWindow::PageManualFire);
        pyroarm_key_flag = true;
        f.click("pushButton_check_scan");
        f.run(80);
        QCOMPARE(scanTable()->rowCount(), 1);

        f.click("pushButton_back");   // refused while armed, but the scan stops
        QCOMPARE(page(), int(MainWindow::PageCheckSlave));
        QVERIFY(!check_scan);
        // Stopping puts the address field back to current_slave, 00 here.
        QCOMPARE(address()->text(), QStringLiteral("00"));
        QCOMPARE(scanTable()->rowCount(), 1);

        pyroarm_key_flag = false;
        f.click("pushButton_back");
        QCOMPARE(page(), int(MainWindow::PageManualFire));
        // Leaving clears the scan table, shows the saved show name and puts the saved channel
        // table back into use.
        QCOMPARE(scanTable()->rowCount(), 0);
        QCOMPARE(f.text("label_check_which_proj"), QStringLiteral("scene 2"));
        QCOMPARE(fire_dev_ch_used[0x04], u16(0x0003));
    }
};

QTEST_MAIN(TestModuleCheck)
#include "tst_module_check.moc"
