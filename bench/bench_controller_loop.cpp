// One pass of the 10 ms main loop on the simulated board, with the panel
// simulator on ptys: on the home page, on the automatic firing page of a
// playing show with a full DMX frame and a fire command queued for every pass
// (its two packets take their air time on the simulated radios, as on the
// board), and on the module check page during a scan. The counter budget_ratio
// is the time of one pass divided by the 10 ms budget.
//
// Then the show an operator plays: the 60-minute show the editor builds (hour_show_builder), with
// its music, on 64 firing modules, started by READY and FIRE and played to its end on a board
// clock that steps 10 ms a pass. It prints the median, 99th and 99.9th percentile and the longest
// pass, beside the floor measured in the same run (the median pass on the home page, where
// nothing plays) and the 10 ms budget. Debug lines are not printed: the passes run back to back,
// so every tick would report its spacing as too short.

#include "controllerbench.h"
#include "hw/audio_sink.h"
#include "hw/board_clock.h"
#include "sim/audio_sink_pc.h"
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
#include <numeric>
#include <vector>

#include <sys/ioctl.h>
#include <time.h>

namespace {

using controller_bench::simulator;
using controller_bench::window;

constexpr u16 pyro_Arm = 0x0100, dmx_Arm = 0x0800, fire_Key = 0x0400, ready_Key = 0x2000;
constexpr int show_Modules = 64;
constexpr u16 module_Id = 0x0102;   // the simulated modules' customer ID
constexpr double budget_Us = 10000;
constexpr int floor_Passes = 20000;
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

/** One pass, 10 ms of board time after the last on clock. The DMX frame it may write is taken
 *  off the link, and the air's record of the radio packets emptied, outside the timing. */
PassTime timed_Pass(StubClock &clock)
{
    clock.advance(10);
    const double cpu_Start = thread_Cpu_Us();
    const auto start = Clock::now();
    window->timer_out0();
    const PassTime time{std::chrono::duration<double, std::micro>(Clock::now() - start).count(),
                        thread_Cpu_Us() - cpu_Start};
    simulator->readDmxLink();
    simulator->clearDmxFrames();
    SimBoard::instance().air().clearLog();
    return time;
}

double percentile(const std::vector<double> &sorted, double share)
{
    return sorted.at(std::min(sorted.size() - 1, size_t(share * double(sorted.size()))));
}

int waiting_Bytes(int fd)
{
    int bytes = 0;
    return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : 0;
}

/** A status frame with keys from the panel, waited for until the controller's end has it. */
void press(u16 keys, StubClock &clock)
{
    simulator->setKeyWord(keys);
    simulator->sendStatusFrame();
    for (int i = 0; i < 200 && waiting_Bytes(fd_stm32_uart2) < PanelSimulator::kFrameBytes; ++i)
        QThread::usleep(500);
    timed_Pass(clock);
}

/** The median of as many passes on the home page as the floor takes. */
double idle_Pass_Median(StubClock &clock)
{
    window->show_page(MainWindow::PageHome);
    std::vector<double> passes;
    for (int pass = 0; pass < floor_Passes; ++pass)
        passes.push_back(timed_Pass(clock).wall_Us);
    std::sort(passes.begin(), passes.end());
    return percentile(passes, 0.5);
}

/** Plays the loaded show from READY and FIRE to its end; the passes' times, empty when it did not
 *  start or end. */
std::vector<PassTime> play_Show(StubClock &clock)
{
    const u16 arms = pyro_Arm | dmx_Arm;
    press(arms, clock);
    press(arms | ready_Key | fire_Key, clock);
    press(arms, clock);
    std::vector<PassTime> passes;
    if (play_video_flag != 2)
        return passes;
    // Bounded: the show lasts an hour, 360,000 passes, and stops at its end.
    passes.reserve(370000);
    while (play_video_flag == 2 && passes.size() < 400000)
        passes.push_back(timed_Pass(clock));
    if (play_video_flag == 2)
        passes.clear();
    return passes;
}

/** The median, 99th and 99.9th percentile and the longest of times, printed. */
void print_Spread(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.1f us, p99 %.1f us, p99.9 %.1f us, max %.1f us\n", what, percentile(times, 0.5),
                percentile(times, 0.99), percentile(times, 0.999), times.back());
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
    // The board clock steps 10 ms a pass, so that the show plays at once what an hour plays.
    StubClock clock(board_clock().nowMs());
    set_board_clock(&clock);
    PcAudioSink sink;
    set_audio_sink(&sink);
    Air &air = SimBoard::instance().air();
    for (int address = 0; address < show_Modules; ++address) {
        if (!air.module(quint8(address)))
            air.addModule(quint8(address), module_Id);
    }
    for (auto _ : state) {
        const double floor_Us = idle_Pass_Median(clock);
        window->findChild<QPushButton *>(QStringLiteral("pushButton_main_autofire"))->click();
        if (dot_row <= 0 || no_wav_file) {
            state.SkipWithError("the show and its music were not loaded");
            break;
        }
        const auto start = Clock::now();
        const std::vector<PassTime> passes = play_Show(clock);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (passes.empty()) {
            state.SkipWithError("the show did not start or did not end");
            break;
        }

        std::vector<double> wall, cpu;
        for (const PassTime &pass : passes) {
            wall.push_back(pass.wall_Us);
            cpu.push_back(pass.cpu_Us);
        }
        const double mean = std::accumulate(wall.begin(), wall.end(), 0.0) / double(wall.size());
        std::sort(wall.begin(), wall.end());
        std::printf("%.1f minutes of show, %zu passes, mean %.1f us\n", double(wall.size()) / 6000, wall.size(), mean);
        print_Spread("pass time", wall);
        // A busy machine takes the core away in the middle of some passes: the same passes on
        // the thread's own CPU clock show whether a long pass worked or waited.
        print_Spread("the same passes on the thread's CPU clock", cpu);
        std::printf("floor, the median idle pass on the home page: %.1f us; median / floor = %.2f; "
                    "longest / 10 ms budget = %.3f\n",
                    floor_Us, percentile(wall, 0.5) / floor_Us, wall.back() / budget_Us);
        std::fflush(stdout);
        state.counters["mean_us"] = mean;
        state.counters["median_us"] = percentile(wall, 0.5);
        state.counters["p99_us"] = percentile(wall, 0.99);
        state.counters["p99.9_us"] = percentile(wall, 0.999);
        state.counters["max_us"] = wall.back();
        state.counters["floor_us"] = floor_Us;
        state.counters["ratio"] = percentile(wall, 0.5) / floor_Us;
    }
    window->show_page(MainWindow::PageHome);
    set_audio_sink(nullptr);
    set_board_clock(nullptr);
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
