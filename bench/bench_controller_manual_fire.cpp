// One step of a manual fire run, as the 10 ms main loop calls it while a group fires: a group of
// 512 rows walking over 256 modules (patterns 1 to 4, every row due on every pass) and one pattern-0
// row that queues all 256 x 16 positions at once. budget_ratio is one call divided by the 10 ms
// pass; the target is under 1 ms a call (0.1). floor_ratio is a main loop pass on the home page of
// the same run.

#include "controllerbench.h"

namespace {

using controller_bench::window;

/** The scene of rows, shown on the page, as one group. */
void show_group(const QList<Manual_fire_scene> &rows)
{
    manual_fire_scene = rows;
    window->update_tableWidget_manual_fire();
    manual_selected[0] = 0;
    manual_selected[1] = rows.size();
    manual_selected[2] = 0;
}

/** Calls at elapsed times 0, 10, ... (wrapping before any row is done), the queue emptied between
 *  them as the loop's sends would; counts the time of the calls alone. */
void run_calls(benchmark::State &state, int wrapMs)
{
    manual_run = true;
    manual_run_time_base = 0;
    std::chrono::nanoseconds inCalls{0};
    int elapsed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fire_queue.clear();
        queue_completed_all = QList<bool>();
        for (int i = 0; i < manual_selected[1]; ++i)
            queue_completed_all << false;
        manual_timer = elapsed;
        elapsed = (elapsed + 10) % wrapMs;
        manual_run = true;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        window->manual_fire_process_fire_queue();
        inCalls += std::chrono::steady_clock::now() - start;
    }
    manual_run = false;
    fire_queue.clear();
    controller_bench::report_against_home_floor(state, inCalls);
}

void BM_ManualFireWalkingGroup(benchmark::State &state)
{
    QList<Manual_fire_scene> rows;
    for (int r = 0; r < 512; ++r) {
        Manual_fire_scene row;
        row.addr_start = r % 2 ? 255 : 0;
        row.addr_end = r % 2 ? 0 : 255;
        row.point_start = row.point_end = r % 16;
        row.dir = 1 + r % 4;
        row.interval_time = 10;
        row.group_up = r > 0;
        rows << row;
    }
    show_group(rows);
    run_calls(state, 1270);   // pattern 1 and 2 rows take 256 steps, 3 and 4 rows 128
}

void BM_ManualFireAllAtOnce(benchmark::State &state)
{
    Manual_fire_scene row;
    row.addr_end = 255;
    row.point_end = 15;
    row.dir = 0;
    show_group({row});
    run_calls(state, 10);   // the first call of a run queues all 4096 commands
}

} // namespace

BENCHMARK(BM_ManualFireWalkingGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManualFireAllAtOnce)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return controller_bench::run(argc, argv);
}
