// One pass of the 10 ms main loop on the simulated board, with the panel
// simulator on ptys: on the home page, and on the automatic firing page with a
// full DMX frame and a fire command queued for every pass. The counter
// budget_ratio is the time of one pass divided by the 10 ms budget.

#include "app/globals.h"
#include "app/mainwindow.h"
#include "sim/panel_simulator.h"
#include "link/radio_messages.h"
#include "app/startup.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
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
    memset(data_dmx + 3, 255, 512);
    run_passes(state, true);
    pyroarm_key_flag = false;
    fire_queue.clear();
}

} // namespace

BENCHMARK(BM_LoopPassHome)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopPassAutoFire)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("TESSARON_ROOT", root.path().toUtf8());
    init_data_paths();
    QApplication app(argc, argv);

    PanelSimulator sim;
    if (!sim.open())
        return 1;
    simulator = &sim;
    qputenv("TESSARON_STATUS_TTY", sim.panelLinkPath().toLocal8Bit());
    qputenv("TESSARON_DMX_TTY", sim.dmxLinkPath().toLocal8Bit());
    system_init();
    MainWindow mainWindow;
    window = &mainWindow;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
