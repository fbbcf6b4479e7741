// The panel microcontroller links over pty pairs with the panel simulator on
// the other end: opening a link, split and damaged panel frames, device
// replies to polls, and the supply and version texts.

#include "link/panel_link.h"
#include "sim/panel_simulator.h"
#include "hw/serial_link.h"
#include "waitfor.h"

#include <QtTest>
#include <unistd.h>

// Drives the panel and DMX links over pty pairs from a PanelSimulator, with the simulator writing
// on one end and the link code reading on the other. init opens the simulator and both links for
// every test and cleanup closes them, so no test sees another's bytes. pass() keeps buffer and
// filled across calls, so a partial frame read once is completed by a later read; frames collects
// each whole frame the scanner reports. Device replies are checked in a local buffer, and the
// supply texts are checked straight from tables.
class TestPanelLink : public QObject
{
    Q_OBJECT
    PanelSimulator *sim = nullptr;
    int panelFd = 0;
    int dmxFd = 0;
    // Bytes read but not yet used by a whole frame; filled counts them, and only pass() and init
    // change it.
    quint8 buffer[kLinkBufferBytes];
    int filled = 0;
    QVector<QByteArray> frames;

    // Reads and scans the panel link as one loop pass does.
    void pass()
    {
        // A read of nothing or an error leaves buffer and filled alone, so a partial frame is kept
        // for the next read.
        if (read_link(panelFd, buffer, &filled) <= 0)
            return;
        scan_panel_frames(buffer, &filled, [this](const quint8 *f) {
            // Each reported frame is copied as 16 bytes, the length of every frame compared below.
            frames.append(QByteArray(reinterpret_cast<const char *>(f), 16));
        });
    }

    void writeDmx(quint8 command, quint8 byte3)
    {
        QByteArray frame(kDmxFrameBytes, '\0');
        frame[0] = char(0xFA);
        frame[1] = char(0xAF);
        frame[2] = char(command);
        frame[3] = char(byte3);
        // A failed QCOMPARE returns only from this helper; the test itself carries on.
        QCOMPARE(int(write(dmxFd, frame.constData(), size_t(frame.size()))), kDmxFrameBytes);
    }

private slots:
    void init()
    {
        sim = new PanelSimulator;
        QVERIFY(sim->open());
        // Zeroed so that the check after both uart_init calls reflects this init alone.
        panelFd = dmxFd = 0;
        // Absorbs the warning expected for the 31250 rate on a pty, so that it doesn't fail the
        // test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no custom divisor"));
        uart_init(&panelFd, sim->panelLinkPath().toLocal8Bit().constData(), 31250);
        QCOMPARE(uart_init(&dmxFd, sim->dmxLinkPath().toLocal8Bit().constData(), 1500000), 0);
        QVERIFY(panelFd > 0 && dmxFd > 0);
        filled = 0;
        frames.clear();
    }
    void cleanup()
    {
        close(panelFd);
        close(dmxFd);
        delete sim;
    }

    void missingDeviceIsReportedOnce()
    {
        int fd = 0;
        QTest::ignoreMessage(QtWarningMsg, "open /nonexistent/ttyS9 error!");
        QCOMPARE(uart_init(&fd, "/nonexistent/ttyS9", 31250), -1);
        QCOMPARE(fd, -1);
        QCOMPARE(take_serial_link_failures(), QStringList{"open /nonexistent/ttyS9 error!"});
        // The failure list is drained on taking, so a second take is empty.
        QVERIFY(take_serial_link_failures().isEmpty());
        quint8 buf[16];
        int len = 0;
        QVERIFY(read_link(fd, buf, &len, 16) <= 0);
    }

    void frameSplitOverTwoReads()
    {
        sim->setSupplyMillivolts(11250);
        const QByteArray status = sim->statusFrame();
        sim->sendRaw(status.left(7));
        // The comma runs pass() only while filled isn't yet 7: seven of the frame's 16 bytes make
        // no frame.
        WAIT_VERIFY(filled == 7 || (pass(), filled == 7));
        QVERIFY(frames.isEmpty());
        sim->sendRaw(status.mid(7));
        WAIT_COMPARE((pass(), frames.size()), 1);
        QCOMPARE(frames.at(0), status);
        QCOMPARE(filled, 0);
    }

