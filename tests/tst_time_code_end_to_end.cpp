// Fire trains of the end-to-end shows (e2e_show.h) played on time code from an independent peer:
// the panel simulator on its ptys sends each new frame of a running code (TimeCodeRun) in a status
// frame at the moment the panel decodes it, and status frames without time code while the code is
// lost, to the controller on the simulated board, whose firing modules log every fire they hear.
// The board clock is the test's: every pass of the main loop and every frame has its board time,
// so what is judged is the controller's own work in its own logs (the air's and the debug log),
// not how fast this machine runs it:
// - every fire the code passes is on the air once, in its order, and no other; a fire the code
//   jumps over is not;
// - none leaves before the pass that read the first frame carrying its time (5 ms allowance), and
//   each leaves within a few passes after that pass (two more for each fire that left between):
//   the show steps in the pass that brings the time, not at the next 40 ms step;
// - while the code is lost the show runs on by the board clock from where the code's last time
//   arrived: the fires it passes meanwhile leave by that clock, as the code would have sent them;
// - the show clock is never ahead of the code's time and, while the code runs steadily, never a
//   slot behind it;
// - the player synchronises at the start and where the code jumps, nowhere else, and the code
//   starts the show once on a run of its frames.
// MIDI at 25 and 30 frames a second and LTC at 24, 25 and 30 start cold with the page's rate at
// each setting and run steadily; then the code stops, is lost, jumps, changes its speed, and the
// board stalls.

#include "e2e_show.h"
#include "endtoendshows.h"
#include "logrecorder.h"
#include "sim/timecode_run.h"

#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr u16 kArms = ControllerRig::kPyroArm | ControllerRig::kDmxArm;
constexpr int kSlotMs = ControllerRig::kSlotMs;
constexpr int kJumpMs = 159;          // a step of the code beyond this is a jump
constexpr int kEarlyAllowanceMs = 5;
constexpr int kMissedAfterMs = 1000;  // a fire reached later than this is named missed
constexpr int kCatchUpMs = 150;       // what the passes of a catch-up add to how late it is reached
constexpr int kReadingMs = 50;        // how far the code's newest reading may lie behind the panel
constexpr int kLossMs = 120;          // no frame for this long is a loss, told at the next 40 ms step
constexpr int kModules = (e2e::kTrainFires + 15) / 16;

/** A piece of the code's run: from code time fromMs (-1: on from the frame after the last sent)
 *  at speed for boardMs of board time; at speed 0 the code is lost and the panel's status frames
 *  carry no time code. */
struct Piece
{
    int fromMs;
    double speed;
    int boardMs;
};
using Pieces = QVector<Piece>;
/** Board ms from the code's start at which the board stalls (no pass runs, the panel's frames wait
 *  on the link), and for how long. */
using Stall = QPair<int, int>;
using Stalls = QVector<Stall>;
/** Designed times [from, to) of fires the code jumps over. */
using Skipped = QVector<QPair<int, int>>;

/** A status frame the panel sent: when it was due, its time code (none: the code was lost). */
struct Frame
{
    qint64 dueUs;
    bool timeCode;
    PanelTimeCode fields;
    qint64 codeUs;
};

/** The frames of the code's pieces from board time startUs. */
QVector<Frame> frames_of(bool midi, int rate, const Pieces &pieces, qint64 startUs)
{
    QVector<Frame> frames;
    qint64 at = startUs;
    qint64 next = 0;   // the frame after the last sent
    for (const Piece &piece : pieces) {
        const qint64 end = at + qint64(piece.boardMs) * 1000;
        if (piece.speed <= 0) {
            for (qint64 us = at; us < end; us += kSlotMs * 1000)
                frames << Frame{us, false, {}, 0};
        } else {
            const TimeCodeRun probe = midi ? TimeCodeRun::midi(rate, at) : TimeCodeRun::ltc(rate, at);
            const qint64 first = piece.fromMs < 0 ? next : probe.firstFrameAtOrAfter(piece.fromMs);
            const TimeCodeRun run = probe.from(first, at, piece.speed);
            for (qint64 frame = first; run.dueUs(frame) < end; ++frame) {
                frames << Frame{run.dueUs(frame), true, run.fields(frame), run.codeUs(frame)};
                next = frame + 1;
            }
        }
        at = end;
    }
    return frames;
}

/** A late pass all through the show: a stall of 20 to 70 ms every 130 to 210 ms. */
Stalls late_passes()
{
    Stalls stalls;
    for (int at = 500, k = 0; at < 8500; at += 130 + 40 * (k % 3), ++k)
        stalls << Stall(at, 20 + 10 * (k % 6));
    return stalls;
}

