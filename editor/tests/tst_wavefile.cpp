// The music track: WAV header reading, the waveform workers and the player controls.

#include "gui/cuegui.h"
#include "gui/wavefile.h"
#include "gui/waverun.h"
#include "gui/wavethread.h"
#include "model/globals.h"
#include "recordingplayer.h"
#include "testseams.h"
#include "wavfixture.h"
#include "waitfor.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

// Qt Test suite for the music track: WAV header checks, the waveform workers, and the player
// controls of WaveFile. Each test gets a fresh WaveFile from init, wired to the member buttons,
// slider, time edit, spin box, a new CueGui timeline and a RecordingPlayer that logs calls as
// strings, and cleanup deletes it. Tests pass settings through globals (music_Path, music_Offset,
// music_Boots, play_State, project_Dir) that the track reads, so each test sets the ones it
// depends on. Waveform tests write a file with write_Wav, call open_Wave, and collect the point
// vectors sent through set_Music_Data_Sig until cue_Show_Sig marks the end of the computation.
Q_DECLARE_METATYPE(WavSpec)

namespace {

/** The points one computation sent, in arrival order of the pieces. */
struct Waveform {
    // x is the show time of each point in seconds; y is the peak drawn for it, and y2 mirrors it
    // below the axis (the known-signal test expects y2 == -y).
    QVector<double> x, y, y2;
    // Counts set_Music_Data_Sig emissions, so a test can check how many pieces the track was split
    // into.
    int pieces = 0;
};

QByteArray silence(const WavSpec &spec, double seconds)
{
    // Whole frames only, e.g. 16-bit stereo at 44100 Hz for 1.5 s: int(66150) × 2 × 2 = 264600
    // bytes.
    const int bytes = int(seconds * spec.rate) * spec.channels * (spec.bits / 8);
    // 8-bit WAV samples are unsigned, so 128 is the zero line; wider samples are signed and use 0.
    return QByteArray(bytes, spec.bits == 8 ? char(128) : char(0));
}

/** One sample of a layout holding value: 8-bit ones in their own scale, others in the 16-bit
 *  scale; float ones hold value + 0.5 of 32767, so that full scale 1.0 reads as 32767. The low
 *  byte of a 24-bit sample is noise the waveform leaves out. */
QByteArray sample_Bytes(int format, int bits, int value)
{
    if (bits == 8)
        return QByteArray(1, char(value + 128));
    // Format 3 is IEEE float; the float's bits are written as a little-endian 32-bit word.
    if (format == 3) {
        const float f = (value + 0.5f) / 32767.0f;
        QByteArray bytes(4, 0);
        qToLittleEndian<quint32>(qFromUnaligned<quint32>(&f), bytes.data());
        return bytes;
    }
    // The 16-bit value goes in the top two bytes after bits/8 - 2 filler bytes, e.g. 24-bit 300
    // gives 7f 2c 01 and 16-bit gives just the two value bytes.
    return QByteArray(bits / 8 - 2, char(0x7f)) + le16(quint16(qint16(value)));
}

} // namespace

// Members are shared by every test function; widgets outlive each test, while track, player and
// timeline are rebuilt in init.
class TestWaveFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reads_Header_data();
    void reads_Header();
    void refuses_Hostile_Header_data();
    void refuses_Hostile_Header();
    void waveform_Of_Known_Signal();
    void waveform_Of_Each_Sample_Layout_data();
    void waveform_Of_Each_Sample_Layout();
    void peak_Anywhere_In_Its_Step_data();
    void peak_Anywhere_In_Its_Step();
    void pieces_Of_Long_Track_data();
    void pieces_Of_Long_Track();
    void new_Computation_Drops_Old_Pieces();
    void unreadable_File_Still_Completes_data();
    void unreadable_File_Still_Completes();
    void destroyed_While_Computing();
    void cleared_While_Computing();
    void points_Nobody_Takes_Are_Freed();
    void play_At_data();
    void play_At();
    void open_Music_Button();
    void player_Loads_Music_After_Its_Waveform();
    void play_Music_Follows_Play_Line();
    void resync_Music_data();
    void resync_Music();
    void volume_Steps();
    void boots_Offset_Shown_Without_Recomputing();

private:
    /** Writes path and opens it in the track; waits for the computation's end. */
    Waveform load(const QString &path, const WavSpec &spec, const QByteArray &samples);

    QTemporaryDir dir;
    RecordingPlayer *player = nullptr;
    WaveFile *track = nullptr;
    // From what the tests click: buttons[0] opens music, buttons[1] plays, buttons[2] pauses and
    // buttons[4] steps the volume.
    QPushButton buttons[5];
    QSlider slider;
    QTimeEdit time_Edit;
    QSpinBox spin_Box;
    CueGui *timeline = nullptr;
};

