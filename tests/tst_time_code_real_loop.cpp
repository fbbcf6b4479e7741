// Time code on the real loop: the controller's window runs its own 10 ms loop on the real clock on
// the simulated board, the show's slots and music read beside it arriving when their reads end,
// and the panel is an independent program (panel_sim) on ptys that sends a time code planned in
// pieces on its own clock and tells when it sent each frame. The controller's process is stopped
// (SIGSTOP) or its loop held while the peer goes on. What is judged comes from the peer's frames,
// the modules' air log and the controller's own log, against the shows' designed fires:
// - a fire whose slot no frame brought the show to (the code jumped over it) never leaves; one the
//   code reached after such a jump, going back, leaves once;
// - none leaves before the peer sent the frame that brought the show to its slot, while the code
//   arrives: at every speed, around a jump its LTC frames confirm, at a cold start whatever the page
//   says; while the controller read no frame for a loss's time, none before the board clock brought
//   the show to its slot from the last frame it read;
// - each reached fire leaves once, or, when the controller got to it over a second after that frame
//   (it was stopped), is named missed in the log and never leaves; one it got to in time leaves
//   within a few passes of getting there;
// - the show synchronises at its start and where the code jumped, never because the controller
//   fell behind.
// A busy machine can hold the loop's passes back, and the peer's frames on their way to the
// controller; how long the passes were held is measured and allowed for, and when each pass read
// a frame is taken from the controller's own reading, as neither is the program's doing.

#include "controllerstate.h"
#include "e2e_show.h"
#include "endtoendshows.h"
#include "logrecorder.h"
#include "looppasses.h"
#include "rununtil.h"
#include "timecodepeer.h"

#include "app/mainwindow.h"
#include "hw/board_clock.h"
#include "hw/serial_link.h"
#include "link/panel_keys.h"
#include "sim/audio_sink_pc.h"
#include "sim/panel_simulator.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

/** The controller's log lines with the board time each was written at. */
QVector<QPair<qint64, QString>> &timedLog()
{
    static QVector<QPair<qint64, QString>> lines;
    return lines;
}

constexpr int kSlotMs = 40;
constexpr int kSyncLimitMs = 159;       // a break of the code beyond this is a jump
constexpr int kLostMs = 120;            // no frame for this long is a loss: the show runs on
constexpr int kStretchMs = 500;         // board time between two jumps
constexpr int kReadWithinUs = 10000;    // a pass reads the panel's link within this of its start
constexpr int kMissedAfterMs = 1000;    // a fire the controller gets to later than this is named missed
constexpr int kCatchUpMs = 150;         // what the passes of a catch-up add to how late it gets there
constexpr int kLeaveWithinMs = 150;     // a fire the show got to leaves within this, but for passes held back
constexpr int kHeldPassMs = 12;         // passes come 10 ms apart: a gap beyond this held them back
constexpr int kFirePaceMs = 25;         // fires queued together leave one after the other, at most this apart
constexpr int kEarlyAllowanceMs = 5;
constexpr int kModules = (e2e::kTrainFires + 15) / 16;
constexpr int kLtcRates[] = {24, 25, 30};

/** The controller's process stopped (SIGSTOP), or its loop held in one pass, from the code's start. */
struct Stall
{
    int atMs;
    int forMs;
    bool stop;
};

/** What the peer sends: its kind and rate, and its pieces "FROM_MS:SPEED:MS". */
struct Code
{
    bool midi;
    int rate;   // MIDI rate code, or LTC frames a second
    QStringList pieces;
    int framesPerSecond() const { return midi ? PanelTimeCode::midiFramesPerSecond(rate) : rate; }
};

/** A frame the peer sent, on the controller's board clock: it was written between fromUs and toUs. */
struct Frame
{
    qint64 fromUs;
    qint64 toUs;
    qint64 codeUs;   // -1: none
};

/** A run of the code's frames: first and last frame, and the frame from which it brought the show. */
struct Run
{
    int first, from, last;
};

/** A status frame's keys: PYRO ARM and DMX ARM. */
QString arms_command()
{
    return QStringLiteral("keys %1").arg(kKeyPyroArm | kKeyDmxArm, 4, 16, QLatin1Char('0'));
}

/** The code at its own speed for 1.3 s from its start, then forty jumps, ahead (300 ms to 3 s) and
 *  back (1 to 3 s) in turn within the train, each followed by boardMs at speed; then on to the
 *  show's end at its own speed. */
