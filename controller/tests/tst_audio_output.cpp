// Audio output: the PC sink's real-rate queue, opening and closing the device with the mixer
// commands, the feed that keeps the device filled up to a lead ahead of the show clock under
// jittered ticks and show moves, the end of the music, music the device cannot take, a device
// that takes nothing, and the volume slider.

#include "sidejobs.h"
#include "show/audio_output.h"
#include "sim/audio_sink_pc.h"
#include "hw/commandrunner.h"
#include "app/globals.h"
#include "app/mainwindow.h"
#include "bytesread.h"
#include "libraryroot.h"
#include "simboard_fixture.h"

#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/soundcard.h>

namespace {

// A device that says it has room but takes nothing (or fails), and counts the attempts.
struct StuckSink : AudioSink
{
    int result = 0;
    int writes = 0;
    int open(int, int, int) override { return 3; }
    void close() override {}
    bool isOpen() const override { return true; }
    int blockSize() override { return 4096; }
    int freeBytes() override { return 65536; }
    int write(const char *, int) override { ++writes; return result; }
};

} // namespace

class TestAudioOutput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sinkPlaysAtTheRealRate();
    void sinkRefusesFormatsItCannotPlay();
    void deviceOpenAndCloseDriveTheMixer();
    void volumeZeroIsALevel();
    void firstPieceAtOpening_data();
    void firstPieceAtOpening();
    void feedFillsUpToTheLead();
    void jitteredTicksFeedContiguousMusic_data();
    void jitteredTicksFeedContiguousMusic();
    void musicIsReadBesideTheLoop();
    void showMoves_data();
    void showMoves();
    void musicEnded();
    void unplayablePieceSizes_data();
    void unplayablePieceSizes();
    void deviceThatTakesNothingEndsTheRefill_data();
    void deviceThatTakesNothingEndsTheRefill();
    void volumeSlider();

private:
    void writeMusic(int channels, int rate, int bits, int ms);
    void writeCountingMusic(int ms);
    void useMusic(const QByteArray &samples);
    QVector<int> recordedPieces() const;
    QVector<int> recordedFrames() const;
    int playedFrames();
    void tick(int clockMs, int showMs);
    QStringList commands() const;

    QScopedPointer<QTemporaryDir> root;
    SimBoardFixture board;
    PcAudioSink sink;
    QScopedPointer<MainWindow> window;
    int showTime = 0;
};

namespace {

int frameAt(int ms)
{
    return int(qint64(ms) * 44100 / 1000);
}

// Places where the recorded frames do not follow one another.
int jumps(const QVector<int> &frames)
{
    int count = 0;
    for (int at = 1; at < frames.size(); ++at)
        count += frames.at(at) != frames.at(at - 1) + 1;
    return count;
}

} // namespace

void TestAudioOutput::init()
{
    root.reset(new QTemporaryDir);
    qputenv("TESSARON_ROOT", root->path().toUtf8());
    QVERIFY(install_device_libraries(root->path()));
    init_data_paths();
    board.setUp();
    sink.setRecordPath(root->filePath("played.pcm"));
    set_audio_sink(&sink);
    volume = 50;
    p_dsp = -1;
    dot_len_max = 60000;
    no_wav_file = false;
    showTime = 0;
    window.reset(new MainWindow);
    settle_side_jobs();
    QFile::remove(CommandRunner::logPath());
}

void TestAudioOutput::cleanup()
{
    close_audio_play_device();
    sink.close();
    take_show_music_file(nullptr, {});
    window.reset();
    set_audio_sink(nullptr);
    board.tearDown();
}

// Music whose every 40 ms piece is filled with its own number, so that what the device got
// tells which pieces were played.
void TestAudioOutput::writeMusic(int channels, int rate, int bits, int ms)
{
    const int bytesPerSecond = channels * rate * bits / 8;
    wav_channels = channels;
    wav_sample_rate = rate;
    wav_bits = bits;
    wav_bitrate = bytesPerSecond;
    wav_format = bits == 16 ? AFMT_S16_LE : AFMT_U8;
    wav_buffer_size = bytesPerSecond / 25;
    wav_head_length = 44;
    wav_time_max = ms;
    QByteArray data;
    for (int piece = 0; piece < ms / 40; ++piece)
        data.append(QByteArray(wav_buffer_size, char(piece)));
    useMusic(data);
}

