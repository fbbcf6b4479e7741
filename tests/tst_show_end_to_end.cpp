// Shows from editor to controller: the editor's builder (run as e2e_show_builder) writes the shows
// into a temporary data root; the controller, on the simulated board with the panel simulator on
// ptys, opens the autofire page, selects a show and plays it. The first show is played started by
// READY and FIRE on its own clock and driven by MIDI time code and by LTC from the panel; the firing
// modules' log, the DMX frames on the DMX link and the recording of the audio sink are compared
// with it. The others show firing safety: no fire command leaves after the emergency stop, a pause
// or PYRO ARM off until the show plays again under PYRO ARM; the commands a pause (FIRE, or the PC
// link) held back leave when the show plays on, unless a stop or PYRO ARM off dropped them; every
// designed fire reaches the air (at 0 ms, shorter than a slot, many in the last slots, after a stall
// of the loop); every show the builder accepts loads on the controller; and a download file cut
// short or beside another show's cue list, uploaded and reloaded, is listed but never played. The
// fire train on time code has tests of its own (tst_time_code_end_to_end).

#include "e2e_show.h"
#include "endtoendshows.h"
#include "logrecorder.h"

#include "link/key_lamps.h"
#include "show/dotreader.h"
#include "show/showplayer.h"
#include "show/showtime.h"
#include "waitfor.h"

#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <numeric>