QStringList jumps_at(double speed, int boardMs)
{
    const int aheadMs[] = {300, 700, 1500, 3000, 450};
    const int backMs[] = {1000, 2000, 3000, 1400};
    QStringList pieces{QStringLiteral("0:1:1300")};
    int code = 1300;
    for (int k = 0; k < 40; ++k) {
        code += int(speed * boardMs);
        const int ahead = code + aheadMs[k % 5];
        const int back = code - backMs[k % 4];
        code = (k % 2 == 0 && ahead < 6800) || back < 300 ? ahead : back;
        pieces << QStringLiteral("%1:%2:%3").arg(code).arg(speed).arg(boardMs);
    }
    return pieces << QStringLiteral("-1:1:%1").arg(7700 - code);
}

} // namespace

Q_DECLARE_METATYPE(Code)
Q_DECLARE_METATYPE(QVector<Stall>)

class TestTimeCodeRealLoop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void jumpsAtEachSpeed_data();
    void jumpsAtEachSpeed();
    void startsColdAtEachRateOnEachPageSetting_data();
    void startsColdAtEachRateOnEachPageSetting();
    void stallsAndSlowPasses_data();
    void stallsAndSlowPasses();

private:
    void play(const QString &show, const Code &code, const QVector<Stall> &stalls, int pageRate = 0);
    void judgeFires(const QVector<e2e::Fire> &designed);
    void judgeSyncs(int jumps);
    QVector<Run> codeRuns() const;
    bool inLtcSequence(int k) const;
    int rateToldAt() const;
    qint64 frameNumberOf(qint64 codeUs) const;
    int missed() const;
    void writePlay() const;

    QTemporaryDir root;
    EndToEndShows shows;
    SimBoardFixture board;
    PcAudioSink sink;
    TimeCodePeer peer;
    std::unique_ptr<MainWindow> window;
    // What one play gave: the frames the peer sent, the loop's passes, and the log from the
    // code's start.
    int framesPerSecond = 0;
    QVector<Frame> frames;
    QVector<LoopPasses::Pass> passes;
};

void TestTimeCodeRealLoop::initTestCase()
{
    QVERIFY(root.isValid());
    QVERIFY(install_device_libraries(root.path()));
    qputenv("TESSARON_ROOT", root.path().toUtf8());
    init_data_paths();
    shows.build(root.path(), {"train", "cold_start"});
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        timedLog() << qMakePair(board_clock().nowUs(), text);
        record_log(type, context, text);
    });
}

// The board with the modules, the peer on its ptys, the real clock.
void TestTimeCodeRealLoop::init()
{
    reset_controller_state();
    board.setUp();
    set_board_clock(nullptr);
    custom_id = 0x1234;
    rf22_channel = 0;
    for (int module = 0; module < kModules; ++module)
        board.board->air().addModule(quint8(module), 0x1234);
    set_audio_sink(&sink);
    QVERIFY(peer.start());
    uart_init(&fd_stm32_uart2, peer.panelPath.toLocal8Bit().constData(), 31250);
    uart_init(&fd_stm32_uart3, peer.dmxPath.toLocal8Bit().constData(), 1500000);
    QVERIFY(fd_stm32_uart2 >= 0 && fd_stm32_uart3 >= 0);
    shows.clear();
    frames.clear();
    passes.clear();
}

void TestTimeCodeRealLoop::cleanup()
{
    window.reset();
    peer.stop();
    ::close(fd_stm32_uart2);
    ::close(fd_stm32_uart3);
    fd_stm32_uart2 = fd_stm32_uart3 = -1;
    set_audio_sink(nullptr);
    board.tearDown();
}

