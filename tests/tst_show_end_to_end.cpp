// The first show from editor to controller: the editor's builder (run as e2e_show_builder)
// writes a show with music into a temporary data root; the controller, on the simulated board
// with the panel simulator on ptys, opens the autofire page, selects the show and plays it, once
// started by READY and FIRE on its own clock and once each driven by MIDI time code and by LTC
// from the panel. The firing modules' log, the DMX frames on the DMX link and the recording of
// the audio sink are compared with the show.

#include "e2e_show.h"

#include "sim/audio_sink_pc.h"
#include "app/dialogexec.h"
#include "app/globals.h"
#include "link/key_lamps.h"
#include "app/mainwindow.h"
#include "sim/panel_simulator.h"
#include "hw/serial_link.h"
#include "simboard_fixture.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <QtTest>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr u16 kPyroArm = 0x0100, kDmxArm = 0x0800, kFire = 0x0400, kReady = 0x2000;
constexpr int kSlotMs = 40;
const QString kShow = QStringLiteral("e2e");

// Bytes waiting on a descriptor.
int waiting(int fd)
{
    int bytes = 0;
    return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : 0;
}

} // namespace

class TestShowEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showPlays_data();
    void showPlays();

private:
    void reset_controller_state();
    void pass();
    void sendStatus(u16 keys, const PanelTimeCode &code = {});
    QVector<int> dmxAt(qint64 fromMs, qint64 toMs, int first, int last) const;
    QVector<int> recordedPieces() const;

    QTemporaryDir root;
    SimBoardFixture board;
    PcAudioSink sink;
    std::unique_ptr<PanelSimulator> panel;
    std::unique_ptr<MainWindow> window;
    qint64 showZeroMs = -1;   // board time at which the show clock read 0
};

void TestShowEndToEnd::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("TESSARON_ROOT", root.path().toUtf8());
    init_data_paths();
    const QString folder = root.filePath("autofire");
    QVERIFY(QDir().mkpath(folder));
    QProcess builder;
    builder.start(QStringLiteral(SHOW_BUILDER), {folder, kShow});
    QVERIFY(builder.waitForFinished(60000));
    QVERIFY2(builder.exitStatus() == QProcess::NormalExit && builder.exitCode() == 0,
             builder.readAllStandardError().constData());
    const QString script = folder + "/readfilename";
    QVERIFY(QFile::copy(SOURCE_ROOT "/tools/sample_root/autofire/readfilename", script));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set_dialog_runner([](QDialog &dialog) {
        qWarning() << "unexpected box:" << static_cast<QMessageBox &>(dialog).text();
        return int(QMessageBox::Ok);
    });
}

void TestShowEndToEnd::reset_controller_state()
{
    key_old = 0;
    pyroarm_key_flag = dmxarm_key_flag = dmxarm_key_flag_old = Emergency_stop = false;
    fire_key_flag = false;
    fire_key_released = true;
    ready_light = ready_light_off = disable_deadman_buttom = have_ex_ready_key = false;
    safe_ch_key_flag = false;
    auto_fire_timer = 0;
    auto_fire_timer_ext = -1;
    auto_fire_timer_sync = false;
    time_offset = 0;
    time_midi = MIDI_TIME();
    time_ltc = LTC();
    time_ltc_next = LTC();
    time_midi_frame_previous = -1;
    time_midi_frame_same_count = 0;
    time_frame = 25;
    fire_queue.clear();
    system_tick = 0;
    rev2_len = rev3_len = 0;
    power_value = power_value_old = 0;
    std::fill(std::begin(data_dmx), std::end(data_dmx), u8(0));
}

void TestShowEndToEnd::init()
{
    reset_controller_state();
    board.setUp();
    board.board->air().addModule(0x00, 0x1234);
    board.board->air().addModule(0x02, 0x1234);
    custom_id = 0x1234;
    rf22_channel = 0;
    QFile::remove(root.filePath("played.pcm"));
    sink.setRecordPath(root.filePath("played.pcm"));
    set_audio_sink(&sink);
    panel = std::make_unique<PanelSimulator>();
    QVERIFY(panel->open());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no custom divisor"));
    uart_init(&fd_stm32_uart2, panel->panelLinkPath().toLocal8Bit().constData(), 31250);
    uart_init(&fd_stm32_uart3, panel->dmxLinkPath().toLocal8Bit().constData(), 1500000);
    window = std::make_unique<MainWindow>();
    showZeroMs = -1;
    QCOMPARE(auto_fire_mode, 1);   // the window starts on the internal clock
}

