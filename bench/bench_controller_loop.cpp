// One pass of the 10 ms main loop on the simulated board, with the panel
// simulator on ptys: on the home page, on the automatic firing page of a
// playing show with a full DMX frame and a fire command queued for every pass
// (its two packets take their air time on the simulated radios, as on the
// board), and on the module check page during a scan. The counter budget_ratio
// is the time of one pass divided by the 10 ms budget.
//
// Then the show an operator plays under time code: the 60-minute show the editor builds
// (hour_show_builder), with its music, on 64 firing modules, on the real clock (the radios' air time
// is waited for as on the board), following the MIDI time code (25 fps) that the panel's status
// frames carry. The passes run back to back with a status frame before every fourth, as the board
// reads one every 40 ms, so the hour plays in minutes; the music device plays at the time code's
// pace. It prints the median, 99th and 99.9th percentile and the longest pass beside the same
// figures for the floor measured in the same run: ten minutes of passes with the show loaded and
// armed but not playing, the same status frames arriving. Then the resident memory at the start and after the
// show, and the latency of every fire command (the show time of the pass in which it reached its
// module, minus its designed time) beside its floor: the pass the slot grid alone allows, its
// slot's 40 ms step followed by one command a pass on the three passes between steps. Debug lines
// are not printed: the passes run back to back, so every tick would report its spacing as too
// short.

#include "controllerbench.h"
#include "hourshowpyro.h"
#include "hw/audio_sink.h"
#include "sim/sim_board.h"
#include "link/radio_messages.h"
#include "dmx/superdmx_scene.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <numeric>
#include <vector>

#include <linux/soundcard.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

namespace {

using controller_bench::simulator;
using controller_bench::window;

constexpr u16 pyro_Arm = 0x0100, dmx_Arm = 0x0800;
constexpr int show_Modules = 64;
constexpr u16 module_Id = 0x0102;   // the simulated modules' customer ID
constexpr double budget_Us = 10000;
constexpr int floor_Passes = 60000;   // ten minutes of the loaded show, not playing
constexpr size_t max_Show_Passes = 400000;   // the hour show takes 360,000
const QString show_Name = QStringLiteral("hour");

using Clock = std::chrono::steady_clock;

double thread_Cpu_Us()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

/** A pass's duration in microseconds: on the wall clock, and on the thread's CPU clock, which
 *  leaves out the time the pass waited for a core on a busy machine. */
struct PassTime {
    double wall_Us;
    double cpu_Us;
};

/** The music device while the show follows the benchmark's time code: it plays at the time code's
 *  pace, as the board's plays at the pace of the music the time code runs with. */
class TimeCodePacedSink : public AudioSink
{
public:
    static constexpr int block_Bytes = 4096;
    static constexpr int queue_Bytes = 16 * block_Bytes;

    /** The time code has reached ms: what the device played meanwhile leaves its queue. */
    void play_Until(qint64 ms)
    {
        const qint64 played = (ms - m_Ms) * m_Bytes_Per_Second / 1000;
        m_Ms = ms;
        m_Queued = int(std::max<qint64>(0, m_Queued - played));
    }

    int open(int format, int channels, int rate) override
    {
        m_Bytes_Per_Second = qint64(rate) * channels * (format == AFMT_S16_LE ? 2 : 1);
        m_Queued = 0;
        m_Open = true;
        return 0;
    }
    void close() override { m_Open = false; }
    bool isOpen() const override { return m_Open; }
    int blockSize() override { return m_Open ? block_Bytes : 0; }
    int freeBytes() override { return m_Open ? queue_Bytes - m_Queued : -1; }
    int write(const char *, int len) override
    {
        if (!m_Open || len < 0)
            return -1;
        const int taken = std::min(len, queue_Bytes - m_Queued);
        m_Queued += taken;
        return taken;
    }

private:
    bool m_Open = false;
    qint64 m_Bytes_Per_Second = 0;
    qint64 m_Ms = 0;
    int m_Queued = 0;
};

int waiting_Bytes(int fd)
{
    int bytes = 0;
    return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : 0;
}

/** A status frame from the panel with the keys and time code set, waited for until the
 *  controller's end of the link has it. */
void send_Status_Frame()
{
    simulator->sendStatusFrame();
    for (int i = 0; i < 2000 && waiting_Bytes(fd_stm32_uart2) < PanelSimulator::kFrameBytes; ++i)
        QThread::usleep(50);
}

/** The panel's status frames of the hour show: one every 40 ms of passes, carrying MIDI time code
 *  that runs 40 ms a frame from 0. Each arrives before a pass that runs the show player's tick, as
 *  the passes fall once time code has started a show. */
class TimeCodeFeed
{
public:
    explicit TimeCodeFeed(TimeCodePacedSink &sink) : m_Sink(sink) {}

