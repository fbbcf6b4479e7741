// How late a show's fires leave under time code, beside the internal clock: the window shown and
// running on its own 10 ms timer on the automatic firing page, the fire train of trainshow.h (a
// fire every 520 ms, each the first command of its slot, and a one-slot DMX cue between two fires)
// on 16 simulated firing modules, the radios' air time waited for as on the board. The panel is a
// peer on a thread of its own, as the panel microcontroller is a chip of its own: while no time
// code runs it sends the keys every 40 ms; a running time code (MIDI at 25 and 30 fps, LTC at 24,
// 25 and 30 fps, from 00:00:00:00) comes in one status frame per new frame, written the moment the
// frame is decoded, and the page's rate buttons are left at 25 as after start-up. More sources:
// MIDI at 25 fps 0.9 times its speed for 20 s at a time, then jumping ahead 0.2 to 3 s to a moment
// between two fires, again and again; LTC at 25 fps at half speed for 6 s at a time, jumping ahead
// 0.2 to 5 s and back 1 to 3 s in turn, to moments between two fires (a fire passed over leaves
// only when the code, gone back, reaches it); LTC at 30 fps started cold again and again for 3 s
// at a time with the page's rate at 25; MIDI at 25 fps with the loop held every 5 s, in turn for
// 200 and 400 ms (the controller falls behind the code and catches up: no jump, nothing missed).
//
// Each source plays for three minutes by default (--minutes=M for another length; 40 for a soak;
// --only=midi25,midi30,ltc24,ltc25,ltc30,slowjumps,ltchalfjumps,coldpage,slowpass for some of them),
// each right after its floor,
// the internal clock playing the same show for as long: floor and source alternate. A fire's
// lateness is the time between the moment its module first heard it and, under time code, the
// moment the panel wrote the first status frame that carried its time; on the internal clock, the
// moment the show reached its time. Printed per source beside its floor: median, 99th percentile
// and longest lateness, the fires more than 40 ms late, the fires that left more than 5 ms before
// their time code (the frame as written, and as it was due: a peer starved on a busy machine
// writes late, and the show runs on by the board clock over a gap as long as a loss; those that
// run-on reached before their frame are counted apart: the peer, starved on a busy machine, wrote
// no frame for a loss's time and a code slower than its own speed comes back behind the show), the
// one-slot DMX cues whose values reached the DMX link within a second of their frame (the bound of
// a missed slot; from the frame before where run-on over a loss reached them), the passes' wall
// and CPU time and the paints, the player's resynchronisations (its "sync" log lines after the
// start), the fires the code jumped over that left anyway, the fires named missed, how far the
// show clock stood behind the code's time, sampled every 40 ms, and how late the peer wrote its
// frames; with --long, the longest passes with what they were
// doing. The load average is printed before and after.

#include "controllerbench.h"
#include "trainshow.h"

#include "hw/board_clock.h"
#include "show/showtime.h"
#include "sim/sim_board.h"
#include "sim/timecode_run.h"

#include <QFile>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <iterator>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <time.h>

namespace {

using namespace controller_bench;

constexpr u16 kPyroArm = 0x0100, kDmxArm = 0x0800, kFire = 0x0400, kReady = 0x2000;
constexpr u16 kArms = kPyroArm | kDmxArm;
const QString kShowName = QStringLiteral("train");

QString load_average()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2) : QString();
}

/** A frame of the code the peer wrote: when it was due, when it was written. */
struct WrittenFrame {
    qint64 dueUs, atUs;
};

/** A status frame with the code the peer wrote: when, and the frame it carried. */
struct Write {
    qint64 atUs, frame;
};

/** No frame of the code for this long is a loss: the show runs on by the board clock. */
constexpr qint64 kLossUs = 120000;

/** The panel microcontroller on a thread of its own: status frames with the keys every 40 ms, or
 *  with each frame of a running time code at the moment that frame is due. Keeps the board time
 *  at which each frame of the code was first written. */
