// The preview's 10 ms tick on a show of 5,000 pyro cues with 100 of them running (one cue
// starts and one ends every tick), as Play runs it. Printed beside it: the tick against its
// 10 ms period (target: under 1 ms, a ratio under 0.1), and the floor, one plain pass over
// the same cue copies reading their times, taken in turn with the ticks. Each figure is the wall
// time with the processor time of the whole process beside it (the preview's workers run in
// threads of their own).

#include "alternated.h"
#include "editorbench.h"
#include "model/globals.h"
#include "shell/showcue.h"
#include "shell/showthread.h"
#include "tests/previewclock.h"

#include <QTimer>
#include <chrono>
#include <memory>

namespace {

constexpr int cue_Count = 5000;
constexpr int cue_Step_Ms = 10;
constexpr int cue_Length_Ms = 1000;  // 100 cues overlap at any time
constexpr double period_Ms = 10.0;

ShowCues make_Show()
{
    ShowCues show;
    for (int i = 0; i < cue_Count; ++i) {
        ShowCue cue;
        cue.key = reinterpret_cast<Cuedata_t *>(quintptr(i + 1) * 64);
        cue.type = 2;
        cue.timecode = i * cue_Step_Ms;
        cue.length = cue_Length_Ms;
        const Addr_t addr{quint8(1 + i / 16 % 200), quint8(i % 16)};
        cue.fire_Events = {{addr.ex, addr.ch, 0, cue_Length_Ms - 100}};
        show.append(cue);
    }
    return show;
}

/** The floor: one plain pass over the show's cue copies at t, counting those due. */
int due_At(const ShowCues &show, int t)
{
    int due = 0;
    for (const ShowCue &cue : show)
        due += t > cue.timecode - cue.prefire && t <= cue.timecode + cue.length;
    return due;
}

void BM_Show_Tick(benchmark::State &state)
{
    ManualClock clock;
    ShowClock show_Clock(&clock);
    std::atomic<int> running{0};
    auto preview = std::make_unique<Showthread>(&show_Clock);
    preview->init(&running);
    const ShowCues show = make_Show();
    preview->set_Cues(show);
    music_Offset = 1 << 30;  // no music
    play_State = 1;
    cur_Cue_Row = 0;
    const int start = cue_Count / 2 * cue_Step_Ms;
    emit preview->play_Sig(start);
    preview->findChild<QTimer *>()->stop();  // the benchmark ticks by itself
    preview->show_Tick();                   // the 100 running cues start

    // Paced at the real 10 ms, so that the workers, which count their own 5 ms ticks, end
    // as they would: 100 run at any time.
    Alternated ticks;
    int show_At = start;
    auto next_Tick = std::chrono::steady_clock::now();
    for (auto _ : state) {
        state.PauseTiming();
        next_Tick += std::chrono::milliseconds(cue_Step_Ms);
        clock.value += cue_Step_Ms;
        show_At += cue_Step_Ms;
        while (std::chrono::steady_clock::now() < next_Tick)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);  // ended workers report
        state.ResumeTiming();
        ticks.run([&] { return cost_of([&] { preview->show_Tick(); }); },
                  [&] { return cost_of([&] { benchmark::DoNotOptimize(due_At(show, show_At)); }); });
    }
    const Cost tick = ticks.action.median();
    std::printf("one tick of the preview, %d cues, 100 running: %s\n", cue_Count,
                ticks.text("one plain pass over the cue copies").constData());
    std::printf("the tick against the 10 ms period: %.3f (CPU %.3f), target under 0.1\n", tick.wall_ms / period_Ms,
                tick.cpu_ms / period_Ms);
    state.counters["running"] = double(running);
    state.counters["tick_ms"] = tick.wall_ms;
    state.counters["period_ratio"] = tick.wall_ms / period_Ms;
    preview->end_Workers();
    play_State = 3;
}

} // namespace

BENCHMARK(BM_Show_Tick)->Unit(benchmark::kMicrosecond)->Iterations(500);

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
