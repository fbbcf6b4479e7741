// The noise page and the wireless analyser behind it, with the real capture thread on the simulated
// board: packets put on the simulated air reach the table through the two double buffers, while
// the GUI thread keeps the radio bus busy with its own sends and lamp shifts.

#include "link/gpio.h"
#include "link/mythread1.h"
#include "link/rf22b.h"
#include "showfixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QThread>
#include <QtTest>

#include <functional>

namespace {

// Polls cond every half millisecond for at most ms of real time.
bool wait_until(const std::function<bool()> &cond, int ms = 2000)
{
    // Uses real time, not the fixture's clock. The condition is checked at least once, and false
    // comes only after more than ms milliseconds. The sleeps block the calling thread and process
    // no events, so the GUI loop does not run while it waits.
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::usleep(500);
    }
    return true;
}

} // namespace

// One ShowFixture serves the whole test case. init() and cleanup() prepare and tidy it around each
// test.
class TestWirelessAnalyser : public QObject
{
    Q_OBJECT
    ShowFixture f;

    int page() const { return f.window->findChild<QStackedWidget *>("stackedWidget")->currentIndex(); }
    QTableWidget *table() const { return f.window->findChild<QTableWidget *>("tableWidget_wireless_analyzer"); }
    QString buttonText(const char *name) const { return f.window->findChild<QPushButton *>(name)->text(); }

    // From the home page to the noise page, then five quick taps on the title open the analyser.
    void openAnalyser()
    {
        f.window->show_page(MainWindow::PageHome);
        f.click("pushButton_main_noiseinfo");
        auto *title = f.window->findChild<QLabel *>("label_noise_title");
        for (int tap = 0; tap < 5; ++tap)
            QTest::mouseClick(title, Qt::LeftButton);
        QCOMPARE(page(), int(MainWindow::PageAnalyser));
    }

    // The radios of the chosen bands listen for the analyser (after its start or a send).
    bool listening(int bands) const
    {
        // The bus is held for the whole check while the radios' registers are read. Bit 1 selects
        // radio1 and bit 2 selects radio2. A selected radio must be receiving, with bit 0x10 of
        // register 0x08 set. Radios that are not selected are ignored, so bands 0 is always true.
        const PortCBusHold bus;
        for (Si4432Model *radio : {&f.board.board->radio1(), &f.board.board->radio2()}) {
            const int band = radio == &f.board.board->radio1() ? 1 : 2;
            if ((bands & band) && (radio->state() != Si4432Model::State::Receiving || !(radio->peek(0x08) & 0x10)))
                return false;
        }
        return true;
    }

    // A packet of an outside transmitter on the band; true once the capture thread has taken it out
    // of the radio.
    bool putOnAir(int band, const QByteArray &data, quint16 id = 0x1234)
    {
        // Without an id, the packet carries header 0x1234.
        return f.board.putOnAirTaken(band, data, id);
    }

    // Loop passes until the capture has handed over everything it holds.
    void collectRows()
    {
        // Stops only after five passes in a row leave the row count unchanged. A change sets quiet
        // to 0, and the loop's increment then makes it 1, so four more quiet passes follow any
        // change. Each pass runs the loop, gives the capture thread 3 ms, then runs the loop
        // again.
        for (int quiet = 0; quiet < 5; ++quiet) {
            const int rows = table()->rowCount();
            f.run(1);
            QThread::msleep(3);
            f.run(1);
            if (table()->rowCount() != rows)
                quiet = 0;
        }
    }

    QString column(int column) const
    {
        QString text;
        // Joins the text of every row in one column. This needs an item in every cell.
        for (int row = 0; row < table()->rowCount(); ++row)
            text += table()->item(row, column)->text();
        return text;
    }

    void startCapture(int bands)
    {
        // Each press steps the selection Low, High, All, then back to Low, so the loop ends within
        // three presses.
        while (wireless_analyzer_band_select != bands)
            f.click("pushButton_wireless_analyzer_band_select");
        f.click("pushButton_wireless_analyzer_start");
        QVERIFY(wait_until([&] { return listening(bands); }));
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }

    void init()
    {
        // The double-buffer globals persist across tests. They are reset before the window comes
        // up so that every test starts with empty halves on buffer 0.
        wireless_analyzer_band_select = 1;
        which_buffer = 0;
        buffer_request_change = false;
        buffer_changed = false;
        buffer_low_len[0] = buffer_low_len[1] = buffer_high_len[0] = buffer_high_len[1] = 0;
        take_wireless_analyzer_drops();
        f.init();
    }

    void cleanup() { f.cleanup(); }

    void noisePage()
    {
        // Channel index 1 is shown as "Ch  2" in the title.
        rf22_channel = 1;
        f.board.board->radio1().setRssi(42);
        f.board.board->radio2().setRssi(17);
        f.window->show_page(MainWindow::PageHome);
        f.click("pushButton_main_noiseinfo");
        QCOMPARE(page(), int(MainWindow::PageNoise));
        QCOMPARE(f.text("label_noise_title"), QStringLiteral("Noise Info  ( Ch  2 )"));
        QCOMPARE(f.board.board->radio1().state(), Si4432Model::State::Receiving);
        QCOMPARE(f.board.board->radio2().state(), Si4432Model::State::Receiving);
        f.run(100);
        QCOMPARE(f.text("label_noise_low_value"), QStringLiteral("42"));
        QCOMPARE(f.text("label_noise_high_value"), QStringLiteral("17"));
        QCOMPARE(f.window->findChild<QSlider *>("horizontalSlider_noise_low")->value(), 42);
        QCOMPARE(f.window->findChild<QSlider *>("horizontalSlider_noise_high")->value(), 17);
        // The log lines keep the "NOSIE" spelling.
        QVERIFY(logged_lines().contains("NOSIE_LOW 42"));
        QVERIFY(logged_lines().contains("NOSIE_HIGH 17"));
        // A language change keeps the channel in the title.
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(f.window.get(), &change);
        QCOMPARE(f.text("label_noise_title"), QStringLiteral("Noise Info  ( Ch  2 )"));
    }

    void fiveQuickTapsOpenTheAnalyser()
    {
        f.window->show_page(MainWindow::PageHome);
        f.click("pushButton_main_noiseinfo");
        auto *title = f.window->findChild<QLabel *>("label_noise_title");
        for (int tap = 0; tap < 4; ++tap)
            QTest::mouseClick(title, Qt::LeftButton);
        // 5001 ms puts the fifth tap outside the window. It becomes tap 1 of a new count: three
        // taps and one more after 4000 ms make five within five seconds.
        f.board.clock.advance(5001);   // too slow: the count starts again
        QTest::mouseClick(title, Qt::LeftButton);
        QCOMPARE(page(), int(MainWindow::PageNoise));
        for (int tap = 0; tap < 3; ++tap)
            QTest::mouseClick(title, Qt::LeftButton);
        f.board.clock.advance(4000);
        QTest::mouseClick(title, Qt::LeftButton);
        QCOMPARE(page(), int(MainWindow::PageAnalyser));
        QVERIFY(!f.window->findChild<QPushButton *>("pushButton_back")->isHidden());
    }

    void quickTapsArriveAsDoubleClicks()
    {
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->show_page(MainWindow::PageHome);
        f.click("pushButton_main_noiseinfo");
        auto *title = f.window->findChild<QLabel *>("label_noise_title");
        // Through the window, as the touch screen delivers them: the second press of each pair
        // comes as a double click.
        QWindow *screen = f.window->windowHandle();
        const QPoint at = title->mapTo(f.window.get(), title->rect().center());
        // Each double click counts as two taps, so two of them give four taps and the page stays.
        // The single click that follows is the fifth.
        QTest::mouseDClick(screen, Qt::LeftButton, {}, at);
        QTest::mouseDClick(screen, Qt::LeftButton, {}, at);
        QCOMPARE(page(), int(MainWindow::PageNoise));
        QTest::mouseClick(screen, Qt::LeftButton, {}, at);
        QCOMPARE(page(), int(MainWindow::PageAnalyser));
    }