void TestWaveFile::init()
{
    // music_Boots is not reset here; the tests that change it set it back themselves.
    music_Offset = 0;
    music_Path.clear();
    player = new RecordingPlayer;
    timeline = new CueGui;
    track = new WaveFile(nullptr, player);
    // The slider starts at volume 20, the value the volume button's cycle returns to.
    slider.setRange(0, 99);
    slider.setValue(20);
    // The spin box holds the gain, starting at 1, which the expected waveform values are computed
    // with.
    spin_Box.setRange(0, 10);
    spin_Box.setValue(1);
    track->init(&buttons[0], &buttons[1], &buttons[2], &buttons[3], &buttons[4], &slider, &time_Edit, &spin_Box,
                timeline);
}

void TestWaveFile::cleanup()
{
    // track may already be null after destroyed_While_Computing; deleting null does nothing. It
    // goes before timeline, which it was given in init.
    delete track;
    delete timeline;
}

// Collects every piece into one Waveform; the receiver owns the three vectors and deletes them
// after copying. A failed write or a 20 s timeout fails the test but still returns what was
// gathered.
Waveform TestWaveFile::load(const QString &path, const WavSpec &spec, const QByteArray &samples)
{
    Waveform wave;
    connect(track, &WaveFile::set_Music_Data_Sig, this,
            [&wave](QVector<double> *x, QVector<double> *y, QVector<double> *y2) {
                wave.x += *x;
                wave.y += *y;
                wave.y2 += *y2;
                ++wave.pieces;
                delete x;
                delete y;
                delete y2;
            });
    // QVERIFY returns from the enclosing function, which must return void, so it is wrapped in an
    // immediately called lambda.
    [&] { QVERIFY(write_Wav(path, spec, samples)); }();
    music_Path = path;
    // The spy exists before open_Wave so an early emission is not missed.
    QSignalSpy done(track, &WaveFile::cue_Show_Sig);
    track->open_Wave();
    [&] { QVERIFY(done.wait(20000)); }();
    // Later computations must not write into the local wave once it is returned.
    disconnect(track, &WaveFile::set_Music_Data_Sig, this, nullptr);
    return wave;
}

void TestWaveFile::reads_Header_data()
{
    QTest::addColumn<WavSpec>("spec");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("length");  // empty: refused

    WavSpec s;
    s.bits = 8;
    // The length string is hours:minutes:seconds:hundredths, so 1.5 s shows as 00:00:01:50.
    QTest::newRow("8-bit mono") << s << 1.0 << "00:00:01:00";
    s = WavSpec();
    s.channels = 2;
    s.rate = 44100;
    QTest::newRow("16-bit stereo") << s << 1.5 << "00:00:01:50";
    s = WavSpec();
    s.bits = 24;
    s.rate = 48000;
    QTest::newRow("24-bit mono") << s << 2.25 << "00:00:02:25";
    s = WavSpec();
    s.bits = 32;
    s.channels = 2;
    s.rate = 22050;
    QTest::newRow("32-bit stereo") << s << 0.5 << "00:00:00:50";
    s = WavSpec();
    s.bits = 32;
    s.format = 3;
    QTest::newRow("32-bit float") << s << 1.0 << "00:00:01:00";
    s = WavSpec();
    s.before_Fmt = wav_Chunk("JUNK", QByteArray(28, 0));
    QTest::newRow("JUNK before fmt") << s << 3.0 << "00:00:03:00";
    s = WavSpec();
    s.channels = 2;
    s.before_Fmt = wav_Chunk("junk", QByteArray(92, 0));
    QTest::newRow("junk in lower case") << s << 1.0 << "00:00:01:00";
    s = WavSpec();
    s.before_Fmt = wav_Chunk("LIST", QByteArray(10, 'x'));
    QTest::newRow("LIST before fmt") << s << 1.0 << "00:00:01:00";
    s = WavSpec();
    // A 7-byte LIST chunk has an odd size, so the reader must step over a pad byte; an 18-byte fmt
    // is longer than the basic 16 bytes.
    s.before_Data = wav_Chunk("fact", le32(8000)) + wav_Chunk("LIST", QByteArray(7, 'y'));
    s.fmt_Size = 18;
    QTest::newRow("odd chunk and long fmt before data") << s << 1.0 << "00:00:01:00";

    s = WavSpec();
    s.channels = 0;
    // Rows from here have an empty length and must be refused.
    QTest::newRow("no channels") << s << 1.0 << "";
    s = WavSpec();
    s.rate = 0;
    QTest::newRow("no sample rate") << s << 1.0 << "";
    s = WavSpec();
    s.bits = 4;
    QTest::newRow("4 bits") << s << 1.0 << "";
    s = WavSpec();
    s.bits = 12;
    QTest::newRow("12 bits") << s << 1.0 << "";
    s = WavSpec();
    s.declared_Data = 1000000;
    QTest::newRow("data past the end") << s << 1.0 << "";
    s = WavSpec();
    s.with_Data = false;
    QTest::newRow("no data chunk") << s << 1.0 << "";
    s = WavSpec();
    s.fmt_Size = 12;
    QTest::newRow("short fmt") << s << 1.0 << "";
}

