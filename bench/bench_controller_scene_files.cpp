// Writing and reading a full super DMX scene: 256 devices and 512 enabled cues of 16 devices
// each, the files a scene change or a saved cue writes while the 10 ms main loop waits.
// Writing is measured without the "sync" that follows it; floor_ms is the plain whole-file write
// of the same bytes in the same run. budget_ratio is the time of the pair divided by the 10 ms
// pass, floor_ratio the pair's time divided by the floor.

#include "benchclock.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"
#include "files/save_whole_file.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Times writing and reading one full super DMX scene, a device list and a cue file, with Google
// Benchmark. fill_scene fills the shared globals dev[0], dev_super and cue; sys_file_text and
// cue_file_text turn them into bytes, and read_sys_file and read_cue_file load them back. Each
// benchmark calls fill_scene first. main sets folder and TESSARON_ROOT to a temporary directory
// before any benchmark runs, and both benchmarks write there.
QString folder;

void fill_scene()
{
    dev[0].clear();
    for (int t = 0; t < 16; ++t) {
        device type;
        type.productName = QStringLiteral("Type %1").arg(t);
        type.channelNum = 2;
        type.safe_ch[0] = 1;
        for (int e = 0; e < 4; ++e) {
            dev_effect effect;
            effect.effectName = QStringLiteral("Effect %1").arg(e);
            effect.duration = 1000 * (e + 1);
            effect.channels = {dev_effect_ch{true, 255, 0}, dev_effect_ch{false, 64 * e, 0}};
            type.effects << effect;
        }
        dev[0] << type;
    }
    dev_super.clear();
    for (int d = 0; d < DEV_SUPER_MAX; ++d) {
        device_super entry;
        entry.id = d % 16;
        // Addresses step by 2, each type's channelNum, so devices never overlap: device 0 at 1,
        // device 1 at 3, device 255 at 511.
        entry.addr = 1 + 2 * d;
        dev_super << entry;
    }
    for (int n = 0; n < CUE_KEYS * CUE_ROWS; ++n) {
        // n walks every key's rows in order: key n / CUE_ROWS, row n % CUE_ROWS.
        cue_table &row = cue[n / CUE_ROWS][n % CUE_ROWS];
        row.enable = true;
        row.dir = n % 5;
        row.dev_id.clear();
        row.effect_select.clear();
        for (int k = 0; k < 16; ++k) {
            // Device numbers are 1-based and wrap at DEV_SUPER_MAX: with 256 devices, n = 250 and
            // k = 1 gives (250 + 16) % 256 + 1 = 11.
            row.dev_id << 1 + (n + k * 16) % DEV_SUPER_MAX;
            row.effect_select << k % 4;
        }
        row.all_or_not = QStringLiteral("N");
        row.picture_path = QStringLiteral("/korval/picture0/p%1").arg(n / CUE_ROWS);
    }
}

void BM_SceneWritePair(benchmark::State &state)
{
    fill_scene();
    const QString devPath = folder + QStringLiteral("/sys_dev0.lib");
    const QString cuePath = folder + QStringLiteral("/sys_cue0.lib");
    // Serialized once, outside the loop, so the floor times only the write of the same bytes.
    const QByteArray devBytes = sys_file_text();
    const QByteArray cueBytes = cue_file_text();
    std::chrono::steady_clock::duration pair{}, floor{};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The timed pair turns the globals into bytes on every pass, so pair_ms includes that
        // work.
        bool written = save_whole_file(devPath, sys_file_text());
        written = save_whole_file(cuePath, cue_file_text()) && written;
        pair += std::chrono::steady_clock::now() - start;
        // Pausing keeps the floor writes out of the benchmark's own time; the steady_clock sums
        // are kept apart from it.
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        written = save_whole_file(devPath, devBytes) && save_whole_file(cuePath, cueBytes) && written;
        floor += std::chrono::steady_clock::now() - start;
        if (!written)
            state.SkipWithError("scene not written");
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["pair_ms"] = ms_of(pair) / n;
    state.counters["floor_ms"] = ms_of(floor) / n;
    // Per-pair milliseconds against the 10 ms pass: 2.5 ms a pair gives 0.25.
    state.counters["budget_ratio"] = ms_of(pair) / n / 10.0;
    state.counters["floor_ratio"] = ms_of(pair) / ms_of(floor);
}

void BM_SceneReadPair(benchmark::State &state)
{
    fill_scene();
    const QString devPath = folder + QStringLiteral("/sys_dev0.lib");
    const QString cuePath = folder + QStringLiteral("/sys_cue0.lib");
    // Written once; every iteration reads these same bytes back into the globals.
    save_whole_file(devPath, sys_file_text());
    save_whole_file(cuePath, cue_file_text());
    std::chrono::steady_clock::duration pair{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        lib_file_process->read_sys_file(devPath);
        lib_file_process->read_cue_file(cuePath);
        pair += std::chrono::steady_clock::now() - start;
    }
    // Only the state after the last read is checked: all devices and the last key's fourth row
    // with its 16 devices.
    if (dev_super.size() != DEV_SUPER_MAX || cue[127][3].dev_id.size() != 16)
        state.SkipWithError("scene not read back");
    state.counters["pair_ms"] = ms_of(pair) / double(state.iterations());
    state.counters["budget_ratio"] = ms_of(pair) / double(state.iterations()) / 10.0;
}

} // namespace

BENCHMARK(BM_SceneWritePair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneReadPair)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The directory lives until main returns, after every benchmark has run.
    QTemporaryDir root;
    folder = root.path();
    qputenv("TESSARON_ROOT", folder.toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