    void damagedBytesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("framesFound");
        // Each row puts bytes before a version frame and a status frame; the scanner must step
        // past them and still find both whole frames.
        QTest::newRow("stray 7E") << QByteArray("\x7E", 1) << 2;
        QTest::newRow("garbage") << QByteArray("\x01\x02\x0D\x0A\x7D", 5) << 2;
        QTest::newRow("frame without CR LF") << QByteArray("\x7E\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16) << 2;
    }
    void damagedBytesAreSkipped()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, framesFound);
        sim->setVersion(23);
        sim->sendRaw(before + sim->versionFrame() + sim->statusFrame());
        WAIT_COMPARE((pass(), frames.size()), framesFound);
        QCOMPARE(quint8(frames.at(0).at(0)), kPanelVersionFrame);
        // The version byte 23 reads as "V2.3": tens for the major number, units for the minor.
        QCOMPARE(version_text(quint8(frames.at(0).at(13))), QStringLiteral("V2.3"));
        QCOMPARE(quint8(frames.at(1).at(0)), kPanelStatusFrame);
        QVERIFY(filled < 16);
    }

    void statusFrameFields()
    {
        sim->setSupplyMillivolts(0x2BF2);
        sim->setKeyWord(0x2100);
        PanelTimeCode code;
        code.flags = 3;
        code.ltc[0] = 1; code.ltc[3] = 24;
        code.midi[2] = 59;
        code.midiRateFrames = 0x40 | 12;
        sim->setTimeCode(code);
        sim->sendStatusFrame();
        WAIT_COMPARE((pass(), frames.size()), 1);
        const QByteArray f = frames.at(0);
        // Bytes: 7e, supply 2b f2 (11250 mV), key word 21 00, flags 03, ltc 01 00 00 18, midi 00
        // 00 3b, rate 4c, end 0d 0a.
        QCOMPARE(f.toHex(), QByteArray("7e2bf221000301000018000" "03b4c0d0a"));
    }

    void pollsAreAnswered()
    {
        sim->setDeviceReply(5, 20);
        writeDmx(kDmxPlain, 5);
        // Only address 5 has a reply set, so of the two polls only one is answered; the plain
        // frame is not a poll.
        writeDmx(kDmxPoll, 5);
        writeDmx(kDmxPoll, 6);
        WAIT_COMPARE((sim->readDmxLink(), sim->dmxFrames().size()), 3);
        QCOMPARE(sim->dmxFrames().at(1).command(), kDmxPoll);
        quint8 buf[kLinkBufferBytes];
        int len = 0;
        QVector<QPair<int, int>> replies;
        const auto apply = [&](quint8 address, int value) { replies.append({address, value}); };
        WAIT_VERIFY((read_link(dmxFd, buf, &len), len >= 3));
        scan_device_replies(buf, &len, apply);
        // A reply is A3, address, value, and the applied value is five times the byte: 20 gives
        // 100.
        QCOMPARE(replies, (QVector<QPair<int, int>>{{5, 100}}));   // applied once complete
        QCOMPARE(len, 0);   // nothing of an applied reply is kept to be read again
        // A reply split across two reads waits for its last byte.
        len = 0;
        buf[len++] = 0xA3;
        buf[len++] = 0x06;
        scan_device_replies(buf, &len, apply);
        QCOMPARE(replies.size(), 1);
        buf[len++] = 0x02;
        scan_device_replies(buf, &len, apply);
        QCOMPARE(replies, (QVector<QPair<int, int>>{{5, 100}, {6, 10}}));
        // The start byte inside a reply is its address or value, not another reply.
        len = 0;
        // A3 A3 A3 is one reply (address A3, value A3); 06 and 07 are not start bytes and are
        // dropped, and A3 07 waits for its value.
        for (int b : {0xA3, 0xA3, 0xA3, 0x06, 0x07, 0xA3, 0x07})
            buf[len++] = quint8(b);
        scan_device_replies(buf, &len, apply);
        QCOMPARE(replies, (QVector<QPair<int, int>>{{5, 100}, {6, 10}, {0xA3, 0xA3 * 5}}));
        QCOMPARE(len, 2);
        buf[len++] = 0x01;
        scan_device_replies(buf, &len, apply);
        QCOMPARE(replies.last(), (QPair<int, int>{7, 5}));
        QCOMPARE(len, 0);
    }

    void supplyTexts_data()
    {
        QTest::addColumn<int>("mv");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("picture");
        // The rows pin the edges: text rounds to hundredths, so 10349 reads 10.35V, but its
        // picture is still 2 while 10350 gives 3.
        QTest::newRow("12100") << 12100 << "   Full" << 5;
        QTest::newRow("12099") << 12099 << "   12.10V" << 5;
        QTest::newRow("11250") << 11250 << "   11.25V" << 4;
        QTest::newRow("10349") << 10349 << "   10.35V" << 2;
        QTest::newRow("10350") << 10350 << "   10.35V" << 3;
        QTest::newRow("10001") << 10001 << "   10.00V" << 2;
        QTest::newRow("10000") << 10000 << "   Empty" << 2;
        QTest::newRow("9600") << 9600 << "   Empty" << 2;
        QTest::newRow("9599") << 9599 << "   Empty" << 1;
        QTest::newRow("0") << 0 << "   Empty" << 1;
    }
    void supplyTexts()
    {
        QFETCH(int, mv);
        QFETCH(QString, text);
        QFETCH(int, picture);
        QCOMPARE(power_text(mv), text);
        // The picture number picks the resource P<n>.PNG used as the background.
        QCOMPARE(power_style(mv), QStringLiteral("background-image: url(:/P%1.PNG);").arg(picture));
    }
};

QTEST_GUILESS_MAIN(TestPanelLink)
#include "tst_panel_link.moc"