QVector<e2e::Fire> train(int firstMs = e2e::kTrainFirstMs)
{
    QVector<e2e::Fire> fires;
    for (int i = 0; i < e2e::kTrainFires; ++i)
        fires << e2e::trainFire(i, firstMs);
    return fires;
}

} // namespace

Q_DECLARE_METATYPE(Piece)

class TestTimeCodeEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsColdAtEachRateOnEachPageSetting_data();
    void startsColdAtEachRateOnEachPageSetting();
    void oneSlotDmxCueReachesTheLinkAfterAStall_data();
    void oneSlotDmxCueReachesTheLinkAfterAStall();
    void keepsStepWithSteadyCode_data();
    void keepsStepWithSteadyCode();
    void followsStopsJumpsSpeedsAndStalls_data();
    void followsStopsJumpsSpeedsAndStalls();
    void showEndedOnItsRunStartsNoMore_data();
    void showEndedOnItsRunStartsNoMore();

private:
    struct Play
    {
        QString show;
        bool midi;
        int rate;       // MIDI rate code, or LTC frames a second
        Pieces pieces;
        Stalls stalls;
        int pageRate = 0;   // the rate button clicked on the page; 0 leaves it as at start-up
        bool pastTheEnd = false;   // the code's frames keep coming after the show ended
    };
    void play(const Play &what);
    void judgeFires(const QVector<e2e::Fire> &designed, const Skipped &skipped, int passesAfter, int slackFrames = 0);
    void judgeClock(bool steady);
    int syncsWhilePlaying() const;
    bool beamSent() const;

    QTemporaryDir root;
    EndToEndShows shows;
    QStringList boxes;
    ControllerRig rig;
    // What one play gave: each pass's board time and the show clock after it (-1 while the show
    // did not play), each time code frame's time in us with the pass that read it, and the log's
    // lines up to the show's first end.
    QVector<qint64> passMs;
    QVector<int> clockAfter;
    QVector<QPair<qint64, int>> codeRead;
    QVector<int> codeSinceAbsent;   // for each frame read: the frames with time code sent before it since one without
    QVector<qint64> codeDueUs;      // for each frame read: when the panel sent it
    int linesWhilePlaying = 0;
    bool runsOnWhenLost = true;   // not timecode_stop_firing_stop
};

void TestTimeCodeEndToEnd::initTestCase()
{
    QVERIFY(root.isValid());
    ControllerRig::use_root(root.path(), &boxes);
    // The shows play against the board clock, whose passes outrun the reads beside the loop.
    rig.board.reads_keep_up = true;
    shows.build(root.path(), {"train", "minute_train", "cold_start"});
    forwarded_handler() = qInstallMessageHandler(record_log_forwarding);
}

void TestTimeCodeEndToEnd::init()
{
    boxes.clear();
    rig.start(root.filePath("played.pcm"), kModules);
    shows.clear();
    passMs.clear();
    clockAfter.clear();
    codeRead.clear();
    codeSinceAbsent.clear();
    codeDueUs.clear();
    linesWhilePlaying = 0;
    runsOnWhenLost = true;
}

void TestTimeCodeEndToEnd::cleanup()
{
    rig.stop();
    QFile::remove(root.filePath("config"));
    timecode_stop_firing_stop = false;
}