void TestWaveFile::reads_Header()
{
    QFETCH(WavSpec, spec);
    QFETCH(double, seconds);
    QFETCH(QString, length);

    QSignalSpy lcd(track, &WaveFile::set_Lcd_Sig);
    const QString path = dir.filePath("music.wav");
    // A refused header sends no length to the LCD, starts no worker and leaves the length at 0.
    if (length.isEmpty()) {
        QVERIFY(write_Wav(path, spec, silence(spec, seconds)));
        music_Path = path;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("ERR:音乐读取失败:格式错误$"));
        track->open_Wave();
        QCOMPARE(lcd.count(), 0);
        QCOMPARE(track->worker_Count(), 0);
        QCOMPARE(track->music_Length(), 0);
        return;
    }
    const Waveform wave = load(path, spec, silence(spec, seconds));
    QCOMPARE(lcd.count(), 1);
    // Only the second argument is checked against the row; the first must be 2.
    QCOMPARE(lcd.at(0).at(0).toInt(), 2);
    QCOMPARE(lcd.at(0).at(1).toString(), length);
    QCOMPARE(track->music_Length(), int(seconds * 1000));
    // Only whole seconds become points, 100 per second: 1.5 s gives 100 and 0.5 s gives none.
    QCOMPARE(wave.x.size(), int(seconds) * 100);
    QVERIFY(std::all_of(wave.y.begin(), wave.y.end(), [](double v) { return v == 0; }));
    QCOMPARE(buttons[0].text(), QStringLiteral("music.wav"));
}

void TestWaveFile::refuses_Hostile_Header_data()
{
    QTest::addColumn<WavSpec>("spec");
    QTest::addColumn<int>("data_Bytes");

    // The byte rate wraps to 8 in 32 bits: a 60 s piece would map 257 GB of a 1 KB file.
    WavSpec s;
    // 12 channels × 2 bytes × 0x0AAAAAAB = 0x100000008, past 32 bits.
    s.channels = 12;
    s.rate = 0x0AAAAAAB;
    QTest::newRow("byte rate past 32 bits") << s << 1024;
    // The byte rate wraps to 1: 3 MB of data would last past an int of ms.
    s = WavSpec();
    s.bits = 8;
    s.rate = 0x20000001;
    QTest::newRow("byte rate wrapping to 1") << s << 3 * 1024 * 1024;
    s = WavSpec();
    s.rate = 999;
    QTest::newRow("rate below 1 kHz") << s << 1024;
    s = WavSpec();
    s.channels = 65;
    // 65 × 2 × 10 bytes is ten frames of 16-bit audio over 65 channels.
    QTest::newRow("65 channels") << s << 65 * 2 * 10;
    // 8-bit mono at 1 kHz: 2.2 million seconds of data lie past an int of ms.
    s = WavSpec();
    s.bits = 8;
    s.rate = 1000;
    // 2,200,000,000 ms is above the int maximum of 2,147,483,647.
    s.declared_Data = 2200000000;
    QTest::newRow("length past an int of ms") << s << 1024;
}

void TestWaveFile::refuses_Hostile_Header()
{
    QFETCH(WavSpec, spec);
    QFETCH(int, data_Bytes);
    const QString path = dir.filePath("hostile.wav");
    QVERIFY(write_Wav(path, spec, QByteArray(data_Bytes, '\x11')));
    // Only the last row declares its data size.
    if (spec.declared_Data > 0) {
        // A sparse file as long as the data chunk says.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // 44 is the size of the plain RIFF, fmt and data headers, so the file reaches the declared
        // end and only the length check can refuse it.
        QVERIFY(file.resize(44 + spec.declared_Data));
    }
    music_Path = path;
    QSignalSpy lcd(track, &WaveFile::set_Lcd_Sig);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("ERR:音乐读取失败:格式错误$"));
    track->open_Wave();
    QCOMPARE(lcd.count(), 0);
    QCOMPARE(track->worker_Count(), 0);
}