// The show opened on the autofire page, the source chosen (the page's rate as asked) and both
// arms on; then the peer's code from 300 ms on, the stalls at their times, until the code's plan
// has ended and the show no longer plays.
void TestTimeCodeRealLoop::play(const QString &show, const Code &code, const QVector<Stall> &stalls, int pageRate)
{
    shows.put(show);
    window = std::make_unique<MainWindow>();
    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_main_autofire"), Qt::LeftButton);
    QVERIFY(run_until([] { return dot_row > 0; }, generous_Wait_Ms));
    // The start-up list reload may load the show again: a code that starts meanwhile is refused.
    QVERIFY(run_until([this] { return !window->show_reload_under_way(); }, generous_Wait_Ms));
    QTest::mouseClick(window->findChild<QPushButton *>(code.midi ? "pushButton_auto_midi" : "pushButton_auto_ltc"),
                      Qt::LeftButton);
    QCOMPARE(auto_fire_mode, code.midi ? 2 : 3);
    if (pageRate > 0)
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("pushButton_auto_f%1").arg(pageRate)),
                          Qt::LeftButton);
    peer.command(arms_command());
    QVERIFY(run_until([] { return safe_ch_key_flag; }, generous_Wait_Ms));
    board.board->air().clearLog();
    logged_lines().clear();
    timedLog().clear();

    LoopPasses loop;
    const qint64 boardFromMonotonicUs = monotonic_us() - board_clock().nowUs();
    const qint64 startUs = monotonic_us() + 300000;
    peer.plan(code.midi ? QStringLiteral("midi") : QStringLiteral("ltc"), code.rate, startUs, code.pieces);
    std::vector<std::unique_ptr<ProcessStopper>> stoppers;
    for (const Stall &stall : stalls) {
        const qint64 atUs = startUs + qint64(stall.atMs) * 1000;
        if (stall.stop) {
            stoppers.push_back(std::make_unique<ProcessStopper>());
            stoppers.back()->start(QCoreApplication::applicationPid(), atUs, qint64(stall.forMs) * 1000);
        } else {
            QTimer::singleShot(int((atUs - monotonic_us()) / 1000), Qt::PreciseTimer, window.get(),
                               [stall] { QThread::msleep(unsigned(stall.forMs)); });
        }
    }
    QVERIFY(run_until([&] { return peer.planDone() && play_video_flag != 2; }, 120000));
    for (const auto &stopper : stoppers)
        QVERIFY(run_until([&stopper] { return stopper->stopped().first >= 0; }, generous_Wait_Ms));

    framesPerSecond = code.framesPerSecond();
    for (const TimeCodePeer::Sent &sent : qAsConst(peer.sent))
        frames << Frame{sent.fromUs - boardFromMonotonicUs, sent.toUs - boardFromMonotonicUs, sent.codeUs};
    passes = loop.passes();
    QVERIFY(!frames.isEmpty());
}