// The show opened, the source chosen (the page's rate as asked), both arms on; then the pieces of
// the code from the next 10 ms point, each frame queued on the link before the first pass at or
// after its time, until the show has played to its end (and, pastTheEnd, the code's last frame
// was read).
void TestTimeCodeEndToEnd::play(const Play &what)
{
    shows.open(rig, what.show);
    QTest::mouseClick(rig.window->findChild<QPushButton *>(what.midi ? "pushButton_auto_midi" : "pushButton_auto_ltc"),
                      Qt::LeftButton);
    QCOMPARE(auto_fire_mode, what.midi ? 2 : 3);
    if (what.pageRate > 0)
        QTest::mouseClick(rig.window->findChild<QPushButton *>(QStringLiteral("pushButton_auto_f%1").arg(what.pageRate)),
                          Qt::LeftButton);
    rig.sendStatus(kArms);
    QVERIFY(safe_ch_key_flag);
    rig.board.board->air().clearLog();
    rig.panel->clearDmxFrames();
    logged_lines().clear();

    const qint64 startMs = rig.board.clock.nowMs() / 10 * 10 + 10;
    const QVector<Frame> frames = frames_of(what.midi, what.rate, what.pieces, startMs * 1000);
    int sent = 0;
    QVector<qint64> waiting;   // time code of the frames on the link no pass has read yet
    int sinceAbsent = 0;
    bool played = false;
    const qint64 endMs = startMs + (frames.isEmpty() ? 0 : frames.last().dueUs / 1000 - startMs) + 500;
    const auto done = [&] {
        return played && play_video_flag == 1 && (!what.pastTheEnd || (sent == frames.size() && waiting.isEmpty()));
    };
    while (!done() && rig.board.clock.nowMs() < endMs) {
        const qint64 at = rig.board.clock.nowMs() / 10 * 10 + 10;
        for (; sent < frames.size() && frames.at(sent).dueUs <= at * 1000; ++sent) {
            const Frame &frame = frames.at(sent);
            rig.queueStatus(kArms, frame.fields);
            if (frame.timeCode) {
                waiting << frame.codeUs;
                codeSinceAbsent << sinceAbsent++;
                codeDueUs << frame.dueUs;
            } else {
                sinceAbsent = 0;
            }
        }
        const bool stalled = std::any_of(what.stalls.begin(), what.stalls.end(), [&](const Stall &stall) {
            return at - startMs >= stall.first && at - startMs < stall.first + stall.second;
        });
        if (stalled) {
            rig.board.clock.set(at);
            continue;
        }
        rig.pass();
        for (qint64 code : qAsConst(waiting))
            codeRead << qMakePair(code, passMs.size());
        waiting.clear();
        passMs << at;
        if (play_video_flag == 2 && !played)
            played = true;
        else if (played && play_video_flag == 1 && linesWhilePlaying == 0)
            linesWhilePlaying = logged_lines().size();
        clockAfter << (play_video_flag == 2 ? show_time().clock() : -1);
    }
    QVERIFY(played);
    QCOMPARE(play_video_flag, 1);
    QVERIFY(boxes.isEmpty());
}