namespace {

constexpr u16 kPyroArm = ControllerRig::kPyroArm, kDmxArm = ControllerRig::kDmxArm, kFire = ControllerRig::kFire,
              kStop = ControllerRig::kStop, kReady = ControllerRig::kReady;
constexpr int kSlotMs = ControllerRig::kSlotMs;
const QString kShow = QStringLiteral("e2e");
constexpr int kModules = 10;   // the firing modules on the air, 0 to 9

using Channel = QPair<int, int>;   // module, channel

const QByteArray kLinkPause("\xF2\xEC", 2);
const QByteArray kLinkStop("\xF0\xEB", 2);

// The PC link's play from ms.
QByteArray link_play_from(quint32 ms)
{
    QByteArray message("\xF1\xEA", 2);
    for (int shift = 24; shift >= 0; shift -= 8)
        message.append(char(ms >> shift));
    return message;
}

// Every channel of count modules from first on.
QVector<Channel> whole_modules(int first, int count)
{
    QVector<Channel> channels;
    for (int module = first; module < first + count; ++module)
        for (int channel = 0; channel < 16; ++channel)
            channels << Channel(module, channel);
    return channels;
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
    void noFireLeavesUntilTheShowPlaysAgain_data();
    void noFireLeavesUntilTheShowPlaysAgain();
    void pausedSalvoPlaysOnWithEveryFire_data();
    void pausedSalvoPlaysOnWithEveryFire();
    void heldFiresDroppedForGood_data();
    void heldFiresDroppedForGood();
    void everyDesignedFireReachesTheAir_data();
    void everyDesignedFireReachesTheAir();
    void stalledLoopCatchesUp();
    void everyShowTheBuilderAcceptsLoads_data();
    void everyShowTheBuilderAcceptsLoads();
    void builderNamesTheShowsItKnows();
    void uploadThatMustNotPlayIsNeverPlayed_data();
    void uploadThatMustNotPlayIsNeverPlayed();

private:
    void openShow(const QString &name);
    void reload();
    void start(u16 arms);
    void pass();
    void playToTheEnd();
    void sendStatus(u16 keys, const PanelTimeCode &code = {});
    void note_show_zero();
    void connectLink();
    void sendLink(const QByteArray &message, int playState);
    void pauseSalvoWhileItLeaves();
    QVector<int> dmxAt(qint64 fromMs, qint64 toMs, int first, int last) const;
    QVector<int> recordedPieces() const;
    int firePacketsSince(qint64 ms) const;
    QVector<qint64> heard(const Channel &channel) const;

    QTemporaryDir root;
    EndToEndShows shows;
    QStringList boxes;   // message boxes the controller showed
    ControllerRig rig;
    SimBoardFixture &board = rig.board;
    PcAudioSink &sink = rig.sink;
    std::unique_ptr<PanelSimulator> &panel = rig.panel;
    std::unique_ptr<MainWindow> &window = rig.window;
    QTcpSocket link;   // the PC on the controller's link
    qint64 showZeroMs = -1;   // board time at which the show clock read 0
};

void TestShowEndToEnd::initTestCase()
{
    QVERIFY(root.isValid());
    ControllerRig::use_root(root.path(), &boxes);
    // The shows play against the board clock, whose passes outrun the reads beside the loop.
    rig.board.reads_keep_up = true;
    shows.build(root.path(), e2e::showNames());
    forwarded_handler() = qInstallMessageHandler(record_log_forwarding);
}

void TestShowEndToEnd::init()
{
    boxes.clear();
    rig.start(root.filePath("played.pcm"), kModules);
    showZeroMs = -1;
    shows.clear();
}

void TestShowEndToEnd::openShow(const QString &name)
{
    shows.open(rig, name);
    QVERIFY(boxes.isEmpty());
}

// Armed, then READY and FIRE: the show plays.
void TestShowEndToEnd::start(u16 arms)
{
    sendStatus(arms);
    QVERIFY(safe_ch_key_flag);
    sendStatus(arms | kReady | kFire);
    sendStatus(arms);
    QCOMPARE(play_video_flag, 2);
}

void TestShowEndToEnd::playToTheEnd()
{
    for (int i = 0; i < 2000 && play_video_flag == 2; ++i)
        pass();
    QCOMPARE(play_video_flag, 1);
}

void TestShowEndToEnd::cleanup()
{
    link.abort();
    rig.stop();
}

void TestShowEndToEnd::connectLink()
{
    auto *server = window->findChild<QTcpServer *>();
    QVERIFY(server && server->isListening());
    link.connectToHost(server->serverAddress(), server->serverPort());
    QVERIFY(link.waitForConnected(5000));
}

// A command of the PC link, waited for until the show is in playState.
void TestShowEndToEnd::sendLink(const QByteArray &message, int playState)
{
    link.write(message);
    QVERIFY(link.waitForBytesWritten(5000));
    WAIT_COMPARE(play_video_flag, playState);
}

// One pass of the main loop (or one status frame and its pass); the first pass of the playing
// show tells the board time at which the show clock read 0.
void TestShowEndToEnd::pass()
{
    rig.pass();
    note_show_zero();
}

void TestShowEndToEnd::sendStatus(u16 keys, const PanelTimeCode &code)
{
    rig.sendStatus(keys, code);
    note_show_zero();
}

void TestShowEndToEnd::note_show_zero()
{
    if (play_video_flag == 2 && showZeroMs < 0 && show_time().clock() > 0)
        showZeroMs = board.clock.nowMs() - show_time().clock();
}

// Fire packets the radios sent from board time ms on.
int TestShowEndToEnd::firePacketsSince(qint64 ms) const
{
    int count = 0;
    for (const AirPacket &packet : board.board->air().log())
        count += packet.sender.startsWith("radio") && packet.data.startsWith('\x04') && packet.timeMs >= ms;
    return count;
}

// When the module heard the channel fired, in show time.
QVector<qint64> TestShowEndToEnd::heard(const Channel &channel) const
{
    QVector<qint64> times;
    for (const ModuleFire &fire : board.board->air().module(quint8(channel.first))->fires())
        if (fire.channel == channel.second)
            times << fire.timeMs - showZeroMs;
    return times;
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

    openShow(kShow);
    QVERIFY(!no_wav_file);
    QCOMPARE(recordedPieces(), QVector<int>{0});   // the first 40 ms, primed by the loader
    QTest::mouseClick(window->findChild<QPushButton *>(sourceButton), Qt::LeftButton);
    QCOMPARE(auto_fire_mode, source);

    sendStatus(arms);
    QVERIFY(pyroarm_key_flag && dmxarm_key_flag);
    QVERIFY(safe_ch_key_flag);
    board.board->air().clearLog();
    panel->clearDmxFrames();

    // Start, then play until the show has ended (bounded: the music lasts 5 s).
    qint64 timeCodeStartMs = -1;
    const qint64 pressMs = board.clock.nowMs();   // READY and FIRE, for the internal clock
    if (!timeCode) {
        sendStatus(arms | kReady | kFire);
        sendStatus(arms);
        QCOMPARE(play_video_flag, 2);
    }
    // LTC starts the show on the second of two frames in sequence.
    for (int i = 0; i < 1000 && (play_video_flag == 2 || (timeCode && showZeroMs < 0)); ++i) {
        if (timeCode && system_tick % kSlotMs == 0) {
            // One time code frame (25 fps) in each status frame, every 40 ms.
            // The code's frame 0 at a point of the passes' 10 ms grid, where the clock stands after
            // a pass (it can stand a few ms past it before the first), so that each frame number
            // comes in the same pass whatever went before.
            if (timeCodeStartMs < 0)
                timeCodeStartMs = board.clock.nowMs() / 10 * 10;
            const qint64 ms = board.clock.nowMs() - timeCodeStartMs;
            sendStatus(arms, source == 2 ? PanelTimeCode::midiAt(ms, 1) : PanelTimeCode::ltcAt(ms, 25));
        } else {
            pass();
        }
    }
    QCOMPARE(play_video_flag, 1);
    QVERIFY(showZeroMs > 0);
    // The show's zero, read off the show clock, stands where the input puts it, so that the fires
    // judged against it below are judged against the input: under time code at the code's zero or
    // less than a slot behind it, never ahead; on the internal clock after READY and FIRE (it starts
    // on the loop's next 40 ms step, and a busy machine's waits on the simulated hardware move board
    // time on within a pass: the step is not told by board time).
    const QString zero = QStringLiteral("the show clock read 0 at board %1 ms; READY and FIRE at %2 ms, the code's zero at %3 ms")
                             .arg(showZeroMs).arg(pressMs).arg(timeCodeStartMs);
    if (timeCode)
        QVERIFY2(showZeroMs >= timeCodeStartMs && showZeroMs < timeCodeStartMs + kSlotMs, qPrintable(zero));
    else
        QVERIFY2(showZeroMs >= pressMs, qPrintable(zero));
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
    for (int module = 0; module < kModules; ++module)
        fires += board.board->air().module(quint8(module))->fires().size();
    QCOMPARE(fires, 4 * int(std::size(e2e::kFires)));
    QCOMPARE(board.board->air().cutPackets(), 0);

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

    // The audio sink got the whole music in its order, each piece once: the first 40 ms from the
    // loader, then from the show clock on, each refill going on where the device's queue ended.
    QVector<int> whole(e2e::kMusicMs / 40);
    std::iota(whole.begin(), whole.end(), 0);
    QCOMPARE(recordedPieces(), whole);
    // Played without a gap, but for the wait between loading and the start.
    QVERIFY(sink.underruns() <= 1);
}

// The salvo show: 128 fire commands queued at 1 s. While they leave, the emergency stop or PYRO ARM
// off: from then no fire packet until the show plays again under PYRO ARM, and none of the first
// salvo ever after; the later salvo fires whole.
void TestShowEndToEnd::noFireLeavesUntilTheShowPlaysAgain_data()
{
    QTest::addColumn<u16>("interrupt");   // the keys of the interruption, held 1 s
    QTest::addColumn<bool>("resume");     // READY and FIRE play the show again after 1 s more
    QTest::newRow("emergency stop held and released") << u16(kPyroArm | kStop) << true;
    QTest::newRow("PYRO ARM off and on") << u16(0) << false;
}

void TestShowEndToEnd::noFireLeavesUntilTheShowPlaysAgain()
{
    QFETCH(u16, interrupt);
    QFETCH(bool, resume);
    openShow("salvo");
    start(kPyroArm);
    for (int i = 0; i < 400 && firePacketsSince(0) < 40; ++i)
        pass();
    QVERIFY(firePacketsSince(0) >= 40);   // ten commands have left, the rest wait
    QVERIFY(fire_queue.size() > 100);

    const qint64 pressMs = board.clock.nowMs() + 1;
    sendStatus(interrupt);
    QVERIFY(fire_queue.isEmpty());
    for (int i = 0; i < 100; ++i)
        pass();
    sendStatus(kPyroArm);
    if (resume) {
        for (int i = 0; i < 100; ++i)
            pass();
        QCOMPARE(play_video_flag, 3);
        QCOMPARE(firePacketsSince(pressMs), 0);
        sendStatus(kPyroArm | kReady | kFire);
        sendStatus(kPyroArm);
        QCOMPARE(play_video_flag, 2);
    } else {
        QCOMPARE(firePacketsSince(pressMs), 0);
    }
    playToTheEnd();

    int firstSalvoSent = 0;
    for (const Channel &channel : whole_modules(0, e2e::kSalvoModules)) {
        const QVector<qint64> times = heard(channel);
        QVERIFY(times.isEmpty() || times.size() == 4);
        for (qint64 at : times)
            QVERIFY(at + showZeroMs < pressMs);
        firstSalvoSent += !times.isEmpty();
    }
    QVERIFY(firstSalvoSent >= 10 && firstSalvoSent < 16 * e2e::kSalvoModules);
    for (const Channel &channel : whole_modules(e2e::kLaterSalvoFirstModule, e2e::kLaterSalvoModules))
        QCOMPARE(heard(channel).size(), 4);
    QCOMPARE(board.board->air().cutPackets(), 0);
}

// The salvo playing with PYRO ARM on, paused by FIRE once 40 fire packets (ten commands) have left
// and the rest wait.
void TestShowEndToEnd::pauseSalvoWhileItLeaves()
{
    start(kPyroArm);
    for (int i = 0; i < 400 && firePacketsSince(0) < 40; ++i)
        pass();
    QVERIFY(firePacketsSince(0) >= 40);
    QVERIFY(firePacketsSince(0) < 4 * 16 * e2e::kSalvoModules);
    sendStatus(kPyroArm | kFire);
    sendStatus(kPyroArm);
    QCOMPARE(play_video_flag, 3);
}

// The salvo paused while its first salvo leaves (by FIRE 300 ms into it, or by the PC link just
// after its slot queued it) and played on (READY and FIRE, or the link's play from the salvo's
// time): nothing leaves during the pause, then the held commands leave before the later salvo;
// every designed fire is on the air once, in its order.
void TestShowEndToEnd::pausedSalvoPlaysOnWithEveryFire_data()
{
    QTest::addColumn<bool>("byLink");
    QTest::newRow("FIRE pauses, READY and FIRE play on") << false;
    QTest::newRow("the link pauses and plays on from the salvo") << true;
}

void TestShowEndToEnd::pausedSalvoPlaysOnWithEveryFire()
{
    QFETCH(bool, byLink);
    openShow("salvo");
    if (byLink) {
        connectLink();
        sendStatus(kPyroArm);
        sendLink(link_play_from(0), 2);
        for (int i = 0; i < 400 && firePacketsSince(0) == 0; ++i)
            pass();
        QVERIFY(firePacketsSince(0) > 0);
        sendLink(kLinkPause, 3);
    } else {
        pauseSalvoWhileItLeaves();
    }
    const qint64 pauseMs = board.clock.nowMs() + 1;
    for (int i = 0; i < 100; ++i)
        pass();
    QCOMPARE(firePacketsSince(pauseMs), 0);
    if (byLink) {
        sendLink(link_play_from(e2e::kSalvoMs), 2);
    } else {
        sendStatus(kPyroArm | kReady | kFire);
        sendStatus(kPyroArm);
        QCOMPARE(play_video_flag, 2);
    }
    playToTheEnd();

    const QVector<Channel> designed = whole_modules(0, e2e::kSalvoModules + e2e::kLaterSalvoModules);
    qint64 previous = -1;
    for (const Channel &channel : designed) {
        const QVector<qint64> times = heard(channel);
        QCOMPARE(times.size(), 4);
        const QString what = QStringLiteral("module %1 channel %2 first heard at %3 ms, the one before at %4 ms")
                                 .arg(channel.first).arg(channel.second).arg(times.first()).arg(previous);
        QVERIFY2(times.first() > previous, qPrintable(what));
        previous = times.first();
    }
    QCOMPARE(firePacketsSince(0), 4 * designed.size());
    QCOMPARE(board.board->air().cutPackets(), 0);
}

// The salvo paused while its first salvo leaves; during the pause PYRO ARM goes off (and on again),
// or the show is stopped (the reset button, the PC link): the held commands are dropped with their
// log line, and none of them leaves after the pause when the show plays again (on from the pause,
// from its start, where the first salvo comes again at its time, or by the link from 2 s on).
void TestShowEndToEnd::heldFiresDroppedForGood_data()
{
    QTest::addColumn<QString>("drop");
    QTest::addColumn<QString>("reason");   // as the log line gives it
    QTest::newRow("PYRO ARM off") << "PYRO ARM off" << "PYRO ARM off";
    QTest::newRow("reset button") << "reset button" << "show stopped";
    QTest::newRow("stop by the link, play from 2 s") << "link" << "show stopped";
}

void TestShowEndToEnd::heldFiresDroppedForGood()
{
    QFETCH(QString, drop);
    QFETCH(QString, reason);
    openShow("salvo");
    if (drop == "link")
        connectLink();
    pauseSalvoWhileItLeaves();
    const qint64 pauseMs = board.clock.nowMs() + 1;
    for (int i = 0; i < 400 && autofire_pushbutton_lock_3sec_flag > 0; ++i)
        pass();   // the buttons stay locked for a while after the show was loaded

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^fire queue emptied \\(%1\\): \\d+ fire commands dropped$").arg(reason)));
    if (drop == "PYRO ARM off") {
        sendStatus(0);
        sendStatus(kPyroArm);
        QCOMPARE(play_video_flag, 3);
    } else if (drop == "reset button") {
        QTest::mouseClick(window->findChild<QPushButton *>("pushButton_auto_reset"), Qt::LeftButton);
        QCOMPARE(play_video_flag, 1);
    } else {
        sendLink(kLinkStop, 1);
    }
    for (int i = 0; i < 100; ++i)
        pass();
    QCOMPARE(firePacketsSince(pauseMs), 0);

    const qint64 playMs = board.clock.nowMs();
    if (drop == "link") {
        sendLink(link_play_from(2000), 2);
    } else {
        sendStatus(kPyroArm | kReady | kFire);
        sendStatus(kPyroArm);
        QCOMPARE(play_video_flag, 2);
    }
    playToTheEnd();
    const bool fromStart = drop == "reset button";
    const qint64 againMs = fromStart ? playMs + e2e::kSalvoMs : std::numeric_limits<qint64>::max();
    for (const Channel &channel : whole_modules(0, e2e::kSalvoModules)) {
        for (qint64 at : heard(channel))
            QVERIFY2(at + showZeroMs < pauseMs || at + showZeroMs >= againMs, qPrintable(QString::number(at)));
    }
    for (const Channel &channel : whole_modules(e2e::kLaterSalvoFirstModule, e2e::kLaterSalvoModules))
        QCOMPARE(heard(channel).size(), 4);
}

// Each fire command is sent twice on both radios: a module hears each designed fire four times.
void TestShowEndToEnd::everyDesignedFireReachesTheAir_data()
{
    QTest::addColumn<QString>("show");
    QTest::addColumn<QVector<Channel>>("fires");
    QTest::addColumn<int>("latestMs");   // show time by which the last of them was heard
    const e2e::Fire zero = e2e::kFireAtZero, shortFire = e2e::kShortFire;
    QTest::newRow("a cue at 0 ms") << "cue_at_zero" << QVector<Channel>{{zero.module, zero.channel}} << 40;
    QTest::newRow("38 ms off the slot grid") << "short_fire" << QVector<Channel>{{shortFire.module, shortFire.channel}}
                                             << shortFire.timeMs + 80;
    QTest::newRow("64 fires 200 ms before the end") << "dense_end" << whole_modules(0, e2e::kDenseModules)
                                                    << e2e::kDenseMs + 64 * 40 / 3 + 80;
}

void TestShowEndToEnd::everyDesignedFireReachesTheAir()
{
    QFETCH(QString, show);
    QFETCH(QVector<Channel>, fires);
    QFETCH(int, latestMs);
    openShow(show);
    start(kPyroArm | kDmxArm);
    playToTheEnd();
    int heardInAll = 0;
    for (int module = 0; module < kModules; ++module)
        heardInAll += board.board->air().module(quint8(module))->fires().size();
    QCOMPARE(heardInAll, 4 * fires.size());
    for (const Channel &channel : fires) {
        const QVector<qint64> times = heard(channel);
        QCOMPARE(times.size(), 4);
        for (qint64 at : times)
            QVERIFY2(at <= latestMs, qPrintable(QString::number(at)));
    }
    if (show == "cue_at_zero") {
        // Slot 0's DMX values go out with the first tick, the rest values with the next.
        const QVector<int> effect{e2e::kBeamEffect[0], e2e::kBeamEffect[1], e2e::kBeamEffect[2]};
        const QVector<int> rest{e2e::kFirstBeamRest[0], e2e::kFirstBeamRest[1], e2e::kFirstBeamRest[2]};
        QCOMPARE(dmxAt(showZeroMs, showZeroMs, 1, 3), effect);
        QCOMPARE(dmxAt(showZeroMs + kSlotMs, showZeroMs + kSlotMs, 1, 3), rest);
    }
    QCOMPARE(board.board->air().cutPackets(), 0);
}

// The loop stalls for 300 ms just before the salvo: the next tick plays every slot that came due,
// the show time is the clock's again, and every command of the salvo leaves once.
void TestShowEndToEnd::stalledLoopCatchesUp()
{
    openShow("salvo");
    start(kPyroArm);
    while (show_time().clock() < e2e::kSalvoMs - 3 * kSlotMs)
        pass();
    QVERIFY(fire_queue.isEmpty());
    board.clock.advance(300);
    do
        pass();
    while (system_tick % kSlotMs != 0);
    QCOMPARE(qint64(show_time().clock()), board.clock.nowMs() - showZeroMs);
    QCOMPARE(show_time().lastPlayedSlot(), show_time().clock() / kSlotMs);
    QCOMPARE(fire_queue.size() + firePacketsSince(0) / 4, 16 * e2e::kSalvoModules);
    playToTheEnd();
    for (const Channel &channel : whole_modules(0, e2e::kSalvoModules + e2e::kLaterSalvoModules))
        QCOMPARE(heard(channel).size(), 4);
}

// A show the builder accepts loads on the controller; one it refuses is not written.
void TestShowEndToEnd::everyShowTheBuilderAcceptsLoads_data()
{
    QTest::addColumn<QString>("show");
    for (const QString &name : e2e::showNames())
        QTest::newRow(qPrintable(name)) << name;
}

void TestShowEndToEnd::everyShowTheBuilderAcceptsLoads()
{
    QFETCH(QString, show);
    const QString dot = shows.built + "/" + show + ".dot2";
    if (shows.refusals.contains(show)) {
        QCOMPARE(show, QStringLiteral("addressless"));
        QVERIFY2(shows.refusals.value(show).contains("Nothing to download"), qPrintable(shows.refusals.value(show)));
        QVERIFY(!QFile::exists(dot));
        return;
    }
    QVERIFY(check_dot_file(dot));
    openShow(show);
}

// The README's demo comes with its music; a name the builder does not know fails.
void TestShowEndToEnd::builderNamesTheShowsItKnows()
{
    QCOMPARE(QFileInfo(shows.built + "/demo.wav").size(), 44 + qint64(e2e::kDemoMs) * e2e::kMusicRate * 2 / 1000);
    QProcess builder;
    builder.start(QStringLiteral(SHOW_BUILDER), {shows.built, "nosuch"});
    QVERIFY(builder.waitForFinished(60000));
    QCOMPARE(builder.exitCode(), 1);
    const QString said = QString::fromUtf8(builder.readAllStandardError());
    QVERIFY2(said.contains("no show called nosuch; the shows are ") && said.contains("demo"), qPrintable(said));
    QVERIFY(!QFile::exists(shows.built + "/nosuch.dot2"));
}

// The editor's reload command after an upload, on the window's command port.
void TestShowEndToEnd::reload()
{
    QTcpSocket editor;
    editor.connectToHost(QHostAddress::LocalHost, window->findChild<QTcpServer *>()->serverPort());
    QVERIFY(editor.waitForConnected(5000));
    editor.write("\xF4\xFF");
    QVERIFY(editor.waitForBytesWritten(5000));
}

// An upload whose download file arrived cut short, or whose cue list stayed another show's: after
// the reload the show is listed; selecting it says why on the status line once, and neither Play
// nor READY and FIRE sends a fire while its whole show time passes.
void TestShowEndToEnd::uploadThatMustNotPlayIsNeverPlayed_data()
{
    QTest::addColumn<QString>("dot");      // the show whose download file and music were uploaded
    QTest::addColumn<int>("keptBytes");    // of the download file, 0 for all
    QTest::addColumn<QString>("csv");      // the show whose cue list stands beside it
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("logged");   // the loader's line of what it found
    QTest::newRow("demo cut to 2,600 bytes") << "demo" << 2600 << "demo" << "Dot file not complete"
                                             << "Dot file not complete: record at";
    QTest::newRow("new download file beside the demo's cue list")
        << "e2e" << 0 << "demo" << "Cue list does not match the dot file"
        << "cue list and download file differ: cue 2 fires 030 at 2000 ms, the download file does not";
}

void TestShowEndToEnd::uploadThatMustNotPlayIsNeverPlayed()
{
    QFETCH(QString, dot);
    QFETCH(int, keptBytes);
    QFETCH(QString, csv);
    QFETCH(QString, status);
    QFETCH(QString, logged);
    openShow("cue_at_zero");
    const QString uploaded = root.filePath("autofire/half");
    QFile whole(shows.built + "/" + dot + ".dot2");
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QVERIFY(keptBytes < bytes.size());
    QFile cut(uploaded + ".dot2");
    QVERIFY(cut.open(QIODevice::WriteOnly));
    QCOMPARE(cut.write(keptBytes > 0 ? bytes.left(keptBytes) : bytes), qint64(keptBytes > 0 ? keptBytes : bytes.size()));
    cut.close();
    QVERIFY(QFile::copy(shows.built + "/" + dot + ".wav", uploaded + ".wav"));
    QVERIFY(QFile::copy(shows.built + "/" + csv + ".csv", uploaded + ".csv"));
    logged_lines().clear();

    reload();
    auto *list = window->findChild<QTreeWidget *>("treeWidget_autofire_list");
    WAIT_COMPARE(list->topLevelItemCount(), 2);
    const QList<QTreeWidgetItem *> found = list->findItems("[W]half", Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QCOMPARE(list->currentItem(), found.first());
    QVERIFY(rig.pass_until_show_loaded());
    QCOMPARE(dot_row, 0);
    QVERIFY2(status_lines().endsWith(status), qPrintable(status_lines().join(" | ")));

    const u16 arms = kPyroArm | kDmxArm;
    board.board->air().clearLog();
    sendStatus(arms);
    QVERIFY(!safe_ch_key_flag);
    sendStatus(arms | kReady | kFire);
    sendStatus(arms);
    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_auto_play"), Qt::LeftButton);
    for (int i = 0; i < e2e::kDemoMs / 10; ++i)
        pass();
    QCOMPARE(play_video_flag, 1);
    QCOMPARE(firePacketsSince(0), 0);
    // Said once, and nothing more while the show time passed.
    QCOMPARE(status_lines().count(status), 1);
    QCOMPARE(logged_lines().filter(logged).size(), 1);
    QVERIFY(boxes.isEmpty());
}

QTEST_MAIN(TestShowEndToEnd)
#include "tst_show_end_to_end.moc"