    /** One pass, the next status frame arriving first when it runs the tick (outside the timing).
     *  The pass's time on the wall clock and on the thread's CPU clock. */
    PassTime timed_Pass()
    {
        if ((system_tick + 10) % 40 == 0) {
            simulator->setTimeCode(PanelTimeCode::midiAt(m_Code_Ms, 1));
            send_Status_Frame();
            m_Sink.play_Until(m_Code_Ms);
            m_Code_Ms += 40;
        }
        const double cpu_Start = thread_Cpu_Us();
        const auto start = Clock::now();
        window->timer_out0();
        const PassTime time{std::chrono::duration<double, std::micro>(Clock::now() - start).count(),
                            thread_Cpu_Us() - cpu_Start};
        simulator->readDmxLink();
        simulator->clearDmxFrames();
        return time;
    }

private:
    TimeCodePacedSink &m_Sink;
    qint64 m_Code_Ms = 0;
};

double percentile(const std::vector<double> &sorted, double share)
{
    return sorted.at(std::min(sorted.size() - 1, size_t(share * double(sorted.size()))));
}

/** A status frame with keys from the panel and its pass. */
void press(u16 keys)
{
    simulator->setKeyWord(keys);
    simulator->setTimeCode({});
    send_Status_Frame();
    window->timer_out0();
}

void click(const char *button)
{
    window->findChild<QPushButton *>(QLatin1String(button))->click();
}

/** Resident memory of the process in MB. */
double resident_Mb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

/** A fire command as a module heard it: which, and the show time of the pass that sent it. */
struct Reached {
    int module, channel, show_Ms;
};

/** The fire commands of the show as they reach the modules: a pass sends one at most, a 40 ms
 *  step carrying the show time it played and each pass after it 10 ms more. */
class FireTimes
{
public:
    explicit FireTimes(Air &air) : m_Air(air)
    {
        for (int address = 0; address < show_Modules; ++address)
            m_Heard[address] = heard(address);
    }

    void after_Pass()
    {
        m_Pass_Ms = system_tick % 40 == 0 ? auto_fire_timer + time_offset : m_Pass_Ms + 10;
        for (int address = 0; address < show_Modules; ++address) {
            const int now = heard(address);
            if (now != m_Heard[address])
                m_Reached.push_back({address, module(address).lastFire().channel, m_Pass_Ms});
            m_Heard[address] = now;
        }
    }
    const std::vector<Reached> &reached() const { return m_Reached; }

private:
    FiringModule &module(int address) { return *m_Air.module(quint8(address)); }
    int heard(int address) { return module(address).fireCount(); }

