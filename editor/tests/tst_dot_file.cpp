// The download file as a reader sees it: an independent decoder of the stored layout checks what
// Dot builds, against hand-made expected files and the format's invariants.

#include "dotdecoder.h"
#include "dotrun.h"
#include "filebytes.h"
#include "projectshow.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/** Expected plain bytes from a commented hex fixture; "??" bytes are not compared. */
struct Expected {
    QByteArray bytes;
    QByteArray known;  ///< 1 where bytes holds a value to compare
};

Expected readHexFixture(const QString &name)
{
    Expected e;
    const QString text = QString::fromUtf8(file_bytes(QStringLiteral(FIXTURES_DIR "/dot/") + name));
    for (QString line : text.split('\n')) {
        line = line.section('#', 0, 0);
        for (const QString &token : line.split(' ', Qt::SkipEmptyParts)) {
            e.known.append(token == QLatin1String("??") ? '\0' : '\1');
            e.bytes.append(char(token == QLatin1String("??") ? 0 : token.toInt(nullptr, 16)));
        }
    }
    return e;
}

enum class ShowKind { DeviceCue, PyroCue };

void fillShow(DotShow &show, ShowKind kind)
{
    switch (kind) {
    case ShowKind::DeviceCue: {
        DmxDev_t *dev = show.addDevice(1, 3, {0, 0, 0x7F}, {{0xFF, 0, 0}});
        show.addDeviceCue({dev}, 0, 1000);
        music_Offset = 0;
        break;
    }
    case ShowKind::PyroCue:
        show.addPyroCue({{0, 0}}, 1000, 500);
        music_Offset = 1234;
        break;
    }
}

/** The bytes of a built download file that stay the same from build to build: unscrambled, with
 *  the file key and the time stamp cleared. */
QByteArray steadyBytes(const Decoded &d)
{
    QByteArray plain = d.plain;
    plain.replace(0, 4, QByteArray(4, '\0'));
    plain.replace(20, 8, QByteArray(8, '\0'));
    return plain;
}

QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

/** The digests of the files the builder wrote for the fixture shows, "digest  show/file" a line. */
QMap<QString, QString> expectedDigests()
{
    QMap<QString, QString> digests;
    const QString text = QString::fromUtf8(file_bytes(QStringLiteral(FIXTURES_DIR "/dot/built.md5")));
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts))
        digests.insert(line.section(QLatin1String("  "), 1), line.section(QLatin1String("  "), 0, 0));
    return digests;
}

} // namespace

Q_DECLARE_METATYPE(ShowKind)

class TestDotFile : public QObject
{
    Q_OBJECT

private:
    /** Builds the show through "Create Download File" and decodes what it wrote. */
    static Decoded build(DotRun &run)
    {
        run.createDot.trigger();
        return decode(file_bytes(run.project.download(QStringLiteral("empty.dot2"))));
    }

private slots:
    void cleanup() { music_Offset = 0; }

    void matchesHandMadeFile_data()
    {
        QTest::addColumn<ShowKind>("kind");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("size");
        QTest::newRow("device cue on 3 channels") << ShowKind::DeviceCue << "device_cue.hex" << 25 << 208;
        QTest::newRow("pyro cue at 1 s of 500 ms") << ShowKind::PyroCue << "pyro_cue.hex" << 38 << 208;
    }
    void matchesHandMadeFile()
    {
        QFETCH(ShowKind, kind);
        QFETCH(QString, fixture);
        QFETCH(int, slotCount);
        QFETCH(int, size);
        DotRun run;
        fillShow(run.show, kind);
        const Decoded d = build(run);

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(run.messageTitles(), QStringList{"success"});
        QCOMPARE(int(d.slotCount), slotCount);
        QCOMPARE(d.plain.size(), size);
        const Expected e = readHexFixture(fixture);
        QCOMPARE(e.bytes.size(), size);
        for (int p = 0; p < size; ++p)
            if (e.known[p])
                QVERIFY2(d.plain[p] == e.bytes[p], qPrintable(QStringLiteral("byte %1").arg(p)));
        QCOMPARE(run.project.downloadFiles(), QStringList({"empty.csv", "empty.dot2"}));
    }