void TestWaveFile::waveform_Of_Known_Signal()
{
    // 16-bit stereo at 8 kHz: each 10 ms block of the first channel peaks at 300 × block,
    // the second channel is full scale and must not show.
    WavSpec spec;
    spec.channels = 2;
    QByteArray samples;
    for (int block = 0; block < 100; ++block) {
        for (int k = 0; k < 80; ++k) {
            samples += le16(quint16(qint16(k == 40 ? 300 * block : -2000)));
            samples += le16(quint16(32767));
        }
    }
    // The offset moves every x by 5 s and the gain of 2 doubles every peak.
    music_Offset = 5000;
    music_Boots = 2;
    const Waveform wave = load(dir.filePath("known.wav"), spec, samples);
    QCOMPARE(wave.x.size(), 100);
    for (int i = 0; i < 100; ++i) {
        // For i = 10: 3000 × 400 × 2 × 0.5 / 32768 = 36.6, drawn as 36.
        const double expected = std::trunc(300.0 * i * 400 * 2 * 0.5 / 32768);
        QCOMPARE(wave.x.at(i), 5.0 + i / 100.0);
        QCOMPARE(wave.y.at(i), expected);
        QCOMPARE(wave.y2.at(i), -expected);
    }
    // Restored so that later tests draw at gain 1.
    music_Boots = 1;
}

void TestWaveFile::waveform_Of_Each_Sample_Layout_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::newRow("8-bit stereo") << 1 << 8 << 2;
    QTest::newRow("16-bit mono") << 1 << 16 << 1;
    QTest::newRow("16-bit stereo") << 1 << 16 << 2;
    QTest::newRow("16-bit, 3 channels") << 1 << 16 << 3;
    QTest::newRow("24-bit stereo") << 1 << 24 << 2;
    QTest::newRow("32-bit float mono") << 3 << 32 << 1;
}

void TestWaveFile::waveform_Of_Each_Sample_Layout()
{
    QFETCH(int, format);
    QFETCH(int, bits);
    QFETCH(int, channels);
    WavSpec spec;
    spec.format = quint16(format);
    spec.bits = quint16(bits);
    spec.channels = quint16(channels);
    // Each 10 ms block of the first channel (8 kHz) peaks at rise × block; the other channels
    // are at full scale and must not show.
    const int rise = bits == 8 ? 1 : 300;
    // 32766 rather than 32767 keeps the float sample (32766.5 / 32767) below 1.0.
    const int full = bits == 8 ? 127 : 32766;
    QByteArray samples;
    for (int block = 0; block < 100; ++block) {
        for (int k = 0; k < 80; ++k) {
            // For block 0 the peak is 0, still above the baseline of -20 × rise.
            samples += sample_Bytes(format, bits, k == 40 ? rise * block : -20 * rise);
            for (int c = 1; c < channels; ++c)
                samples += sample_Bytes(format, bits, full);
        }
    }
    const Waveform wave = load(dir.filePath("layout.wav"), spec, samples);
    QCOMPARE(wave.x.size(), 100);
    // For i = 50 at 8 bits: 50 × 400 × 0.5 / 128 = 78.1, drawn as 78; at 16 bits 15000 × 200 /
    // 32768 = 91.5, drawn as 91.
    const double scale = bits == 8 ? 128 : 32768;
    for (int i = 0; i < 100; ++i)
        QCOMPARE(wave.y.at(i), std::trunc(rise * i * 400 * 0.5 / scale));
}

void TestWaveFile::peak_Anywhere_In_Its_Step_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    // 441 frames a step leave frames after the last whole group of sixteen samples; 10 frames
    // are fewer than a group.
    QTest::newRow("16-bit mono, 44.1 kHz") << 1 << 44100;
    QTest::newRow("16-bit stereo, 44.1 kHz") << 2 << 44100;
    QTest::newRow("16-bit mono, 1 kHz") << 1 << 1000;
    QTest::newRow("16-bit stereo, 1 kHz") << 2 << 1000;
}