// Where the frames brought the show: runs of frames that go on from each other (a jump starts
// another); LTC is read from a frame in sequence with the one before, so that a run after a jump
// brings the show to its slots from its first such frame (the first run, which starts the show,
// from the frame before it). Each designed fire is judged against the frames that brought the
// show to its slot, the first, and the next runs' while a later run's frame may have come in the
// same pass (the newest frame a pass reads stands): heard once (a command goes out twice on both
// radios: four times), never before the first was sent, and within a few passes of the first pass
// after one of them, a little more for each fire that left between (LTC, until its frames have
// told its rate, brings the show to a slot by the first frame whose time at 30 frames a second
// reaches it, on any run); or, when that pass came over a second after that frame, named missed and not
// heard; or, only when a later frame may have stood in the pass that read each of them, not heard
// at all. An LTC frame out of sequence with the one the peer sent before it (a peer late for a
// frame sends the next one instead) brings the show nowhere, on any run: the next in sequence does. Where the
// frames of a run, as the panel's link brought them, broke over the slot (late on their way, they
// carry a code that ran on as a jump), the run need not bring the show there. Where the controller
// read no frame for a loss's time (the peer held back on a busy machine, or its frames reached the
// controller late), the show may also have run on to a slot by the board clock from the last frame
// it read: not before the board clock brought it there from the pass that read that frame; an
// LTC jump's frame that none in sequence confirmed in twice a loss's time is where the show lands.
// A fire nothing brought the show to is neither heard nor named.
void TestTimeCodeRealLoop::judgeFires(const QVector<e2e::Fire> &designed)
{
    const QRegularExpression missedLine("^fire missed: cue \\S+, module ([0-9A-F]{2}), channel (\\d+), (\\d+) ms late$");
    QSet<QPair<int, int>> named;
    for (const QString &line : logged_lines()) {
        const QRegularExpressionMatch match = missedLine.match(line);
        if (match.hasMatch())
            named << qMakePair(match.captured(1).toInt(nullptr, 16), match.captured(2).toInt());
    }
    const auto slotOf = [](qint64 codeUs) { return int(codeUs / 1000 / kSlotMs); };
    const auto frameNumber = [this](qint64 codeUs) { return frameNumberOf(codeUs); };
    // A frame's time as the show reads it: LTC at 30 frames a second, the earliest it can stand
    // for, until its frames have told the rate.
    const int toldAt = rateToldAt();
    const auto readAs = [this, &frameNumber, toldAt](int k) {
        const qint64 number = frameNumber(frames.at(k).codeUs);
        return k >= toldAt ? frames.at(k).codeUs : number / framesPerSecond * 1000000 + number % framesPerSecond * 1000000 / 30;
    };
    const QVector<Run> runs = codeRuns();
    const auto inSequence = [this](int k) { return inLtcSequence(k); };
    // An LTC frame a jump's frame waits with, until a frame in sequence confirms the jump.
    const auto waitsToConfirm = [&](int k) {
        return auto_fire_mode == 3 && std::any_of(runs.begin(), runs.end(), [&runs, k](const Run &run) {
                   return &run != &runs.first() && k >= run.first && k < run.from;
               });
    };
    // The first pass that began after us, which read what was written by then; and how long the
    // passes were held back between two moments.
    const auto firstPassAfter = [this](qint64 us) {
        return std::find_if(passes.cbegin(), passes.cend(), [us](const LoopPasses::Pass &pass) { return pass.atUs > us; });
    };
    const auto heldBetween = [this](qint64 fromMs, qint64 toMs) {
        qint64 held = 0;
        for (int p = 1; p < passes.size(); ++p) {
            const qint64 gap = (passes.at(p).atUs - passes.at(p - 1).atUs) / 1000;
            if (passes.at(p).atUs / 1000 > fromMs && passes.at(p - 1).atUs / 1000 < toMs)
                held += std::max<qint64>(0, gap - kHeldPassMs);
        }
        return held;
    };

    // When the controller read the code: each pass in which the show took a frame (its time as
    // read: LTC before it told its rate at another, the frame's number at that rate), and each in
    // which the panel's link brought one, in or out of sequence (the code is not lost while its
    // frames arrive, a jump's frame waiting to be confirmed too); with the newest frame the peer
    // had written by then that carries it, -1 where none.
    const auto tookAs = [this, &frameNumber](const Frame &frame, int ms) {
        if (auto_fire_mode != 3)
            return qAbs(frame.codeUs / 1000 - ms) <= 1;
        const qint64 number = frameNumber(frame.codeUs);
        const qint64 second = number / framesPerSecond;
        const qint64 inSecond = number % framesPerSecond;
        return std::any_of(std::begin(kLtcRates), std::end(kLtcRates), [&](int rate) {
            return inSecond < rate && qAbs(second * 1000 + inSecond * 1000 / rate - ms) <= 1;
        });
    };
    const auto brought = [this, &frameNumber](const Frame &frame, int codeFrame) {
        const qint64 number = frameNumber(frame.codeUs);
        return (number / framesPerSecond) * 100 + number % framesPerSecond == codeFrame;
    };
    struct Reading { qint64 atUs; int pass, frame; };
    const auto readingsBy = [this](int LoopPasses::Pass::*value, const auto &carries) {
        QVector<Reading> readings;
        for (int p = 0; p < passes.size(); ++p) {
            const int read = passes.at(p).*value;
            if (read < 0 || (p > 0 && read == passes.at(p - 1).*value))
                continue;
            const qint64 readByUs = p + 1 < passes.size() ? passes.at(p + 1).atUs : passes.at(p).atUs + kReadWithinUs;
            int frame = -1;
            for (int k = 0; k < frames.size() && frames.at(k).fromUs < readByUs; ++k) {
                if (frames.at(k).codeUs >= 0 && carries(frames.at(k), read))
                    frame = k;
            }
            readings << Reading{passes.at(p).atUs, p, frame};
        }
        return readings;
    };
    const QVector<Reading> takings = readingsBy(&LoopPasses::Pass::codeMs, tookAs);
    const QVector<Reading> readings = readingsBy(&LoopPasses::Pass::codeFrame, brought);
    // Whether the frames of a run as the panel's link brought them (from sinceUs up to the pass at
    // atUs) broke over slot: two readings one after the other, the code's time between them ahead
    // by more than the board time between the passes that read them and the sync limit. Frames
    // that reach the controller late on a busy machine can bring a code that ran on as a jump.
    const auto linkJumpedOver = [&](int slot, qint64 sinceUs, qint64 atUs) {
        const qint64 slotUs = qint64(slot) * kSlotMs * 1000;
        for (int r = 0; r + 1 < readings.size() && readings.at(r + 1).atUs <= atUs; ++r) {
            const Reading &from = readings.at(r), &to = readings.at(r + 1);
            if (from.frame < 0 || to.frame < 0 || from.atUs < sinceUs)
                continue;
            const qint64 fromUs = frames.at(from.frame).codeUs, toUs = frames.at(to.frame).codeUs;
            if (fromUs < slotUs && slotUs <= toUs && toUs - fromUs > to.atUs - from.atUs + kSyncLimitMs * 1000)
                return true;
        }
        return false;
    };
    // The pass that read one of a run's frames from the one that brought the show to a slot, when
    // the controller read it before any later run's frame; else the first pass in which the link
    // brought that frame or a later one.
    const auto passThatRead = [&](int bringing, int last) {
        for (const Reading &reading : takings) {
            if (reading.frame > last)
                break;
            if (reading.frame >= bringing)
                return passes.cbegin() + reading.pass;
        }
        // Else the first pass in which the link brought it or a later frame: a frame that reached
        // the controller late may have come with a later one.
        for (const Reading &reading : readings) {
            if (reading.frame >= bringing)
                return passes.cbegin() + reading.pass;
        }
        return firstPassAfter(frames.at(bringing).toUs);
    };

    QMap<QPair<int, int>, QVector<qint64>> heard;
    for (int module = 0; module < kModules; ++module) {
        for (const ModuleFire &fire : board.board->air().module(quint8(module))->fires())
            heard[qMakePair(module, int(fire.channel))] << fire.timeMs;
    }
    QVector<qint64> firsts;   // every fire's first hearing: queued fires leave one after the other
    for (const QVector<qint64> &times : qAsConst(heard))
        firsts << *std::min_element(times.begin(), times.end());
    const auto leftBetween = [&firsts](qint64 fromMs, qint64 toMs) {
        return qint64(std::count_if(firsts.begin(), firsts.end(), [&](qint64 ms) { return ms > fromMs && ms < toMs; }));
    };

    for (const e2e::Fire &fire : designed) {
        const QPair<int, int> address(fire.module, fire.channel);
        const QVector<qint64> times = heard.take(address);
        const bool missed = named.contains(address);
        const int slot = fire.timeMs / kSlotMs;
        QString what = QStringLiteral("fire of %1 ms (module %2 channel %3)").arg(fire.timeMs).arg(fire.module).arg(fire.channel);
        // Each run's frame that brought the show to its slot, up to the first that a pass read
        // before the next run began: where the next run's frame came in the same pass, the newest
        // stood and the show may have left the slot unplayed.
        struct Reach { qint64 sentMs, toMs, gotThereMs; };
        QVector<Reach> reaches;
        bool seen = false;
        for (int r = 0; r < runs.size() && !seen; ++r) {
            const Run &run = runs.at(r);
            // The show starts or lands in the slot of the frame's time as it reads it.
            if (run.from > run.last || slotOf(readAs(run.from)) > slot || slotOf(frames.at(run.last).codeUs) < slot)
                continue;
            int reaching = run.from;
            while (slotOf(frames.at(reaching).codeUs) < slot)
                ++reaching;
            // The show is brought to the slot by the first frame whose time as it reads it reaches
            // the slot. An LTC frame that does not follow the one before in sequence (a peer late
            // for a frame sends the next one instead) is not read: the next in sequence brings the
            // show; and frames that the link brought as a jump over the slot need not.
            int bringing = reaching;
            while (bringing <= run.last
                   && (slotOf(readAs(bringing)) < slot || (auto_fire_mode == 3 && bringing > run.from && !inSequence(bringing))))
                ++bringing;
            if (bringing > run.last)
                continue;
            const auto pass = passThatRead(bringing, run.last);
            QVERIFY2(pass != passes.cend(), qPrintable(what));
            if (r > 0 && linkJumpedOver(slot, frames.at(run.first).fromUs, pass->atUs))
                continue;
            seen = r + 1 == runs.size() || pass->atUs + kReadWithinUs < frames.at(runs.at(r + 1).first).fromUs;
            reaches << Reach{frames.at(reaching).fromUs / 1000, frames.at(bringing).toUs / 1000, pass->atUs / 1000};
        }
        // Where the controller read no frame for a loss's time (the peer held back, or its frames
        // reached the controller late), the show may have run on by the board clock from the last
        // frame it read, until it read the next: to the slot no sooner than the board clock brought
        // it there from the pass that read that frame. A jump's LTC frame that no frame in sequence
        // confirmed is where the code jumped to: the show lands in its slot and runs on from there
        // once it has waited twice a loss's time.
        const qint64 seenFromMs = seen ? reaches.last().sentMs : std::numeric_limits<qint64>::max();
        const qint64 slotUs = qint64(slot) * kSlotMs * 1000;
        for (int r = 0; r + 1 < readings.size(); ++r) {
            const Reading &last = readings.at(r);
            const qint64 nextReadUs = readings.at(r + 1).atUs;
            if (last.frame < 0 || nextReadUs - last.atUs < kLostMs * 1000)
                continue;
            const qint64 lastCodeUs = frames.at(last.frame).codeUs;
            const bool jumpWaits = waitsToConfirm(last.frame);
            if (slotUs + (jumpWaits ? kSlotMs * 1000 : 0) <= lastCodeUs)
                continue;
            const qint64 reachedMs = (last.atUs + std::max<qint64>(0, slotUs - lastCodeUs)) / 1000;
            if (reachedMs > nextReadUs / 1000 || reachedMs >= seenFromMs)
                continue;
            // The loss is told at the 40 ms step after a loss's time (twice that for a jump's frame).
            const int silentMs = jumpWaits ? 2 * kLostMs : kLostMs;
            const auto told = firstPassAfter(std::max(reachedMs * 1000, last.atUs + (silentMs + kSlotMs) * 1000));
            if (told != passes.cend())
                reaches << Reach{reachedMs, reachedMs, told->atUs / 1000};
        }
        std::sort(reaches.begin(), reaches.end(), [](const Reach &a, const Reach &b) { return a.sentMs < b.sentMs; });
        if (reaches.isEmpty()) {
            QVERIFY2(times.isEmpty() && !missed, qPrintable(what + QStringLiteral(": never reached, heard %1 times").arg(times.size())));
            continue;
        }
        what += QStringLiteral(", reached by the frame sent from %1 ms, the pass after at %2 ms").arg(reaches.first().sentMs).arg(reaches.first().gotThereMs);
        if (missed) {
            QVERIFY2(times.isEmpty(), qPrintable(what + QStringLiteral(": named missed and heard")));
            QVERIFY2(std::any_of(reaches.begin(), reaches.end(), [](const Reach &reach) {
                         return reach.gotThereMs - reach.sentMs > kMissedAfterMs - kCatchUpMs;
                     }), qPrintable(what + QStringLiteral(": named missed")));
            continue;
        }
        if (times.isEmpty()) {
            QVERIFY2(!seen, qPrintable(what + QStringLiteral(": not heard")));
            continue;
        }
        QVERIFY2(times.size() == 4, qPrintable(what + QStringLiteral(": heard %1 times").arg(times.size())));
        const qint64 first = *std::min_element(times.begin(), times.end());
        what += QStringLiteral(", first heard at %1 ms").arg(first);
        QVERIFY2(first >= reaches.first().sentMs - kEarlyAllowanceMs, qPrintable(what));
        QVERIFY2(std::any_of(reaches.begin(), reaches.end(), [&](const Reach &reach) {
                     return first >= reach.sentMs - kEarlyAllowanceMs && reach.gotThereMs - reach.toMs <= kMissedAfterMs + kCatchUpMs
                            && first - reach.gotThereMs <= kLeaveWithinMs + kFirePaceMs * leftBetween(reach.gotThereMs, first)
                                                               + heldBetween(reach.gotThereMs, first);
                 }), qPrintable(what + QStringLiteral(": too late")));
    }
    QVERIFY2(heard.isEmpty(), qPrintable(QStringLiteral("%1 addresses fired that the show does not fire").arg(heard.size())));
    QCOMPARE(board.board->air().cutPackets(), 0);
}

