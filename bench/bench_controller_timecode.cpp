// How late a show's fires leave under time code, beside the internal clock: the window shown and
// running on its own 10 ms timer on the automatic firing page, the fire train of trainshow.h (a
// fire every 520 ms, each the first command of its slot) on 16 simulated firing modules, the
// radios' air time waited for as on the board. The panel is a peer on a thread of its own, as the
// panel microcontroller is a chip of its own: while no time code runs it sends the keys every
// 40 ms; a running time code (MIDI at 25 and 30 fps, LTC at 24, 25 and 30 fps, from 00:00:00:00)
// comes in one status frame per new frame, written the moment the frame is decoded, and the page's
// rate buttons are left at 25 as after start-up.
//
// Each source plays for three minutes by default (--minutes=M for another length; 40 for a soak;
// --only=internal,midi25,midi30,ltc24,ltc25,ltc30 for some of them, the first named the floor).
// A fire's lateness is the time between the moment its module first heard it and, under time
// code, the moment the panel wrote the first status frame that carried its time; on the internal
// clock, the moment the show reached its time. The internal clock's figures are the floor the
// time code's stand beside: the same show, the same passes, the same radios. Printed per source:
// median, 99th percentile and longest lateness, the fires more than 40 ms late, the fires that
// left more than 5 ms before their time code, the player's resynchronisations (its "sync" log
// lines after the start), and how far the show clock stood behind the code's time, sampled every
// 40 ms. The load average is printed before and after.

#include "controllerbench.h"
#include "trainshow.h"

#include "hw/board_clock.h"
#include "show/showtime.h"
#include "sim/sim_board.h"
#include "sim/timecode_run.h"

#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <time.h>

namespace {

using namespace controller_bench;

constexpr u16 kPyroArm = 0x0100, kFire = 0x0400, kReady = 0x2000;
const QString kShowName = QStringLiteral("train");

QString load_average()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2) : QString();
}

/** The panel microcontroller on a thread of its own: status frames with the keys every 40 ms, or
 *  with each frame of a running time code at the moment that frame is due. Keeps the board time
 *  at which each frame of the run was written. */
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

    /** The code of run starts (its start lies ahead of the board clock). */
    void start_code(const TimeCodeRun &run)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_run = run;
        m_next = run.firstFrame();
        m_written.clear();
    }
    void stop_code()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_run.reset();
    }
    /** Board us at which each frame of the last run was written, from its first frame on. */
    std::vector<qint64> written() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_written;
    }
    /** The code's ms now, by its own clock; -1 while none runs. */
    qint64 code_ms_now() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_run)
            return -1;
        return m_run->codeUs(std::max(m_run->firstFrame(), m_run->frameAt(board_clock().nowUs()))) / 1000;
    }

private:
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
                simulator->setTimeCode(m_run->fields(m_next++));
                m_written.push_back(now);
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
    std::vector<qint64> m_written;
    std::atomic<u16> m_keys{0};
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

/** The player's "sync" log lines, counted. */
std::atomic<int> sync_lines{0};

void count_sync_lines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("sync ")))
        ++sync_lines;
    keep_log_lines(type, context, text);
}

struct Source {
    const char *name;
    const char *button;
    bool midi;
    int rate;   // MIDI rate code or LTC fps; 0 for the internal clock
};

/** What one source's play gave. */
struct Played {
    std::vector<double> late_ms, behind_ms;
    int designed = 0, heard = 0, early = 0, syncs = 0;
};