void TestWaveFile::peak_Anywhere_In_Its_Step()
{
    // Each 10 ms step of the first channel peaks once at 300 × step - 15000 (below zero in the
    // first half) over -20000, at its first frame, its last, and places between; the second
    // channel is at full scale and must not show.
    QFETCH(int, channels);
    QFETCH(int, rate);
    WavSpec spec;
    spec.channels = quint16(channels);
    spec.rate = rate;
    // 441 frames a step at 44.1 kHz, 10 at 1 kHz.
    const int step = rate / 100;
    // Step 0 peaks at its first frame, step 1 at its last, and step 2 at 74 of 441 or 4 of 10.
    const auto peak_Frame = [step](int i) { return i == 0 ? 0 : i == 1 ? step - 1 : (i * 37) % step; };
    QByteArray samples;
    for (int i = 0; i < 100; ++i) {
        for (int k = 0; k < step; ++k) {
            // For i below 50 the peak is negative but still above -20000, so the drawn value is
            // the signed maximum and not the largest magnitude.
            samples += le16(quint16(qint16(k == peak_Frame(i) ? 300 * i - 15000 : -20000)));
            if (channels == 2)
                samples += le16(quint16(32767));
        }
    }
    const Waveform wave = load(dir.filePath("peaks.wav"), spec, samples);
    QCOMPARE(wave.y.size(), 100);
    // For i = 0: -15000 × 200 / 32768 = -91.5, truncated toward zero to -91.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(wave.y.at(i), std::trunc((300.0 * i - 15000) * 400 * 0.5 / 32768));
}

void TestWaveFile::pieces_Of_Long_Track_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("points");

    // In each row the piece count is the whole minutes plus one: 150.5 s gives 3, 120 s gives 3,
    // 660 s gives 12; the trailing half second gives no points.
    QTest::newRow("150.5 s") << 150.5 << 3 << 15000;
    QTest::newRow("exactly 120 s") << 120.0 << 3 << 12000;
    QTest::newRow("11 minutes") << 660.0 << 12 << 66000;
}

void TestWaveFile::pieces_Of_Long_Track()
{
    QFETCH(double, seconds);
    QFETCH(int, pieces);
    QFETCH(int, points);

    // 8-bit mono: 255 draws at 198, 128 at 0.
    WavSpec spec;
    spec.bits = 8;
    QByteArray samples = silence(spec, seconds);
    // One full-scale byte every 80 bytes puts one peak in each 10 ms step at 8 kHz.
    for (int i = 0; i < samples.size(); i += 80)
        samples[i] = char(255);
    const Waveform wave = load(dir.filePath("long.wav"), spec, samples);
    QCOMPARE(wave.pieces, pieces);
    // Point i lies at i / 100 whole seconds plus the remainder in hundredths, e.g. i = 12345 at
    // 123.45 s.
    QCOMPARE(wave.x.size(), points);
    // The pieces reach the timeline in time order, whichever worker finishes first.
    for (int i = 0; i < wave.x.size(); ++i)
        QCOMPARE(wave.x.at(i), double(i / 100) + (i % 100) / 100.0);
    // trunc(127 × 400 × 0.5 / 128) = trunc(198.4) = 198.
    QVERIFY(std::all_of(wave.y.begin(), wave.y.end(), [](double v) { return v == 198; }));
    QCOMPARE(track->worker_Count(), 0);
}

void TestWaveFile::new_Computation_Drops_Old_Pieces()
{
    WavSpec spec;
    spec.bits = 8;
    QByteArray samples = silence(spec, 20 * 60);
    for (int i = 0; i < samples.size(); i += 80)
        samples[i] = char(255);
    const QString path = dir.filePath("long.wav");
    QVERIFY(write_Wav(path, spec, samples));
    music_Path = path;
    // 20 minutes of 8-bit mono at 8 kHz is 9.6 MB, long enough for the gain change below to start
    // while these workers still run.
    track->open_Wave();  // gain 1: 198

    Waveform wave;
    // clear_Data_Sig comes when the computation restarts, so only the second computation's pieces
    // remain in wave.
    connect(track, &WaveFile::clear_Data_Sig, this, [&wave] { wave = Waveform(); });
    connect(track, &WaveFile::set_Music_Data_Sig, this,
            [&wave](QVector<double> *x, QVector<double> *y, QVector<double> *y2) {
                wave.x += *x;
                wave.y += *y;
                ++wave.pieces;
                delete x;
                delete y;
                delete y2;
            });
    QSignalSpy done(track, &WaveFile::cue_Show_Sig);
    // The spin box change alone starts the new computation; open_Wave is not called again.
    spin_Box.setValue(3);  // recomputes at gain 3 while the first workers run
    QVERIFY(done.wait(30000));
    WAIT_COMPARE(track->worker_Count(), 0);
    // The first computation never reports completion once it is replaced.
    QCOMPARE(done.count(), 1);
    // 20 whole minutes plus one, the same count rule as pieces_Of_Long_Track.
    QCOMPARE(wave.pieces, 21);
    QCOMPARE(wave.x.size(), 20 * 60 * 100);
    for (double v : qAsConst(wave.y))
        QCOMPARE(v, 595.0);  // trunc(127 × 400 × 3 × 0.5 / 128)
}