// The number of the frame at the code's time codeUs.
qint64 TestTimeCodeRealLoop::frameNumberOf(qint64 codeUs) const
{
    return (codeUs * framesPerSecond + 500000) / 1000000;
}

// Whether frame k follows the one the peer sent before it in sequence.
bool TestTimeCodeRealLoop::inLtcSequence(int k) const
{
    return frameNumberOf(frames.at(k).codeUs) == frameNumberOf(frames.at(k - 1).codeUs) + 1;
}

// The first of the peer's frames from which the show reads the code at its own rate: MIDI's and
// 30 frames a second's from the first, 24 or 25's from the wrap (frame 0 when the highest number
// since the code appeared is the last of that rate's second, 23 or 24), their own numbers telling.
int TestTimeCodeRealLoop::rateToldAt() const
{
    if (auto_fire_mode != 3 || framesPerSecond == 30)
        return 0;
    qint64 highest = 0;
    for (int k = 0; k < frames.size(); ++k) {
        if (frames.at(k).codeUs < 0) {
            highest = 0;   // the code gone: what it told is forgotten
            continue;
        }
        const qint64 number = frameNumberOf(frames.at(k).codeUs) % framesPerSecond;
        highest = std::max(highest, number);
        if (number == 0 && highest == framesPerSecond - 1)
            return k;
    }
    return int(frames.size());
}