void TestShowEndToEnd::cleanup()
{
    window.reset();
    set_audio_sink(nullptr);
    close(fd_stm32_uart2);
    close(fd_stm32_uart3);
    fd_stm32_uart2 = fd_stm32_uart3 = -1;
    panel.reset();
    board.tearDown();
}

// One pass of the main loop, 10 ms of board time later. A DMX frame written in the pass is waited
// for until the simulator has it, so that it carries the board time of its pass.
void TestShowEndToEnd::pass()
{
    const int framesBefore = panel->dmxFrames().size();
    board.clock.advance(10);
    window->timer_out0();
    if (play_video_flag == 2 && showZeroMs < 0 && auto_fire_timer > 0)
        showZeroMs = board.clock.nowMs() - auto_fire_timer;
    panel->readDmxLink();
    for (int i = 0; i < 200 && system_tick % kSlotMs == 0 && panel->dmxFrames().size() == framesBefore; ++i) {
        QThread::usleep(500);
        panel->readDmxLink();
    }
}

// A status frame from the panel, waited for until the controller's end of the link has it.
void TestShowEndToEnd::sendStatus(u16 keys, const PanelTimeCode &code)
{
    panel->setKeyWord(keys);
    panel->setTimeCode(code);
    panel->sendStatusFrame();
    for (int i = 0; i < 200 && waiting(fd_stm32_uart2) < PanelSimulator::kFrameBytes; ++i)
        QThread::usleep(500);
    pass();
}

// Channels first to last of every DMX frame read between fromMs and toMs (board time).
QVector<int> TestShowEndToEnd::dmxAt(qint64 fromMs, qint64 toMs, int first, int last) const
{
    QVector<int> values;
    for (const ReceivedDmxFrame &frame : panel->dmxFrames()) {
        if (frame.command() != 0xAF || frame.timeMs < fromMs || frame.timeMs > toMs)
            continue;
        for (int c = first; c <= last; ++c)
            values << quint8(frame.bytes.at(2 + c));
    }
    return values;
}

