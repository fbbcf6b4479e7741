// Pin access against the simulated register file: configuration bits, levels,
// the unmapped state, the key-lamp shift register and the port G pin log.

#include "logrecorder.h"
#include "simboard_fixture.h"

#include <QtTest>

// init and cleanup give every slot a fresh simulated board, so pin levels, lamp latches and the
// port G log do not carry over between slots.
class TestGpio : public QObject
{
    Q_OBJECT
    SimBoardFixture f;

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void configPinTouchesOnlyItsThreeBits()
    {
        const quint32 cfg1 = pio::cfgOffset(PC, 9);
        f.board->gpio().writeRegister(cfg1, 0xFFFFFFFF);
        GPIO_ConfigPin(PC, 9, INPUT);
        // From all ones, INPUT clears only bits 4–6 (0xFF → 0x8F), which is pin 9's field in this
        // register. OUTPUT then sets bit 4 alone (0x9F), and every other bit stays 1.
        QCOMPARE(f.board->gpio().peek(cfg1), 0xFFFFFF8Fu);
        GPIO_ConfigPin(PC, 9, OUTPUT);
        QCOMPARE(f.board->gpio().peek(cfg1), 0xFFFFFF9Fu);
    }

    void setPinAnyNonZeroIsHigh()
    {
        // A level of 2 reads back as 1, so any non-zero value drives the pin high.
        GPIO_SetPin(PG, 2, 2);
        QCOMPARE(GPIO_GetPin(PG, 2), 1);
        GPIO_SetPin(PG, 2, 0);
        QCOMPARE(GPIO_GetPin(PG, 2), 0);
        // Each SetPin call logs one event: here the high at 1000 ms, then the low.
        QCOMPARE(f.board->portGEvents().size(), 2);
        QCOMPARE(f.board->portGEvents().at(0).pin, 2);
        QVERIFY(f.board->portGEvents().at(0).level);
        QCOMPARE(f.board->portGEvents().at(0).timeMs, qint64(1000));
    }

    void unmappedPinsChangeNothing()
    {
        // Setting PG1 high before freeing leaves bit 0x2 in the data register, so the checks below
        // can show that the unmapped calls left it and the config bits alone.
        GPIO_SetPin(PG, 1, 1);
        GPIO_Free();
        logged_lines().clear();
        // The recorder is installed only around the three unmapped calls, and the previous handler
        // is put back afterwards.
        const QtMessageHandler before = qInstallMessageHandler(record_log);
        QCOMPARE(GPIO_GetPin(PG, 1), -1);
        GPIO_SetPin(PG, 1, 0);
        GPIO_ConfigPin(PG, 1, INPUT);
        qInstallMessageHandler(before);
        // Said once in the log, however many calls find the registers unmapped.
        QCOMPARE(logged_lines().filter("gpio_map == NULL").size(), 1);
        QCOMPARE(f.board->gpio().peek(pio::datOffset(PG)) & 0x2u, 0x2u);
        QCOMPARE(f.board->gpio().peek(pio::cfgOffset(PG, 1)), 0u);
    }

    void lampPatterns_data()
    {
        QTest::addColumn<bool>("keyOrder");
        QTest::addColumn<uint>("value");
        QTest::addColumn<uint>("lamps");
        // In key order the bits of the low byte are reversed (0x0080 gives lamp 0x0001, 0x0001
        // gives 0x0080). A lamp word is shifted out unchanged.
        QTest::newRow("key order cue key 1") << true << 0x0080u << 0x0001u;
        QTest::newRow("lamp word cue key 1") << false << 0x0001u << 0x0001u;
        QTest::newRow("key order cue key 8") << true << 0x0001u << 0x0080u;
        QTest::newRow("key order all") << true << 0xFFFFu << 0xFFFFu;
        QTest::newRow("lamp word fire ready") << false << 0x2400u << 0x2400u;
        QTest::newRow("key order off") << true << 0x0000u << 0x0000u;
    }
    void lampPatterns()
    {
        QFETCH(bool, keyOrder);
        QFETCH(uint, value);
        QFETCH(uint, lamps);
        // Counted before the shift, so the check finds exactly one latch per pattern sent.
        const int latchesBefore = f.board->lamps().latches();
        if (keyOrder)
            shift_lamp_pattern(value);
        else
            shift_lamp_word(quint16(value));
        QCOMPARE(uint(f.board->lamps().lamps()), lamps);
        QCOMPARE(f.board->lamps().latches(), latchesBefore + 1);
    }
};

QTEST_GUILESS_MAIN(TestGpio)
#include "tst_gpio.moc"