// Every designed fire but those the code jumped over is heard once (a command goes out twice on
// both radios: four times), in the order the code reached them, or named missed in the log, and no
// other. Each fire the code's frames passed in a step of less than a jump leaves no earlier than
// the pass that read the first frame carrying its time, and within passesAfter passes after it
// (after the next frame's, for a fire carried by one of the first slackFrames frames since the
// code appeared), two more for each fire that
// left between (the passes that step the show send none); it is named missed, and not heard, when
// that pass came more than a second after the panel sent that frame, and may be once it came
// within the catch-up's few passes of a second after it. Each fire the show passed while the
// code was lost leaves no earlier than the board time at which the show, run on from the arrival of
// the code's last time, reached it, and within passesAfter passes after that or after the loss
// was told (at the 40 ms step after 120 ms without a frame), two more for each fire that left
// between.
void TestTimeCodeEndToEnd::judgeFires(const QVector<e2e::Fire> &designed, const Skipped &skipped, int passesAfter,
                                      int slackFrames)
{
    QSet<QPair<int, int>> missed;   // by address
    const QRegularExpression missedLine("^fire missed: cue \\S+, module ([0-9A-F]{2}), channel (\\d+), (\\d+) ms late$");
    for (const QString &line : logged_lines()) {
        const QRegularExpressionMatch match = missedLine.match(line);
        if (match.hasMatch())
            missed << qMakePair(match.captured(1).toInt(nullptr, 16), match.captured(2).toInt());
    }
    QMap<QPair<int, int>, QVector<qint64>> heard;   // by address
    for (int module = 0; module < kModules; ++module) {
        for (const ModuleFire &fire : rig.board.board->air().module(quint8(module))->fires())
            heard[qMakePair(module, int(fire.channel))] << fire.timeMs;
    }
    QVector<qint64> firsts;   // every fire's first hearing
    for (const QVector<qint64> &times : qAsConst(heard))
        firsts << *std::min_element(times.begin(), times.end());
    const auto passAt = [this](qint64 ms) {
        int pass = 0;
        while (pass + 1 < passMs.size() && passMs.at(pass + 1) <= ms)
            ++pass;
        return pass;
    };
    QVector<QPair<int, qint64>> leftAfter;   // each fire heard: the frame that reached it, when it left
    for (int i = 0; i < designed.size(); ++i) {
        const e2e::Fire fire = designed.at(i);
        const bool jumped = std::any_of(skipped.begin(), skipped.end(), [&fire](const QPair<int, int> &range) {
            return fire.timeMs >= range.first && fire.timeMs < range.second;
        });
        const QVector<qint64> times = heard.take(qMakePair(fire.module, fire.channel));
        const bool named = missed.contains(qMakePair(fire.module, fire.channel));
        QString what = QStringLiteral("fire %1 of %2 ms").arg(i).arg(fire.timeMs);
        QVERIFY2(!(jumped && named), qPrintable(what + QStringLiteral(" jumped over and named missed")));
        QVERIFY2(times.size() == (jumped || named ? 0 : 4), qPrintable(what + QStringLiteral(" heard %1 times").arg(times.size())));
        if (jumped)
            continue;
        const qint64 first = named ? -1 : *std::min_element(times.begin(), times.end());
        if (!named)
            what += QStringLiteral(" first heard at board %1 ms").arg(first);

        // The frame that brought the show to the fire: the first carrying its time in a step of
        // less than a jump from the frame before, unless the show ran on to it before, from an
        // earlier frame after which the code was lost; a fire only jumped onto has no such frame.
        const qint64 timeUs = qint64(fire.timeMs) * 1000;
        int j = 0;
        int landing = -1;   // the first frame past its time after a jump
        qint64 runOnMs = -1;
        for (; j < codeRead.size(); ++j) {
            const qint64 code = codeRead.at(j).first;
            if (code >= timeUs) {
                if (j == 0 || (codeRead.at(j - 1).first < timeUs && code - codeRead.at(j - 1).first <= kJumpMs * 1000))
                    break;
                if (landing < 0)
                    landing = j;
                continue;
            }
            const int read = codeRead.at(j).second;
            const int nextRead = j + 1 < codeRead.size() ? codeRead.at(j + 1).second : passMs.size();
            const qint64 reachMs = passMs.at(read) + (timeUs - code) / 1000;
            if (runsOnWhenLost && nextRead - read > kLossMs / 10
                && (nextRead == passMs.size() || reachMs < passMs.at(nextRead))) {
                runOnMs = reachMs;
                break;
            }
        }
        if (!named)
            leftAfter << qMakePair(j < codeRead.size() ? j : landing, first);
        if (runOnMs < 0 && j == 0) {
            QVERIFY2(!named, qPrintable(what + QStringLiteral(" named missed")));
            continue;   // the code started on it
        }
        int from = 0;
        qint64 notBeforeMs = 0;
        if (runOnMs >= 0) {
            QVERIFY2(!named, qPrintable(what + QStringLiteral(" named missed")));
            notBeforeMs = runOnMs;
            from = passAt(std::max(runOnMs, passMs.at(codeRead.at(j).second) + kLossMs));
            what += QStringLiteral(", the code lost after its time %1 us read at %2 ms")
                        .arg(codeRead.at(j).first).arg(passMs.at(codeRead.at(j).second));
        } else if (j == codeRead.size()) {
            QVERIFY2(!named, qPrintable(what + QStringLiteral(" named missed")));
            QVERIFY2(landing >= 0, qPrintable(what + QStringLiteral(" never reached")));
            continue;   // jumped onto, or passed while the show paused without the code
        } else {
            from = codeRead.at(j).second;
            notBeforeMs = passMs.at(from);
            what += QStringLiteral(", its time read in the pass at %1 ms").arg(notBeforeMs);
            const qint64 lateMs = passMs.at(from) - codeDueUs.at(j) / 1000;
            what += QStringLiteral(", %1 ms after the panel sent it").arg(lateMs);
            QVERIFY2(named ? lateMs > kMissedAfterMs - kCatchUpMs : lateMs <= kMissedAfterMs + kReadingMs, qPrintable(what));
            if (named)
                continue;
            if (codeSinceAbsent.at(j) < slackFrames && j + 1 < codeRead.size())
                from = codeRead.at(j + 1).second;
        }
        const int leftBetween = int(std::count_if(firsts.begin(), firsts.end(), [&](qint64 other) {
            return other > passMs.at(from) && other < first;
        }));
        const int leftIn = passAt(first);
        what += QStringLiteral(", left in pass %1 after pass %2 ms").arg(leftIn - from).arg(passMs.at(from));
        QVERIFY2(first >= notBeforeMs - kEarlyAllowanceMs, qPrintable(what));
        const int tellingLoss = runOnMs >= 0 ? kSlotMs / 10 : 0;   // the step that tells it comes within 40 ms
        QVERIFY2(leftIn - from <= passesAfter + tellingLoss + 2 * leftBetween, qPrintable(what));
    }
    QVERIFY2(heard.isEmpty(), qPrintable(QStringLiteral("%1 addresses fired that the show does not fire").arg(heard.size())));
    QCOMPARE(rig.board.board->air().cutPackets(), 0);
    // The fires left in the order the code reached them.
    std::stable_sort(leftAfter.begin(), leftAfter.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int k = 1; k < leftAfter.size(); ++k) {
        QVERIFY2(leftAfter.at(k).second > leftAfter.at(k - 1).second,
                 qPrintable(QStringLiteral("a fire reached by frame %1 left at %2 ms, before one reached by frame %3 at %4 ms")
                                .arg(leftAfter.at(k).first).arg(leftAfter.at(k).second)
                                .arg(leftAfter.at(k - 1).first).arg(leftAfter.at(k - 1).second)));
    }
}