class TimeCodePeer
{
public:
    TimeCodePeer() : m_thread([this] { run(); }) {}
    ~TimeCodePeer()
    {
        m_quit = true;
        m_thread.join();
    }

    void set_keys(u16 keys) { m_keys = keys; }

    /** The code of run starts (its start lies ahead of the board clock), nothing written yet. */
    void start_code(const TimeCodeRun &run)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_written.clear();
        m_writes.clear();
        go_on_locked(run);
    }
    /** The code goes on as run from now: another speed, or a jump to run's first frame. */
    void go_on(const TimeCodeRun &run)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        go_on_locked(run);
    }
    void stop_code()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_run.reset();
    }
    /** The frame after the last written. */
    qint64 next_frame() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_next;
    }
    /** When each frame of the code was due and first written, by frame. */
    std::map<qint64, WrittenFrame> written() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_written;
    }
    /** Every status frame with the code written since it started, in order. */
    std::vector<Write> writes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writes;
    }
    /** The code's ms of the last frame written; -1 while none runs. */
    qint64 code_ms_now() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_run || m_next == m_run->firstFrame())
            return -1;
        return m_run->codeUs(m_next - 1) / 1000;
    }

private:
    void go_on_locked(const TimeCodeRun &run)
    {
        m_run = run;
        m_next = run.firstFrame();
    }

    void run()
    {
        qint64 last = board_clock().nowUs();
        while (!m_quit) {
            qint64 due = last + 40000;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_run)
                    due = m_run->dueUs(m_next);
            }
            // Awake at least every 5 ms to see a code start or stop.
            sleep_until(std::min(due, board_clock().nowUs() + 5000));
            std::lock_guard<std::mutex> lock(m_mutex);
            const qint64 now = board_clock().nowUs();
            if (m_run) {
                if (now < m_run->dueUs(m_next))
                    continue;
                simulator->setTimeCode(m_run->fields(m_next));
                m_written.emplace(m_next, WrittenFrame{m_run->dueUs(m_next), now});
                m_writes.push_back(Write{now, m_next});
                ++m_next;
            } else if (now < last + 40000) {
                continue;
            } else {
                simulator->setTimeCode({});
            }
            simulator->setKeyWord(m_keys);
            simulator->sendStatusFrame();
            last = now;
        }
    }

    static void sleep_until(qint64 boardUs)
    {
        const qint64 wait = boardUs - board_clock().nowUs();
        if (wait <= 0)
            return;
        const timespec span{time_t(wait / 1000000), long(wait % 1000000) * 1000};
        nanosleep(&span, nullptr);
    }

    mutable std::mutex m_mutex;
    std::optional<TimeCodeRun> m_run;
    qint64 m_next = 0;
    std::map<qint64, WrittenFrame> m_written;
    std::vector<Write> m_writes;
    std::atomic<u16> m_keys{0};
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

/** The player's "sync" and "fire missed" log lines, counted. */
std::atomic<int> sync_lines{0};
std::atomic<int> missed_lines{0};

void count_player_lines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("sync ")))
        ++sync_lines;
    else if (text.startsWith(QLatin1String("fire missed: ")))
        ++missed_lines;
    keep_log_lines(type, context, text);
}

/** How a source's code runs. */
enum class Run {
    Steady,
    SlowJumps,      // 0.9 times its speed, with jumps ahead
    HalfJumps,      // half its speed, with jumps ahead and back in turn
    ColdStarts,     // from 00:00:00:00 again and again
    HeldPasses      // its own speed, the loop held now and then
};

struct Source {
    const char *name;
    const char *key;      // for --only
    const char *button;
    bool midi;
    int rate;             // MIDI rate code or LTC fps; 0 for the internal clock
    Run run = Run::Steady;
    int pageRate = 0;     // the page's rate button clicked before; 0 leaves it as it is
};

