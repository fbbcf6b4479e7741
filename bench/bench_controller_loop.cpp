// One pass of the 10 ms main loop on the simulated board, with the panel
// simulator on ptys: on the home page, on the automatic firing page of a
// playing show with a full DMX frame and a fire command queued for every pass
// (its two packets take their air time on the simulated radios, as on the
// board), and on the module check page during a scan. The counter budget_ratio
// is the time of one pass divided by the 10 ms budget.

#include "app/globals.h"
#include "app/mainwindow.h"
#include "sim/panel_simulator.h"
#include "link/radio_messages.h"
#include "app/startup.h"
#include "tests/libraryroot.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <algorithm>
#include <cstring>

namespace {

PanelSimulator *simulator = nullptr;
MainWindow *window = nullptr;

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
    const double perPass = double(inPasses.count()) / double(state.iterations());
    state.counters["budget_ratio"] = perPass / 10e6;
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
    state.counters["budget_ratio"] = double(inPasses.count()) / double(state.iterations()) / 10e6;
    check_scan = false;
    // The floor: as many passes on the home page.
    window->show_page(MainWindow::PageHome);
    std::chrono::nanoseconds inHomePasses{0};
    for (benchmark::IterationCount pass = 0; pass < state.iterations(); ++pass) {
        simulator->readDmxLink();
        simulator->clearDmxFrames();
        const auto homeStart = std::chrono::steady_clock::now();
        window->timer_out0();
        inHomePasses += std::chrono::steady_clock::now() - homeStart;
    }
    state.counters["floor_ratio"] = double(inHomePasses.count()) / double(state.iterations()) / 10e6;
    pyroarm_key_flag = false;
    std::fill(std::begin(fire_dev_ch_used), std::end(fire_dev_ch_used), u16(0));
}

} // namespace

BENCHMARK(BM_LoopPassHome)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopPassAutoFire)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopPassModuleScan)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("TESSARON_ROOT", root.path().toUtf8());
    if (!install_device_libraries(root.path()))
        return 1;
    init_data_paths();
    QApplication app(argc, argv);

    PanelSimulator sim;
    if (!sim.open())
        return 1;
    simulator = &sim;
    qputenv("TESSARON_STATUS_TTY", sim.panelLinkPath().toLocal8Bit());
    qputenv("TESSARON_DMX_TTY", sim.dmxLinkPath().toLocal8Bit());
    qputenv("TESSARON_SIM_MODULES", "03,80");
    custom_id = 0x0102;   // the simulated modules' customer ID
    system_init();
    MainWindow mainWindow;
    window = &mainWindow;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