// After each pass that read time code, the show clock is no later than the furthest time the code
// gave since it last went back beyond a jump (LTC takes a jump on its second frame, in sequence);
// with steady code, from the first fire's time on, it is less than a slot behind the code's last
// time.
void TestTimeCodeEndToEnd::judgeClock(bool steady)
{
    qint64 furthestUs = -1;
    int k = 0;
    for (int pass = 0; pass < passMs.size(); ++pass) {
        const qint64 before = furthestUs;
        qint64 lastUs = -1;
        for (; k < codeRead.size() && codeRead.at(k).second == pass; ++k) {
            lastUs = codeRead.at(k).first;
            furthestUs = lastUs < furthestUs - kJumpMs * 1000 ? lastUs : std::max(furthestUs, lastUs);
        }
        const int clock = clockAfter.at(pass);
        if (lastUs < 0 || clock < 0)
            continue;
        const QString what = QStringLiteral("pass at %1 ms: clock %2 ms, code %3 us").arg(passMs.at(pass)).arg(clock).arg(lastUs);
        QVERIFY2(qint64(clock) * 1000 <= std::max(furthestUs, before), qPrintable(what));
        if (steady && lastUs >= e2e::kTrainFirstMs * 1000)
            QVERIFY2(qint64(clock) * 1000 > lastUs - kSlotMs * 1000, qPrintable(what));
    }
}

int TestTimeCodeEndToEnd::syncsWhilePlaying() const
{
    const QStringList lines = linesWhilePlaying > 0 ? logged_lines().mid(0, linesWhilePlaying) : logged_lines();
    return lines.filter(QRegularExpression("^sync ")).size();
}

// Whether a DMX frame carried the beam's effect on its channels (the one-slot cue of "cold_start").
bool TestTimeCodeEndToEnd::beamSent() const
{
    const int beam = 3 + e2e::kFirstBeamAddress - 1;
    const QVector<ReceivedDmxFrame> &dmx = rig.panel->dmxFrames();
    return std::any_of(dmx.begin(), dmx.end(), [&](const ReceivedDmxFrame &frame) {
        return std::equal(std::begin(e2e::kBeamEffect), std::end(e2e::kBeamEffect), frame.bytes.begin() + beam,
                          [](int value, char sent) { return value == quint8(sent); });
    });
}

// The board stalls as the code starts: the step after the stall plays slot 0 with the slots after
// it, and slot 0's beam values still reach the DMX link.
void TestTimeCodeEndToEnd::oneSlotDmxCueReachesTheLinkAfterAStall_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<int>("rate");
    QTest::newRow("MIDI 25 fps") << true << 1;
    QTest::newRow("LTC 30 fps") << false << 30;
}

void TestTimeCodeEndToEnd::oneSlotDmxCueReachesTheLinkAfterAStall()
{
    QFETCH(bool, midi);
    QFETCH(int, rate);
    play({"cold_start", midi, rate, {{0, 1.0, 1200}}, {{0, 150}}});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(beamSent());
}

// A code that starts with the show, from its first frame, whatever rate the page shows: the show
// starts on the code's first frames, slot 0's fire and DMX values leave at once, and the first
// fires leave within a slot of the frame that carries their time (LTC is read at the highest rate
// its frames still allow until their spacing tells the rate, and never ahead of the code).
void TestTimeCodeEndToEnd::startsColdAtEachRateOnEachPageSetting_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("pageRate");
    for (int fps : {24, 25, 30}) {
        for (int page : {24, 25, 30})
            QTest::addRow("LTC %d fps, the page at %d", fps, page) << false << fps << page;
    }
    QTest::newRow("MIDI 25 fps, the page at 30") << true << 1 << 30;
    QTest::newRow("MIDI 30 fps, the page at 24") << true << 3 << 24;
}