const Source kInternal{"internal clock", "internal", "pushButton_auto_manual", false, 0};

/** What one source's play gave. */
struct Played {
    std::vector<double> late_ms, behind_ms, pass_wall_us, pass_cpu_us, paint_wall_us;
    std::vector<LongPass> longest;
    std::vector<double> peer_late_ms;   // how late the peer wrote its frames
    int designed = 0, heard = 0, early = 0, earlyAgainstDue = 0, syncs = 0, jumps = 0, jumpedOver = 0, jumpedOverHeard = 0;
    int earlyWhileLost = 0;   // early, reached by the board clock over a loss of the peer's frames
    int missed = 0;   // fires the player named missed
    int jumpedOverHeardWhileLost = 0;   // left while the peer wrote no frame for longer than a loss
    int dmxCues = 0, dmxCuesSent = 0;
};

/** The first hearing of each train fire in the log of the modules since fromMs, by fire; showMsAt
 *  gives the show time the code or the internal clock stood at by a board time in ms. */
template<typename ShowMsAt>
std::map<int, qint64> first_heard(Air &air, qint64 fromMs, const ShowMsAt &showMsAt)
{
    std::map<int, qint64> heard;
    for (int module = 0; module < train_Modules; ++module) {
        for (const ModuleFire &fire : air.module(quint8(module))->fires()) {
            if (fire.timeMs < fromMs)
                continue;
            // The designed fire of this address nearest the show time when it was heard: the same
            // address fires again 133 s of show time later, and a slow code's show time falls
            // behind the board time.
            const int turn = train_Modules * 16;
            const int first = module + train_Modules * fire.channel;
            const double k = std::round(double(showMsAt(fire.timeMs) - train_Fire_Time(first)) / (turn * train_Gap_Ms));
            const int i = first + turn * std::max(0, int(k));
            if (i >= train_Fires)
                continue;
            const auto found = heard.find(i);
            if (found == heard.end() || fire.timeMs < found->second)
                heard[i] = fire.timeMs;
        }
    }
    return heard;
}

/** The devices whose train DMX cue values each DMX frame carried, by the frame's board time. */
class DmxCuesSeen
{
public:
    /** Takes the DMX frames the simulator read and forgets them. */
    void take()
    {
        simulator->readDmxLink();
        for (const ReceivedDmxFrame &frame : simulator->dmxFrames()) {
            std::set<int> devices;
            for (int d = 0; d < train_Devices; ++d) {
                if (quint8(frame.bytes.at(2 + train_Dmx_Address(d, 0))) == train_Dmx_Value(d, 0))
                    devices.insert(d);
            }
            m_frames.emplace_back(frame.timeMs, std::move(devices));
        }
        simulator->clearDmxFrames();
    }
    void clear() { m_frames.clear(); }
    /** Whether a frame read between fromMs and toMs carried device d's cue values. */
    bool sent(int d, qint64 fromMs, qint64 toMs) const
    {
        auto frame = std::lower_bound(m_frames.begin(), m_frames.end(), fromMs,
                                      [](const auto &frame, qint64 ms) { return frame.first < ms; });
        for (; frame != m_frames.end() && frame->first <= toMs; ++frame) {
            if (frame->second.count(d) > 0)
                return true;
        }
        return false;
    }

private:
    std::vector<std::pair<qint64, std::set<int>>> m_frames;
};

DmxCuesSeen dmx_seen;

/** Runs the shown window for seconds with the peer's keys, sampling how far the show clock stands
 *  behind the code into behind, when given; the passes' times go to played. */