// The runs of the peer's frames. A frame goes on from the one before when its time lies ahead of
// that one's by no more than the board time between them and the sync limit: a peer late for a
// frame sends the next one instead, and one held back for a while comes back where the board time
// since leads, a jump in between hidden in that time.
QVector<Run> TestTimeCodeRealLoop::codeRuns() const
{
    QVector<Run> runs;
    for (int k = 0; k < frames.size(); ++k) {
        if (frames.at(k).codeUs < 0)
            continue;
        if (!runs.isEmpty() && runs.last().last == k - 1) {
            const qint64 step = frames.at(k).codeUs - frames.at(k - 1).codeUs;
            if (step > 0 && step <= frames.at(k).toUs - frames.at(k - 1).fromUs + kSyncLimitMs * 1000) {
                runs.last().last = k;
                continue;
            }
        }
        runs << Run{k, k, k};
    }
    // LTC is read from a frame that follows the one before in sequence: the show starts from the
    // one before, a jump lands on it.
    if (auto_fire_mode == 3) {
        for (int r = 0; r < runs.size(); ++r) {
            Run &run = runs[r];
            int k = run.first + 1;
            while (k <= run.last && !inLtcSequence(k))
                ++k;
            run.from = r == 0 ? k - 1 : k;
        }
    }
    return runs;
}