    Air &m_Air;
    int m_Heard[show_Modules];
    int m_Pass_Ms = 0;
    std::vector<Reached> m_Reached;
};

/** The loaded show followed from time code 0 to its end, the passes' times into passes (bounded
 *  by its size; the hour is 360,000 passes); how many passes it took, 0 when it did not start or
 *  end. */
size_t play_Show(TimeCodeFeed &feed, FireTimes &fires, std::vector<PassTime> &passes)
{
    size_t count = 0;
    bool started = false;
    while (count < passes.size() && !(started && play_video_flag != 2)) {
        passes[count++] = feed.timed_Pass();
        fires.after_Pass();
        started = started || play_video_flag == 2;
    }
    return started && play_video_flag != 2 ? count : 0;
}

/** The median, 99th and 99.9th percentile and the longest of times, sorted. */
struct Spread {
    double median, p99, p999, max;
};

Spread spread_Of(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {percentile(times, 0.5), percentile(times, 0.99), percentile(times, 0.999), times.back()};
}

/** A fire of the hour show: its designed time, and its floor: the latency its slot's start and
 *  its place among the slot's commands allow, one leaving a pass on the three passes after the
 *  40 ms step. */
struct Designed {
    int ms, floor_Ms;
};

/** The latency of each fire that reached its module against the latest fire designed for its
 *  module and channel at or before it, and the floor of that fire. */
void fire_Latency(const std::vector<Reached> &reached, std::vector<double> &latency, std::vector<double> &floors)
{
    std::map<std::pair<int, int>, std::vector<Designed>> designed;
    for (int cue = 1; cue < hour_Cue_Count; cue += 2) {
        const int ms = hour_Cue_Ms(cue);
        for (int place = 0; place < hour_Pyro_Addresses; ++place) {
            const int module = hour_Pyro_Module(cue, place);
            int queued_Before = 0;   // the slot queues its commands by module
            for (int other = 0; other < hour_Pyro_Addresses; ++other)
                queued_Before += hour_Pyro_Module(cue, other) < module;
            designed[{module, hour_Pyro_Channel(cue)}].push_back(
                {ms, ms / 40 * 40 - ms + 10 * (queued_Before + queued_Before / 3 + 1)});
        }
    }
    for (const Reached &fire : reached) {
        const std::vector<Designed> &fires = designed[{fire.module, fire.channel}];
        const auto after = std::upper_bound(fires.begin(), fires.end(), fire.show_Ms,
                                            [](int ms, const Designed &d) { return ms < d.ms; });
        if (after == fires.begin())
            continue;
        latency.push_back(fire.show_Ms - std::prev(after)->ms);
        floors.push_back(std::prev(after)->floor_Ms);
    }
}

void print_Spread(const char *what, const Spread &played, const Spread &floor)
{
    std::printf("%s: median %.1f us (floor %.1f, x%.2f), p99 %.1f us (floor %.1f, x%.2f), "
                "p99.9 %.1f us (floor %.1f, x%.2f), max %.1f us (floor %.1f, x%.2f)\n",
                what, played.median, floor.median, played.median / floor.median, played.p99, floor.p99,
                played.p99 / floor.p99, played.p999, floor.p999, played.p999 / floor.p999, played.max, floor.max,
                played.max / floor.max);
}

/** Passes on the page shown, reported against the home page floor. */
void run_passes(benchmark::State &state, bool firing)
{
    std::chrono::nanoseconds inPasses{0};
    for (auto _ : state) {
        state.PauseTiming();
        simulator->readDmxLink();
        simulator->clearDmxFrames();
        if (firing && fire_queue.isEmpty())
            queue_fire_command(0x05, 3);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        window->timer_out0();
        inPasses += std::chrono::steady_clock::now() - start;
    }
    controller_bench::report_against_home_floor(state, inPasses);
}

void BM_LoopPassHome(benchmark::State &state)
{
    window->show_page(MainWindow::PageHome);
    pyroarm_key_flag = false;
    run_passes(state, false);
}

void BM_LoopPassAutoFire(benchmark::State &state)
{
    window->show_page(MainWindow::PageAutoFire);
    pyroarm_key_flag = true;
    play_video_flag = 2;   // fire commands leave only while a show plays
    memset(data_dmx + 3, 255, 512);
    run_passes(state, true);
    play_video_flag = 1;
    pyroarm_key_flag = false;
    fire_queue.clear();
}

// A pass on the module check page while a scan walks over every module address, two of them
// answering on the simulated air. floor_ratio is a home page pass of the same run.
void BM_LoopPassModuleScan(benchmark::State &state)
{
    window->show_page(MainWindow::PageCheckSlave);
    pyroarm_key_flag = true;
    std::fill(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), u16(0x0003));
    std::chrono::nanoseconds inPasses{0};
    for (auto _ : state) {
        state.PauseTiming();
        simulator->readDmxLink();
        simulator->clearDmxFrames();
        if (!check_scan) {
            current_slave = 0;
            check_scan = true;
            check_slave_timer = 490;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        window->timer_out0();
        inPasses += std::chrono::steady_clock::now() - start;
    }
    check_scan = false;
    controller_bench::report_against_home_floor(state, inPasses);
    pyroarm_key_flag = false;
    std::fill(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), u16(0));
}

