// The radio driver against the two simulated Si4432 chips: the register table
// after start-up, the channel plan, packets on the air, header filtering of
// received packets and the bounded send wait.

#include "link/rf22b.h"
#include "simboard_fixture.h"

#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// Drives the radio driver's free functions (RFM2xB_Init, to_tx_mode, to_rx_mode, change_channel
// and the raw register reads and writes) against a simulated board of two radio models that share
// buses, lamps and a simulated air with firing modules. Results are checked through the models'
// registers, states and counters and through the air log. The fixture is set up again before each
// test function, so every test starts from a fresh board and clock. Most tests call RFM2xB_Init
// first, because the driver's channel, tuning and customer ID come from it. Expected is one
// address and value pair of the start-up table that both radios must hold.
struct Expected { quint8 address; quint8 value; };

// The initialisation table with customer ID 0x1234, before tuning.
const Expected kInitTable[] = {
    {0x06, 0x00}, {0x07, 0x01}, {0x09, 0x7F}, {0x0A, 0x05}, {0x0B, 0xF2}, {0x0C, 0xF5},
    {0x0D, 0x0E}, {0x0E, 0x00}, {0x0F, 0x70}, {0x10, 0x00}, {0x12, 0x00}, {0x13, 0x00},
    {0x70, 0x00}, {0x1C, 0x01}, {0x1D, 0x40}, {0x1E, 0x0A}, {0x1F, 0x03}, {0x20, 0x6F},
    {0x21, 0x01}, {0x22, 0x26}, {0x23, 0xDF}, {0x24, 0x04}, {0x25, 0x97}, {0x2A, 0x1E},
    {0x6E, 0x09}, {0x6F, 0x37}, {0x30, 0x8C}, {0x32, 0x8C}, {0x33, 0x22}, {0x34, 0x0B},
    {0x35, 0x32}, {0x36, 0x5E}, {0x37, 0xFA}, {0x38, 0x00}, {0x39, 0x00}, {0x3A, 0x12},
    {0x3B, 0x34}, {0x3C, 0x03}, {0x3D, 0x04}, {0x3E, 0x03}, {0x3F, 0x12}, {0x40, 0x34},
    {0x41, 0x03}, {0x42, 0x04}, {0x43, 0xFF}, {0x44, 0xFF}, {0x45, 0xFF}, {0x46, 0xFF},
    {0x6D, 0x0F}, {0x79, 0x00}, {0x7A, 0x00}, {0x71, 0x22}, {0x72, 0x1D}, {0x73, 0x00},
    {0x74, 0x00}, {0x7E, 0x37}, {0x7C, 0x37}, {0x7D, 0x04},
};

} // namespace

class TestRf22b : public QObject
{
    Q_OBJECT
    SimBoardFixture f;

