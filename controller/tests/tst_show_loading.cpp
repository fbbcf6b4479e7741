// Loading shows that the editor's download file builder made (fixtures/shows, rebuilt by
// tools/show_fixtures), and damaged copies of them: header checks and their messages, the rest
// values, the used fire channels, the position bar's event map and the cue list; the stand-alone
// header check, CSV rows and WAV headers.

#include "sidejobs.h"
#include "filebytes.h"
#include "show/cuelist.h"
#include "show/dotreader.h"
#include "show/showtime.h"
#include "showfixture.h"
#include "show/wavheader.h"
#include "waitfor.h"

#include <QBuffer>
#include <QTableWidget>
#include <QTranslator>
#include <QtEndian>
#include <QtTest>

namespace {

// Replaces plain bytes at offset of a scrambled download file, keeping its key.
void patch_plain(QByteArray &stored, int offset, const QByteArray &plain)
{
    // The key is derived by dot_key_from from the stored file's own bytes, read before anything is
    // changed, so a patched file keeps the key the loader will derive from it.
    u8 key[4];
    dot_key_from(reinterpret_cast<const u8 *>(stored.constData()), key);
    // Each plain byte is XORed with the key byte of its absolute offset modulo 4, so offset 6 uses
    // key[2] and offset 7 uses key[3]; XOR undoes itself, so this both scrambles and unscrambles.
    for (int i = 0; i < plain.size(); ++i)
        stored[offset + i] = char(u8(plain.at(i)) ^ key[(offset + i) % 4]);
}

// Header fields are written most significant byte first: be32(0x01020304) gives the bytes 01 02 03
// 04.
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Two-byte counterpart of be32: be16(513) gives 02 01.
QByteArray be16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Each value names one fault that damage writes into a copy of the demo show; test data rows carry
// them as ints and cast them back.
enum class Damage { Missing, Short, Marker, NoSlots, TooManyChannels, ShortSlotLength, LongShow, NoOutputs, IndexCut, Version,
                    WrappingMusicOffset, EndlessTimeStamp, RecordsCut, BytesPastTheEnd, RecordOutside, RecordMoved,
                    SetCut };

// The demo show's slot index entry of slot (6 DMX channels).
constexpr int demo_index_entry(int slot) { return dotformat::index_Pos(6) + 4 * slot; }

// The demo show with one fault.
void damage(const QString &path, Damage kind)
{
    // The whole file is read before the switch; Missing and SetCut return early and never write
    // these bytes back.
    QByteArray bytes = file_bytes(path);
    switch (kind) {
    // Removing the file and returning means no empty file is written in its place.
    case Damage::Missing:
        QFile::remove(path);
        return;
    case Damage::Short:
        // Twenty bytes is less than a full header, so the first check already fails.
        bytes.truncate(20);
        break;
    case Damage::Marker:
        // The marker is patched through the scramble so the loader, once it unscrambles, sees 0x55
        // 0x55 rather than the built marker.
        patch_plain(bytes, dotformat::MARKER_POS, QByteArray("\x55\x55", 2));
        break;
    case Damage::NoSlots:
        // Zero slots leaves a show with no length, which the header check refuses.
        patch_plain(bytes, dotformat::SLOT_COUNT_POS, be32(0));
        break;
    case Damage::TooManyChannels:
        // 513 is one above the 512 channels of a DMX universe.
        patch_plain(bytes, dotformat::CHANNEL_COUNT_POS, be16(513));
        break;
    case Damage::ShortSlotLength:
        // A 20 ms slot length is refused by the header check, as the "20 ms slots" row expects.
        patch_plain(bytes, dotformat::SLOT_MS_POS, be16(20));
        break;
    case Damage::LongShow:
        // Together with the next line: 3,600,000 slots of 65,535 ms make 235,926,000,000 ms, far
        // more than a 32-bit signed millisecond count can hold.
        patch_plain(bytes, dotformat::SLOT_COUNT_POS, be32(3600000));
        patch_plain(bytes, dotformat::SLOT_MS_POS, be16(65535));
        break;
    case Damage::NoOutputs:
        // Zero channels and zero modules give a show that drives no output at all.
        patch_plain(bytes, dotformat::CHANNEL_COUNT_POS, be16(0));
        patch_plain(bytes, dotformat::MODULE_COUNT_POS, QByteArray(1, '\0'));
        break;
    case Damage::IndexCut:
        // Keeps the header and only 14 bytes after it, so the file ends well before the records
        // its header and index describe.
        bytes.truncate(dotformat::HEADER_SIZE + 6 + 8);
        break;
    case Damage::Version:
        // A version byte of 3 makes check_dot_file refuse the file.
        patch_plain(bytes, dotformat::VERSION_POS, QByteArray(1, '\x03'));
        break;
    case Damage::WrappingMusicOffset:   // 4294967256 ms, -56 as an int
        patch_plain(bytes, dotformat::MUSIC_OFFSET_POS, be32(4294967256u));
        break;
    case Damage::EndlessTimeStamp:      // 2^63 - 1 seconds
        // timeStampNoCalendarHoldsLoadsWithoutDate expects this value to still load, with an empty
        // date after "File Ver : " and one log line.
        patch_plain(bytes, dotformat::TIME_STAMP_POS, QByteArray("\x7f\xff\xff\xff\xff\xff\xff\xff", 8));
        break;
    case Damage::RecordsCut:            // the last two of its 12-byte records
        // 24 bytes are 2 × 12, so the index still points at two records that are now missing.
        bytes.chop(24);
        break;
    case Damage::BytesPastTheEnd:
        // Four zero bytes after the last record; extra bytes are refused just as missing ones are.
        bytes.append(4, '\0');
        break;
    case Damage::RecordOutside:
        // 0x7FFFFFF0 is 2,147,483,632, a record offset far past the end of the file; it goes
        // through patch_plain because index entries are scrambled too.
        patch_plain(bytes, demo_index_entry(25), be32(0x7FFFFFF0));
        break;
    case Damage::RecordMoved:           // slot 25 names the record of slot 26
        // Copying the stored bytes without unscrambling works: the two entries lie 4 bytes apart,
        // so each byte keeps the same key byte (offset mod 4) and decodes to slot 26's value.
        bytes.replace(demo_index_entry(25), 4, bytes.mid(demo_index_entry(26), 4));
        break;
    case Damage::SetCut: {              // the file whole, but its show's files cut while they were replaced
        // The download file stays intact; beside it a hidden set file is written. For bad.dot2 it
        // is ".bad.velmora-set" and holds ".bad.dot2.AbCdEf.velmora-save", a tab and "bad.dot2".
        const QFileInfo file(path);
        QVERIFY(write_file(file.path() + "/." + file.completeBaseName() + ".velmora-set",
                           "." + file.fileName().toUtf8() + ".AbCdEf.velmora-save\t" + file.fileName().toUtf8() + "\n"));
        return;
    }
    }
    // A failing QVERIFY here returns only from this helper; the failure is still recorded against
    // the running test.
    QVERIFY(write_file(path, bytes));
}

// A WAV header of 16-bit stereo at 44.1 kHz with data bytes of samples; extra goes before "data".
QByteArray wav(int bits, quint32 byteRate, quint32 dataBytes, const QByteArray &extra = {})
{
    // "RIFF", a size of zero, "WAVE" and "fmt " make 16 bytes; the RIFF size is never filled in.
    QByteArray bytes("RIFF\0\0\0\0WAVEfmt ", 16);
    // Both lambdas append little-endian, low byte first: le32 writes two le16 halves, low half
    // first.
    const auto le16 = [&bytes](quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto le32 = [&](quint32 v) { le16(quint16(v & 0xFFFF)); le16(quint16(v >> 16)); };
    // The fmt chunk length of 16, then format 1 (PCM), 2 channels and 44,100 samples per second;
    // the byte rate lands at offset 28, which with_le32 later overwrites.
    le32(16);
    le16(1);
    le16(2);
    le32(44100);
    le32(byteRate);
    // Block align 4 and then bits per sample at offset 34; the sample rate sits at offset 24 and
    // the channel count at 22, where the data rows patch them.
    le16(4);
    le16(quint16(bits));
    // Without extra, "data" starts at 36, its size sits at 40 and samples at 44, which is the head
    // length 44 that wavHeaders expects; a 12-byte extra moves samples to 56.
    bytes.append(extra);
    bytes.append("data");
    le32(dataBytes);
    // The samples are zeros, dataBytes of them: 176,400 bytes are one second at the 176,400-byte
    // rate.
    bytes.append(QByteArray(int(dataBytes), '\0'));
    return bytes;
}

// bytes with the little-endian value put at offset.
QByteArray with_le32(QByteArray bytes, int offset, quint32 value)
{
    // Takes a copy and writes four bytes in place; offset + 4 must not exceed the array's size.
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

// Puts the named catalogue of the program's (empty: none) in force while translator lives.
bool install_catalogue(QTranslator &translator, const QString &catalogue)
{
    // An empty name installs nothing, so the program's built-in English strings stay in force.
    if (catalogue.isEmpty())
        return true;
    // Install only runs if load succeeded; either failing returns false and the test's QVERIFY
    // stops it.
    return translator.load(QStringLiteral(CATALOGUE_DIR "/") + catalogue) && QCoreApplication::installTranslator(&translator);
}

} // namespace

// Every test shares the one fixture f; initTestCase and cleanupTestCase run once for the whole
// run, and init and cleanup run around each test that needs a window.
class TestShowLoading : public QObject
{
    Q_OBJECT
    ShowFixture f;

    // Rows, headers and files read on their own need no window, whose start costs most of a test.
    static bool needsWindow()
    {
        // Names must match the test slots exactly; a test that is renamed but not listed here
        // still gets a window, and is only slower.
        static const QSet<QByteArray> fileOnly{"checkDotFile", "cueRows", "manyRowsShowWaitOnce", "wavHeaders"};
        // currentTestFunction gives the running slot's name, which is looked up as bytes.
        return !fileOnly.contains(QTest::currentTestFunction());
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void init()
    {
        // File-only tests skip f.init, and cleanup skips f.cleanup for the same tests, so the two
        // always stay paired.
        if (!needsWindow())
            return;
        f.init();
    }
    void cleanup()
    {
        if (needsWindow())
            f.cleanup();
    }

    void loadsTheEditorsShow()
    {
        // Installs the demo fixture under the name demo; the "[W]" prefix is the form that lands
        // in current_proj.
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        f.select(QStringLiteral("[W]demo"));

        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.text("label_play_name"), QStringLiteral("demo"));
        QCOMPARE(f.text("label_check_which_proj"), QStringLiteral("demo"));
        // The current project file is written while the test goes on, so the comparison waits
        // until it holds the selected name.
        WAIT_COMPARE(file_bytes(f.root.path() + QStringLiteral("/autofire/current_proj")), QByteArray("[W]demo"));
        QCOMPARE(f.text("label_time_length"), QStringLiteral("No wav file"));
        QVERIFY(no_wav_file);

        QCOMPARE(dot_row, 63);   // the note's second counts too
        QCOMPARE(dot_dmx_col, 6);
        QCOMPARE(dot_fire_col, 6);
        // 40 ms per slot: 63 slots × 40 ms give the dot_len_max of 2,520 ms, shown as
        // 00:00:02:520.
        QCOMPARE(dot_ratio, 40);
        QCOMPARE(dot_len_max, 63 * 40);
        QCOMPARE(dot_wav_delay, 1200);
        QVERIFY(f.statusLines().contains(QStringLiteral("Wav delay time automatic change to 1200ms")));
        QCOMPARE(f.text("label_time_len"), QStringLiteral("00:00:02:520"));
        QVERIFY(f.text("label_dot_file_ver").startsWith(QStringLiteral("File Ver : 20")));
        // The first slot's six DMX values: 5, 6 and 7 on the first three channels, the rest off.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(dot_data_s), 6), QByteArray("\x05\x06\x07\x00\x00\x00", 6));

        // Element 0 has bits 0 and 3 set (0x0009), element 1 none and element 2 bit 10 (0x0400).
        QCOMPARE(int(fire_dev_ch_used[0]), 0x0009);
        QCOMPARE(int(fire_dev_ch_used[1]), 0);
        QCOMPARE(int(fire_dev_ch_used[2]), 0x0400);
        // Fewer slots than buckets: each slot marks one bucket, those between stay empty.
        QByteArray map(1000, '\0');
        // Bucket of a slot is the slot divided by 0.063 and truncated, so slot 10 marks bucket 158
        // and slot 33 marks 523; the 13 driving slots mark 13 buckets, all others stay 0.
        for (int slot = 0; slot < 63; ++slot) {
            const bool drives = (slot >= 10 && slot <= 14) || (slot >= 25 && slot <= 29) || (slot >= 31 && slot <= 33);
            if (drives)
                map[int(float(slot) / (63.0f / 1000.0f))] = 1;
        }
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(have), 1000), map);

        // Disarmed: the show is not ready, its lamp is out.
        QVERIFY(!safe_ch_key_flag);
        QVERIFY(!ready_light);

        // Four cues; only the first, at 400 ms, starts in state 1 and is the one p_expect points
        // to.
        QCOMPARE(autofire_cue_list.size(), 4);
        const int times[] = {400, 1000, 1000, 1240};
        const int ends[] = {600, 1200, 1200, 1360};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(autofire_cue_list.at(row).time, times[row]);
            QCOMPARE(autofire_cue_list.at(row).time_end, ends[row]);
            QCOMPARE(autofire_cue_list.at(row).state, row == 0 ? 1 : 0);
        }
        QCOMPARE(p_expect, QList<int>{0});
        // text holds the row's fields in order, so index 3 is the firing address of the second
        // cue.
        QCOMPARE(autofire_cue_list.at(1).text[3], QStringLiteral("003"));
        QTableWidget *table = f.cueWindow();
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Dmx"));
        // The queued first row is drawn dark gray; the others read "Ready".
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("Queued"));
        QCOMPARE(table->item(0, 3)->background().color(), QColor(Qt::darkGray));
        QCOMPARE(table->item(2, 5)->text(), QStringLiteral("02A"));
        QCOMPARE(table->item(1, 3)->text(), QStringLiteral("Ready"));
        // The table has a fifth row, but it stays blank beyond the four cues.
        QCOMPARE(table->item(4, 0)->text(), QString());
    }

    void loadsAConvertedOutsideShow()
    {
        // The editor converted an outside show-design cue list of the demo's cues (tools/show_fixtures).
        f.install(QStringLiteral("converted"), QStringLiteral("converted"));
        f.select(QStringLiteral("[W]converted"));

        QVERIFY(f.messages.isEmpty());
        // 34 slots instead of the demo's 63, and only three DMX channels, with no wav delay.
        QCOMPARE(dot_row, 34);   // the last fire ends at 1,360 ms
        QCOMPARE(dot_dmx_col, 3);
        QCOMPARE(dot_wav_delay, 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(dot_data_s), 3), QByteArray("\x05\x06\x07", 3));
        // The same pyro channel masks as the demo, since the converted cues fire the same
        // addresses.
        QCOMPARE(int(fire_dev_ch_used[0]), 0x0009);
        QCOMPARE(int(fire_dev_ch_used[2]), 0x0400);

        // Three cues: the demo's second cue at 1,000 ms has no counterpart here.
        QCOMPARE(autofire_cue_list.size(), 3);
        const int times[] = {400, 1000, 1240};
        const int ends[] = {600, 1200, 1360};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(autofire_cue_list.at(row).time, times[row]);
            QCOMPARE(autofire_cue_list.at(row).time_end, ends[row]);
        }
        QTableWidget *table = f.cueWindow();
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Dmx"));
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Pyro"));
    }

    void armedShowIsReady_data()
    {
        QTest::addColumn<QString>("show");
        QTest::addColumn<bool>("pyro");
        QTest::addColumn<bool>("dmx");
        QTest::addColumn<bool>("ready");
        // A show with both outputs needs both keys; a one-output show needs only its own key, and
        // the converted show counts as having both.
        QTest::newRow("both outputs, both armed") << "demo" << true << true << true;
        QTest::newRow("both outputs, pyro only") << "demo" << true << false << false;
        QTest::newRow("DMX only show, DMX armed") << "dmxonly" << false << true << true;
        QTest::newRow("pyro only show, pyro armed") << "pyroonly" << true << false << true;
        QTest::newRow("pyro only show, DMX armed") << "pyroonly" << false << true << false;
        QTest::newRow("converted show, both armed") << "converted" << true << true << true;
        QTest::newRow("converted show, DMX only") << "converted" << false << true << false;
    }
    void armedShowIsReady()
    {
        QFETCH(QString, show);
        QFETCH(bool, pyro);
        QFETCH(bool, dmx);
        QFETCH(bool, ready);
        // The arm flags are set before the show is selected because readiness is decided while it
        // loads.
        pyroarm_key_flag = pyro;
        dmxarm_key_flag = dmx;
        f.install(show, show);
        f.select(show);
        QVERIFY(f.messages.isEmpty());
        QVERIFY(dot_row > 0);
        QCOMPARE(safe_ch_key_flag, ready);
        QCOMPARE(ready_light, ready);
        // Bit 0x2000 of the board's lamps is the ready lamp and must agree with the flag.
        QCOMPARE(int(f.board.board->lamps().lamps() & 0x2000) != 0, ready);
    }

    // A download file that is missing, fails its header checks or is not the whole file its header
    // and index describe is not played; the cue list is still read.
    void damagedDownloadFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");   // said once on the status line
        // The one status text shared by every "not whole" row.
        const QString notWhole = QStringLiteral("Dot file not complete");
        // A missing file shows no message box and no status line, but still clears the show.
        QTest::newRow("missing") << int(Damage::Missing) << QString() << QString();
        QTest::newRow("shorter than its header") << int(Damage::Short) << "Dot file start error!" << QString();
        QTest::newRow("bad start bytes") << int(Damage::Marker) << "Dot file start error!" << QString();
        QTest::newRow("no slots") << int(Damage::NoSlots) << "Dot file header error!" << QString();
        QTest::newRow("513 channels") << int(Damage::TooManyChannels) << "Dot file header error!" << QString();
        QTest::newRow("20 ms slots") << int(Damage::ShortSlotLength) << "Dot file header error!" << QString();
        QTest::newRow("longer than the clock can count") << int(Damage::LongShow) << "Dot file header error!" << QString();
        QTest::newRow("no channels and no modules") << int(Damage::NoOutputs) << "Dot file header error!" << QString();
        QTest::newRow("music offset wrapping to -56 ms") << int(Damage::WrappingMusicOffset) << "Dot file header error!"
                                                         << QString();
        // Files that pass the header but are not whole get no message box, only the status line.
        QTest::newRow("index cut short") << int(Damage::IndexCut) << QString() << notWhole;
        QTest::newRow("last records cut off") << int(Damage::RecordsCut) << QString() << notWhole;
        QTest::newRow("four bytes past its end") << int(Damage::BytesPastTheEnd) << QString() << notWhole;
        QTest::newRow("a record outside the file") << int(Damage::RecordOutside) << QString() << notWhole;
        QTest::newRow("a record out of its place") << int(Damage::RecordMoved) << QString() << notWhole;
        // Its files may be of two sets: none is taken.
        QTest::newRow("its set cut while replaced") << int(Damage::SetCut) << QString() << "Dot file not support!";
    }
    void damagedDownloadFile()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, status);
        // A good DMX-only show is loaded and armed first, so every check below proves the bad load
        // also cleared what the good one left.
        f.install(QStringLiteral("dmxonly"), QStringLiteral("good"));
        f.install(QStringLiteral("demo"), QStringLiteral("bad"));
        damage(f.show_path(QStringLiteral("bad"), QStringLiteral(".dot2")), Damage(kind));
        // Both keys armed: the good show must be ready, so the cleared flag afterwards comes from
        // the bad load.
        pyroarm_key_flag = dmxarm_key_flag = true;
        f.select(QStringLiteral("good"));
        QVERIFY(dot_row > 0);
        QVERIFY(safe_ch_key_flag);

        // The log is emptied so the count of found lines only covers the bad load.
        logged_lines().clear();
        f.select(QStringLiteral("bad"));
        // Exactly the expected box, or none at all.
        QCOMPARE(f.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(dot_row, 0);
        QCOMPARE(dot_len_max, 0);
        QVERIFY(!safe_ch_key_flag);
        QCOMPARE(f.text("label_play_name"), QStringLiteral("bad"));
        QCOMPARE(f.text("label_time_len"), QStringLiteral("00:00:00:000"));
        // Every channel mask and every position-bar bucket is zero again.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(fire_dev_ch_used), sizeof fire_dev_ch_used),
                 QByteArray(sizeof fire_dev_ch_used, '\0'));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(have), sizeof have), QByteArray(sizeof have, '\0'));
        // A show that cannot be played lists no rows: neither its own nor those of the show before.
        QVERIFY(autofire_cue_list.isEmpty());
        QCOMPARE(f.window->findChild<QTableWidget *>("tableWidget_auto_dot")->item(0, 3)->text(), QString());
        if (!status.isEmpty()) {
            // The status is said once, and is both the last status line and the info label.
            QCOMPARE(f.statusLines().count(status), 1);
            QCOMPARE(f.statusLines().last(), status);
            QCOMPARE(f.text("label_info"), status);
            // One line tells what was found.
            const QString found = status == QStringLiteral("Dot file not complete")
                                      ? QStringLiteral("Dot file not complete:")
                                      : QStringLiteral("was cut while its files were replaced");
            QCOMPARE(logged_lines().filter(found).size(), 1);
        }

        // Nothing to play: play, the FIRE key and the tick leave the show alone.
        f.window->on_pushButton_auto_play_clicked();
        QCOMPARE(play_video_flag, 1);
        // Four key bits pressed together; the status then reads "No autofire project!".
        f.window->key_process(0x2000 | 0x0400 | 0x0100 | 0x0800);
        QCOMPARE(play_video_flag, 1);
        QVERIFY(f.statusLines().contains(QStringLiteral("No autofire project!")));
        f.window->send_dmx_auto_fire();
        // The tick leaves the show clock at zero and queues no fire.
        QCOMPARE(show_time().clock(), 0);
        QVERIFY(fire_queue.isEmpty());
    }

    void timeStampNoCalendarHoldsLoadsWithoutDate()
    {
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        damage(f.show_path(QStringLiteral("demo"), QStringLiteral(".dot2")), Damage::EndlessTimeStamp);
        f.select(QStringLiteral("demo"));
        QVERIFY(f.messages.isEmpty());
        // An out-of-range time stamp leaves the date empty and logs one line, yet all 63 slots
        // load.
        QCOMPARE(f.text("label_dot_file_ver"), QStringLiteral("File Ver : "));
        QVERIFY(logged_lines().filter(QStringLiteral("dot file time stamp out of range")).size() == 1);
        QCOMPARE(dot_row, 63);
    }

    // The demo's download file beside its own cue list, changed: the pyro rows' modules, channels
    // and times must be those of the file's fires (prefire and trigger delay in the twin's
    // hundredths), other texts and the device rows are not compared. A cue list that differs is
    // not shown and the show is not played; the loader's log names the first difference.
    void cueListAgainstTheDownloadFile_data()
    {
        QTest::addColumn<QByteArray>("from");   // a text of the demo's cue list
        QTest::addColumn<QByteArray>("to");     // what stands there instead
        QTest::addColumn<QString>("difference");   // empty: the files belong together
        // "its own" replaces nothing; names and device rows may change freely without a
        // difference.
        QTest::newRow("its own") << QByteArray() << QByteArray() << QString();
        QTest::newRow("other names") << QByteArray("Comet") << QByteArray("Rocket") << QString();
        QTest::newRow("no device row") << QByteArray("Dmx,Beam,00:00:00:400,1;5,↑↑↑,Effect 0,0.20,0.00,0.00,0.00,1,,,,,,\n")
                                       << QByteArray() << QString();
        // A prefire of 0.01 s is accepted; 0.50 moves the fire from 1,240 to 740 ms and is
        // refused.
        QTest::newRow("a prefire of a hundredth") << QByteArray("01:240,000,↑↑↑, ,0.12,0.00")
                                                  << QByteArray("01:240,000,↑↑↑, ,0.12,0.01") << QString();
        // Moving the fire from 00:00:01:240 to 00:00:02:240 makes cue 4 fire at 2,240 ms.
        QTest::newRow("a fire a second later") << QByteArray("00:00:01:240") << QByteArray("00:00:02:240")
                                               << "cue 4 fires 000 at 2240 ms, the download file does not";
        QTest::newRow("another channel") << QByteArray("01:240,000,") << QByteArray("01:240,001,")
                                         << "cue 4 fires 001 at 1240 ms, the download file does not";
        QTest::newRow("a prefire the file has not") << QByteArray("01:240,000,↑↑↑, ,0.12,0.00")
                                                    << QByteArray("01:240,000,↑↑↑, ,0.12,0.50")
                                                    << "cue 4 fires 000 at 740 ms, the download file does not";
        // Removing the row of 02A at 1,000 ms leaves a fire of the file that no cue covers.
        QTest::newRow("a fire left out") << QByteArray("Pyro,Comet,00:00:01:000,02A,↑↑↑, ,0.20,0.00,0.00,0.00,1,,,,,,,,0,,,,,,,,,,,,,,\n")
                                         << QByteArray() << "the download file fires 02A at 1000 ms, no cue does";
        // Adding 004 to the cue at 1,000 ms gives a fire the file does not have.
        QTest::newRow("a fire added") << QByteArray("01:000,003,") << QByteArray("01:000,003;004,")
                                      << "cue 2 fires 004 at 1000 ms, the download file does not";
        // A letter G in place of a digit makes the address unreadable.
        QTest::newRow("no firing address") << QByteArray("01:000,003,") << QByteArray("01:000,0G3,")
                                           << "cue 2: 0G3 is no firing address";
    }
    void cueListAgainstTheDownloadFile()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, difference);
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        const QString csv = f.show_path(QStringLiteral("demo"), QStringLiteral(".csv"));
        QByteArray rows = file_bytes(csv);
        // The text to replace must be there, or replace would change nothing and the row would
        // test nothing; an empty text passes.
        QVERIFY(from.isEmpty() || rows.contains(from));
        // Replacing an empty text with an empty one leaves the rows as installed.
        QVERIFY(write_file(csv, rows.replace(from, to)));
        pyroarm_key_flag = dmxarm_key_flag = true;
        f.select(QStringLiteral("demo"));
        QVERIFY(f.messages.isEmpty());
        // Only the loader's difference lines are kept; exactly one is expected, naming the first
        // difference.
        const QStringList differences = logged_lines().filter(QStringLiteral("cue list and download file differ: "));
        if (difference.isEmpty()) {
            QCOMPARE(differences, QStringList());
            QCOMPARE(dot_row, 63);
            QVERIFY(safe_ch_key_flag);
            QVERIFY(!autofire_cue_list.isEmpty());
            return;
        }
        QCOMPARE(differences, QStringList{"cue list and download file differ: " + difference});
        // The refusal is said once, as the last status line.
        QCOMPARE(f.statusLines().count(QStringLiteral("Cue list does not match the dot file")), 1);
        QCOMPARE(f.statusLines().last(), QStringLiteral("Cue list does not match the dot file"));
        QCOMPARE(dot_row, 0);
        QVERIFY(!safe_ch_key_flag);
        QVERIFY(autofire_cue_list.isEmpty());
        QCOMPARE(f.cueWindow()->item(0, 0)->text(), QString());
        // Play stays at 1, and running the fixture sends no radio1 packet beginning with 04.
        f.click("pushButton_auto_play");
        QCOMPARE(play_video_flag, 1);
        f.run(100);
        QVERIFY(fire_queue.isEmpty());
        QCOMPARE(f.packets(QStringLiteral("radio1")).filter(QRegularExpression(QStringLiteral("^04"))), QStringList());
    }

    // The two refusals in the catalogue's language.
    void refusalsInTheCataloguesLanguage_data()
    {
        QTest::addColumn<QString>("catalogue");   // empty: none
        // -1 stands for no damage: the cue list of the pyroonly show replaces the demo's own.
        QTest::addColumn<int>("kind");            // the damage, -1: the cue list of another show instead
        QTest::addColumn<QString>("line");
        QTest::newRow("not whole, English") << QString() << int(Damage::RecordsCut) << "Dot file not complete";
        QTest::newRow("not whole, Chinese") << "Chinese.qm" << int(Damage::RecordsCut) << QString::fromUtf8("Dot文件不完整");
        QTest::newRow("another show's cues, English") << QString() << -1 << "Cue list does not match the dot file";
        QTest::newRow("another show's cues, Chinese") << "Chinese.qm" << -1 << QString::fromUtf8("CUE列表与Dot文件不符");
    }
    void refusalsInTheCataloguesLanguage()
    {
        QFETCH(QString, catalogue);
        QFETCH(int, kind);
        QFETCH(QString, line);
        // The translator lives until the test returns, so the catalogue is in force while the show
        // loads.
        QTranslator translator;
        QVERIFY(install_catalogue(translator, catalogue));
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        if (kind >= 0) {
            damage(f.show_path(QStringLiteral("demo"), QStringLiteral(".dot2")), Damage(kind));
        } else {
            // QFile::copy does not overwrite an existing file, so the demo's cue list is removed
            // first.
            QFile::remove(f.show_path(QStringLiteral("demo"), QStringLiteral(".csv")));
            QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/shows/pyroonly.csv"), f.show_path(QStringLiteral("demo"), QStringLiteral(".csv"))));
        }
        f.select(QStringLiteral("demo"));
        QCOMPARE(dot_row, 0);
        // The refusal text comes from the catalogue, on the status line and in the info label
        // alike.
        QCOMPARE(f.statusLines().last(), line);
        QCOMPARE(f.text("label_info"), line);
    }

    void missingCueListLeavesNoCues()
    {
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        f.select(QStringLiteral("demo"));
        // A loaded show with four cues, so the empty list below proves the old cues were dropped.
        QCOMPARE(autofire_cue_list.size(), 4);
        f.install(QStringLiteral("pyroonly"), QStringLiteral("nocsv"));
        QFile::remove(f.show_path(QStringLiteral("nocsv"), QStringLiteral(".csv")));
        f.select(QStringLiteral("nocsv"));
        QVERIFY(autofire_cue_list.isEmpty());
        // p_expect is back to {0} and the table's first row is blank once no cue list is read.
        QCOMPARE(p_expect, QList<int>{0});
        QCOMPARE(f.cueWindow()->item(0, 0)->text(), QString());
    }

    void namesThatAreNotFileNamesLoadNothing()
    {
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        // A name holding a path is not taken as a file name: nothing loads and no cue is listed.
        f.select(QStringLiteral("../autofire/demo"));
        QCOMPARE(dot_row, 0);
        QVERIFY(autofire_cue_list.isEmpty());
    }

    void selectionRefusedWhileTheShowRuns_data()
    {
        QTest::addColumn<int>("state");
        // Play states 2 and 3, both of which refuse a new selection.
        QTest::newRow("playing") << 2;
        QTest::newRow("paused") << 3;
    }
    void selectionRefusedWhileTheShowRuns()
    {
        QFETCH(int, state);
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        f.install(QStringLiteral("pyroonly"), QStringLiteral("other"));
        QTreeWidgetItem *first = f.select(QStringLiteral("demo"));
        // The state is set directly, without starting playback.
        play_video_flag = state;
        auto *list = first->treeWidget();
        // The second show's item is added to the same tree, then the slot is called as if it had
        // become current.
        auto *second = new QTreeWidgetItem(list, QStringList{QStringLiteral("other")});
        f.window->on_treeWidget_autofire_list_currentItemChanged(second, first);
        // Refused: the tree's current item goes back to the first show, which stays loaded with
        // its 63 slots.
        QCOMPARE(list->currentItem(), first);
        QCOMPARE(dot_row, 63);
        QCOMPARE(f.statusLines().last(), QStringLiteral("Reset first!"));

        // Without a previous item (the PC link's reload) the list is left without a current item.
        f.window->on_treeWidget_autofire_list_currentItemChanged(second, nullptr);
        QCOMPARE(list->currentItem(), nullptr);
        QCOMPARE(dot_row, 63);
        // Back to the value the other tests see when nothing plays.
        play_video_flag = 1;
    }

    void checkDotFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accepted");
        // -1 leaves the built file untouched; each fault below must make check_dot_file return
        // false.
        QTest::newRow("as built") << -1 << true;
        QTest::newRow("wrong version") << int(Damage::Version) << false;
        QTest::newRow("bad start bytes") << int(Damage::Marker) << false;
        QTest::newRow("no slots") << int(Damage::NoSlots) << false;
        QTest::newRow("shorter than its header") << int(Damage::Short) << false;
        QTest::newRow("missing") << int(Damage::Missing) << false;
    }
    void checkDotFile()
    {
        QFETCH(int, kind);
        QFETCH(bool, accepted);
        // No window is started for this test; check_dot_file reads the file on its own.
        f.install(QStringLiteral("demo"), QStringLiteral("stick"));
        const QString path = f.show_path(QStringLiteral("stick"), QStringLiteral(".dot2"));
        if (kind >= 0)
            damage(path, Damage(kind));
        QCOMPARE(check_dot_file(path), accepted);
    }

    void cueRows_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("mode");
        // 00:01:05:250 is 65,250 ms, and this row ends at 65,250 + 4,000 + 1,000 + 1,500 = 71,750
        // ms.
        QTest::newRow("mode 1, three addresses, three times")
            << "Pyro,C,00:01:05:250,1A5;1A6;1A7,→,x,1.50,0.00,0.50,2.00,3" << true << 65250
            << 65250 + 2000 * 2 + 500 * 2 + 1500 << "→";
        // One hour is 3,600,000 ms, ending at 3,601,300; "→←" is read as "→ ←".
        QTest::newRow("mode 3 written without its blank")
            << "Pyro,C,01:00:00:000,001;002;003,→←, ,1.00,0.00,0.30,0.00,1" << true << 3600000
            << 3600000 + 300 * 1 + 1000 << "→ ←";
        // Mode "←→" is read as "← →"; the row ends at 2,000 + 500 + 0 + 1,000 = 3,500 ms.
        QTest::newRow("mode 4, two addresses")
            << "Pyro,C,00:00:02:000,001;002,←→, ,1.00,0.00,0.30,0.50,2" << true << 2000
            << 2000 + 500 + 0 + 1000 << "← →";
        // A repeat count of -3 is accepted: the row ends at 1,000 + 100 + 500 = 1,600 ms.
        QTest::newRow("times below 1 count once")
            << "Pyro,C,00:00:01:000,001;002,←, ,0.50,0.00,0.10,1.00,-3" << true << 1000 << 1000 + 100 + 500 << "←";
        // 2.01 s gives 2,010 ms, not 2,009.
        QTest::newRow("seconds round to the millisecond")
            << "Dmx,B,00:00:00:000,1,↑↑↑,E,2.01,0.00,0.00,0.00,1,,,,,," << true << 0 << 2010 << "↑↑↑";
        // Mode "?" ignores the other times: 100 + 500 = 600 ms.
        QTest::newRow("unknown mode ends after its duration")
            << "Dmx,B,00:00:00:100,1,?,E,0.50,0.00,9.00,9.00,9" << true << 100 << 600 << "?";
        QTest::newRow("fewer than eleven fields") << "Dmx,B,00:00:01:000,1,↑↑↑" << false << 0 << 0 << "";
        QTest::newRow("time code without milliseconds")
            << "Dmx,B,00:00:01,1,↑↑↑,E,1.00,0.00,0.00,0.00,1" << false << 0 << 0 << "";
        // Values that would overflow or turn negative are refused with the line.
        QTest::newRow("hour 999999") << "Dmx,B,999999:00:00:000,1,↑↑↑,E,1.00,0.00,0.00,0.00,1" << false << 0 << 0 << "";
        QTest::newRow("time code part no number")
            << "Dmx,B,00:00:x1:000,1,↑↑↑,E,1.00,0.00,0.00,0.00,1" << false << 0 << 0 << "";
        QTest::newRow("duration 1e303") << "Dmx,B,00:00:01:000,1,↑↑↑,E,1e303,0.00,0.00,0.00,1" << false << 0 << 0 << "";
        QTest::newRow("duration nan") << "Dmx,B,00:00:01:000,1,↑↑↑,E,nan,0.00,0.00,0.00,1" << false << 0 << 0 << "";
        QTest::newRow("negative cycle") << "Dmx,B,00:00:01:000,1,→,E,1.00,0.00,0.00,-2.00,3" << false << 0 << 0 << "";
        // 1,000 s repeated 2,000,000 times is 2 × 10^9 seconds.
        QTest::newRow("repeats past the longest show")
            << "Dmx,B,00:00:01:000,1,→,E,1.00,0.00,0.00,1000.00,2000000" << false << 0 << 0 << "";
    }
    void cueRows()
    {
        QFETCH(QString, line);
        QFETCH(bool, read);
        QFETCH(int, time);
        QFETCH(int, end);
        QFETCH(QString, mode);
        // A fresh cue per row; its fields are only checked when the row is read.
        autofire_cue cue;
        QCOMPARE(parse_autofire_cue(line, cue), read);
        if (!read)
            return;
        // A read cue starts in state 0, and the mode is read back in its spaced form.
        QCOMPARE(cue.state, 0);
        QCOMPARE(cue.time, time);
        QCOMPARE(cue.time_end, end);
        QCOMPARE(cue.text[4], mode);
        // text has a twelfth entry, which stays empty even for rows of exactly eleven fields.
        QCOMPARE(cue.text[11], QString());
    }

    void manyRowsShowWaitOnce()
    {
        QByteArray csv("header\n");
        // The seconds field counts 00 to 59 over and over, so times repeat; each of the 2,001 rows
        // is kept.
        for (int i = 0; i < 2001; ++i)
            csv += QStringLiteral("Pyro,C,00:00:%1:000,001,↑↑↑, ,0.10,0.00,0.00,0.00,1\n").arg(i % 60, 2, 10, QLatin1Char('0')).toUtf8();
        // A row of two fields is skipped, and so is the first line: 2,001 cues remain.
        csv += "Pyro,short\n";
        const QString path = f.show_path(QStringLiteral("many"), QStringLiteral(".csv"));
        QVERIFY(write_file(path, csv));
        int waits = 0;
        QList<autofire_cue> cues;
        // The wait callback runs once for the whole long list, not once per batch of rows.
        QVERIFY(read_autofire_cue_list(path, cues, [&waits] { ++waits; }));
        QCOMPARE(waits, 1);
        QCOMPARE(cues.size(), 2001);
    }

    // Selected, a show with a long list says "wait..." once while it loads beside the loop.
    void manyRowsSayWaitWhileTheShowLoads()
    {
        QByteArray csv("header\n");
        for (int i = 0; i < 2001; ++i)
            csv += QStringLiteral("Dmx,B,00:00:%1:000,1,↑↑↑,E,1.00,0.00,0.00,0.00,1\n").arg(i % 60, 2, 10, QLatin1Char('0')).toUtf8();
        // Only a cue list is written; this show has no download file.
        QVERIFY(write_file(f.show_path(QStringLiteral("many"), QStringLiteral(".csv")), csv));
        f.select(QStringLiteral("many"));
        // "wait..." is said exactly once while the long list loads.
        QCOMPARE(f.statusLines().count(QStringLiteral("wait...")), 1);
        QVERIFY(autofire_cue_list.isEmpty());   // read, but with no download file there is nothing to list
    }

    void wavHeaders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("playable");
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("timeMax");
        QTest::addColumn<int>("cutFromMs");   // the length the header gives to music cut short
        // 176,400 data bytes at 176,400 bytes per second make 1,000 ms; samples start at 44.
        QTest::newRow("16-bit stereo, one second") << wav(16, 176400, 176400) << true << 44 << 1000 << 0;
        QTest::newRow("LIST chunk before data")
            << wav(16, 176400, 17640, QByteArray("LIST\x04\0\0\0abcd", 12)) << true << 36 + 12 + 8 << 100 << 0;
        // 24-bit samples are found and timed (264,600 / 264,600 = 1,000 ms) but not playable.
        QTest::newRow("24-bit samples") << wav(24, 264600, 264600) << false << 44 << 1000 << 0;
        // A byte rate of zero gives no length and is not playable.
        QTest::newRow("byte rate 0") << wav(16, 0, 176400) << false << 44 << 0 << 0;
        // Thirty bytes end before the data tag, so no data is found and the head length is 0.
        QTest::newRow("header shorter than 44 bytes") << wav(16, 176400, 0).left(30) << false << 0 << 0 << 0;
        // Without a data tag no samples are found at all.
        QTest::newRow("no data tag") << QByteArray(wav(16, 176400, 0)).replace("data", "junk") << false << 0 << 0 << 0;
        // 108 bytes: byte rate 1 and a data size of 0xFFFFFF00 would give a negative length.
        QTest::newRow("byte rate 1, data past the end")
            << with_le32(with_le32(wav(16, 176400, 64), 28, 1), 40, 0xFFFFFF00u) << false << 44 << 0 << 0;
        QTest::newRow("data size past the end is cut to the file")
            << with_le32(wav(16, 176400, 17640), 40, 0xFFFFFF00u) << true << 44 << 100 << 24347885;
        QTest::newRow("five seconds of which 1.4 s are in the file")
            << wav(16, 176400, 882000).left(44 + 246960) << true << 44 << 1400 << 5000;
        QTest::newRow("length left open by a streaming writer")
            << with_le32(wav(16, 176400, 17640), 40, 0xFFFFFFFFu) << true << 44 << 100 << 0;
        QTest::newRow("sample rate of 1 GHz")
            << with_le32(with_le32(wav(16, 176400, 64), 24, 1000000000u), 28, 4000000000u) << false << 44 << 0 << 0;
        QByteArray many = wav(16, 176400, 64);
        // The channel count at offset 22 becomes 65,535.
        qToLittleEndian(quint16(65535), many.data() + 22);
        QTest::newRow("65535 channels") << many << false << 44 << 0 << 0;
    }
    void wavHeaders()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, playable);
        QFETCH(int, head);
        QFETCH(int, timeMax);
        QFETCH(int, cutFromMs);
        // The buffer reads the test's bytes without any file.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const WavHeaderReading reading = read_wav_header(buffer);
        QCOMPARE(reading.playable, playable);
        // data_found holds exactly when a head length was found, which the rows encode as head >
        // 0.
        QCOMPARE(reading.data_found, head > 0);
        QCOMPARE(reading.head_length, head);
        QCOMPARE(reading.time_max, timeMax);
        if (playable) {
            // 2 channels × 44,100 samples × 2 bytes / 25 = 7,056 bytes, a 25th of a second of
            // 16-bit stereo.
            QCOMPARE(reading.buffer_size, 2 * 44100 * 2 / 25);
            QCOMPARE(reading.format, kAfmtS16Le);
            QCOMPARE(reading.cut_from_ms, cutFromMs);
        }
    }

    // A show whose music ends before its header says loads, and the status line says, in the
    // catalogue's language, how much music there is of how much.
    void musicCutShort_data()
    {
        QTest::addColumn<QString>("catalogue");   // empty: none
        QTest::addColumn<QString>("line");
        QTest::newRow("English") << QString() << "Music file cut short:\n00:00:01:400 of 00:00:05:000";
        QTest::newRow("Chinese") << "Chinese.qm" << QString::fromUtf8("音乐文件被截断：\n00:00:01:400 / 00:00:05:000");
    }
    void musicCutShort()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, line);
        QTranslator translator;
        QVERIFY(install_catalogue(translator, catalogue));
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        const QString music = f.show_path(QStringLiteral("demo"), QStringLiteral(".wav"));
        const QString lister = f.root.filePath(QStringLiteral("autofire/readfilename"));
        // The same music as the "five seconds of which 1.4 s" header row: 1.4 s of a 5 s header.
        QVERIFY(write_file(music, wav(16, 176400, 882000).left(44 + 246960)));
        // The fixture's window saves its current project as it goes: it ends before the file is laid.
        f.window.reset();
        // The window is already gone, so nothing overwrites the current project before the new
        // window starts.
        QVERIFY(write_file(f.root.filePath(QStringLiteral("autofire/current_proj")), "[W]demo"));
        QFile::remove(lister);
        // QFile::copy will not overwrite, hence the removal first; the sample root's readfilename
        // is used.
        QVERIFY(QFile::copy(SOURCE_ROOT "/tools/sample_root/autofire/readfilename", lister));
        f.window = std::make_unique<MainWindow>();
        // The new window's side jobs finish before the autofire page is opened.
        settle_side_jobs();
        f.click("pushButton_main_autofire");
        f.wait_for_load();
        // The files are removed only after the show has loaded.
        QFile::remove(lister);
        QFile::remove(music);

        QCOMPARE(f.text("label_play_name"), QStringLiteral("demo"));
        QCOMPARE(dot_row, 63);
        QVERIFY(!no_wav_file);
        // 1,400 ms shown as 00:00:01:400, the part of the music that is there.
        QCOMPARE(f.text("label_time_length"), QStringLiteral("00:00:01:400"));
        QCOMPARE(f.statusLines().last(), line);
        QCOMPARE(f.text("label_info"), line);
    }
};

// QTEST_MAIN builds the application object the window and the translators need, then runs every
// private slot.
QTEST_MAIN(TestShowLoading)
#include "tst_show_loading.moc"
