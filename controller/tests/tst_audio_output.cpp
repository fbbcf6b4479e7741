// Audio output: the PC sink's real-rate queue, opening and closing the device with the mixer
// commands, the feed that reads the music 160 ms ahead of the show clock, its skip rule, the end
// of the music, music the device cannot take, a device that takes nothing, and the volume slider.

#include "show/audio_output.h"
#include "sim/audio_sink_pc.h"
#include "hw/commandrunner.h"
#include "app/globals.h"
#include "app/mainwindow.h"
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
    void feedReadsAheadOfTheClock();
    void feedSkipsWhileWrittenAhead();
    void musicEnded();
    void unplayablePieceSizes_data();
    void unplayablePieceSizes();
    void deviceThatTakesNothingEndsTheRefill_data();
    void deviceThatTakesNothingEndsTheRefill();
    void volumeSlider();

private:
    void writeMusic(int channels, int rate, int bits, int ms);
    QVector<int> recordedPieces() const;
    QStringList commands() const;

    QScopedPointer<QTemporaryDir> root;
    SimBoardFixture board;
    PcAudioSink sink;
    QScopedPointer<MainWindow> window;
};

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
    window.reset(new MainWindow);
    QFile::remove(CommandRunner::logPath());
}

void TestAudioOutput::cleanup()
{
    close_audio_play_device();
    sink.close();
    wav_file.close();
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
    wav_format = bits == 16 ? AFMT_S16_LE : AFMT_U8;
    wav_buffer_size = bytesPerSecond / 25;
    wav_head_length = 44;
    wav_time_max = ms;
    QByteArray data;
    for (int piece = 0; piece < ms / 40; ++piece)
        data.append(QByteArray(wav_buffer_size, char(piece)));
    wav_file.close();
    wav_file.setFileName(root->filePath("music.wav"));
    QVERIFY(wav_file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    wav_file.write(QByteArray(44, '\0'));
    wav_file.write(data);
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

void TestAudioOutput::deviceOpenAndCloseDriveTheMixer()
{
    volume = 65;
    QCOMPARE(open_audio_play_device(AFMT_S16_LE, 2, 48000), 0);
    QCOMPARE(p_dsp, 0);
    QCOMPARE(dsp_blocksize, PcAudioSink::kBlockBytes);
    QCOMPARE(close_audio_play_device(), 0);
    QCOMPARE(p_dsp, -1);
    QCOMPARE(close_audio_play_device(), -1);
    QCOMPARE(open_audio_play_device(0x1234, 2, 48000), -1);
    QCOMPARE(commands(), (QStringList{"amixer -c 0 sset Headphone,0 65% unmute",
                                      "amixer -c 0 sset Headphone,0 65% mute"}));
}

void TestAudioOutput::volumeZeroIsALevel()
{
    change_volume(0);
    QCOMPARE(commands(), QStringList{"amixer -c 0 sset Headphone,0 0% unmute"});
}

void TestAudioOutput::firstPieceAtOpening_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("pieceBytes");
    QTest::addColumn<int>("lookAhead");
    QTest::newRow("16-bit stereo 44.1 kHz") << 2 << 44100 << 16 << 7056 << 40;
    QTest::newRow("8-bit mono 8 kHz") << 1 << 8000 << 8 << 320 << 1000;
}

void TestAudioOutput::firstPieceAtOpening()
{
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, pieceBytes);
    QFETCH(int, lookAhead);
    writeMusic(channels, rate, bits, 5000);
    QCOMPARE(wav_buffer_size, pieceBytes);

    QVERIFY(open_show_music_output());

    QCOMPARE(alsa_buffer_size, PcAudioSink::kQueueBytes);
    QCOMPARE(wav_delta, lookAhead);
    QCOMPARE(recordedPieces(), QVector<int>{0});
}

void TestAudioOutput::feedReadsAheadOfTheClock()
{
    writeMusic(2, 44100, 16, 5000);
    QVERIFY(open_show_music_output());
    board.clock.advance(40);

    window->pcm_data_process(400);

    // 160 ms ahead: piece 14 and on, until more than two blocks wait.
    QCOMPARE(recordedPieces(), (QVector<int>{0, 14, 15}));
    QVERIFY(window->findChild<QLabel *>("label_wav")->isVisibleTo(window.data()));
    QCOMPARE(window->findChild<QLabel *>("label_time_now")->text(), QString("00:00:00:400"));
    QCOMPARE(window->findChild<QSlider *>("horizontalSlider")->value(), 0);
    dot_len_max = 8000;
    window->pcm_data_process(4000);
    QCOMPARE(window->findChild<QSlider *>("horizontalSlider")->value(), 50);
}

void TestAudioOutput::feedSkipsWhileWrittenAhead()
{
    writeMusic(1, 8000, 8, 10000);
    QVERIFY(open_show_music_output());
    board.clock.advance(2000);   // the first piece has played
    window->pcm_data_process(4000);
    const QVector<int> first = recordedPieces();
    QCOMPARE(first.at(1), 104);
    const int written = first.size() - 1;
    QVERIFY(written * 320 > 2 * PcAudioSink::kBlockBytes);

    // The device has played everything, but the written music is still ahead by no more than
    // the look-ahead: nothing is restarted.
    board.clock.advance(5000);
    const int writtenUpTo = 4000 + 40 * written;
    window->pcm_data_process(writtenUpTo - 1000);
    QCOMPARE(recordedPieces().size(), first.size());

    // Moved back by more than the look-ahead: the music restarts at the new position.
    window->pcm_data_process(writtenUpTo - 1040);
    const QVector<int> again = recordedPieces();
    QVERIFY(again.size() > first.size());
    QCOMPARE(again.at(first.size()), (writtenUpTo - 1040) / 40 + 4);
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

    QCOMPARE(commands(), (QStringList{"amixer -c 0 sset Headphone,0 30% unmute", "sync"}));
    QFile config(root->filePath("config"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    QVERIFY(config.readAll().contains("\nvolume=30\n"));
}

QTEST_MAIN(TestAudioOutput)
#include "tst_audio_output.moc"
