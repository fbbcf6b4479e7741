// One pass of the super DMX block of the main loop, the cue engine and then the DMX output, on a
// full scene: 256 patched devices and 128 cue keys running endless rows of 16 devices each, in all
// five patterns, their cycles overlapping. budget_ratio is the time of one pass divided by the
// 10 ms budget (target: 0.05 or less); floor_ratio, measured in the same run, is a pass of the same
// scene with no key running, and ratio the one over the other.

#include "app/globals.h"
#include "dmx/cue_engine.h"
#include "dmx/send_dmx_super.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kDevices = 256;

void build_scene()
{
    device type;
    type.channelNum = 2;
    type.safe_ch[0] = 2;
    type.safe_ch_value[0] = 9;
    for (int e = 0; e < 2; ++e) {
        dev_effect effect;
        effect.channels = {dev_effect_ch{false, 100 + e, 0}, dev_effect_ch{true, 0, 9}};
        type.effects << effect;
    }
    dev[0] = {type};
    dev_super.clear();
    for (int i = 0; i < kDevices; ++i) {
        device_super patched;
        patched.addr = 1 + 2 * i;
        dev_super << patched;
    }
    cue_clean_all();
    for (int key = 0; key < CUE_KEYS; ++key) {
        cue_table &row = cue[key][0];
        row.enable = true;
        row.dir = key % 5;
        for (int i = 0; i < 16; ++i) {
            row.dev_id << 1 + (2 * key + i) % kDevices;
            row.effect_select << i % 2;
        }
        row.time_t = 100;
        row.time_d = 1000;
        row.time_p = 500;
        row.time_c = 11;
    }
    safe_ch_key_flag = true;
}

void start_all_keys(qint64 tick, bool running)
{
    for (int key = 0; key < CUE_KEYS; ++key) {
        cue[key][0].running = running;
        cue[key][0].key_active = running;
        cue[key][0].start_tick = tick + 10 * (key % 40);
    }
}

/** One pass of engine and output, 10 ms after the last. */
std::chrono::nanoseconds one_pass(qint64 &tick)
{
    tick += 10;
    const auto start = std::chrono::steady_clock::now();
    run_cue_engine(tick);
    send_dmx_super();
    return std::chrono::steady_clock::now() - start;
}

void BM_SuperDmxPass(benchmark::State &state)
{
    build_scene();
    qint64 tick = 0;
    start_all_keys(tick, true);
    for (int warm = 0; warm < 300; ++warm)   // 3 s: every key in its overlapping cycles
        one_pass(tick);
    std::chrono::nanoseconds spent{0};
    for (auto _ : state)
        spent += one_pass(tick);
    state.counters["budget_ratio"] = double(spent.count()) / double(state.iterations()) / 10e6;

    start_all_keys(tick, false);
    std::chrono::nanoseconds idle{0};
    for (benchmark::IterationCount pass = 0; pass < state.iterations(); ++pass)
        idle += one_pass(tick);
    state.counters["floor_ratio"] = double(idle.count()) / double(state.iterations()) / 10e6;
    state.counters["ratio"] = double(spent.count()) / double(idle.count());
}

} // namespace

BENCHMARK(BM_SuperDmxPass)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