// A pass on the super DMX page with a full scene: 256 two-channel devices, every one of the 128
// cue keys running on two of them, DMX output on; the engine, the DMX output and both device
// tables and the cue grid recoloured every pass (cells whose colour stays are not touched).
// floor_ratio is a home page pass of the same run.
void BM_LoopPassSuperDmx(benchmark::State &state)
{
    dev_super.clear();
    for (int p = 0; p < DEV_SUPER_MAX; ++p) {
        device_super patched;
        patched.addr = 1 + 2 * p;
        dev_super.append(patched);
    }
    for (int k = 0; k < CUE_KEYS; ++k) {
        cue_table &row = cue[k][0];
        row.enable = true;
        row.dev_id = {2 * k + 1, 2 * k + 2};
        row.effect_select = {0, 0};
        row.time_d = 100000000;
        row.time_c = 11;
        row.running = row.key_active = true;
        row.start_tick = system_tick + 10;
    }
    safe_ch_key_flag = true;
    window->show_page(MainWindow::PageSuperDmx);
    window->update_tableWidget_super_dev(65535);
    window->update_tableWidget_super_cue();
    run_passes(state, false);
    stop_all_cue_rows();
    cue_clean_all();
    dev_super.clear();
    safe_ch_key_flag = false;
    window->show_page(MainWindow::PageHome);
}