void TestTimeCodeEndToEnd::startsColdAtEachRateOnEachPageSetting()
{
    QFETCH(bool, midi);
    QFETCH(int, rate);
    QFETCH(int, pageRate);
    play({"cold_start", midi, rate, {{0, 1.0, 1200}}, {}, pageRate});
    if (QTest::currentTestFailed())
        return;
    // While LTC's spacing has not told its rate yet (its first six frames), it is read at 30
    // frames a second, never ahead of the code: a fire may leave a frame later.
    judgeFires(e2e::coldStartFires(), {}, 4, midi ? 0 : 6);
    judgeClock(false);
    QCOMPARE(syncsWhilePlaying(), 1);   // the start

    // Slot 0's fire leaves in the pass that started the show or the next.
    const int started = codeRead.at(midi ? 0 : 1).second;
    const e2e::Fire zero = e2e::coldStartFire(0);
    const QVector<ModuleFire> fires = rig.board.board->air().module(quint8(zero.module))->fires();
    const auto firstOfZero = std::find_if(fires.begin(), fires.end(), [&](const ModuleFire &fire) { return fire.channel == zero.channel; });
    QVERIFY(firstOfZero != fires.end());
    QVERIFY2(firstOfZero->timeMs <= passMs.at(started) + 10,
             qPrintable(QStringLiteral("slot 0's fire at %1 ms, the show started at %2 ms").arg(firstOfZero->timeMs).arg(passMs.at(started))));
    QVERIFY(beamSent());
}

void TestTimeCodeEndToEnd::keepsStepWithSteadyCode_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<int>("rate");   // MIDI rate code, or LTC frames a second
    QTest::newRow("MIDI 25 fps") << true << 1;
    QTest::newRow("MIDI 30 fps") << true << 3;
    QTest::newRow("LTC 24 fps") << false << 24;
    QTest::newRow("LTC 25 fps") << false << 25;
    QTest::newRow("LTC 30 fps, the page's rate left at 25") << false << 30;
}

void TestTimeCodeEndToEnd::keepsStepWithSteadyCode()
{
    QFETCH(bool, midi);
    QFETCH(int, rate);
    // The panel's clock runs a little fast against the board's, so that its frames meet the loop's
    // passes at every point of their 40 ms steps.
    play({"train", midi, rate, {{0, 1.004, 9000}}, {}});
    if (QTest::currentTestFailed())
        return;
    judgeFires(train(), {}, 2);
    judgeClock(true);
    QCOMPARE(syncsWhilePlaying(), 1);   // the start
}