// The music file of samples after a 44-byte header, taken as the loader takes it.
void TestAudioOutput::useMusic(const QByteArray &samples)
{
    QFile file(root->filePath("music.wav"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(44, '\0'));
    file.write(samples);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::shared_ptr<const MusicFile> music = MusicFile::keep(file, 44);
    QVERIFY(music);
    take_show_music_file(music, music->read(0, music_ahead_bytes(wav_bitrate, wav_channels * wav_bits / 8)));
}

// 16-bit stereo music at 44.1 kHz whose frame i holds i (low half left, high half right), so
// that the recording tells every frame the device got.
void TestAudioOutput::writeCountingMusic(int ms)
{
    writeMusic(2, 44100, 16, 0);
    wav_time_max = ms;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (int frame = 0; frame < qint64(ms) * 44100 / 1000; ++frame)
        out << quint16(frame & 0xFFFF) << quint16(frame >> 16);
    useMusic(data);
}

QVector<int> TestAudioOutput::recordedFrames() const
{
    QFile record(root->filePath("played.pcm"));
    if (!record.open(QIODevice::ReadOnly))
        return {};
    QDataStream in(&record);
    in.setByteOrder(QDataStream::LittleEndian);
    QVector<int> frames;
    while (!in.atEnd()) {
        quint16 low = 0, high = 0;
        in >> low >> high;
        frames << (int(high) << 16 | low);
    }
    return frames;
}

// Frames the device has played since it was opened: the index of the recorded frame it plays now.
int TestAudioOutput::playedFrames()
{
    return int((sink.bytesWritten() - sink.queuedBytes()) / 4);
}

// One pass of the player: the board clock moves on by clockMs, the show time by showMs.
void TestAudioOutput::tick(int clockMs, int showMs)
{
    board.clock.advance(clockMs);
    showTime += showMs;
    board.await_show_reads();
    window->pcm_data_process(showTime);
}

QVector<int> TestAudioOutput::recordedPieces() const
{
    QFile record(root->filePath("played.pcm"));
    if (!record.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = record.readAll();
    QVector<int> pieces;
    for (int at = 0; at + wav_buffer_size <= bytes.size(); at += wav_buffer_size) {
        const QByteArray piece = bytes.mid(at, wav_buffer_size);
        if (piece.count(piece.at(0)) != piece.size())
            return {-1};
        pieces << quint8(piece.at(0));
    }
    return pieces;
}

QStringList TestAudioOutput::commands() const
{
    QFile log(CommandRunner::logPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

void TestAudioOutput::sinkPlaysAtTheRealRate()
{
    QCOMPARE(sink.open(AFMT_S16_LE, 2, 44100), 0);
    QCOMPARE(sink.blockSize(), PcAudioSink::kBlockBytes);
    QCOMPARE(sink.freeBytes(), PcAudioSink::kQueueBytes);
    QCOMPARE(sink.write(QByteArray(8192, 'a').constData(), 8192), 8192);

    board.clock.advance(10);   // 176 400 bytes a second: 1 764 bytes in 10 ms
    QCOMPARE(sink.queuedBytes(), 8192 - 1764);
    QCOMPARE(sink.underruns(), 0);
    board.clock.advance(1000);
    QCOMPARE(sink.queuedBytes(), 0);
    QCOMPARE(sink.underruns(), 1);

    // A full queue takes only what fits.
    const QByteArray lots(PcAudioSink::kQueueBytes + 100, 'b');
    QCOMPARE(sink.write(lots.constData(), lots.size()), PcAudioSink::kQueueBytes);
    QCOMPARE(sink.freeBytes(), 0);
    QCOMPARE(sink.bytesWritten(), qint64(8192 + PcAudioSink::kQueueBytes));
}

void TestAudioOutput::sinkRefusesFormatsItCannotPlay()
{
    QCOMPARE(sink.open(AFMT_S16_BE, 2, 44100), -1);
    QCOMPARE(sink.open(AFMT_U8, 0, 8000), -1);
    QCOMPARE(sink.open(AFMT_U8, 1, 0), -1);
    QVERIFY(!sink.isOpen());
    QCOMPARE(sink.freeBytes(), -1);
    QCOMPARE(sink.write("x", 1), -1);
}

// The mixer command runs beside the loop, at most once a second: each state is taken on a pass of
// the window's loop within a second or so.
void TestAudioOutput::deviceOpenAndCloseDriveTheMixer()
{
    volume = 65;
    const QString unmute = "amixer -c 0 sset Headphone,0 65% unmute";
    QCOMPARE(open_audio_play_device(AFMT_S16_LE, 2, 48000), 0);
    QCOMPARE(p_dsp, 0);
    QCOMPARE(dsp_blocksize, PcAudioSink::kBlockBytes);
    QTRY_COMPARE_WITH_TIMEOUT(commands(), QStringList{unmute}, 5000);
    QCOMPARE(close_audio_play_device(), 0);
    QCOMPARE(p_dsp, -1);
    QCOMPARE(close_audio_play_device(), -1);
    QCOMPARE(open_audio_play_device(0x1234, 2, 48000), -1);
    QTRY_COMPARE_WITH_TIMEOUT(commands(), (QStringList{unmute, "amixer -c 0 sset Headphone,0 65% mute"}), 5000);
}

void TestAudioOutput::volumeZeroIsALevel()
{
    change_volume(0);
    QTRY_COMPARE_WITH_TIMEOUT(commands(), QStringList{"amixer -c 0 sset Headphone,0 0% unmute"}, 5000);
}

void TestAudioOutput::firstPieceAtOpening_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("pieceBytes");
    QTest::newRow("16-bit stereo 44.1 kHz") << 2 << 44100 << 16 << 7056;
    QTest::newRow("8-bit mono 8 kHz") << 1 << 8000 << 8 << 320;
}

void TestAudioOutput::firstPieceAtOpening()
{
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, pieceBytes);
    writeMusic(channels, rate, bits, 5000);
    QCOMPARE(wav_buffer_size, pieceBytes);

    QVERIFY(open_show_music_output());

    QCOMPARE(alsa_buffer_size, PcAudioSink::kQueueBytes);
    QCOMPARE(recordedPieces(), QVector<int>{0});
}

void TestAudioOutput::feedFillsUpToTheLead()
{
    writeMusic(2, 44100, 16, 5000);
    QVERIFY(open_show_music_output());
    board.clock.advance(40);

    window->pcm_data_process(400);

    // The device ran dry after the loader's piece: the music goes on at 400 ms, 160 ms of it.
    QCOMPARE(recordedPieces(), (QVector<int>{0, 10, 11, 12, 13}));
    QVERIFY(window->findChild<QLabel *>("label_wav")->isVisibleTo(window.data()));
    QCOMPARE(window->findChild<QLabel *>("label_time_now")->text(), QString("00:00:00:400"));
    QCOMPARE(window->findChild<QSlider *>("horizontalSlider")->value(), 0);

    // A tick with the device still full writes nothing more.
    window->pcm_data_process(400);
    QCOMPARE(recordedPieces().size(), 5);
    dot_len_max = 8000;
    window->pcm_data_process(4000);
    QCOMPARE(window->findChild<QSlider *>("horizontalSlider")->value(), 50);
}

void TestAudioOutput::jitteredTicksFeedContiguousMusic_data()
{
    QTest::addColumn<QVector<int>>("intervals");   // ms between the player's passes, repeated
    QTest::newRow("steady 40 ms") << QVector<int>{40};
    QTest::newRow("alternating 25 and 55 ms") << QVector<int>{25, 55};
    QTest::newRow("two passes at once") << QVector<int>{0, 80};
    QTest::newRow("every 10 ms") << QVector<int>{10};
    QTest::newRow("odd milliseconds") << QVector<int>{33, 47, 41, 39, 61, 19, 1, 79, 3};
    QTest::newRow("150 ms late, then catching up") << QVector<int>{40, 40, 150, 10, 10, 10, 40};
    QTest::newRow("just inside the lead") << QVector<int>{kAudioLeadMs - 1, 1};
}

void TestAudioOutput::jitteredTicksFeedContiguousMusic()
{
    QFETCH(QVector<int>, intervals);
    writeCountingMusic(4000);
    QVERIFY(open_show_music_output());
    tick(500, 40);   // the show starts a while after loading: the loader's piece has played
    const int underrunsAtStart = sink.underruns();
    const int leadBytes = frameAt(kAudioLeadMs) * 4;

    for (int pass = 0; showTime < 3000; ++pass) {
        const int step = intervals.at(pass % intervals.size());
        tick(step, step);
        QVERIFY2(sink.queuedBytes() <= leadBytes + 4,
                 qPrintable(QString("%1 bytes queued at %2 ms").arg(sink.queuedBytes()).arg(showTime)));
        // Frame numbers are recording indexes while the recording has no jumps (checked below).
        QVERIFY2(qAbs(playedFrames() - frameAt(showTime)) <= 1,
                 qPrintable(QString("frame %1 plays at %2 ms").arg(playedFrames()).arg(showTime)));
    }

    QCOMPARE(sink.underruns(), underrunsAtStart);
    // The loader's first 40 ms, then the feed from show time 40 on: every frame once, in order.
    const QVector<int> frames = recordedFrames();
    QCOMPARE(frames.first(), 0);
    QCOMPARE(jumps(frames), 0);
    QVERIFY(frames.last() >= frameAt(3000));
}

// 6 s of music played, with a move back over 3 s in the middle: every frame reaches the device
// from what was read beside the loop, the loop's thread reading nothing of the file.
void TestAudioOutput::musicIsReadBesideTheLoop()
{
    writeCountingMusic(6000);
    QVERIFY(open_show_music_output());
    const qint64 atStart = bytes_read_by_this_thread();
    const qint64 looking = bytes_read_by_this_thread() - atStart;
    const qint64 beforePlay = bytes_read_by_this_thread();
    tick(40, 40);
    while (showTime < 4000)
        tick(40, 40);
    tick(40, -3000);
    while (showTime < 3000)
        tick(40, 40);
    QCOMPARE(bytes_read_by_this_thread() - beforePlay, looking);

    const QVector<int> frames = recordedFrames();
    QCOMPARE(frames.first(), 0);
    QVERIFY(frames.contains(frameAt(3990)));
    QCOMPARE(jumps(frames), 1);
    const int playing = frames.value(playedFrames(), -1);
    QVERIFY2(qAbs(playing - frameAt(showTime)) <= 1, qPrintable(QString("frame %1 plays at %2 ms").arg(playing).arg(showTime)));
}

void TestAudioOutput::showMoves_data()
{
    QTest::addColumn<int>("clockMs");   // one pass of the player after a steady start
    QTest::addColumn<int>("showMs");
    QTest::addColumn<int>("restarts");  // jumps in the music the device got
    QTest::newRow("back 10 ms: less than the device tells") << 40 << 30 << 0;
    QTest::newRow("on 15 ms more than the clock") << 40 << 55 << 0;
    QTest::newRow("one offset step back") << 40 << 0 << 1;
    QTest::newRow("one offset step on") << 40 << 80 << 1;
    QTest::newRow("back 1 s") << 40 << -960 << 1;
    QTest::newRow("paused 2 s") << 2000 << 0 << 1;
    QTest::newRow("a pass 300 ms late: the device ran dry") << 300 << 300 << 1;
}

void TestAudioOutput::showMoves()
{
    QFETCH(int, clockMs);
    QFETCH(int, showMs);
    QFETCH(int, restarts);
    writeCountingMusic(4000);
    QVERIFY(open_show_music_output());
    tick(40, 1500);
    for (int pass = 0; pass < 10; ++pass)
        tick(40, 40);

    tick(clockMs, showMs);
    for (int pass = 0; pass < 10; ++pass)
        tick(40, 40);

    // A move the device cannot tell keeps the music as it was; any other brings it to the show
    // clock, after what was queued has played.
    const int drift = restarts ? 0 : showMs - clockMs;
    const QVector<int> frames = recordedFrames();
    const int playing = frames.value(playedFrames(), -1);
    QVERIFY2(qAbs(playing - frameAt(showTime - drift)) <= 1,
             qPrintable(QString("frame %1 plays at %2 ms").arg(playing).arg(showTime)));
    QCOMPARE(jumps(frames.mid(frames.indexOf(frameAt(1500)))), restarts);
}

void TestAudioOutput::musicEnded()
{
    writeMusic(1, 8000, 8, 2000);
    QVERIFY(open_show_music_output());
    auto *wav = window->findChild<QLabel *>("label_wav");
    wav->show();

    window->pcm_data_process(2000);

    QVERIFY(!wav->isVisibleTo(window.data()));
    QCOMPARE(recordedPieces(), QVector<int>{0});
}

void TestAudioOutput::unplayablePieceSizes_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::newRow("no channels") << 0 << 44100;
    QTest::newRow("rate 0") << 2 << 0;
    QTest::newRow("six channels at 96 kHz") << 6 << 96000;
}

void TestAudioOutput::unplayablePieceSizes()
{
    QFETCH(int, channels);
    QFETCH(int, rate);
    writeMusic(channels, rate, 16, 400);

    QVERIFY(!open_show_music_output());
    QVERIFY(no_wav_file);
    QCOMPARE(p_dsp, -1);
    window->pcm_data_process(80);
    QVERIFY(recordedPieces().isEmpty());
}

void TestAudioOutput::deviceThatTakesNothingEndsTheRefill_data()
{
    QTest::addColumn<int>("result");
    QTest::newRow("takes 0 bytes") << 0;
    QTest::newRow("write fails") << -1;
}

void TestAudioOutput::deviceThatTakesNothingEndsTheRefill()
{
    QFETCH(int, result);
    StuckSink stuck;
    stuck.result = result;
    set_audio_sink(&stuck);
    writeMusic(1, 8000, 8, 60000);
    QVERIFY(open_show_music_output());
    stuck.writes = 0;

    window->pcm_data_process(1000);

    QCOMPARE(stuck.writes, 1);
    set_audio_sink(&sink);
    p_dsp = -1;
}

void TestAudioOutput::volumeSlider()
{
    auto *label = window->findChild<QLabel *>("label_volume_value");
    auto *slider = window->findChild<QSlider *>("horizontalSlider_autofire_volume");
    slider->setValue(50);
    QTest::keyClick(slider, Qt::Key_PageDown);
    QTest::keyClick(slider, Qt::Key_PageDown);   // the volume moves in steps of 10
    QCOMPARE(volume, 30);
    QCOMPARE(label->text(), QString("30"));
    QVERIFY(QMetaObject::invokeMethod(window.data(), "on_horizontalSlider_autofire_volume_sliderReleased"));

    // The settings file is written and synced at once; the mixer follows beside the loop.
    const auto ran = [this] {
        QStringList lines = commands();
        lines.sort();
        return lines;
    };
    QTRY_COMPARE_WITH_TIMEOUT(ran(), (QStringList{"amixer -c 0 sset Headphone,0 30% unmute", "sync"}), 5000);
    QFile config(root->filePath("config"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    QVERIFY(config.readAll().contains("\nvolume=30\n"));
}

QTEST_MAIN(TestAudioOutput)
#include "tst_audio_output.moc"