void TestWaveFile::unreadable_File_Still_Completes_data()
{
    QTest::addColumn<int>("file_Bytes");
    QTest::addColumn<QString>("logged");
    QTest::newRow("gone") << -1 << "ERR:打开文件失败,num:0$";
    QTest::newRow("shorter than its header says") << 44 + 1000 << "ERR:read failed,num:0$";
}

void TestWaveFile::unreadable_File_Still_Completes()
{
    QFETCH(int, file_Bytes);
    QFETCH(QString, logged);
    const QString path = dir.filePath(file_Bytes < 0 ? "gone.wav" : "short.wav");
    if (file_Bytes >= 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(file_Bytes));
    }
    WavHeader header;
    header.channels = 1;
    header.sample_Rate = 8000;
    header.bits = 16;
    header.data_Pos = 44;
    header.data_Size = 16000;
    // 16000 bytes is one second of 16-bit mono at 8 kHz, so the short file holds only 1000 of
    // them.
    auto run = std::make_shared<WaveRun>(path, header, 0, 1);
    WaveThread worker(run);
    QSignalSpy completed(&worker, &WaveThread::delete_Thread_Sig);
    QSignalSpy points(&worker, &WaveThread::set_Music_Data_Sig);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(logged));
    // The counts are checked right after the call, so child_Start must finish its work on this
    // thread.
    worker.child_Start();
    // The worker still signals completion after a failed open or read, and sends no points.
    QCOMPARE(completed.count(), 1);
    QCOMPARE(points.count(), 0);
}

void TestWaveFile::destroyed_While_Computing()
{
    WavSpec spec;
    const QString path = dir.filePath("long.wav");
    QVERIFY(write_Wav(path, spec, silence(spec, 30 * 60)));
    music_Path = path;
    track->open_Wave();
    QVERIFY(track->worker_Count() > 0);
    // 30 minutes of 16-bit mono is 28.8 MB, so workers are still running when the track is
    // deleted.
    delete track;  // stops and waits for its workers
    track = nullptr;
    // Lets pending deferred deletions run after the track is gone.
    QTest::qWait(50);  // the finished threads are deleted
}

void TestWaveFile::cleared_While_Computing()
{
    // The show is closed while its waveform is computed: nothing of it reaches the empty timeline.
    WavSpec spec;
    const QString path = dir.filePath("long.wav");
    QVERIFY(write_Wav(path, spec, silence(spec, 10 * 60)));
    music_Path = path;
    QSignalSpy done(track, &WaveFile::cue_Show_Sig);
    track->open_Wave();
    QVERIFY(track->worker_Count() > 0);
    // The length drops to 0 at once, while the workers wind down afterwards.
    track->clear_Music();
    QCOMPARE(track->music_Length(), 0);
    WAIT_COMPARE(track->worker_Count(), 0);
    // Delivers any points already queued, so the empty-graph check also covers late pieces.
    QCoreApplication::processEvents();
    QCOMPARE(timeline->graph(0)->dataCount(), 0);
    QCOMPARE(done.count(), 0);
}

void TestWaveFile::points_Nobody_Takes_Are_Freed()
{
    // The points own their vectors; with no receiver they are freed (the sanitizer build's leak
    // check sees it).
    WavSpec spec;
    const QString path = dir.filePath("unseen.wav");
    QVERIFY(write_Wav(path, spec, silence(spec, 150)));
    music_Path = path;
    QSignalSpy done(track, &WaveFile::cue_Show_Sig);
    // No slot is connected to set_Music_Data_Sig here; the test needs the computation to finish
    // without a receiver.
    track->open_Wave();
    QVERIFY(done.wait(20000));
}

void TestWaveFile::play_At_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("new_State");
    QTest::addColumn<QStringList>("calls");

    // Music from show time 5 s, 10 s long.
    QTest::newRow("outside, reaches the music") << 1 << 5000 << 0 << QStringList{"position:0", "play"};
    QTest::newRow("playing, moves") << 0 << 8000 << 0 << QStringList{"position:3000", "play"};
    QTest::newRow("outside, before the music") << 1 << 4000 << 1 << QStringList{"stop"};
    QTest::newRow("playing, before the music") << 0 << 4000 << 1 << QStringList{"stop"};
    // 15000 is offset plus length; playback stops but the state stays at playing.
    QTest::newRow("playing, past the end") << 0 << 15000 << 0 << QStringList{"stop"};
    QTest::newRow("paused, inside") << 2 << 7000 << 2 << QStringList{"position:2000"};
    QTest::newRow("paused, before the music") << 2 << 4000 << 2 << QStringList{"stop"};
    QTest::newRow("stopped, inside") << 3 << 6000 << 3 << QStringList{"position:1000"};
    QTest::newRow("stopped, before the music") << 3 << 0 << 3 << QStringList{"stop"};
}