void TestTimeCodeEndToEnd::followsStopsJumpsSpeedsAndStalls_data()
{
    QTest::addColumn<QString>("show");
    QTest::addColumn<bool>("midi");
    QTest::addColumn<int>("rate");
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<Stalls>("stalls");
    QTest::addColumn<bool>("pauses");     // timecode_stop_firing_stop
    QTest::addColumn<Skipped>("skipped");
    QTest::addColumn<int>("syncs");       // after the start

    const Pieces steady{{0, 1.0, 9000}};
    const Stalls three{{1930, 300}, {4010, 300}, {6470, 300}};
    QTest::newRow("MIDI 25 fps, three 300 ms stalls of the board")
        << "train" << true << 1 << steady << three << false << Skipped{} << 0;
    QTest::newRow("LTC 30 fps, three 300 ms stalls of the board")
        << "train" << false << 30 << steady << three << false << Skipped{} << 0;
    QTest::newRow("MIDI 25 fps, a 6 s stall: the fires of its first 5 s are named missed, the rest leave")
        << "train" << true << 1 << steady << Stalls{{1000, 6000}} << false << Skipped{} << 0;
    QTest::newRow("LTC 30 fps, a 2 s stall: the fires of its first second are named missed, the rest leave")
        << "train" << false << 30 << steady << Stalls{{1500, 2000}} << false << Skipped{} << 0;
    QTest::newRow("MIDI 25 fps, a pass of 200 ms and one of 400 ms: no jump, every fire leaves")
        << "train" << true << 1 << steady << Stalls{{1500, 200}, {3500, 400}} << false << Skipped{} << 0;
    QTest::newRow("LTC 25 fps, a pass of 200 ms and one of 400 ms: no jump, every fire leaves")
        << "train" << false << 25 << steady << Stalls{{1500, 200}, {3500, 400}} << false << Skipped{} << 0;
    QTest::newRow("MIDI 30 fps, late passes") << "train" << true << 3 << steady << late_passes() << false << Skipped{} << 0;
    QTest::newRow("LTC 25 fps, late passes") << "train" << false << 25 << steady << late_passes() << false << Skipped{} << 0;
    QTest::newRow("LTC 30 fps at 1.25 times its speed, then 0.8 times")
        << "train" << false << 30 << Pieces{{0, 1.0, 1500}, {-1, 1.25, 2000}, {-1, 0.8, 4000}, {-1, 1.0, 3000}} << Stalls{}
        << false << Skipped{} << 0;
    QTest::newRow("MIDI 25 fps at 1.5 times its speed, then half")
        << "train" << true << 1 << Pieces{{0, 1.0, 1000}, {-1, 1.5, 2000}, {-1, 0.5, 2000}, {-1, 1.0, 4000}} << Stalls{}
        << false << Skipped{} << 0;
    QTest::newRow("MIDI 25 fps, a jump ahead over fires")
        << "train" << true << 1 << Pieces{{0, 1.0, 2000}, {4000, 1.0, 5000}} << Stalls{} << false << Skipped{{2000, 4000}} << 1;
    // The board stalls as the code jumps from 1 960 to 2 300 ms: the frames that waited, read
    // together, are a jump however long the board was away.
    QTest::newRow("MIDI 25 fps, a 300 ms stall as the code jumps 300 ms ahead")
        << "train" << true << 1 << Pieces{{0, 1.0, 2000}, {2300, 1.0, 6000}} << Stalls{{1990, 300}} << false
        << Skipped{{1961, 2300}} << 1;
    QTest::newRow("LTC 30 fps, back 1 s and on: each fire once")
        << "train" << false << 30 << Pieces{{0, 1.0, 3000}, {2000, 1.0, 6000}} << Stalls{} << false << Skipped{} << 1;
    QTest::newRow("LTC 25 fps, back 120 ms: the clock waits for the code")
        << "train" << false << 25 << Pieces{{0, 1.0, 3000}, {2880, 1.0, 6000}} << Stalls{} << false << Skipped{} << 0;
    QTest::newRow("MIDI 25 fps stops for 1 s and goes on: the show pauses meanwhile")
        << "train" << true << 1 << Pieces{{0, 1.0, 3000}, {-1, 0, 1000}, {-1, 1.0, 6000}} << Stalls{} << true << Skipped{} << 1;
    QTest::newRow("LTC 30 fps gone for 1 s, back where it would be: the show runs on meanwhile")
        << "train" << false << 30 << Pieces{{0, 1.0, 3000}, {-1, 0, 1000}, {4000, 1.0, 5000}} << Stalls{} << false << Skipped{} << 0;
    QTest::newRow("MIDI 25 fps lost for 2 s, back where it would be: the gap's fires leave by the board clock")
        << "train" << true << 1 << Pieces{{0, 1.0, 3000}, {-1, 0, 2000}, {5000, 1.0, 4000}} << Stalls{} << false << Skipped{} << 0;
    QTest::newRow("LTC 25 fps lost for 2 s, back where it would be: the gap's fires leave by the board clock")
        << "train" << false << 25 << Pieces{{0, 1.0, 3000}, {-1, 0, 2000}, {5000, 1.0, 4000}} << Stalls{} << false << Skipped{} << 0;
    // Back 1.1 s ahead of where it would be, when the show ran on to 3.94 s: a jump from there.
    QTest::newRow("MIDI 25 fps lost for 940 ms, back 1.1 s ahead of where it would be")
        << "train" << true << 1 << Pieces{{0, 1.0, 3000}, {-1, 0, 940}, {5040, 1.0, 3000}} << Stalls{} << false
        << Skipped{{3941, 5040}} << 1;
    // Slow stretches, then jumps from the code's last time to landings between two fires: the
    // fires passed over stay on the ground, later ones leave on time. Behind the board by half the
    // slow stretch, the code jumps less far from the board clock than from the show.
    QTest::newRow("MIDI 25 fps, 6 s at half speed to 4 s, then 6.48 s: the 20 fires between passed over")
        << "train" << true << 1 << Pieces{{0, 1.0, 1000}, {-1, 0.5, 6040}, {6480, 1.0, 2000}} << Stalls{} << false
        << Skipped{{4001, 6480}} << 1;
    QTest::newRow("LTC 30 fps, 4 s at 0.9 times its speed, then 474 ms ahead")
        << "train" << false << 30 << Pieces{{0, 1.0, 1000}, {-1, 0.9, 4000}, {5040, 1.0, 3000}} << Stalls{} << false
        << Skipped{{4567, 5040}} << 1;
    QTest::newRow("MIDI 30 fps, 2 s at 0.9 times its speed, then 3 s ahead")
        << "train" << true << 3 << Pieces{{0, 1.0, 1000}, {-1, 0.9, 2000}, {5760, 1.0, 2500}} << Stalls{} << false
        << Skipped{{2767, 5760}} << 1;
    QTest::newRow("LTC 25 fps, 2 s at half speed, then 1.5 s back: each fire once")
        << "train" << false << 25 << Pieces{{0, 1.0, 2000}, {-1, 0.5, 2000}, {1500, 1.0, 6500}} << Stalls{} << false
        << Skipped{} << 1;
    // At half speed the frames come 80 ms apart: the code is never lost, nor does the show run on
    // ahead of it while the frame it jumped to waits for the next to confirm it. From 1 960 ms
    // ahead to 4 680 ms (a gap between two fires) and on to 5 440 ms, back to 2 400 ms and on to
    // the end: the fires from 2 440 to 4 600 ms the first jump passed over leave when reached,
    // those from 4 720 to 5 440 ms not twice, those from 2 080 to 2 320 ms were never reached.
    QTest::newRow("LTC 24 fps at half speed: its frames 83 ms apart, the code is never lost")
        << "train" << false << 24 << Pieces{{0, 1.0, 1200}, {-1, 0.5, 14000}} << Stalls{} << false << Skipped{} << 0;
    QTest::newRow("LTC 25 fps at half speed, ahead and back: passed-over fires leave when reached, each once")
        << "train" << false << 25
        << Pieces{{0, 1.0, 1200}, {-1, 0.5, 1600}, {4680, 0.5, 1600}, {2400, 0.5, 1600}, {-1, 1.0, 4500}} << Stalls{}
        << false << Skipped{{1961, 2400}} << 2;
    // A minute at 0.999 times its speed leaves the code 60 ms behind the board: a jump 200 ms from
    // the show's position is only 140 ms beyond how far the code led the board at its start.
    QTest::newRow("MIDI 25 fps, a minute at 0.999 times its speed, then 200 ms ahead")
        << "minute_train" << true << 1 << Pieces{{0, 0.999, 60000}, {60120, 1.0, 7500}} << Stalls{} << false
        << Skipped{{59921, 60120}} << 1;
}