// The show synchronised at its start and once for each jump of the code. On a busy machine the
// peer held back for a loss's time comes back, at other speeds than its own, a little further
// than the board time between the frames the controller read tells, and may look like a jump;
// the controller held back over a whole stretch reads two jumps in one pass.
void TestTimeCodeRealLoop::judgeSyncs(int jumps)
{
    int peerHeld = 0;
    for (int k = 1; k < frames.size(); ++k)
        peerHeld += frames.at(k).fromUs - frames.at(k - 1).toUs >= kLostMs * 1000;
    int loopHeld = 0;
    for (int p = 1; p < passes.size(); ++p)
        loopHeld += passes.at(p).atUs - passes.at(p - 1).atUs >= qint64(kStretchMs) * 1000;
    const int syncs = logged_lines().filter(QRegularExpression("^sync ")).size();
    // The jumps the frames show: the peer held back over one hid it, and an LTC jump that no frame
    // in sequence confirmed may have been left for the next one.
    const QVector<Run> runs = codeRuns();
    const int confirmed = int(std::count_if(runs.begin(), runs.end(), [](const Run &run) { return run.from <= run.last; }));
    const int shown = std::min(jumps, confirmed - 1);
    QVERIFY2(syncs - 1 >= shown - loopHeld && syncs - 1 <= jumps + peerHeld,
             qPrintable(QStringLiteral("%1 syncs for %2 jumps (%3 shown by the frames), the peer held back %4 times, the loop over a stretch %5 times")
                            .arg(syncs).arg(jumps).arg(shown).arg(peerHeld).arg(loopHeld)));
}

int TestTimeCodeRealLoop::missed() const
{
    return logged_lines().filter(QRegularExpression("^fire missed: ")).size();
}

// LTC at each rate and MIDI, at half, 0.9 and 1.1 times their speed, jumping forty times ahead and
// back over the train's fires: a jump moves the show, its LTC frame waiting for the next to confirm
// it, and no fire it passed over leaves until the code, gone back, reaches it.
void TestTimeCodeRealLoop::jumpsAtEachSpeed_data()
{
    QTest::addColumn<Code>("code");
    QTest::addColumn<int>("jumps");
    for (int fps : {24, 25, 30}) {
        for (double speed : {0.5, 0.9, 1.1})
            QTest::addRow("LTC %d fps at %.1fx", fps, speed) << Code{false, fps, jumps_at(speed, kStretchMs)} << 40;
    }
    // Ahead over 1 600 ms of fires to 3 s, back to 1.6 s and on through them.
    QTest::newRow("MIDI 25 fps ahead over fires, back and on through them")
        << Code{true, 1, {"0:1:1200", "3000:1:800", "1600:1:6500"}} << 2;
}

void TestTimeCodeRealLoop::jumpsAtEachSpeed()
{
    QFETCH(Code, code);
    QFETCH(int, jumps);
    play("train", code, {});
    if (QTest::currentTestFailed())
        return;
    judgeFires(e2e::trainFires());
    judgeSyncs(jumps);
    if (QTest::currentTestFailed())
        writePlay();
}