void TestWaveFile::play_At()
{
    QFETCH(int, state);
    QFETCH(int, ms);
    QFETCH(int, new_State);
    QFETCH(QStringList, calls);

    WavSpec spec;
    music_Offset = 5000;
    load(dir.filePath("ten.wav"), spec, silence(spec, 10));
    QCOMPARE(track->music_Length(), 10000);
    // Set after load, so the waveform's completion cannot change it before play_At.
    play_State = quint8(state);
    player->calls.clear();
    track->play_At(ms);
    QCOMPARE(int(play_State), new_State);
    QCOMPARE(player->calls, calls);
}

void TestWaveFile::open_Music_Button()
{
    QVERIFY(QDir(dir.path()).mkpath("show/download"));
    // The chosen file is copied into the download folder beside the project file.
    project_Dir = dir.filePath("show/show.pro");
    WavSpec spec;
    const QString chosen = dir.filePath("song.wav");
    QVERIFY(write_Wav(chosen, spec, silence(spec, 2)));
    // An empty answer stands for a cancelled file dialog.
    FakeFilePicker picker;
    picker.answer = chosen;
    QSignalSpy done(track, &WaveFile::cue_Show_Sig);

    buttons[0].click();
    const QString copy = dir.filePath("show/download/song.wav");
    QCOMPARE(music_Path, copy);
    QCOMPARE(player->calls.last(), QStringLiteral("stop"));
    QCOMPARE(buttons[0].text(), QStringLiteral("song.wav"));
    QVERIFY(buttons[3].styleSheet().startsWith("QPushButton{border-image:url(:/icon/icon/10.1.png);}"));
    QVERIFY(!buttons[2].isEnabled());
    QVERIFY(done.wait(10000));
    QCOMPARE(track->music_Length(), 2000);
    // The player gets the copy only after the waveform finishes.
    WAIT_COMPARE(player->calls.last(), "media:" + copy);

    // Cancelling keeps the music that was open.
    picker.answer.clear();
    // After cancelling, the test still waits for one more completed computation.
    buttons[0].click();
    QCOMPARE(music_Path, copy);
    QVERIFY(done.wait(10000));
}

void TestWaveFile::player_Loads_Music_After_Its_Waveform()
{
    // The player's load reads the file too: it waits until the waveform is done, unless the
    // music is played before.
    QVERIFY(QDir(dir.path()).mkpath("show/download"));
    project_Dir = dir.filePath("show/show.pro");
    WavSpec spec;
    FakeFilePicker picker;
    QSignalSpy done(track, &WaveFile::cue_Show_Sig);
    for (const char *name : {"first.wav", "second.wav"}) {
        picker.answer = dir.filePath(name);
        QVERIFY(write_Wav(picker.answer, spec, silence(spec, 90)));
    }

    picker.answer = dir.filePath("first.wav");
    player->calls.clear();
    buttons[0].click();
    QVERIFY(track->worker_Count() > 0);
    QCOMPARE(player->calls, QStringList{"stop"});
    QVERIFY(done.wait(10000));
    // stop comes at the click; the media load follows the waveform's end.
    WAIT_COMPARE(player->calls, (QStringList{"stop", "media:" + music_Path}));

    // Played while its waveform is computed: loaded first, and only once.
    picker.answer = dir.filePath("second.wav");
    timeline->set_Play_Line(1000);
    player->calls.clear();
    buttons[0].click();
    QVERIFY(track->worker_Count() > 0);
    buttons[1].click();
    // Playing during the computation loads the media right away, before seeking and playing.
    const QStringList played{"stop", "media:" + music_Path, "position:1000", "play"};
    QCOMPARE(player->calls, played);
    QVERIFY(done.wait(10000));
    // Two passes deliver queued events, so a second load would appear in the calls.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(player->calls, played);
    buttons[3].click();
}