void BM_HourShowPlays(benchmark::State &state)
{
    TimeCodePacedSink sink;
    set_audio_sink(&sink);
    Air &air = SimBoard::instance().air();
    for (int address = 0; address < show_Modules; ++address) {
        if (!air.module(quint8(address)))
            air.addModule(quint8(address), module_Id);
    }
    const u16 arms = pyro_Arm | dmx_Arm;
    for (auto _ : state) {
        window->show_page(MainWindow::PageHome);
        click("pushButton_main_autofire");
        if (dot_row <= 0 || no_wav_file) {
            state.SkipWithError("the show and its music were not loaded");
            break;
        }
        // The records of the passes are made (and their pages touched) before the memory is read.
        std::vector<double> floor_Wall(floor_Passes);
        std::vector<PassTime> passes(max_Show_Passes);
        const double resident_Start = resident_Mb();
        press(arms);

        // The floor: the show loaded and armed on its internal clock, not playing, the same frames.
        TimeCodeFeed idle(sink);
        for (double &pass : floor_Wall)
            pass = idle.timed_Pass().wall_Us;

        click("pushButton_auto_midi");
        TimeCodeFeed feed(sink);
        FireTimes fires(air);
        const auto start = Clock::now();
        const size_t played_Passes = play_Show(feed, fires, passes);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        press(0);
        click("pushButton_auto_manual");
        if (played_Passes == 0 || auto_fire_mode != 1) {
            state.SkipWithError("the show did not start or did not end");
            break;
        }
        const double resident_End = resident_Mb();

        std::vector<double> wall, cpu;
        for (size_t pass = 0; pass < played_Passes; ++pass) {
            wall.push_back(passes[pass].wall_Us);
            cpu.push_back(passes[pass].cpu_Us);
        }
        const double mean = std::accumulate(wall.begin(), wall.end(), 0.0) / double(wall.size());
        const Spread played = spread_Of(wall);
        const Spread floor = spread_Of(floor_Wall);
        std::printf("%.1f minutes of show, %zu passes, mean %.1f us; floor: %zu passes loaded, not playing\n",
                    double(wall.size()) / 6000, wall.size(), mean, floor_Wall.size());
        print_Spread("pass time", played, floor);
        // A busy machine takes the core away in the middle of some passes: the same passes on
        // the thread's own CPU clock show whether a long pass worked or waited.
        const Spread on_Cpu = spread_Of(cpu);
        std::printf("the same passes on the thread's CPU clock: median %.1f us, p99 %.1f us, p99.9 %.1f us, "
                    "max %.1f us; longest wall pass / 10 ms budget = %.3f\n",
                    on_Cpu.median, on_Cpu.p99, on_Cpu.p999, on_Cpu.max, played.max / budget_Us);
        std::vector<double> latency, latency_Floor;
        fire_Latency(fires.reached(), latency, latency_Floor);
        if (latency.empty()) {
            state.SkipWithError("no fire command reached its module");
            break;
        }
        const Spread late = spread_Of(latency);
        const Spread late_Floor = spread_Of(latency_Floor);
        std::printf("fire latency against the designed time, %zu of %d fires reached their modules: "
                    "median %.0f ms (floor %.0f, x%.2f), p99 %.0f ms (floor %.0f, x%.2f), max %.0f ms (floor %.0f, x%.2f)\n",
                    latency.size(), hour_Cue_Count / 2 * hour_Pyro_Addresses, late.median,
                    late_Floor.median, late.median / late_Floor.median, late.p99, late_Floor.p99,
                    late.p99 / late_Floor.p99, late.max, late_Floor.max, late.max / late_Floor.max);
        std::printf("resident memory: %.1f MB at the start, %.1f MB after the show\n", resident_Start,
                    resident_End);
        std::fflush(stdout);
        state.counters["mean_us"] = mean;
        state.counters["median_us"] = played.median;
        state.counters["p99_us"] = played.p99;
        state.counters["p99.9_us"] = played.p999;
        state.counters["max_us"] = played.max;
        state.counters["floor_median_us"] = floor.median;
        state.counters["floor_p99_us"] = floor.p99;
        state.counters["floor_p99.9_us"] = floor.p999;
        state.counters["floor_max_us"] = floor.max;
        state.counters["ratio"] = played.median / floor.median;
        state.counters["fire_late_median_ms"] = late.median;
        state.counters["fire_late_p99_ms"] = late.p99;
        state.counters["fire_late_max_ms"] = late.max;
        state.counters["fire_late_floor_max_ms"] = late_Floor.max;
        state.counters["rss_start_mb"] = resident_Start;
        state.counters["rss_end_mb"] = resident_End;
    }
    window->show_page(MainWindow::PageHome);
    set_audio_sink(nullptr);
}

/** The show of the editor's builder, with its music, in the data root's show folder. */
bool build_Show(const QString &folder)
{
    QDir().mkpath(folder);
    QProcess builder;
    builder.start(QStringLiteral(HOUR_SHOW_BUILDER), {folder, show_Name});
    if (!builder.waitForFinished(300000) || builder.exitStatus() != QProcess::NormalExit || builder.exitCode() != 0) {
        std::fprintf(stderr, "hour_show_builder: %s\n", builder.readAllStandardError().constData());
        return false;
    }
    const QString script = folder + QStringLiteral("/readfilename");
    return QFile::copy(QStringLiteral(SOURCE_ROOT "/tools/sample_root/autofire/readfilename"), script)
           && QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void drop_Debug_Lines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

BENCHMARK(BM_LoopPassHome)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopPassAutoFire)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopPassModuleScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopPassSuperDmx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HourShowPlays)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    qInstallMessageHandler(drop_Debug_Lines);
    return controller_bench::run(argc, argv, "03,80", [](const QString &root) {
        return build_Show(QDir(root).filePath(QStringLiteral("autofire")));
    });
}