// What a failed play gave, for its reader: the frames the peer sent, the passes in which what the
// controller read or played changed or that came late, the fires heard and the controller's log,
// in board time, written to the working folder.
void TestTimeCodeRealLoop::writePlay() const
{
    QFile out(QStringLiteral("%1 %2.play.txt").arg(QTest::currentTestFunction(), QTest::currentDataTag()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QVector<QPair<qint64, QString>> lines = timedLog();
    for (auto &line : lines)
        line.second.prepend(QStringLiteral("      log "));
    for (int k = 0; k < frames.size(); ++k) {
        const Frame &frame = frames.at(k);
        lines << qMakePair(frame.fromUs, QStringLiteral("frame %1 sent until %2 ms, code %3 ms (frame %4)")
                                             .arg(k).arg(frame.toUs / 1000.0, 0, 'f', 1)
                                             .arg(frame.codeUs / 1000.0, 0, 'f', 1).arg(frameNumberOf(frame.codeUs)));
    }
    for (int p = 1; p < passes.size(); ++p) {
        const LoopPasses::Pass &pass = passes.at(p), &before = passes.at(p - 1);
        if (pass.codeMs != before.codeMs || pass.codeFrame != before.codeFrame || pass.slotAfter != before.slotAfter
            || pass.atUs - before.atUs > kHeldPassMs * 1000) {
            lines << qMakePair(pass.atUs, QStringLiteral("  pass %1 after %2 ms: code taken %3 ms, link's frame %4, slot %5")
                                              .arg(p).arg((pass.atUs - before.atUs) / 1000.0, 0, 'f', 1)
                                              .arg(pass.codeMs).arg(pass.codeFrame).arg(pass.slotAfter));
        }
    }
    for (int module = 0; module < kModules; ++module) {
        for (const ModuleFire &fire : board.board->air().module(quint8(module))->fires())
            lines << qMakePair(fire.timeMs * 1000, QStringLiteral("    heard module %1 channel %2").arg(module).arg(fire.channel));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QTextStream text(&out);
    for (const auto &line : qAsConst(lines))
        text << QString::number(line.first / 1000.0, 'f', 1) << ' ' << line.second << '\n';
}

// Each LTC rate from 00:00:00:00 with the page at each rate: the show starts on the code's first
// frames, no fire before its frame, the first ones not held back for the rate.
void TestTimeCodeRealLoop::startsColdAtEachRateOnEachPageSetting_data()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("pageRate");
    for (int fps : {24, 25, 30}) {
        for (int page : {24, 25, 30})
            QTest::addRow("LTC %d fps, the page at %d", fps, page) << fps << page;
    }
}

void TestTimeCodeRealLoop::startsColdAtEachRateOnEachPageSetting()
{
    QFETCH(int, fps);
    QFETCH(int, pageRate);
    play("cold_start", Code{false, fps, {"0:1:1500"}}, {}, pageRate);
    if (QTest::currentTestFailed())
        return;
    judgeFires(e2e::coldStartFires());
    judgeSyncs(0);
    if (QTest::currentTestFailed())
        writePlay();
}

// A code running on smoothly while the controller falls behind it: its process stopped for 0.3 s
// or 2 s, or its loop held in one pass for 200 ms and in another for 400 ms. No jump; each fire
// leaves once when the controller gets there, or is named missed when that was over a second
// after its frame.
void TestTimeCodeRealLoop::stallsAndSlowPasses_data()
{
    QTest::addColumn<Code>("code");
    QTest::addColumn<QVector<Stall>>("stalls");
    QTest::addColumn<bool>("missing");   // some fires are named missed
    const QStringList steady{"0:1:8000"};
    const QVector<Stall> slowPasses{{2000, 200, false}, {4000, 400, false}};
    QTest::newRow("MIDI 25 fps, stopped 0.3 s") << Code{true, 1, steady} << QVector<Stall>{{2000, 300, true}} << false;
    QTest::newRow("LTC 30 fps, stopped 0.3 s") << Code{false, 30, steady} << QVector<Stall>{{2000, 300, true}} << false;
    QTest::newRow("MIDI 25 fps, stopped 2 s") << Code{true, 1, steady} << QVector<Stall>{{2000, 2000, true}} << true;
    QTest::newRow("LTC 30 fps, stopped 2 s") << Code{false, 30, steady} << QVector<Stall>{{2000, 2000, true}} << true;
    QTest::newRow("MIDI 25 fps, passes of 200 and 400 ms") << Code{true, 1, steady} << slowPasses << false;
    QTest::newRow("LTC 25 fps, passes of 200 and 400 ms") << Code{false, 25, steady} << slowPasses << false;
}

void TestTimeCodeRealLoop::stallsAndSlowPasses()
{
    QFETCH(Code, code);
    QFETCH(QVector<Stall>, stalls);
    QFETCH(bool, missing);
    play("train", code, stalls);
    if (QTest::currentTestFailed())
        return;
    judgeFires(e2e::trainFires());
    judgeSyncs(0);
    if (missing)
        QVERIFY(missed() > 0);
    if (QTest::currentTestFailed())
        writePlay();
}

QTEST_MAIN(TestTimeCodeRealLoop)
#include "tst_time_code_real_loop.moc"
