// Expansion of a show's device cues: 10,000 cues of 16 devices, 10 repeats, per mode, against its
// floor taken in turn: the same events written plainly into each cue's list, one device after the
// other, as mode 0 lays them, without the order of the mode or the sort by time. Each figure is the
// wall time with the processor time of the whole process beside it.

#include "alternated.h"
#include "editorbench.h"
#include "model/cueexpand.h"

#include <memory>
#include <vector>

namespace {

constexpr int cue_Count = 10000;
constexpr int device_Count = 16;
constexpr int repeat_Count = 10;

/** The floor of one cue: its events written one after the other. */
void write_Events(Cuedata_t &cue)
{
    cue.dmx_Events.clear();
    cue.dmx_Events.reserve(cue.devices.size() * cue.times);
    for (int k = 0; k < cue.times; ++k)
        for (int i = 0; i < cue.devices.size(); ++i) {
            const int on = k * cue.cycf + i * cue.inter;
            cue.dmx_Events.append({cue.devices.at(i)->address, on, on + cue.durf});
        }
}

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

    Alternated expansions;
    for (auto _ : state) {
        expansions.run([&cues] {
            return cost_of([&cues] {
                for (Cuedata_t &cue : cues)
                    dmx_Cue_Expand(&cue);
                benchmark::DoNotOptimize(cues.back().dmx_Events.constData());
            });
        }, [&cues] {
            return cost_of([&cues] {
                for (Cuedata_t &cue : cues)
                    write_Events(cue);
                benchmark::DoNotOptimize(cues.back().dmx_Events.constData());
            });
        });
    }
    std::printf("expansion of %d device cues in mode %d: %s\n", cue_Count, int(state.range(0)),
                expansions.text("the same events written plainly").constData());
    state.counters["expand_ms"] = expansions.action.median().wall_ms;
    state.counters["floor_ms"] = expansions.floor.median().wall_ms;
}

} // namespace

BENCHMARK(BM_DmxCueExpand)->DenseRange(0, 4)->ArgName("mode")->Unit(benchmark::kMillisecond)->Iterations(31);

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