void show_for(double seconds, TimeCodePeer &peer, Played *played = nullptr)
{
    const ShownRun run = timed_app()->run_shown(*window, seconds, [&] {
        dmx_seen.take();
        const qint64 code = peer.code_ms_now();
        if (played && code >= 0 && play_video_flag == 2)
            played->behind_ms.push_back(double(code - show_time().clock()));
    }, [] { return QStringLiteral("tick %1, clock %2 ms").arg(system_tick).arg(show_time().clock()); });
    if (!played)
        return;
    played->pass_wall_us.insert(played->pass_wall_us.end(), run.pass_wall_us.begin(), run.pass_wall_us.end());
    played->pass_cpu_us.insert(played->pass_cpu_us.end(), run.pass_cpu_us.begin(), run.pass_cpu_us.end());
    played->paint_wall_us.insert(played->paint_wall_us.end(), run.paint_wall_us.begin(), run.paint_wall_us.end());
    played->longest.insert(played->longest.end(), run.longest.begin(), run.longest.end());
}

/** The middle of the gap between two fires at or after ms: 320 ms after a fire, after its DMX cue,
 *  200 ms before the next fire. */
qint64 gap_at_or_after(qint64 ms)
{
    const qint64 gaps = std::max<qint64>(0, (ms - train_First_Ms - 320 + train_Gap_Ms - 1) / train_Gap_Ms);
    return train_First_Ms + 320 + gaps * train_Gap_Ms;
}

/** The code at speed for stretchS at a time, each stretch followed by a jump to the middle of a gap
 *  between two fires: ahead over one fire at least, 0.2 to 5 s (aheadOnly: up to 3 s), and, when
 *  back is set, in turn back 1 to 3 s, for seconds. */
void run_with_jumps(const TimeCodeRun &code, double seconds, double speed, double stretchS, bool back,
                    TimeCodePeer &peer, Played &played)
{
    constexpr int kAheadMs[] = {200, 700, 1500, 3000, 5000};
    constexpr int kBackMs[] = {1000, 2000, 3000};
    show_for(1, peer, &played);
    peer.go_on(code.from(peer.next_frame(), board_clock().nowUs(), speed));
    for (double left = seconds - 1; left > 0; left -= stretchS) {
        show_for(std::min(stretchS, left), peer, &played);
        if (left <= stretchS)
            break;
        const qint64 lastMs = code.codeUs(peer.next_frame() - 1) / 1000;
        qint64 reachMs = 0;
        if (back && played.jumps % 2 == 1 && lastMs > train_First_Ms + 4000) {
            reachMs = gap_at_or_after(lastMs - kBackMs[played.jumps / 2 % std::size(kBackMs)]);
        } else {
            const qint64 nextFireMs = train_Fire_Time(int((lastMs - train_First_Ms) / train_Gap_Ms + 1));
            const int aheads = back ? int(std::size(kAheadMs)) : int(std::size(kAheadMs)) - 1;
            reachMs = gap_at_or_after(std::max(nextFireMs + 1, lastMs + kAheadMs[played.jumps % aheads]));
        }
        peer.go_on(code.from(code.firstFrameAtOrAfter(reachMs), board_clock().nowUs(), speed));
        ++played.jumps;
    }
}

/** Whether the show, running on by the board clock from the code's last frame over a loss (the
 *  peer wrote no frame for longer than kLossUs), may have reached the code's time codeMs by atUs. */
bool reached_while_lost(const TimeCodeRun &code, const std::vector<Write> &writes, qint64 codeMs, qint64 atUs)
{
    for (size_t i = 0; i < writes.size() && writes.at(i).atUs <= atUs; ++i) {
        const qint64 silentUntilUs = i + 1 < writes.size() ? std::min(writes.at(i + 1).atUs, atUs) : atUs;
        const qint64 lastMs = code.codeUs(writes.at(i).frame) / 1000;
        if (silentUntilUs - writes.at(i).atUs > kLossUs && codeMs > lastMs
            && lastMs + (silentUntilUs - writes.at(i).atUs) / 1000 >= codeMs - 40)
            return true;
    }
    return false;
}

/** Judges what the air heard since fromMs of the code that started at board time zeroMs and ended at
 *  endMs, its frames written (writes: every writing in order): into played. */