    // The fixture shows' download files and twins, byte for byte as the builder wrote them when
    // the digests were taken (key and time stamp aside, which every file draws anew).
    void fixtureShowsKeepTheirBytes_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("base");
        QTest::newRow("project with devices, pyro and a note") << "project/expected.pro" << "song";
        QTest::newRow("project with a late pyro cue") << "project/merge.pro" << "other";
        QTest::newRow("project past one block of slots") << "dot/long_show.pro" << "long";
        QTest::newRow("outside cue list with rest values") << "finale/safety.csv" << "safety";
        QTest::newRow("outside cue list in UTF-8") << "finale/show_utf8.csv" << "show_utf8";
        QTest::newRow("outside cue list out of order") << "finale/out_of_order.csv" << "out_of_order";
        QTest::newRow("outside cue list over two modules") << "finale/module_span.csv" << "module_span";
    }
    void fixtureShowsKeepTheirBytes()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, base);
        QTemporaryDir folder;
        const QString input = folder.filePath(fixture.section('/', -1));
        QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/") + fixture, input));
        if (input.endsWith(QLatin1String(".pro"))) {
            ProjectShow show;
            RecordingPresenter messages;
            const CueShift_t noShift;
            QVERIFY(show.project->read_Pro(input, true, &noShift));
            messages.shown.clear();  // what reading reported (the libraries are not there)
            Dot dot;
            QAction createDot, downloadDot, downloadCsvFinale;
            QPushButton downloadBtn;
            QLabel fileTime;
            dot.set_Show(&show.addCue->cue_List, &show.dmx->dev_List());
            dot.init(&createDot, &downloadDot, &downloadCsvFinale, &downloadBtn, &fileTime);
            createDot.trigger();
            QCOMPARE(messages.shown.size(), 1);
            QCOMPARE(messages.shown.first().title, QStringLiteral("success"));
        } else {
            DotRun run;
            FakeFilePicker picker;
            picker.answer = input;
            run.downloadCsvFinale.trigger();
            QCOMPARE(run.messageTitles(), QStringList{"success"});
        }

        const QString download = folder.filePath(QStringLiteral("download/"));
        const Decoded dot = decode(file_bytes(download + base + QStringLiteral(".dot2")));
        QVERIFY2(dot.error.isEmpty(), qPrintable(dot.error));
        const QMap<QString, QString> expected = expectedDigests();
        const QString show = fixture.section('/', -1);
        QCOMPARE(md5(steadyBytes(dot)), expected.value(show + QStringLiteral("/dot2")));
        QCOMPARE(md5(file_bytes(download + base + QStringLiteral(".csv"))), expected.value(show + QStringLiteral("/csv")));
        QCOMPARE(QDir(download).entryList(QDir::Files), QStringList({base + ".csv", base + ".dot2"}));
    }

    void headerCarriesMusicOffsetAndTime()
    {
        DotRun run;
        fillShow(run.show, ShowKind::PyroCue);
        music_Offset = 0x1'2345'6789LL;  // only the low 32 bits fit
        dot_Time = 0;
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const Decoded d = build(run);
        const qint64 after = QDateTime::currentSecsSinceEpoch();

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(d.musicOffset, 0x2345'6789u);
        QVERIFY(dot_Time >= before && dot_Time <= after);
        const QDateTime local = QDateTime::fromSecsSinceEpoch(dot_Time);
        QCOMPARE(d.stamp, dot_Time + local.offsetFromUtc());
        QCOMPARE(run.fileTime.text(), QStringLiteral("File Ver:") + local.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }

    void refusesShowsItCannotCarry_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty cue list") << 0 << "Cue Empty";
        QTest::newRow("notes and empty cues only") << 1 << "Cue Err";
        QTest::newRow("module 255 in use") << 2 << "Module 255";
        // A pyro cue the project reader kept without firing addresses, and no device placed.
        QTest::newRow("no DMX channel and no firing address") << 3 << "Nothing to download";
    }
    void refusesShowsItCannotCarry()
    {
        QFETCH(int, what);
        QFETCH(QString, message);
        DotRun run;
        if (what == 1) {
            run.show.addCue(3, 0);
            run.show.addCue(0, 2000);
        } else if (what == 2) {
            run.show.addPyroCue({{3, 1}, {255, 0}}, 0, 500);
        } else if (what == 3) {
            run.show.addPyroCue({}, 0, 500);
        }
        run.download(QStringLiteral("show"));

        QCOMPARE(run.messageTitles(), QStringList{"critical"});
        QVERIFY2(run.messageTexts().first().startsWith(message), qPrintable(run.messageTexts().first()));
        QVERIFY(run.project.downloadFiles().isEmpty());
        QCOMPARE(run.uploads.count(), 0);
    }

    void oneHourShowFillsExactlySixtyBlocks()
    {
        DotRun run;
        run.show.addPyroCue({{2, 15}}, 3'599'500, 500);
        const Decoded d = build(run);

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(d.slotCount, 90'000u);
        QCOMPARE(d.modules, 3);
        QCOMPARE(d.mask(89'987, 2), 0);          // t = 3,599,480 ms
        QCOMPARE(d.mask(89'988, 2), 0x8000);     // t = 3,599,520 ms
        QCOMPARE(d.mask(89'999, 2), 0x8000);
        QCOMPARE(run.project.downloadFiles(), QStringList({"empty.csv", "empty.dot2"}));  // no temporary file

        QCOMPARE(DOT_BLOCK_SLOTS * 60, 90'000);
        QVERIFY(run.dot.build_Slots(59));
        QCOMPARE(run.dot.slot_Block().count, DOT_BLOCK_SLOTS);
        QCOMPARE(run.dot.slot_Block().masks.at((DOT_BLOCK_SLOTS - 1) * 3 + 2), quint16(0x8000));  // slot 89,999
        QVERIFY(!run.dot.build_Slots(60));
        QCOMPARE(run.dot.slot_Block().count, 0);
    }

    void slotValuesFollowTheCues()
    {
        DotRun run;
        DmxDev_t *wide = run.show.addDevice(1, 16, {}, {QVector<int>(16, 9)});
        DmxDev_t *narrow = run.show.addDevice(5, 3, {1, 2, 3}, {{0x11, 0x22, 0x33}});
        run.show.addDeviceCue({wide}, 0, 2000);
        Cuedata_t *later = run.show.addDeviceCue({narrow}, 1500, 1000, 0, 500);  // starts at 1,000 ms
        later->length = 0;  // never drawn: the show's end still counts it
        run.show.addPyroCue({{0, 3}}, 4000, 100);
        run.show.addCue(3, 4500);  // a note ends the show at 5,500 ms
        const Decoded d = build(run);

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(d.channels, 16);  // the wide device reaches furthest, though the narrow one is last
        QCOMPARE(d.slotCount, 138u);    // 5,500 ms / 40, rounded up
        QCOMPARE(d.rest, QByteArray::fromHex("00000000010203000000000000000000"));
        QCOMPARE(d.dmx(24, 5), 9);      // t = 960 ms: only the wide device's cue
        QCOMPARE(d.dmx(25, 5), 0x11);   // t = 1,000 ms: the later-starting cue wins channel 5
        QCOMPARE(d.dmx(25, 8), 9);
        QCOMPARE(d.dmx(49, 8), 9);      // t = 1,960 ms: both still run
        QVERIFY(d.records.at(50).isEmpty());  // t = 2,000 ms: both have ended
        QCOMPARE(d.mask(100, 0), 0x0008);
        QCOMPARE(d.mask(102, 0), 0x0008);  // t = 4,080 ms, the event ends at 4,100
        QCOMPARE(d.mask(103, 0), 0);
        QVERIFY(d.records.at(137).isEmpty());
    }

    // A fire event sets its bit in every slot that starts inside it, and at least in the first slot
    // at or after its start, which the show then lasts into.
    void everyFireEventSetsASlot_data()
    {
        QTest::addColumn<int>("startMs");
        QTest::addColumn<int>("lengthMs");
        QTest::addColumn<QList<int>>("setSlots");
        QTest::addColumn<int>("slotCount");
        QTest::newRow("38 ms off the grid") << 1041 << 38 << QList<int>{27} << 28;
        QTest::newRow("1 ms on the grid") << 1000 << 1 << QList<int>{25} << 26;
        QTest::newRow("39 ms across a slot start") << 1030 << 39 << QList<int>{26} << 27;
        QTest::newRow("80 ms over two slot starts") << 1001 << 80 << QList<int>{26, 27} << 28;
    }
    void everyFireEventSetsASlot()
    {
        QFETCH(int, startMs);
        QFETCH(int, lengthMs);
        QFETCH(QList<int>, setSlots);
        QFETCH(int, slotCount);
        DotRun run;
        run.show.addPyroCue({{0, 3}}, startMs, lengthMs);
        const Decoded d = build(run);

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(run.messageTitles(), QStringList{"success"});
        QCOMPARE(int(d.slotCount), slotCount);
        QList<int> set;
        for (int slot = 0; slot < int(d.slotCount); ++slot)
            if (d.mask(slot, 0) == 0x0008)
                set << slot;
        QCOMPARE(set, setSlots);
    }

    void zeroValuesLeaveSlotsEmpty()
    {
        DotRun run;
        DmxDev_t *dev = run.show.addDevice(1, 2, {}, {{0, 256}});  // 256 is 0 in the low 8 bits
        run.show.addDeviceCue({dev}, 0, 400);
        const Decoded d = build(run);

        QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
        QCOMPARE(d.slotCount, 10u);
        QCOMPARE(d.records.count(QByteArray()), 10);
        QCOMPARE(d.plain.size(), 28 + 2 + 4 * 10 + 2);  // index only, padded to a multiple of 4
    }

    void everyFileDrawsItsOwnKey()
    {
        DotRun run;
        fillShow(run.show, ShowKind::DeviceCue);
        run.createDot.trigger();
        const QByteArray first = file_bytes(run.project.download(QStringLiteral("empty.dot2")));
        run.createDot.trigger();
        const QByteArray second = file_bytes(run.project.download(QStringLiteral("empty.dot2")));

        QCOMPARE(first.size(), second.size());
        QVERIFY(first.left(4) != second.left(4));
        int sameGroups = 0;
        for (int p = 4; p < first.size(); p += 4)
            sameGroups += first.mid(p, 4) == second.mid(p, 4);
        QVERIFY(sameGroups < first.size() / 8);
        const Decoded a = decode(first), b = decode(second);
        QCOMPARE(a.plain.mid(4, 16), b.plain.mid(4, 16));
        QCOMPARE(a.plain.mid(28), b.plain.mid(28));
    }
};

QTEST_MAIN(TestDotFile)
#include "tst_dot_file.moc"
