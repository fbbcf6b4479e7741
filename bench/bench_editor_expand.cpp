// Expansion of a show's device cues: 10,000 cues of 16 devices, 10 repeats, per mode.

#include "model/cueexpand.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int cue_Count = 10000;
constexpr int device_Count = 16;
constexpr int repeat_Count = 10;

void BM_DmxCueExpand(benchmark::State &state)
{
    std::vector<std::unique_ptr<DmxDev_t>> devices;
    QVector<DmxDev_t *> placed;
    for (int i = 0; i < device_Count; ++i) {
        devices.push_back(std::make_unique<DmxDev_t>());
        devices.back()->address = 1 + 16 * i;
        placed.append(devices.back().get());
    }
    std::vector<Cuedata_t> cues(cue_Count);
    for (Cuedata_t &cue : cues) {
        cue.type = 1;
        cue.mode = int(state.range(0));
        cue.devices = placed;
        cue.inter = 100;
        cue.durf = 500;
        cue.cycf = 2000;
        cue.times = repeat_Count;
    }

    for (auto _ : state) {
        for (Cuedata_t &cue : cues)
            dmx_Cue_Expand(&cue);
        benchmark::DoNotOptimize(cues.back().dmx_Events.constData());
    }
    state.counters["events_per_second"] = benchmark::Counter(
        double(cue_Count) * device_Count * repeat_Count, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_DmxCueExpand)->DenseRange(0, 4)->ArgName("mode")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
