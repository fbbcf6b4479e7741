// The 10 ms main loop on the simulated board, with the panel simulator on ptys and the PC audio
// sink. First one pass on the home page and on the automatic firing page with a full DMX frame
// and a fire command queued for every pass. Then the show an operator plays: the 60-minute show
// the editor builds (hour_show_builder), with its music, on the board clock stepping 10 ms a
// pass, started by READY and FIRE and played to its end. Prints the median, 99th and 99.9th
// percentile and the longest pass time, beside the floor measured in the same run (the median
// pass on the home page, where nothing plays) and the 10 ms budget. Debug lines are not printed:
// the passes run back to back, so every tick would report its spacing as too short.

#include "app/globals.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "hw/audio_sink.h"
#include "hw/board_clock.h"
#include "hw/gpio_backend.h"
#include "link/gpio.h"
#include "link/radio_messages.h"
#include "sim/audio_sink_pc.h"
#include "sim/panel_simulator.h"
#include "sim/sim_board.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <sys/ioctl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr u16 pyro_Arm = 0x0100, dmx_Arm = 0x0800, fire_Key = 0x0400, ready_Key = 0x2000;
constexpr int module_Count = 64;
constexpr u16 module_Id = 0x1234;
constexpr double budget_Us = 10000;
const QString show_Name = QStringLiteral("hour");

PanelSimulator *simulator = nullptr;
MainWindow *window = nullptr;
StubClock *clock_Now = nullptr;
SimBoard *sim_Board = nullptr;
double idle_Median_Us = 0;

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

/** One pass, 10 ms of board time after the last. The DMX frame it may write is taken off the
 *  link, and the air's record of the radio packets emptied, outside the timing. */
PassTime timed_Pass()
{
    clock_Now->advance(10);
    const double cpu_Start = thread_Cpu_Us();
    const auto start = Clock::now();
    window->timer_out0();
    const PassTime time{std::chrono::duration<double, std::micro>(Clock::now() - start).count(),
                        thread_Cpu_Us() - cpu_Start};
    simulator->readDmxLink();
    simulator->clearDmxFrames();
    sim_Board->air().clearLog();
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
void press(u16 keys)
{
    simulator->setKeyWord(keys);
    simulator->sendStatusFrame();
    for (int i = 0; i < 200 && waiting_Bytes(fd_stm32_uart2) < PanelSimulator::kFrameBytes; ++i)
        QThread::usleep(500);
    timed_Pass();
}

void run_passes(benchmark::State &state, bool firing)
{
    std::vector<double> passes;
    for (auto _ : state) {
        if (firing && fire_queue.isEmpty())
            queue_fire_command(0x05, 3);
        const double us = timed_Pass().wall_Us;
        passes.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    std::sort(passes.begin(), passes.end());
    state.counters["median_us"] = percentile(passes, 0.5);
    state.counters["budget_ratio"] = percentile(passes, 0.5) / budget_Us;
    if (!firing)
        idle_Median_Us = percentile(passes, 0.5);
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
    memset(data_dmx + 3, 255, 512);
    run_passes(state, true);
    pyroarm_key_flag = false;
    fire_queue.clear();
    memset(data_dmx + 3, 0, 512);
}

void BM_HourShowPlays(benchmark::State &state)
{
    for (auto _ : state) {
        window->show_page(MainWindow::PageHome);
        window->findChild<QPushButton *>(QStringLiteral("pushButton_main_autofire"))->click();
        if (dot_row <= 0 || no_wav_file) {
            state.SkipWithError("the show and its music were not loaded");
            return;
        }
        press(pyro_Arm | dmx_Arm);
        press(pyro_Arm | dmx_Arm | ready_Key | fire_Key);
        press(pyro_Arm | dmx_Arm);
        if (play_video_flag != 2) {
            state.SkipWithError("the show did not start");
            return;
        }
        // Bounded: the show lasts an hour, 360,000 passes, and stops at its end.
        std::vector<double> passes;
        passes.reserve(370000);
        const auto start = Clock::now();
        std::vector<double> pass_Cpu;
        pass_Cpu.reserve(370000);
        while (play_video_flag == 2 && passes.size() < 400000) {
            const PassTime time = timed_Pass();
            passes.push_back(time.wall_Us);
            pass_Cpu.push_back(time.cpu_Us);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (play_video_flag == 2) {
            state.SkipWithError("the show did not end");
            return;
        }

        const double show_Minutes = double(passes.size()) / 6000;
        const double mean = std::accumulate(passes.begin(), passes.end(), 0.0) / double(passes.size());
        std::sort(passes.begin(), passes.end());
        const double median = percentile(passes, 0.5);
        const double p99 = percentile(passes, 0.99);
        const double p999 = percentile(passes, 0.999);
        const double longest = passes.back();
        std::printf("%.1f minutes of show, %zu passes: median %.1f us, p99 %.1f us, p99.9 %.1f us, max %.1f us "
                    "(mean %.1f us); floor (median idle pass on the home page) %.1f us: median / floor = %.2f; "
                    "max / 10 ms budget = %.3f\n",
                    show_Minutes, passes.size(), median, p99, p999, longest, mean, idle_Median_Us,
                    idle_Median_Us > 0 ? median / idle_Median_Us : 0.0, longest / budget_Us);
        // A busy machine takes the core away in the middle of some passes: the passes on the
        // thread's own CPU clock show whether a long pass worked or waited.
        std::sort(pass_Cpu.begin(), pass_Cpu.end());
        std::printf("the same passes on the thread's CPU clock: median %.1f us, p99 %.1f us, p99.9 %.1f us, "
                    "max %.1f us\n",
                    percentile(pass_Cpu, 0.5), percentile(pass_Cpu, 0.99), percentile(pass_Cpu, 0.999),
                    pass_Cpu.back());
        std::fflush(stdout);
        state.counters["mean_us"] = mean;
        state.counters["median_us"] = median;
        state.counters["p99_us"] = p99;
        state.counters["p99.9_us"] = p999;
        state.counters["max_us"] = longest;
    }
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

BENCHMARK(BM_LoopPassHome)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_LoopPassAutoFire)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_HourShowPlays)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    qInstallMessageHandler(drop_Debug_Lines);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("TESSARON_ROOT", root.path().toUtf8());
    init_data_paths();
    QApplication app(argc, argv);
    if (!build_Show(root.filePath(QStringLiteral("autofire"))))
        return 1;

    SimBoard board;
    sim_Board = &board;
    for (int module = 0; module < module_Count; ++module)
        board.air().addModule(quint8(module), module_Id);
    custom_id = module_Id;
    rf22_channel = 0;
    StubClock clock(1000);
    clock_Now = &clock;
    set_board_clock(&clock);
    install_gpio_backend(&board.gpio());
    PcAudioSink sink;
    set_audio_sink(&sink);

    PanelSimulator sim;
    if (!sim.open())
        return 1;
    simulator = &sim;
    qputenv("TESSARON_STATUS_TTY", sim.panelLinkPath().toLocal8Bit());
    qputenv("TESSARON_DMX_TTY", sim.dmxLinkPath().toLocal8Bit());
    system_init();
    {
        MainWindow mainWindow;
        window = &mainWindow;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    set_audio_sink(nullptr);
    GPIO_Free();
    install_gpio_backend(nullptr);
    set_board_clock(nullptr);
    return 0;
}