void judge(const Source &source, const TimeCodeRun &code, const std::map<qint64, WrittenFrame> &written,
           const std::vector<Write> &writes, qint64 fromMs, qint64 zeroMs, qint64 endMs, Played &played)
{
    // Under time code a fire is due when the first frame carrying its time was written, and the
    // code jumped over it when that frame never was though the code went past it; on the internal
    // clock it is due at its time. What comes due in the last second is left out.
    const qint64 lastCodeMs = written.empty() ? 0 : code.codeUs(written.rbegin()->first) / 1000;
    const qint64 firstCodeMs = written.empty() ? 0 : code.codeUs(written.begin()->first) / 1000;
    const auto jumpedOver = [&](int timeMs) {
        return source.rate != 0 && timeMs > firstCodeMs && timeMs < lastCodeMs && written.count(code.firstFrameAtOrAfter(timeMs)) == 0;
    };
    const auto carrying = [&](int timeMs) -> std::optional<WrittenFrame> {
        if (source.rate == 0) {
            const qint64 dueUs = (zeroMs + timeMs) * 1000;
            return dueUs >= fromMs * 1000 && dueUs < (endMs - 1000) * 1000 ? std::optional<WrittenFrame>({dueUs, dueUs}) : std::nullopt;
        }
        const auto frame = written.find(code.firstFrameAtOrAfter(timeMs));
        if (frame == written.end() || frame->second.atUs > (endMs - 1000) * 1000)
            return std::nullopt;
        return frame->second;
    };
    for (const auto &frame : written)
        played.peer_late_ms.push_back(double(frame.second.atUs - frame.second.dueUs) / 1000);
    // The code's time by the last frame written by then; the internal clock's since zeroMs.
    const auto showMsAt = [&](qint64 atMs) -> qint64 {
        if (source.rate == 0)
            return atMs - zeroMs;
        const auto after = std::upper_bound(writes.begin(), writes.end(), atMs * 1000,
                                            [](qint64 us, const Write &write) { return us < write.atUs; });
        return after == writes.begin() ? 0 : code.codeUs(std::prev(after)->frame) / 1000;
    };
    const std::map<int, qint64> heard = first_heard(SimBoard::instance().air(), fromMs, showMsAt);
    for (int i = 0; i < train_Fires; ++i) {
        const auto found = heard.find(i);
        if (jumpedOver(train_Fire_Time(i))) {
            ++played.jumpedOver;
            if (found != heard.end()) {
                ++played.jumpedOverHeard;
                // The frames written last before it and next after it: a gap of three 40 ms steps is
                // a loss, over which the show runs on by the board clock.
                const auto after = written.upper_bound(code.firstFrameAtOrAfter(train_Fire_Time(i)));
                played.jumpedOverHeardWhileLost += after != written.begin() && after != written.end()
                                                   && after->second.atUs - std::prev(after)->second.atUs > 120000;
            }
            continue;
        }
        const std::optional<WrittenFrame> frame = carrying(train_Fire_Time(i));
        if (!frame)
            continue;
        ++played.designed;
        if (found == heard.end())
            continue;
        ++played.heard;
        const double late = double(found->second) - double(frame->atUs) / 1000;
        played.late_ms.push_back(late);
        played.early += late < -5;
        played.earlyWhileLost += late < -5 && reached_while_lost(code, writes, train_Fire_Time(i), found->second * 1000);
        played.earlyAgainstDue += double(found->second) - double(frame->dueUs) / 1000 < -5;
    }
    for (int i = 0; i < train_Fires; ++i) {
        const std::optional<WrittenFrame> frame = carrying(train_Dmx_Cue_Time(i));
        if (!frame)
            continue;
        ++played.dmxCues;
        // On the link from the moment its frame was written, or from the frame before when the show
        // ran on to it over a loss, until a slot reached later counts as missed.
        qint64 fromUs = frame->atUs;
        if (source.rate != 0) {
            const auto before = std::find_if(writes.rbegin(), writes.rend(), [&](const Write &w) { return w.atUs < frame->atUs; });
            if (before != writes.rend() && reached_while_lost(code, writes, train_Dmx_Cue_Time(i), frame->atUs))
                fromUs = before->atUs;
        }
        played.dmxCuesSent += dmx_seen.sent(train_Dmx_Device(i), fromUs / 1000, frame->atUs / 1000 + ShowTime::kMissedAfterMs);
    }
}