    // Builds a packet on the radio's present band and carrier, so the model hears it. Only the
    // header and data vary between callers, and the fixed sender name marks the packet as injected
    // by the test rather than sent by a radio.
    AirPacket packetTo(Si4432Model &radio, const QByteArray &header, const QByteArray &data)
    {
        AirPacket p;
        p.bandMHz = radio.bandMHz();
        p.carrierHz = radio.carrierHz();
        p.header = header;
        p.data = data;
        p.sender = QStringLiteral("test");
        return p;
    }

private slots:
    // Each test function gets a fresh simulated board and clock from the fixture, and cleanup
    // takes them down, so register contents, counters and the air log never carry over from one
    // test to the next.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // One row per channel of the plan, 0 to 3, with the two tuning bytes and the carrier expected
    // on each band. In every row the 433 MHz carrier is 434 MHz below the 868 MHz one, e.g.
    // 868400000 − 434400000 = 434000000 for channel 1.
    void registersAfterStartUp_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("high868");
        QTest::addColumn<int>("low868");
        QTest::addColumn<qint64>("carrier868");
        QTest::addColumn<int>("high433");
        QTest::addColumn<int>("low433");
        QTest::addColumn<qint64>("carrier433");
        QTest::newRow("channel 0") << 0 << 0x65 << 0x40 << qint64(868100000) << 0x66 << 0x80 << qint64(434100000);
        QTest::newRow("channel 1") << 1 << 0x69 << 0x00 << qint64(868400000) << 0x6E << 0x00 << qint64(434400000);
        QTest::newRow("channel 2") << 2 << 0x72 << 0x10 << qint64(869125000) << 0x80 << 0x20 << qint64(435125000);
        QTest::newRow("channel 3") << 3 << 0x7A << 0x30 << qint64(869775000) << 0x90 << 0x60 << qint64(435775000);
    }
    // Every pair of the start-up table must hold on both radios, and a failure names the radio and
    // the register with both values in hex. Only registers 0x75 to 0x77 and the carrier differ
    // between the radios: radio2 follows the 868 MHz plan and radio1 the 433 MHz one.
    void registersAfterStartUp()
    {
        QFETCH(int, channel);
        QFETCH(int, high868);
        QFETCH(int, low868);
        QFETCH(qint64, carrier868);
        QFETCH(int, high433);
        QFETCH(int, low433);
        QFETCH(qint64, carrier433);
        RFM2xB_Init(0x1234, quint8(channel));
        for (Si4432Model *radio : {&f.board->radio1(), &f.board->radio2()}) {
            for (const Expected &e : kInitTable)
                QVERIFY2(radio->peek(e.address) == e.value,
                         qPrintable(QStringLiteral("%1 register %2 = %3")
                                        .arg(radio->name()).arg(e.address, 2, 16).arg(radio->peek(e.address), 2, 16)));
            QCOMPARE(radio->state(), Si4432Model::State::Ready);
        }
        QCOMPARE(int(f.board->radio2().peek(0x75)), 0x73);
        QCOMPARE(int(f.board->radio2().peek(0x76)), high868);
        QCOMPARE(int(f.board->radio2().peek(0x77)), low868);
        QCOMPARE(f.board->radio2().carrierHz(), carrier868);
        QCOMPARE(int(f.board->radio1().peek(0x75)), 0x53);
        QCOMPARE(int(f.board->radio1().peek(0x76)), high433);
        QCOMPARE(int(f.board->radio1().peek(0x77)), low433);
        QCOMPARE(f.board->radio1().carrierHz(), carrier433);
    }

    // A channel outside the four-entry plan must cause no bus traffic at all. The selection counts
    // of both buses stay as they were, and both carriers keep the channel 2 values of
    // registersAfterStartUp.
    void channelOutsidePlanChangesNothing()
    {
        RFM2xB_Init(0x1234, 2);
        const int selections = f.board->bus1().selections() + f.board->bus2().selections();
        change_channel(4);
        QCOMPARE(f.board->bus1().selections() + f.board->bus2().selections(), selections);
        QCOMPARE(f.board->radio1().carrierHz(), qint64(435125000));
        QCOMPARE(f.board->radio2().carrierHz(), qint64(869125000));
    }

    // WriteRawRC reaches both radios with exactly one chip selection on each bus, while
    // WriteRawRC2 writes radio 2 only. That is why the 0x5A written to both survives on radio 1
    // after radio 2 gets 0x11.
    void writeBothIsOneSelectionEach()
    {
        const int one = f.board->bus1().selections(), two = f.board->bus2().selections();
        WriteRawRC(0x09, 0x5A);
        QCOMPARE(f.board->bus1().selections(), one + 1);
        QCOMPARE(f.board->bus2().selections(), two + 1);
        QCOMPARE(int(ReadRawRC1(0x09)), 0x5A);
        QCOMPARE(int(ReadRawRC2(0x09)), 0x5A);
        WriteRawRC2(0x09, 0x11);
        QCOMPARE(int(ReadRawRC1(0x09)), 0x5A);
        QCOMPARE(int(ReadRawRC2(0x09)), 0x11);
    }

    // A second thread (the wireless analyser) reads the radios while the GUI
    // thread shifts lamp words over the same pins: neither may garble the other.
    void busSharedBetweenThreads()
    {
        // The two radios hold different values, so a read routed to the wrong chip, or garbled by
        // a lamp shift, counts as a wrong read.
        WriteRawRC1(0x09, 0x5A);
        WriteRawRC2(0x09, 0xA5);
        // Atomic because the reader thread increments it while the main thread loads it
        // afterwards.
        std::atomic<int> wrongReads{0};
        // A thread whose end the sanitizer sees: the board is taken down once it has been joined.
        std::thread reader([&wrongReads] {
            // 3000 reads of each radio, running at the same time as the 3000 lamp shifts below.
            // Any value other than the one written counts as wrong.
            for (int i = 0; i < 3000; ++i) {
                if (ReadRawRC1(0x09) != 0x5A || ReadRawRC2(0x09) != 0xA5)
                    ++wrongReads;
            }
        });
        int wrongLamps = 0;
        for (int i = 0; i < 3000; ++i) {
            // Each word differs from the one before, running from 0x1234 to 0x1DEB over 3000
            // steps, so a word left over from an earlier shift does not match.
            const quint16 word = quint16(0x1234 + i);
            shift_lamp_word(word);
            if (f.board->lamps().lamps() != word)
                ++wrongLamps;
        }
        // Joined before the counts are compared, so every one of the reader's reads has been
        // counted.
        reader.join();
        QCOMPARE(wrongReads.load(), 0);
        QCOMPARE(wrongLamps, 0);
    }

    void readingBothClearsBothStatuses()
    {
        // A three-byte send leaves the interrupt of both radios active. A single ReadRawRC of
        // register 0x03 must clear both, which shows that it reads each radio and not just one.
        RFM2xB_Init(0x1234, 0);
        const quint8 power[] = {0x01, 0x01, 0x01};
        QVERIFY(to_tx_mode(power, 3));
        QVERIFY(f.board->radio1().irqActive() && f.board->radio2().irqActive());
        ReadRawRC(0x03);
        QVERIFY(!f.board->radio1().irqActive());
        QVERIFY(!f.board->radio2().irqActive());
    }

    // On channel 1 the send must return kBothRadios, and the air log must hold exactly one packet
    // per radio, on that channel's carriers of 868400000 and 434400000 Hz.
    void sendGoesOutOnBothRadios()
    {
        RFM2xB_Init(0x1234, 1);
        const quint8 fire[] = {0x04, 0x85, 0x1F};
        QCOMPARE(int(to_tx_mode(fire, 3)), int(kBothRadios));
        const QVector<AirPacket> radio2 = f.board->air().sentBy(QStringLiteral("radio2"));
        const QVector<AirPacket> radio1 = f.board->air().sentBy(QStringLiteral("radio1"));
        QCOMPARE(f.board->air().log().size(), 2);
        QCOMPARE(radio2.size(), 1);
        QCOMPARE(radio2.at(0).carrierHz, qint64(868400000));
        QCOMPARE(radio1.size(), 1);
        QCOMPARE(radio1.at(0).carrierHz, qint64(434400000));
        // 124 bits at about 36 kbit/s: the send returns once both packets are out.
        const qint64 airUs = f.board->radio1().airTimeUs(3);
        QVERIFY2(airUs > 3400 && airUs < 3500, qPrintable(QString::number(airUs)));
        // The header is the customer ID 0x1234 passed to RFM2xB_Init, high byte first. Each packet
        // starts at 1000 ms and ends at 1003 ms, which is 1000 plus the roughly 3.4 ms of air time
        // in whole milliseconds, and neither packet is cut.
        for (const AirPacket &p : f.board->air().log()) {
            QCOMPARE(p.header, bytes({0x12, 0x34}));
            QCOMPARE(p.data, bytes({0x04, 0x85, 0x1F}));
            QCOMPARE(p.timeMs, qint64(1000));
            QCOMPARE(p.endMs, qint64(1003));
            QVERIFY(!p.cut);
        }
        // The clock shows that the send waited at least the air time and returned within ten idle
        // steps of the stub clock after it. So the send neither returns early nor keeps polling
        // long after the packets are out.
        QVERIFY(f.clock.nowUs() >= 1000 * 1000 + airUs);
        QVERIFY(f.clock.nowUs() < 1000 * 1000 + airUs + 10 * StubClock::kIdleUs);
        QCOMPARE(f.board->radio1().state(), Si4432Model::State::Ready);
        // A clean send adds nothing to the timeout count.
        QCOMPARE(take_radio_send_timeouts(), 0);
    }

    // Acceptance rules for a two-byte header with the ID 0x1234. Accepted: an exact match, or 0xFF
    // in the first byte with the second byte matching. Refused: 0xFF in the second byte, any other
    // byte, or a header of one byte.
    void headerFiltering_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own id") << bytes({0x12, 0x34}) << true;
        QTest::newRow("broadcast high byte") << bytes({0xFF, 0x34}) << true;
        QTest::newRow("other high byte") << bytes({0x13, 0x34}) << false;
        QTest::newRow("other low byte") << bytes({0x12, 0x35}) << false;
        QTest::newRow("broadcast low byte") << bytes({0x12, 0xFF}) << false;
        QTest::newRow("one header byte") << bytes({0x12}) << false;
    }
    // Only radio1 hears the packet. Bit 0x02 of its register 0x03 shows whether the packet was
    // accepted; if it was, the three data bytes come out of register 0x7F one per read, in order.
    // Radio 2, on 868 MHz, must show nothing.
    void headerFiltering()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, accepted);
        RFM2xB_Init(0x1234, 0);
        to_rx_mode();
        f.board->radio1().hear(packetTo(f.board->radio1(), header, bytes({0x1A, 0x55, 0x00})));
        const quint8 status = ReadRawRC1(0x03);
        QCOMPARE(bool(status & 0x02), accepted);
        if (accepted) {
            QCOMPARE(int(ReadRawRC1(0x7F)), 0x1A);
            QCOMPARE(int(ReadRawRC1(0x7F)), 0x55);
            QCOMPARE(int(ReadRawRC1(0x7F)), 0x00);
        }
        QCOMPARE(int(ReadRawRC2(0x03)) & 0x02, 0);
    }

    // The packet carries the scene's own ID but is sent on channel 1's 433 MHz carrier while
    // radio1 listens on channel 0, so it must never be counted as received.
    void wrongCarrierIsNotHeard()
    {
        RFM2xB_Init(0x1234, 0);
        to_rx_mode();
        AirPacket p = packetTo(f.board->radio1(), bytes({0x12, 0x34}), bytes({0x17, 0, 0}));
        p.carrierHz = channel_carrier_hz(433, 1);
        f.board->radio1().hear(p);
        QCOMPARE(f.board->radio1().packetsReceived(), 0);
    }

    // A firing module at address 0x05 with the scene's ID answers a check request sent on the air.
    // Its reply arrives only once the clock has moved 5 ms past the send. It is read as 0x17,
    // 0x01, 0x00 from radio1's register 0x7F, and it also sets the accepted bit on radio 2.
    void moduleAnswersCheckRequest()
    {
        RFM2xB_Init(0x1234, 0);
        FiringModule &module = f.board->air().addModule(0x05, 0x1234);
        module.setReadyChannels(0xFFFE);   // channel 0 not ready
        const quint8 check[] = {0x11, 0x85, 0x00};
        QVERIFY(to_tx_mode(check, 3));
        to_rx_mode();
        QCOMPARE(int(ReadRawRC1(0x03)) & 0x02, 0);   // the reply is still on its way
        f.clock.advance(5);
        QCOMPARE(int(ReadRawRC1(0x03)) & 0x02, 0x02);
        QCOMPARE(int(ReadRawRC1(0x7F)), 0x17);
        QCOMPARE(int(ReadRawRC1(0x7F)), 0x01);
        QCOMPARE(int(ReadRawRC1(0x7F)), 0x00);
        QCOMPARE(int(ReadRawRC2(0x03)) & 0x02, 0x02);
    }

    // Radio 2 is made silent so its send never completes. The driver must give up after
    // kRadioSendWaitMs, return kRadio1 alone, log the exact warning and count one timeout.
    // take_radio_send_timeouts hands out that count and resets it to 0.
    void sendWaitIsBounded()
    {
        RFM2xB_Init(0x1234, 0);
        f.board->radio2().setSilent(true);
        f.clock.setStepPerRead(1);
        const qint64 start = f.clock.nowMs();
        const quint8 power[] = {0x01, 0x01, 0x01};
        QTest::ignoreMessage(QtWarningMsg, "radio send timed out on radio 2 (868 MHz) after 50 ms: 01 01 01");
        QCOMPARE(int(to_tx_mode(power, 3)), int(kRadio1));
        const qint64 waited = f.clock.nowMs() - start;
        QVERIFY2(waited >= kRadioSendWaitMs && waited < kRadioSendWaitMs + 10, qPrintable(QString::number(waited)));
        QCOMPARE(take_radio_send_timeouts(), 1);
        QCOMPARE(take_radio_send_timeouts(), 0);
        // While the fault lasts only the working radio is waited for, and its packet goes out whole.
        f.board->air().clearLog();
        const qint64 again = f.clock.nowMs();
        QCOMPARE(int(to_tx_mode(power, 3)), int(kRadio1));
        QCOMPARE(int(to_tx_mode(power, 3)), int(kRadio1));
        // Both sends together take under 20 ms, less than one 50 ms wait, and neither adds a
        // timeout.
        QVERIFY(f.clock.nowMs() - again < 20);
        QCOMPARE(f.board->air().log().size(), 2);
        QCOMPARE(f.board->air().sentBy(QStringLiteral("radio1")).size(), 2);
        QCOMPARE(f.board->air().cutPackets(), 0);
        QCOMPARE(take_radio_send_timeouts(), 0);
        // Back: looked at once after the working radio's wait, it counts as sending again.
        f.board->radio2().setSilent(false);
        QTest::ignoreMessage(QtInfoMsg, "radio 2 (868 MHz) sends again");
        // The first send after radio 2 is no longer silent reaches both radios and logs the
        // expected info line.
        QCOMPARE(int(to_tx_mode(power, 3)), int(kBothRadios));
        // Recovered: the next fault gets the full wait again.
        f.board->radio2().setSilent(true);
        // Timed from here, the next silent send must wait the whole kRadioSendWaitMs again, not
        // the short wait used while the fault lasted.
        const qint64 third = f.clock.nowMs();
        QTest::ignoreMessage(QtWarningMsg, "radio send timed out on radio 2 (868 MHz) after 50 ms: 01 01 01");
        QCOMPARE(int(to_tx_mode(power, 3)), int(kRadio1));
        QVERIFY(f.clock.nowMs() - third >= kRadioSendWaitMs);
    }

    // Leaving transmit or clearing the FIFO before the packet is out cuts it: nobody hears it.
    void packetCutByAModeChange_data()
    {
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("value");
        QTest::newRow("ready mode") << 0x07 << 0x01;
        QTest::newRow("TX FIFO cleared") << 0x08 << 0x01;
    }
    // Loads the fire packet straight into radio1's register 0x7F and starts it with 0x07 = 0x09,
    // without going through the driver. After 2 ms of the roughly 3.4 ms air time, the row's write
    // cuts the packet: it ends at 1002 ms, counts as cut on the radio and in the air, reaches no
    // module and leaves the radio Ready.
    void packetCutByAModeChange()
    {
        QFETCH(int, reg);
        QFETCH(int, value);
        RFM2xB_Init(0x1234, 0);
        FiringModule &module = f.board->air().addModule(0x05, 0x1234);
        Si4432Model &radio = f.board->radio1();
        const quint8 fire[] = {0x04, 0x85, 0x1F};
        for (quint8 b : fire)
            radio.writeRegister(0x7F, b);
        radio.writeRegister(0x07, 0x09);
        f.clock.advance(2);
        radio.writeRegister(quint8(reg), quint8(value));
        QCOMPARE(radio.packetsCut(), 1);
        QCOMPARE(f.board->air().cutPackets(), 1);
        QCOMPARE(f.board->air().log().at(0).endMs, qint64(1002));
        QVERIFY(module.fires().isEmpty());
        QCOMPARE(radio.state(), Si4432Model::State::Ready);
        // A packet that is out before the change is not cut.
        radio.writeRegister(0x08, 0x00);
        for (quint8 b : fire)
            radio.writeRegister(0x7F, b);
        radio.writeRegister(0x07, 0x09);
        // 4 ms is past the roughly 3.4 ms air time, so the same write now finds the packet already
        // sent. The cut count stays at 1 and the module fires once.
        f.clock.advance(4);
        radio.writeRegister(quint8(reg), quint8(value));
        QCOMPARE(radio.packetsCut(), 1);
        QCOMPARE(module.fires().size(), 1);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestRf22b)
#include "tst_rf22b.moc"