void TestTimeCodeEndToEnd::followsStopsJumpsSpeedsAndStalls()
{
    QFETCH(QString, show);
    QFETCH(bool, midi);
    QFETCH(int, rate);
    QFETCH(Pieces, pieces);
    QFETCH(Stalls, stalls);
    QFETCH(bool, pauses);
    QFETCH(Skipped, skipped);
    QFETCH(int, syncs);
    if (pauses) {
        QFile config(root.filePath("config"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("timecode_stop_firing_stop=true\n");
    }
    runsOnWhenLost = !pauses;
    play({show, midi, rate, pieces, stalls});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(timecode_stop_firing_stop, pauses);
    // Passes after a stall may step the show on the frames that waited as well as on the 40 ms
    // grid: two passes more. LTC that comes back after a loss tells its rate anew.
    judgeFires(train(show == "minute_train" ? e2e::kMinuteTrainFirstMs : e2e::kTrainFirstMs), skipped, 4, midi ? 0 : 6);
    judgeClock(false);
    QCOMPARE(syncsWhilePlaying(), 1 + syncs);
    if (pauses)
        QVERIFY(logged_lines().contains("timeout"));
}

// The train ends on a fire (7 480 ms, lit to 7 560 ms). The code is lost 240 ms before that end and
// the show runs on to it by the board clock, the last two fires leaving meanwhile; 80 ms after that
// the code comes back at a time before the end, where it stopped or later: the frames of the same
// run start the show no more, and no fire leaves twice.
void TestTimeCodeEndToEnd::showEndedOnItsRunStartsNoMore_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<int>("rate");
    QTest::addColumn<Pieces>("pieces");
    const int endMs = e2e::trainFire(e2e::kTrainFires - 1).timeMs + e2e::kTrainFireMs;
    const int lostAtMs = endMs - 240;
    const Pieces whereItStopped{{0, 1.0, lostAtMs}, {-1, 0, 320}, {-1, 1.0, 1000}};
    const Pieces beforeTheEnd{{0, 1.0, lostAtMs}, {-1, 0, 320}, {endMs - 120, 1.0, 1000}};
    QTest::newRow("LTC 25 fps, back where it stopped") << false << 25 << whereItStopped;
    QTest::newRow("LTC 30 fps, back 120 ms before the end") << false << 30 << beforeTheEnd;
    QTest::newRow("MIDI 25 fps, back where it stopped") << true << 1 << whereItStopped;
    QTest::newRow("MIDI 30 fps, back 120 ms before the end") << true << 3 << beforeTheEnd;
}

void TestTimeCodeEndToEnd::showEndedOnItsRunStartsNoMore()
{
    QFETCH(bool, midi);
    QFETCH(int, rate);
    QFETCH(Pieces, pieces);
    Play what{"train", midi, rate, pieces, {}};
    what.pastTheEnd = true;
    play(what);
    if (QTest::currentTestFailed())
        return;
    judgeFires(train(), {}, 4);
    QCOMPARE(syncsWhilePlaying(), 1);
    QCOMPARE(logged_lines().filter(QRegularExpression(midi ? "^Midi_start " : "^Ltc_start ")).size(), 1);
}

QTEST_MAIN(TestTimeCodeEndToEnd)
#include "tst_time_code_end_to_end.moc"