/** The show paused (FIRE; under time code once it has stopped) and reset; false when it did not stop. */
bool stop_show(const Source &source, TimeCodePeer &peer)
{
    show_for(0.3, peer);
    peer.set_keys(kArms | kFire);
    show_for(0.2, peer);
    peer.set_keys(kArms);
    show_for(0.2, peer);
    click("pushButton_auto_reset");
    if (play_video_flag != 1) {
        std::fprintf(stderr, "%s: the show did not stop\n", source.name);
        return false;
    }
    return true;
}

/** The code started cold again and again, from 3 s (00:00:03:00, so that a fire falls before its
 *  frames' wrap at 4 s), for 2.5 s each time, the show reset in between; judged into played. */
bool run_cold_starts(const Source &source, const TimeCodeRun &code, double seconds, TimeCodePeer &peer, Played &played)
{
    constexpr qint64 kFromMs = 3000;
    constexpr double kPlayS = 2.5;
    for (double left = seconds; left >= kPlayS; left -= kPlayS + 1) {
        const qint64 fromMs = board_clock().nowMs();
        const int syncsBefore = sync_lines;
        const qint64 startUs = board_clock().nowUs() + 100000;
        peer.start_code(code.from(code.firstFrameAtOrAfter(kFromMs), startUs));
        show_for(kPlayS, peer, &played);
        peer.stop_code();
        played.syncs += sync_lines - syncsBefore - 1;   // the start is one
        const qint64 endMs = board_clock().nowMs();
        judge(source, code, peer.written(), peer.writes(), fromMs, startUs / 1000 - kFromMs, endMs, played);
        if (!stop_show(source, peer))
            return false;
    }
    return true;
}

std::optional<Played> play(const Source &source, double seconds, TimeCodePeer &peer)
{
    Played played;
    click(source.button);
    if (source.pageRate > 0)
        click(qPrintable(QStringLiteral("pushButton_auto_f%1").arg(source.pageRate)));
    peer.set_keys(kArms);
    show_for(0.5, peer);
    if (play_video_flag != 1 || !safe_ch_key_flag) {
        std::fprintf(stderr, "%s: the show is not ready to play\n", source.name);
        return std::nullopt;
    }
    const int missedBefore = missed_lines;
    dmx_seen.clear();
    const TimeCodeRun code = source.midi ? TimeCodeRun::midi(source.rate, 0) : TimeCodeRun::ltc(source.rate, 0);
    if (source.run == Run::ColdStarts) {
        if (!run_cold_starts(source, code, seconds, peer, played))
            return std::nullopt;
        played.missed = missed_lines - missedBefore;
        return played;
    }
    const qint64 fromMs = board_clock().nowMs();
    const int syncsBefore = sync_lines;
    qint64 zeroMs = -1;
    // The loop held now and then, in turn for 200 and 400 ms, as a pass that takes that long.
    QTimer holding;
    int holds = 0;
    QObject::connect(&holding, &QTimer::timeout, [&holds] { QThread::msleep(holds++ % 2 == 0 ? 200 : 400); });
    if (source.run == Run::HeldPasses) {
        timed_app()->ignore(&holding);
        holding.start(5000);
    }
    if (source.rate == 0) {
        peer.set_keys(kArms | kReady | kFire);
        show_for(0.2, peer, &played);
        peer.set_keys(kArms);
        zeroMs = board_clock().nowMs() - show_time().internalClockNow();
        show_for(seconds - 0.2, peer, &played);
    } else {
        const qint64 startUs = board_clock().nowUs() + 100000;
        peer.start_code(code.from(0, startUs));
        zeroMs = startUs / 1000;
        if (source.run == Run::SlowJumps)
            run_with_jumps(code, seconds, 0.9, 20, false, peer, played);
        else if (source.run == Run::HalfJumps)
            run_with_jumps(code, seconds, 0.5, 6, true, peer, played);
        else
            show_for(seconds, peer, &played);
        peer.stop_code();
        played.syncs = sync_lines - syncsBefore - 1;   // the start is one
    }
    holding.stop();
    const qint64 endMs = board_clock().nowMs();
    const std::map<qint64, WrittenFrame> written = source.rate != 0 ? peer.written() : std::map<qint64, WrittenFrame>();
    const std::vector<Write> writes = source.rate != 0 ? peer.writes() : std::vector<Write>();
    if (!stop_show(source, peer))
        return std::nullopt;
    judge(source, code, written, writes, fromMs, zeroMs, endMs, played);
    played.missed = missed_lines - missedBefore;
    return played;
}