// The music pieces the audio sink recorded, by the number each piece carries.
QVector<int> TestShowEndToEnd::recordedPieces() const
{
    QFile record(root.filePath("played.pcm"));
    if (!record.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = record.readAll();
    const int pieceBytes = e2e::kMusicRate * 2 / 25;
    QVector<int> pieces;
    for (int at = 0; at < bytes.size(); at += pieceBytes) {
        const QByteArray piece = bytes.mid(at, pieceBytes);
        pieces << (piece.size() == pieceBytes && piece.count(piece.at(0)) == pieceBytes ? quint8(piece.at(0)) : -1);
    }
    return pieces;
}

void TestShowEndToEnd::showPlays_data()
{
    QTest::addColumn<int>("source");   // auto_fire_mode: 1 internal clock, 2 MIDI, 3 LTC
    QTest::addColumn<QString>("sourceButton");
    QTest::newRow("internal clock, READY and FIRE") << 1 << "pushButton_auto_manual";
    QTest::newRow("MIDI time code") << 2 << "pushButton_auto_midi";
    QTest::newRow("LTC") << 3 << "pushButton_auto_ltc";
}

void TestShowEndToEnd::showPlays()
{
    QFETCH(int, source);
    QFETCH(QString, sourceButton);
    const bool timeCode = source != 1;
    const u16 arms = kPyroArm | kDmxArm;

    // The operator opens the autofire page: the list script found the show and it is loaded.
    auto *list = window->findChild<QTreeWidget *>("treeWidget_autofire_list");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), "[W]" + kShow);
    window->findChild<QPushButton *>("pushButton_main_autofire")->click();
    QCOMPARE(dot_row > 0, true);
    QVERIFY(!no_wav_file);
    QCOMPARE(recordedPieces(), QVector<int>{0});   // the first 40 ms, primed by the loader
    window->findChild<QPushButton *>(sourceButton)->click();
    QCOMPARE(auto_fire_mode, source);

    sendStatus(arms);
    QVERIFY(pyroarm_key_flag && dmxarm_key_flag);
    QVERIFY(safe_ch_key_flag);
    board.board->air().clearLog();
    panel->clearDmxFrames();

    // Start, then play until the show has ended (bounded: the music lasts 5 s).
    qint64 timeCodeStartMs = -1;
    if (!timeCode) {
        sendStatus(arms | kReady | kFire);
        sendStatus(arms);
        QCOMPARE(play_video_flag, 2);
    }
    for (int i = 0; i < 1000 && (play_video_flag == 2 || (timeCode && timeCodeStartMs < 0)); ++i) {
        if (timeCode && system_tick % kSlotMs == 0) {
            // One time code frame (25 fps) in each status frame, every 40 ms.
            if (timeCodeStartMs < 0)
                timeCodeStartMs = board.clock.nowMs();
            const qint64 ms = board.clock.nowMs() - timeCodeStartMs;
            sendStatus(arms, source == 2 ? PanelTimeCode::midiAt(ms, 1) : PanelTimeCode::ltcAt(ms, 25));
        } else {
            pass();
        }
    }
    QCOMPARE(play_video_flag, 1);
    QVERIFY(showZeroMs > 0);
    const qint64 endMs = board.clock.nowMs();
    QVERIFY(endMs - showZeroMs >= e2e::kMusicMs);   // the music outlasts the slots and ends the show

    // Every fire command reached its module within one slot of its time: sent twice on both
    // radios, so heard four times, and never again.
    for (const e2e::Fire &fire : e2e::kFires) {
        FiringModule *module = board.board->air().module(quint8(fire.module));
        QVector<qint64> heard;
        for (const ModuleFire &received : module->fires()) {
            if (received.channel == fire.channel)
                heard << received.timeMs - showZeroMs;
        }
        QCOMPARE(heard.size(), 4);
        for (qint64 at : heard) {
            QVERIFY2(at >= fire.timeMs && at <= fire.timeMs + kSlotMs,
                     qPrintable(QStringLiteral("module %1 channel %2 fired at %3 ms").arg(fire.module).arg(fire.channel).arg(at)));
        }
    }
    int fires = 0;
    for (quint8 address : {quint8(0), quint8(2)})
        fires += board.board->air().module(address)->fires().size();
    QCOMPARE(fires, 4 * int(std::size(e2e::kFires)));

    // DMX: rest values before the device cue, its values during its span (one slot of margin at
    // each edge for the link), rest values after it and when the show has ended.
    const qint64 cueStart = showZeroMs + e2e::kDeviceCueMs, cueEnd = cueStart + e2e::kDeviceCueSpanMs;
    const QVector<int> before = dmxAt(showZeroMs + 80, cueStart - kSlotMs, 1, 7);
    const QVector<int> during = dmxAt(cueStart + kSlotMs, cueEnd - kSlotMs, 1, 7);
    const QVector<int> after = dmxAt(cueEnd + 2 * kSlotMs, showZeroMs + 900, 1, 7);
    const QVector<int> rest{e2e::kFirstBeamRest[0], e2e::kFirstBeamRest[1], e2e::kFirstBeamRest[2], 0,
                            e2e::kSecondBeamRest[0], e2e::kSecondBeamRest[1], e2e::kSecondBeamRest[2]};
    const QVector<int> effect{e2e::kBeamEffect[0], e2e::kBeamEffect[1], e2e::kBeamEffect[2], 0,
                              e2e::kBeamEffect[0], e2e::kBeamEffect[1], e2e::kBeamEffect[2]};
    QVERIFY(!before.isEmpty() && !during.isEmpty() && !after.isEmpty());
    for (int at = 0; at < before.size(); at += 7)
        QCOMPARE(before.mid(at, 7), rest);
    for (int at = 0; at < during.size(); at += 7)
        QCOMPARE(during.mid(at, 7), effect);
    for (int at = 0; at < after.size(); at += 7)
        QCOMPARE(after.mid(at, 7), rest);
    for (int i = 0; i < 8; ++i)
        pass();
    const QVector<int> ended = dmxAt(endMs + 20, board.clock.nowMs(), 1, 7);
    QVERIFY(!ended.isEmpty());
    QCOMPARE(ended.mid(ended.size() - 7), rest);

    // The audio sink got the music in its order: the first 40 ms from the loader, then from
    // 160 ms ahead of the show clock on, each piece once, up to the end.
    const QVector<int> pieces = recordedPieces();
    QVERIFY(!pieces.contains(-1));
    QCOMPARE(pieces.mid(0, 2), (QVector<int>{0, 5}));
    QVERIFY(std::adjacent_find(pieces.begin() + 1, pieces.end(), [](int a, int b) { return b != a + 1; })
            == pieces.end());
    QCOMPARE(pieces.last(), e2e::kMusicMs / 40 - 1);
    QVERIFY(sink.bytesWritten() >= qint64(e2e::kMusicMs - 500) * e2e::kMusicRate * 2 / 1000);
    // Played without a gap, but for the wait between loading and the start.
    QVERIFY(sink.underruns() <= 1);
}

QTEST_MAIN(TestShowEndToEnd)
#include "tst_show_end_to_end.moc"