    void bandChoices_data()
    {
        QTest::addColumn<int>("bands");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        // A table cell lists each packet's three bytes in hex, followed by a space, as in "118100
        // ".
        QTest::newRow("low") << 1 << "Low" << "118100 " << "";
        QTest::newRow("high") << 2 << "High" << "" << "118200 ";
        QTest::newRow("all") << 3 << "All" << "118100 " << "118200 ";
    }

    void bandChoices()
    {
        QFETCH(int, bands);
        QFETCH(QString, text);
        QFETCH(QString, low);
        QFETCH(QString, high);
        openAnalyser();
        startCapture(bands);
        QCOMPARE(buttonText("pushButton_wireless_analyzer_band_select"), text);
        QCOMPARE(buttonText("pushButton_wireless_analyzer_start"), QStringLiteral("Stop"));
        // A packet to all customers (header FF 34) passes the radio but is not listed.
        QVERIFY(putOnAir(bands & 1 ? 433 : 868, bytes({0x04, 0x01, 0x10}), 0xFF34));
        for (int band : {433, 868}) {
            const QByteArray packet = bytes({0x11, band == 433 ? 0x81 : 0x82, 0x00});
            if (bands & (band == 433 ? 1 : 2))
                QVERIFY(putOnAir(band, packet));
            else
                f.board.putOnAir(band, packet, 0x1234);
        }
        collectRows();
        QCOMPARE(column(1), low);
        QCOMPARE(column(2), high);
        // The first column holds the capture time in this format.
        QVERIFY(QTime::fromString(table()->item(0, 0)->text(), "hh:mm:ss:zzz").isValid());
        // Three presses from Low return to Low.
        f.click("pushButton_wireless_analyzer_start");
        // The selection is forced back to Low after stopping.
        wireless_analyzer_band_select = 1;
        for (int press = 0; press < 3; ++press)
            f.click("pushButton_wireless_analyzer_band_select");
        QCOMPARE(int(wireless_analyzer_band_select), 1);
        QCOMPARE(buttonText("pushButton_wireless_analyzer_band_select"), QStringLiteral("Low"));
    }

    void consecutiveFireCount()
    {
        openAnalyser();
        startCapture(3);
        for (int fire = 0; fire < 3; ++fire) {
            // Three packets in a row starting 04 81 make the last row's fourth column read "3,0".
            QVERIFY(putOnAir(433, bytes({0x04, 0x81, 0x10 + fire})));
            f.run(2);
        }
        collectRows();
        QCOMPARE(table()->item(table()->rowCount() - 1, 3)->text(), QStringLiteral("3,0"));
        // A packet starting 11 in between resets it to "0,0". The table still lists all four
        // packets.
        QVERIFY(putOnAir(433, bytes({0x11, 0x81, 0x00})));
        collectRows();
        QCOMPARE(table()->item(table()->rowCount() - 1, 3)->text(), QStringLiteral("0,0"));
        QCOMPARE(column(1), QStringLiteral("048110 048111 048112 118100 "));
        f.click("pushButton_wireless_analyzer_clean");
        QCOMPARE(table()->rowCount(), 0);
    }

    void stopAndStartAgain()
    {
        openAnalyser();
        startCapture(1);
        QVERIFY(putOnAir(433, bytes({0x01, 0x01, 0x01})));
        // A packet taken before Stop is still handed over once the thread has ended.
        f.click("pushButton_wireless_analyzer_start");
        QCOMPARE(buttonText("pushButton_wireless_analyzer_start"), QStringLiteral("Start"));
        QVERIFY(wait_until([] { return !thread1->isRunning(); }));
        collectRows();
        const int rows = table()->rowCount();
        QCOMPARE(column(1), QStringLiteral("010101 "));
        QVERIFY(!listening(1));   // the radios read one packet at a time again
        // A packet put on air while stopped is never captured. It is also missing from the listing
        // after the restart.
        f.board.putOnAir(433, bytes({0x02, 0x01, 0x01}), 0x1234);
        collectRows();
        QCOMPARE(table()->rowCount(), rows);   // nothing captured while stopped

        // Start runs the same thread1 again, and it is running when the click returns.
        f.click("pushButton_wireless_analyzer_start");
        QVERIFY(thread1->isRunning());
        QVERIFY(wait_until([&] { return listening(1); }));
        QVERIFY(putOnAir(433, bytes({0x03, 0x01, 0x01})));
        collectRows();
        QCOMPARE(column(1), QStringLiteral("010101 030101 "));
    }