void print_played(const Source &source, const Played &played, const Played &floor, bool longPasses)
{
    const Spread late = spread_of(played.late_ms), base = spread_of(floor.late_ms);
    const Spread wall = spread_of(played.pass_wall_us), baseWall = spread_of(floor.pass_wall_us);
    const Spread cpu = spread_of(played.pass_cpu_us), baseCpu = spread_of(floor.pass_cpu_us);
    const Spread paint = spread_of(played.paint_wall_us), basePaint = spread_of(floor.paint_wall_us);
    const auto over40 = std::count_if(played.late_ms.begin(), played.late_ms.end(), [](double ms) { return ms > 40; });
    const auto ratio = [](double run, double floor) { return floor > 0 ? run / floor : 0.0; };
    std::printf("%-28s %4d of %4d fires heard; lateness median %5.1f ms (floor %.1f, x%.2f), p99 %5.1f ms (floor %.1f, "
                "x%.2f), max %5.1f ms (floor %.1f, x%.2f); %3d more than 40 ms late, %d more than 5 ms early (%d against "
                "the moment their frame was due; %d reached by the board clock over a loss of the code's frames); "
                "one-slot DMX cues on the link: %d of %d (floor %d of %d); passes p99 %.0f us wall (floor %.0f, x%.2f), "
                "%.0f us CPU (floor %.0f, x%.2f); paints p99 %.0f us (floor %.0f, x%.2f)",
                source.name, played.heard, played.designed, late.median, base.median, ratio(late.median, base.median),
                late.p99, base.p99, ratio(late.p99, base.p99), late.max, base.max, ratio(late.max, base.max),
                int(over40), played.early, played.earlyAgainstDue, played.earlyWhileLost, played.dmxCuesSent, played.dmxCues, floor.dmxCuesSent, floor.dmxCues,
                wall.p99, baseWall.p99, ratio(wall.p99, baseWall.p99), cpu.p99, baseCpu.p99, ratio(cpu.p99, baseCpu.p99),
                paint.p99, basePaint.p99, ratio(paint.p99, basePaint.p99));
    const Spread behind = spread_of(played.behind_ms);
    const Spread peerLate = spread_of(played.peer_late_ms);
    std::printf("; %d resynchronisations; %d fires named missed (floor %d); clock behind the code: median %.0f ms, "
                "p99 %.0f ms, max %.0f ms; the peer wrote its frames late by p99 %.1f ms, max %.1f ms",
                played.syncs, played.missed, floor.missed, behind.median, behind.p99, behind.max, peerLate.p99, peerLate.max);
    if (source.run == Run::SlowJumps || source.run == Run::HalfJumps)
        std::printf("; %d jumps over %d fires, of them left: %d (%d while the peer wrote no frame for longer than a loss)",
                    played.jumps, played.jumpedOver, played.jumpedOverHeard, played.jumpedOverHeardWhileLost);
    std::printf("\n");
    if (longPasses) {
        std::vector<LongPass> longest = played.longest;
        std::sort(longest.begin(), longest.end(), [](const LongPass &a, const LongPass &b) { return a.wall_us > b.wall_us; });
        for (size_t i = 0; i < std::min<size_t>(5, longest.size()); ++i) {
            const LongPass &pass = longest.at(i);
            std::printf("    %.1f us (CPU %.1f us; blocked %ld, preempted %ld times): %s\n", pass.wall_us, pass.cpu_us,
                        pass.blocked, pass.preempted, qPrintable(pass.note));
            for (const QString &line : pass.log)
                std::printf("      log: %s\n", qPrintable(line));
        }
    }
    std::fflush(stdout);
}