/** The first hearing of each train fire in the log of the modules since fromMs, by fire. */
std::map<int, qint64> first_heard(Air &air, qint64 fromMs, qint64 zeroMs)
{
    std::map<int, qint64> heard;
    for (int module = 0; module < train_Modules; ++module) {
        for (const ModuleFire &fire : air.module(quint8(module))->fires()) {
            if (fire.timeMs < fromMs)
                continue;
            // The nearest designed fire of this address: the same address fires again 133 s later.
            const int turn = train_Modules * 16;
            const int first = module + train_Modules * fire.channel;
            const double k = std::round(double(fire.timeMs - zeroMs - train_Fire_Time(first)) / (turn * train_Gap_Ms));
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

/** Runs the shown window for seconds with the peer's keys, sampling how far the show clock stands
 *  behind the code into behind, when given. */
void show_for(double seconds, TimeCodePeer &peer, std::vector<double> *behind = nullptr)
{
    timed_app()->run_shown(*window, seconds, [&] {
        simulator->readDmxLink();
        simulator->clearDmxFrames();
        const qint64 code = peer.code_ms_now();
        if (behind && code >= 0 && play_video_flag == 2)
            behind->push_back(double(code - show_time().clock()));
    }, [] { return QStringLiteral("tick %1, clock %2 ms").arg(system_tick).arg(show_time().clock()); });
}

std::optional<Played> play(const Source &source, double seconds, TimeCodePeer &peer)
{
    Air &air = SimBoard::instance().air();
    Played played;
    click(source.button);
    peer.set_keys(kPyroArm);
    show_for(0.5, peer);
    if (play_video_flag != 1 || !safe_ch_key_flag) {
        std::fprintf(stderr, "%s: the show is not ready to play\n", source.name);
        return std::nullopt;
    }
    const qint64 fromMs = board_clock().nowMs();
    const int syncsBefore = sync_lines;
    qint64 zeroMs = -1;
    if (source.rate == 0) {
        peer.set_keys(kPyroArm | kReady | kFire);
        show_for(0.2, peer);
        peer.set_keys(kPyroArm);
        zeroMs = board_clock().nowMs() - show_time().internalClockNow();
        show_for(seconds - 0.2, peer);
    } else {
        const qint64 startUs = board_clock().nowUs() + 100000;
        peer.start_code(source.midi ? TimeCodeRun::midi(source.rate, startUs) : TimeCodeRun::ltc(source.rate, startUs));
        show_for(seconds, peer, &played.behind_ms);
        zeroMs = startUs / 1000;
        peer.stop_code();
        played.syncs = sync_lines - syncsBefore - 1;   // the start is one
    }
    const qint64 playedMs = board_clock().nowMs() - zeroMs;
    const std::vector<qint64> written = peer.written();

    // Pause (FIRE; under time code once it has stopped) and reset.
    show_for(0.3, peer);
    peer.set_keys(kPyroArm | kFire);
    show_for(0.2, peer);
    peer.set_keys(kPyroArm);
    show_for(0.2, peer);
    click("pushButton_auto_reset");
    if (play_video_flag != 1) {
        std::fprintf(stderr, "%s: the show did not stop\n", source.name);
        return std::nullopt;
    }

    const std::map<int, qint64> heard = first_heard(air, fromMs, zeroMs);
    for (int i = 0; i < train_Fires && train_Fire_Time(i) < playedMs - 1000; ++i) {
        ++played.designed;
        const auto found = heard.find(i);
        if (found == heard.end())
            continue;
        ++played.heard;
        double due = zeroMs + train_Fire_Time(i);
        if (source.rate != 0) {
            const TimeCodeRun run = source.midi ? TimeCodeRun::midi(source.rate, 0) : TimeCodeRun::ltc(source.rate, 0);
            const size_t frame = size_t(run.firstFrameAtOrAfter(train_Fire_Time(i)));
            if (frame >= written.size())
                continue;
            due = written.at(frame) / 1000.0;
        }
        const double late = double(found->second) - due;
        played.late_ms.push_back(late);
        played.early += late < -5;
    }
    return played;
}

void print_played(const Source &source, const Played &played, const Played &floor)
{
    const Spread late = spread_of(played.late_ms), base = spread_of(floor.late_ms);
    const auto over40 = std::count_if(played.late_ms.begin(), played.late_ms.end(), [](double ms) { return ms > 40; });
    const auto ratio = [](double run, double floor) { return floor > 0 ? run / floor : 0.0; };
    std::printf("%-16s %4d of %4d fires heard; lateness median %5.1f ms (floor %.1f, x%.2f), p99 %5.1f ms (floor %.1f, "
                "x%.2f), max %5.1f ms (floor %.1f, x%.2f); %3d more than 40 ms late, %d more than 5 ms early",
                source.name, played.heard, played.designed, late.median, base.median, ratio(late.median, base.median),
                late.p99, base.p99, ratio(late.p99, base.p99), late.max, base.max, ratio(late.max, base.max),
                int(over40), played.early);
    if (source.rate != 0) {
        const Spread behind = spread_of(played.behind_ms);
        std::printf("; %d resynchronisations; clock behind the code: median %.0f ms, p99 %.0f ms, max %.0f ms",
                    played.syncs, behind.median, behind.p99, behind.max);
    }
    std::printf("\n");
    std::fflush(stdout);
}

/** The sources named by --only=a,b (as "midi25", "ltc30", "internal"); every source without it. */
bool chosen(const Source &source, int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--only=")) {
            const QByteArray key = QByteArray(source.name).toLower().replace(" ", "").replace("fps", "").replace("clock", "");
            return arg.mid(7).split(',').contains(key);
        }
    }
    return true;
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
    std::printf("load average before: %s; %.1f minutes a source\n", qPrintable(load_average()), seconds / 60);
    const Source sources[] = {{"internal clock", "pushButton_auto_manual", false, 0},
                              {"MIDI 25 fps", "pushButton_auto_midi", true, 1},
                              {"MIDI 30 fps", "pushButton_auto_midi", true, 3},
                              {"LTC 24 fps", "pushButton_auto_ltc", false, 24},
                              {"LTC 25 fps", "pushButton_auto_ltc", false, 25},
                              {"LTC 30 fps", "pushButton_auto_ltc", false, 30}};
    std::optional<Played> floor;
    for (const Source &source : sources) {
        if (!chosen(source, argc, argv))
            continue;
        const std::optional<Played> played = play(source, seconds, peer);
        if (!played)
            return 1;
        if (!floor)
            floor = played;
        print_played(source, *played, *floor);
    }
    std::printf("load average after: %s\n", qPrintable(load_average()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(count_sync_lines);
    const double seconds = run_seconds(argc, argv, 180);
    return with_window(
        argc, argv, "00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F",
        [](const QString &root) {
            return build_show_in_root(root, QStringLiteral(HOUR_SHOW_BUILDER), {kShowName, QStringLiteral("--train")});
        },
        [&] { return play_train(seconds, argc, argv); });
}