    void fullHalfTakesNoFurtherPacket()
    {
        openAnalyser();
        // Half 1 is prefilled with 0xAA so that any write to it would show.
        std::fill(std::begin(buffer_low[1]), std::end(buffer_low[1]), u8(0xAA));
        startCapture(1);
        // The 200 packets are put on air without running the GUI loop, so no half swap happens and
        // only half 0 fills. 85 packets of three bytes make 255 bytes, and an 86th would need 258
        // of 256. Byte 253 is the middle byte of packet 85, whose i is 84, and the other 115
        // packets are dropped.
        for (int i = 0; i < 200; ++i)
            QVERIFY(putOnAir(433, bytes({0x04, i & 0xFF, 0x10})));
        QCOMPARE(buffer_low_len[0], 255);   // 85 packets
        QCOMPARE(std::count(std::begin(buffer_low[1]), std::end(buffer_low[1]), u8(0xAA)), 256L);
        QCOMPARE(int(buffer_low[0][253]), 84);   // the last packet taken
        collectRows();
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(column(1).count(' '), 85);
        QVERIFY(f.wasLogged("wireless analyser: 115 packets dropped, their buffer half was full"));
    }

    void busSharedWithTheGuiThread()
    {
        openAnalyser();
        startCapture(3);
        QString low, high;
        for (int k = 0; k < 60; ++k) {
            // For example, k = 1 gives 0x5A5A ^ 0x0301 = 0x595B. The lamp read-back must match the
            // word exactly, even while the capture thread uses the bus.
            const quint16 word = quint16(0x5A5A ^ (k * 0x0301));
            shift_lamp_word(word);
            QCOMPARE(f.board.board->lamps().lamps(), word);
            // After each send, the test waits until both radios listen again before putting the
            // next packets on air.
            to_tx_mode(RF_BUF_power_on, 3);   // leaves both radios ready
            QVERIFY(wait_until([&] { return listening(3); }));
            QVERIFY(putOnAir(433, bytes({0x20, k, 0x00})));
            QVERIFY(putOnAir(868, bytes({0x21, k, 0x00})));
            // k is shown as two uppercase hex digits, so k = 10 gives "200A00 " and "210A00 ".
            const QString number = QStringLiteral("%1").arg(k, 2, 16, QLatin1Char('0')).toUpper();
            low += "20" + number + "00 ";
            high += "21" + number + "00 ";
            // The loop runs only at k = 0, 7, 14 and so on up to 56, so halves are swapped while
            // packets keep coming.
            if (k % 7 == 0)
                f.run(2);
        }
        collectRows();
        QCOMPARE(column(1), low);
        QCOMPARE(column(2), high);
    }

    void leavingOrClosingStopsTheCapture()
    {
        openAnalyser();
        startCapture(1);
        QVERIFY(thread1->isRunning());
        // Back from the analyser goes home, clears the start flag and ends the capture thread.
        f.click("pushButton_back");
        QCOMPARE(page(), int(MainWindow::PageHome));
        QVERIFY(!wireless_analyzer_start);
        QVERIFY(!thread1->isRunning());

        openAnalyser();
        startCapture(1);
        mythread1 *capture = thread1;
        QVERIFY(capture->isRunning());
        // Destroying the window while capturing sets thread1 to null and clears the start flag.
        f.window.reset();
        QCOMPARE(thread1, static_cast<mythread1 *>(nullptr));
        QVERIFY(!wireless_analyzer_start);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestWirelessAnalyser)
#include "tst_wireless_analyser.moc"