/** The sources named by --only=a,b (by key); every source without it. */
bool chosen(const Source &source, int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--only="))
            return arg.mid(7).split(',').contains(source.key);
    }
    return true;
}

bool asked(const char *flag, int argc, char **argv)
{
    return std::any_of(argv + 1, argv + argc, [flag](const char *arg) { return QByteArray(arg) == flag; });
}

int play_train(double seconds, int argc, char **argv)
{
    Air &air = SimBoard::instance().air();
    for (int module = 0; module < train_Modules; ++module)
        air.module(quint8(module))->setRecording(true);
    open_auto_fire_page();
    if (dot_row <= 0) {
        std::fprintf(stderr, "the train was not loaded\n");
        return 1;
    }
    TimeCodePeer peer;
    std::printf("load average before: %s; %.1f minutes a source and as long for its floor, the internal clock\n",
                qPrintable(load_average()), seconds / 60);
    const Source sources[] = {{"MIDI 25 fps", "midi25", "pushButton_auto_midi", true, 1},
                              {"MIDI 30 fps", "midi30", "pushButton_auto_midi", true, 3},
                              {"LTC 24 fps", "ltc24", "pushButton_auto_ltc", false, 24},
                              {"LTC 25 fps", "ltc25", "pushButton_auto_ltc", false, 25},
                              {"LTC 30 fps", "ltc30", "pushButton_auto_ltc", false, 30},
                              {"MIDI 25 fps slow, jumps ahead", "slowjumps", "pushButton_auto_midi", true, 1, Run::SlowJumps},
                              {"LTC 25 fps half, jumps", "ltchalfjumps", "pushButton_auto_ltc", false, 25, Run::HalfJumps},
                              {"LTC 30 fps cold, page 25", "coldpage", "pushButton_auto_ltc", false, 30, Run::ColdStarts, 25},
                              {"MIDI 25 fps, held passes", "slowpass", "pushButton_auto_midi", true, 1, Run::HeldPasses}};
    for (const Source &source : sources) {
        if (!chosen(source, argc, argv))
            continue;
        // The floor holds the loop as the source does.
        Source floorSource = kInternal;
        if (source.run == Run::HeldPasses)
            floorSource.run = Run::HeldPasses;
        const std::optional<Played> floor = play(floorSource, seconds, peer);
        const std::optional<Played> played = floor ? play(source, seconds, peer) : std::nullopt;
        if (!played)
            return 1;
        print_played(source, *played, *floor, asked("--long", argc, argv));
    }
    std::printf("load average after: %s\n", qPrintable(load_average()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(count_player_lines);
    const double seconds = run_seconds(argc, argv, 180);
    return with_window(
        argc, argv, "00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F",
        [](const QString &root) {
            return build_show_in_root(root, QStringLiteral(HOUR_SHOW_BUILDER), {kShowName, QStringLiteral("--train")});
        },
        [&] { return play_train(seconds, argc, argv); });
}
