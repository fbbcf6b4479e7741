// The simulated air and firing modules: which packets a module takes, what it
// answers and when, and what it records, in memory and in the log file.

#include "sim/air.h"
#include "app/configfile.h"
#include "app/globals.h"
#include "hw/board_clock.h"
#include "sim/si4432_model.h"
#include "sim/sim_board.h"

#include <QtTest>

namespace {

// Builds one packet as a radio sends it: the custom id goes into a two-byte header, the band and
// channel give the carrier, and the sender is always "radio1"; the time defaults to 100 ms.
AirPacket request(int band, int channel, quint16 customId, std::initializer_list<int> data, qint64 time = 100)
{
    AirPacket p;
    p.timeMs = time;
    p.bandMHz = band;
    p.carrierHz = channel_carrier_hz(band, channel);
    // High byte first, so 0x1234 gives the header bytes 12 34, as the log line in the log-file
    // test shows.
    p.header = QByteArray(1, char(customId >> 8)) + QByteArray(1, char(customId & 0xFF));
    for (int b : data)
        p.data.append(char(b));
    p.sender = QStringLiteral("radio1");
    return p;
}

} // namespace

class TestAir : public QObject
{
    Q_OBJECT

private slots:
    void moduleTakesOnlyItsPackets_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("customId");
        QTest::addColumn<int>("onAir");
        QTest::addColumn<int>("fires");
        // With module 0x05 on custom id 0x1234, a second data byte of 0x85 fires and 0x86 does
        // not; a header whose high byte is 0xFF still reaches the module.
        QTest::newRow("own") << 433 << 0 << 0x1234 << 0x85 << 1;
        QTest::newRow("868 band") << 868 << 0 << 0x1234 << 0x85 << 1;
        QTest::newRow("broadcast id") << 433 << 0 << 0xFF34 << 0x85 << 1;
        QTest::newRow("other module") << 433 << 0 << 0x1234 << 0x86 << 0;
        QTest::newRow("other channel") << 433 << 1 << 0x1234 << 0x85 << 0;
        QTest::newRow("other customer") << 433 << 0 << 0x1235 << 0x85 << 0;
    }
    void moduleTakesOnlyItsPackets()
    {
        QFETCH(int, band);
        QFETCH(int, channel);
        QFETCH(int, customId);
        QFETCH(int, onAir);
        QFETCH(int, fires);
        Air air;
        FiringModule &module = air.addModule(0x05, 0x1234);
        // The third data byte 0x1A gives channel 10 here, and 0x1F gives channel 15 in the
        // log-file test: in both, the channel is the byte less 0x10.
        air.transmit(request(band, channel, quint16(customId), {0x04, onAir, 0x1A}, 250));
        QCOMPARE(module.fires().size(), fires);
        if (fires) {
            QCOMPARE(module.fires().at(0).channel, 10);
            QCOMPARE(module.fires().at(0).timeMs, qint64(250));
            QCOMPARE(module.fires().at(0).bandMHz, band);
        }
        // The air logs each transmitted packet, whether or not a module takes it.
        QCOMPARE(air.log().size(), 1);
    }

    // Sent at the default 100 ms, the reply is still pending at 101 ms and reaches the attached
    // radio at 102 ms; the radio's registers are set before attaching so that it can receive it.
    void repliesArriveAfterTheDelay()
    {
        StubClock clock(0);
        set_board_clock(&clock);
        Air air;
        Si4432Model radio(QStringLiteral("radio1"), 433);
        radio.writeRegister(0x32, 0x8C);
        radio.writeRegister(0x3F, 0x12);
        radio.writeRegister(0x40, 0x34);
        radio.writeRegister(0x75, 0x53);
        radio.writeRegister(0x76, 0x66);
        radio.writeRegister(0x77, 0x80);
        radio.writeRegister(0x07, 0x05);
        air.attachRadio(&radio);
        // Band433 makes the module ignore the 868 MHz request, so only one reply is queued.
        FiringModule &module = air.addModule(0x05, 0x1234, FiringModule::Band433);
        module.setBattery(87);
        air.transmit(request(433, 0, 0x1234, {0x07, 0x85, 0x00}));
        air.transmit(request(868, 0, 0x1234, {0x07, 0x85, 0x00}));   // not its band
        QVERIFY(air.hasPending());
        air.deliverDue(101);
        QCOMPARE(radio.packetsReceived(), 0);
        air.deliverDue(102);
        QCOMPARE(radio.packetsReceived(), 1);
        QVERIFY(!air.hasPending());
        // The reply bytes are read in order from register 0x7F: 0x1A, then the battery level set
        // above.
        QCOMPARE(radio.readRegister(0x7F), quint8(0x1A));
        QCOMPARE(radio.readRegister(0x7F), quint8(87));
        // Three entries: the two requests and the module's one reply.
        QCOMPARE(air.log().size(), 3);
        QCOMPARE(air.log().last().sender, QStringLiteral("module 0x05"));
        // Clears the stub clock so that later tests do not run on it.
        set_board_clock(nullptr);
    }

    void sleepWakeAndChannelChange()
    {
        Air air;
        FiringModule &module = air.addModule(0x80, 0x0102);
        // The 0xE6 triple puts the module to sleep, and a fire sent while it sleeps is dropped;
        // the 0xE7 triple wakes it.
        air.transmit(request(433, 0, 0x0102, {0xE6, 0xE6, 0xE6}));
        QVERIFY(module.asleep());
        air.transmit(request(433, 0, 0x0102, {0x04, 0x00, 0x10}));
        QVERIFY(module.fires().isEmpty());
        air.transmit(request(433, 0, 0x0102, {0xE7, 0xE7, 0xE7}));
        QVERIFY(!module.asleep());
        air.transmit(request(433, 0, 0x0102, {0x01, 0x01, 0x01}));
        QVERIFY(module.powered());
        // A change with 0x03 puts the module on radio channel 2; it then hears only carrier 2.
        air.transmit(request(433, 0, 0x0102, {0x5B, 0x03, 0x03}));
        QCOMPARE(module.radioChannel(), 2);
        air.transmit(request(433, 0, 0x0102, {0x04, 0x00, 0x10}));
        QVERIFY(module.fires().isEmpty());   // still on the old carrier
        air.transmit(request(433, 2, 0x0102, {0x04, 0x00, 0x10}));
        QCOMPARE(module.fires().size(), 1);
    }

    // The modules' channel is numbered as the settings file numbers the controller's.
    void modulesOnTheSettingsChannel_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<int>("radioChannel");
        // Settings channels are numbered from 1, module channels from 0, so "4" gives 3; empty,
        // out-of-range or non-numeric values leave channel 0.
        QTest::newRow("unset") << "" << 0;
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("4") << "4" << 3;
        QTest::newRow("0, refused") << "0" << 0;
        QTest::newRow("5, refused") << "5" << 0;
        QTest::newRow("x, refused") << "x" << 0;
    }
    void modulesOnTheSettingsChannel()
    {
        QFETCH(QString, channel);
        QFETCH(int, radioChannel);
        SimBoard board;
        board.addModules(QStringLiteral("03, 7f"), QString(), channel);
        for (quint8 address : {0x03, 0x7F}) {
            QVERIFY(board.air().module(address));
            QCOMPARE(board.air().module(address)->radioChannel(), radioChannel);
        }
        // Only accepted values are read into the controller's settings: "1" and "4" in these rows.
        // The controller's rf22_channel must then match the modules' channel.
        if (radioChannel > 0 || channel == "1") {
            read_config_text("rf22_channel=" + channel.toUtf8() + "\n");
            QCOMPARE(int(rf22_channel), radioChannel);
        }
    }

    // A board a test makes keeps every packet and fire for reading back; the program's own board
    // plays for hours and keeps none in memory. Both write the same lines to the log file.
    void logFileHasOneLinePerPacketAndFire_data()
    {
        QTest::addColumn<bool>("programBoard");
        QTest::newRow("a test's air") << false;
        QTest::newRow("the program's board") << true;
    }
    void logFileHasOneLinePerPacketAndFire()
    {
        QFETCH(bool, programBoard);
        QTemporaryDir dir;
        Air testAir;
        // The program's board is the shared SimBoard instance, so its air keeps whatever the test
        // adds after this run.
        Air &air = programBoard ? SimBoard::instance().air() : testAir;
        air.setLogFile(dir.filePath("air.log"));
        FiringModule &module = air.addModule(0x05, 0x1234);
        air.transmit(request(433, 0, 0x1234, {0x04, 0x85, 0x1F}, 1230));
        QFile file(dir.filePath("air.log"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // One line for the packet (time, sender, band, carrier in kHz, then header and data bytes
        // in lower-case hex) and one for the fire it caused.
        QCOMPARE(lines, (QStringList{"1230 ms radio1 433MHz 434100kHz hdr 12 34 data 04 85 1f",
                                     "1230 ms module 0x05 fired channel 15"}));
        QCOMPARE(module.fireCount(), 1);
        // The program's board keeps nothing in memory, but fireCount still counts the fire.
        QCOMPARE(air.log().size(), programBoard ? 0 : 1);
        QCOMPARE(module.fires().size(), programBoard ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestAir)
#include "tst_air.moc"
