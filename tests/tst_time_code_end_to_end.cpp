// The fire train of the end-to-end shows (a fire every 120 ms, e2e_show.h) played on time code from
// an independent peer: the panel simulator on its ptys sends each new frame of a running code
// (TimeCodeRun) in a status frame at the moment the panel decodes it, and status frames without
// time code while the code stops, to the controller on the simulated board, whose firing modules
// log every fire they hear. The board clock is the test's: every pass of the main loop and every
// frame has its board time, so what is judged is the controller's own work in its own logs (the
// air's and the debug log), not how fast this machine runs it:
// - every fire the code passes is on the air once, in its order, and no other;
// - none leaves before the pass that read the first frame carrying its time (5 ms allowance), and
//   while the code runs steadily each leaves in one of the two passes after that pass (two more
//   for each fire that left between): the show steps in the pass that brings the time, not at the
//   next 40 ms step;
// - the show clock is never ahead of the code's time and, while the code runs steadily, never a
//   slot behind it;
// - the player synchronises at the start and where the code jumps, nowhere else;
// - LTC's fires wait until the code has told its rate.
// MIDI at 25 and 30 frames a second and LTC at 24, 25 and 30 (from a cold start, the page's rate
// left at 25) run steadily; then the code stops, jumps, changes its speed, and the board stalls.

#include "e2e_show.h"
#include "endtoendshows.h"
#include "logrecorder.h"
#include "sim/timecode_run.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr u16 kArms = ControllerRig::kPyroArm | ControllerRig::kDmxArm;
constexpr int kSlotMs = ControllerRig::kSlotMs;
constexpr int kJumpMs = 159;          // a step of the code beyond this is a jump
constexpr int kEarlyAllowanceMs = 5;
constexpr int kModules = (e2e::kTrainFires + 15) / 16;

/** A piece of the code's run: from code time fromMs (-1: on from the frame after the last sent)
 *  at speed for boardMs of board time; at speed 0 the code stands still and the panel's status
 *  frames carry no time code. */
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

/** A status frame the panel sent: when it was due, its time code (none: the code stood still). */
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

} // namespace

Q_DECLARE_METATYPE(Piece)

class TestTimeCodeEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keepsStepWithSteadyCode_data();
    void keepsStepWithSteadyCode();
    void followsStopsJumpsSpeedsAndStalls_data();
    void followsStopsJumpsSpeedsAndStalls();
    void noFireBeforeLtcTellsItsRate_data();
    void noFireBeforeLtcTellsItsRate();

private:
    void play(const QString &show, bool midi, int rate, const Pieces &pieces, const Stalls &stalls);
    void judgeFires(const Skipped &skipped, int passesAfter);
    void judgeClock(bool steady);

    QTemporaryDir root;
    EndToEndShows shows;
    QStringList boxes;
    ControllerRig rig;
    // What one play gave: each pass's board time and the show clock after it (-1 while the show
    // did not play), and each time code frame's time in us with the pass that read it.
    QVector<qint64> passMs;
    QVector<int> clockAfter;
    QVector<QPair<qint64, int>> codeRead;
};

void TestTimeCodeEndToEnd::initTestCase()
{
    QVERIFY(root.isValid());
    ControllerRig::use_root(root.path(), &boxes);
    shows.build(root.path(), {"train", "cue_at_zero"});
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
}

void TestTimeCodeEndToEnd::cleanup()
{
    rig.stop();
    QFile::remove(root.filePath("config"));
    timecode_stop_firing_stop = false;
}