void TestWaveFile::play_Music_Follows_Play_Line()
{
    WavSpec spec;
    music_Offset = 2000;
    load(dir.filePath("ten.wav"), spec, silence(spec, 10));
    timeline->set_Play_Line(4500);
    player->calls.clear();
    buttons[1].click();
    QCOMPARE(int(play_State), 0);
    // While playing, the play button is disabled.
    QCOMPARE(player->calls, (QStringList{"position:2500", "play"}));
    QVERIFY(!buttons[1].isEnabled());
    QVERIFY(buttons[1].styleSheet().startsWith("QPushButton{border-image:url(:/icon/icon/8.1.png);}"));

    buttons[2].click();
    QCOMPARE(int(play_State), 2);
    QVERIFY(!buttons[2].isEnabled());
    QVERIFY(buttons[1].isEnabled());

    timeline->set_Play_Line(1000);
    player->calls.clear();
    buttons[1].click();
    QCOMPARE(int(play_State), 1);
    QCOMPARE(player->calls, QStringList{"stop"});
}

void TestWaveFile::resync_Music_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("position");  // of the player, music ms
    QTest::addColumn<int>("show_Ms");
    QTest::addColumn<QStringList>("calls");

    // Music from show time 5 s.
    QTest::newRow("in step") << 0 << 3000 << 8040 << QStringList();
    QTest::newRow("50 ms behind") << 0 << 2950 << 8000 << QStringList();
    // 2949 is 51 ms behind 3000; the seek goes to 3020, 20 ms past the show's music time, the same
    // target used when the player is ahead.
    QTest::newRow("51 ms behind") << 0 << 2949 << 8000 << QStringList{"position:3020"};
    QTest::newRow("ahead") << 0 << 3100 << 8000 << QStringList{"position:3020"};
    // Show time before the music and a paused state both leave the player alone.
    QTest::newRow("before the music") << 0 << 0 << 4000 << QStringList();
    QTest::newRow("paused") << 2 << 0 << 8000 << QStringList();
}

void TestWaveFile::resync_Music()
{
    QFETCH(int, state);
    QFETCH(int, position);
    QFETCH(int, show_Ms);
    QFETCH(QStringList, calls);

    music_Offset = 5000;
    play_State = quint8(state);
    player->at = position;
    player->calls.clear();
    track->resync_Music(show_Ms);
    QCOMPARE(player->calls, calls);
}

void TestWaveFile::volume_Steps()
{
    QList<int> steps;
    for (int i = 0; i < 4; ++i) {
        // From 20 the clicks step 50, 80, 0 and back to 20, each setting the slider.
        buttons[4].click();
        steps << slider.value();
    }
    // Each slider change also goes to the player as a volume call.
    QCOMPARE(steps, (QList<int>{50, 80, 0, 20}));
    QVERIFY(QFile::exists(":/icon/icon/2.1.png"));
    QCOMPARE(player->calls.last(), QStringLiteral("volume:20"));
    QCOMPARE(buttons[4].styleSheet(),
             QStringLiteral("QPushButton {border-image:url(:/icon/icon/2.png);}QPushButton:hover{border-image:url("
                            ":/icon/icon/2.2.png);}QPushButton:pressed {border-image:url(:/icon/icon/2.1.png);}"));
    // Setting the slider directly also reaches the player and changes the button's icon.
    slider.setValue(70);
    QCOMPARE(player->calls.last(), QStringLiteral("volume:70"));
    QVERIFY(buttons[4].styleSheet().contains("/4.png"));
}

void TestWaveFile::boots_Offset_Shown_Without_Recomputing()
{
    music_Boots = 1;
    music_Offset = 0;
    QSignalSpy cleared(track, &WaveFile::clear_Data_Sig);
    WavSpec spec;
    const QString path = dir.filePath("ten.wav");
    QVERIFY(write_Wav(path, spec, silence(spec, 1)));
    music_Path = path;
    // Shows gain 4 and offset 7 s in the widgets without clearing or recomputing, and without
    // changing the globals.
    track->set_Boots_Offset(4, 7000);
    QCOMPARE(spin_Box.value(), 4);
    QCOMPARE(time_Edit.time(), QTime(0, 0, 7));
    QCOMPARE(cleared.count(), 0);
    QCOMPARE(music_Boots.load(), 1);
    QCOMPARE(music_Offset.load(), 0);

    // The handlers are connected again afterwards.
    QSignalSpy done(track, &WaveFile::cue_Show_Sig);
    // A user edit of the time sets the offset in ms, clears the waveform and recomputes it.
    time_Edit.setTime(QTime(0, 0, 9));
    QCOMPARE(music_Offset.load(), 9000);
    QCOMPARE(cleared.count(), 1);
    QVERIFY(done.wait(10000));
}

QTEST_MAIN(TestWaveFile)
#include "tst_wavefile.moc"