// The show opened, the source chosen (the page's rate left as it is), both arms on; then the
// pieces of the code from the next 10 ms point, each frame queued on the link before the first pass
// at or after its time, until the show has played to its end.
void TestTimeCodeEndToEnd::play(const QString &show, bool midi, int rate, const Pieces &pieces, const Stalls &stalls)
{
    shows.open(rig, show);
    QTest::mouseClick(rig.window->findChild<QPushButton *>(midi ? "pushButton_auto_midi" : "pushButton_auto_ltc"),
                      Qt::LeftButton);
    QCOMPARE(auto_fire_mode, midi ? 2 : 3);
    rig.sendStatus(kArms);
    QVERIFY(safe_ch_key_flag);
    rig.board.board->air().clearLog();
    logged_lines().clear();

    const qint64 startMs = rig.board.clock.nowMs() / 10 * 10 + 10;
    const QVector<Frame> frames = frames_of(midi, rate, pieces, startMs * 1000);
    int sent = 0;
    QVector<qint64> waiting;   // time code of the frames on the link no pass has read yet
    bool played = false;
    const qint64 endMs = startMs + (frames.isEmpty() ? 0 : frames.last().dueUs / 1000 - startMs) + 500;
    while (!(played && play_video_flag == 1) && rig.board.clock.nowMs() < endMs) {
        const qint64 at = rig.board.clock.nowMs() / 10 * 10 + 10;
        for (; sent < frames.size() && frames.at(sent).dueUs <= at * 1000; ++sent) {
            const Frame &frame = frames.at(sent);
            rig.queueStatus(kArms, frame.fields);
            if (frame.timeCode)
                waiting << frame.codeUs;
        }
        const bool stalled = std::any_of(stalls.begin(), stalls.end(), [&](const Stall &stall) {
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
        played = played || play_video_flag == 2;
        clockAfter << (play_video_flag == 2 ? show_time().clock() : -1);
    }
    QVERIFY(played);
    QCOMPARE(play_video_flag, 1);
    QVERIFY(boxes.isEmpty());
}

// Every fire of the train but those the code jumped over is heard once (a command goes out twice
// on both radios: four times), in the order of the train, and no other. Each fire the code's
// frames passed in a step of less than a jump leaves no earlier than the pass that read the first
// frame carrying its time, and within passesAfter passes after it, two more for each fire that
// left between (the passes that step the show send none).
void TestTimeCodeEndToEnd::judgeFires(const Skipped &skipped, int passesAfter)
{
    QMap<int, QVector<qint64>> heard;   // by train fire
    for (int module = 0; module < kModules; ++module) {
        for (const ModuleFire &fire : rig.board.board->air().module(quint8(module))->fires())
            heard[module * 16 + fire.channel] << fire.timeMs;
    }
    QVector<qint64> firsts;   // every fire's first hearing
    for (const QVector<qint64> &times : qAsConst(heard))
        firsts << *std::min_element(times.begin(), times.end());
    qint64 previous = -1;
    for (int i = 0; i < e2e::kTrainFires; ++i) {
        const e2e::Fire fire = e2e::trainFire(i);
        const bool jumped = std::any_of(skipped.begin(), skipped.end(), [&fire](const QPair<int, int> &range) {
            return fire.timeMs >= range.first && fire.timeMs < range.second;
        });
        const QVector<qint64> times = heard.take(i);
        QCOMPARE(times.size(), jumped ? 0 : 4);
        if (jumped)
            continue;
        const qint64 first = *std::min_element(times.begin(), times.end());
        QString what = QStringLiteral("fire %1 of %2 ms first heard at board %3 ms").arg(i).arg(fire.timeMs).arg(first);
        QVERIFY2(first > previous, qPrintable(what));
        previous = first;

        // The first frame carrying its time, after one that did not.
        const qint64 timeUs = qint64(fire.timeMs) * 1000;
        int j = 1;
        while (j < codeRead.size() && !(codeRead.at(j).first >= timeUs && codeRead.at(j - 1).first < timeUs))
            ++j;
        QVERIFY2(j < codeRead.size(), qPrintable(what + ", no frame carried its time"));
        if (codeRead.at(j).first - codeRead.at(j - 1).first > kJumpMs * 1000)
            continue;   // jumped onto, or passed while the code stood still
        const int read = codeRead.at(j).second;
        const int between = int(std::count_if(firsts.begin(), firsts.end(), [&](qint64 other) {
            return other > passMs.at(read) && other < first;
        }));
        int leftIn = read;
        while (leftIn + 1 < passMs.size() && passMs.at(leftIn + 1) <= first)
            ++leftIn;
        what += QStringLiteral(", its time read in the pass at %1 ms, left in pass %2 after it")
                    .arg(passMs.at(read)).arg(leftIn - read);
        QVERIFY2(first >= passMs.at(read) - kEarlyAllowanceMs, qPrintable(what));
        QVERIFY2(leftIn - read <= passesAfter + 2 * between, qPrintable(what));
    }
    QVERIFY2(heard.isEmpty(), qPrintable(QStringLiteral("%1 fires not of the train").arg(heard.size())));
    QCOMPARE(rig.board.board->air().cutPackets(), 0);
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
    play("train", midi, rate, {{0, 1.004, 9000}}, {});
    if (QTest::currentTestFailed())
        return;
    judgeFires({}, 2);
    judgeClock(true);
    QCOMPARE(logged_lines().filter(QRegularExpression("^sync ")).size(), 1);   // the start
}

void TestTimeCodeEndToEnd::followsStopsJumpsSpeedsAndStalls_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<int>("rate");
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<Stalls>("stalls");
    QTest::addColumn<bool>("pauses");     // timecode_stop_firing_stop
    QTest::addColumn<Skipped>("skipped");
    QTest::addColumn<int>("syncs");       // after the start

    const Pieces steady{{0, 1.0, 9000}};
    const Stalls three{{1930, 300}, {4010, 300}, {6470, 300}};
    QTest::newRow("MIDI 25 fps, three 300 ms stalls of the board") << true << 1 << steady << three << false << Skipped{} << 0;
    QTest::newRow("LTC 30 fps, three 300 ms stalls of the board") << false << 30 << steady << three << false << Skipped{} << 0;
    QTest::newRow("MIDI 25 fps, a 6 s stall: the frames that waited take two passes to read")
        << true << 1 << steady << Stalls{{1000, 6000}} << false << Skipped{} << 0;
    QTest::newRow("MIDI 30 fps, late passes") << true << 3 << steady << late_passes() << false << Skipped{} << 0;
    QTest::newRow("LTC 25 fps, late passes") << false << 25 << steady << late_passes() << false << Skipped{} << 0;
    QTest::newRow("LTC 30 fps at 1.25 times its speed, then 0.8 times")
        << false << 30 << Pieces{{0, 1.0, 1500}, {-1, 1.25, 2000}, {-1, 0.8, 4000}, {-1, 1.0, 3000}} << Stalls{} << false
        << Skipped{} << 0;
    QTest::newRow("MIDI 25 fps at 1.5 times its speed, then half")
        << true << 1 << Pieces{{0, 1.0, 1000}, {-1, 1.5, 2000}, {-1, 0.5, 2000}, {-1, 1.0, 4000}} << Stalls{} << false
        << Skipped{} << 0;
    QTest::newRow("MIDI 25 fps, a jump ahead over fires") << true << 1 << Pieces{{0, 1.0, 2000}, {4000, 1.0, 5000}}
                                                          << Stalls{} << false << Skipped{{2000, 4000}} << 1;
    QTest::newRow("LTC 30 fps, back 1 s and on: each fire once") << false << 30 << Pieces{{0, 1.0, 3000}, {2000, 1.0, 6000}}
                                                                 << Stalls{} << false << Skipped{} << 1;
    QTest::newRow("LTC 25 fps, back 120 ms: the clock waits for the code")
        << false << 25 << Pieces{{0, 1.0, 3000}, {2880, 1.0, 6000}} << Stalls{} << false << Skipped{} << 0;
    QTest::newRow("MIDI 25 fps stops for 1 s and goes on: the show pauses meanwhile")
        << true << 1 << Pieces{{0, 1.0, 3000}, {-1, 0, 1000}, {-1, 1.0, 6000}} << Stalls{} << true << Skipped{} << 1;
    QTest::newRow("LTC 30 fps gone for 1 s, back where it would be: the show runs on meanwhile")
        << false << 30 << Pieces{{0, 1.0, 3000}, {-1, 0, 1000}, {4000, 1.0, 5000}} << Stalls{} << false << Skipped{} << 0;
}

void TestTimeCodeEndToEnd::followsStopsJumpsSpeedsAndStalls()
{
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
    play("train", midi, rate, pieces, stalls);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(timecode_stop_firing_stop, pauses);
    // Passes after a stall may step the show on the frames that waited as well as on the 40 ms
    // grid: two passes more.
    judgeFires(skipped, 4);
    judgeClock(false);
    QCOMPARE(logged_lines().filter(QRegularExpression("^sync ")).size(), 1 + syncs);
    if (pauses)
        QVERIFY(logged_lines().contains("timeout"));
}

// LTC from the show's start, where a fire lies at 0 ms: the show starts on the code's second frame,
// but the fire waits until the code has told its rate, which takes more than two new times (a
// period needs several) and no longer than the frames' wrap a second on.
void TestTimeCodeEndToEnd::noFireBeforeLtcTellsItsRate_data()
{
    QTest::addColumn<int>("fps");
    QTest::newRow("LTC 24 fps") << 24;
    QTest::newRow("LTC 25 fps") << 25;
    QTest::newRow("LTC 30 fps") << 30;
}

void TestTimeCodeEndToEnd::noFireBeforeLtcTellsItsRate()
{
    QFETCH(int, fps);
    play("cue_at_zero", false, fps, {{0, 1.0, 1600}}, {});
    if (QTest::currentTestFailed())
        return;
    const e2e::Fire fire = e2e::kFireAtZero;
    QVector<qint64> heard;
    for (const ModuleFire &received : rig.board.board->air().module(quint8(fire.module))->fires()) {
        if (received.channel == fire.channel)
            heard << received.timeMs;
    }
    QCOMPARE(heard.size(), 4);
    const auto passReading = [this](qint64 codeMs) {
        const auto at = std::find_if(codeRead.begin(), codeRead.end(), [codeMs](const QPair<qint64, int> &frame) {
            return frame.first >= codeMs * 1000;
        });
        return at == codeRead.end() ? -1 : at->second;
    };
    const int thirdNewTime = passReading(3 * 1000 / fps + 1);
    const int wrap = passReading(1000);
    QVERIFY(thirdNewTime >= 0 && wrap >= 0);
    const QString what = QStringLiteral("first heard at %1 ms, the third new time read at %2 ms, the wrap at %3 ms")
                             .arg(heard.first()).arg(passMs.at(thirdNewTime)).arg(passMs.at(wrap));
    QVERIFY2(heard.first() > passMs.at(thirdNewTime), qPrintable(what));
    QVERIFY2(heard.first() < passMs.at(wrap) + 3 * 10, qPrintable(what));
}

QTEST_MAIN(TestTimeCodeEndToEnd)
#include "tst_time_code_end_to_end.moc"
