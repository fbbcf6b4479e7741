// The timeline in the editor's real main window, painted (the window's own paint and flush), with
// a 60-minute show of device cues, pyro cues and notes opened from its project file: a full replot
// (every mark placed and painted anew, as after an edit of all) with the whole show and with one
// minute in view, at 5,000 and 50,000 cues (the first after the show opened beside the warm
// median), a replot that changes nothing, and one step of the mouse wheel at 10,000 cues with the
// whole show in view. Beside each figure its floor, measured in the same run: the same work in
// the same window, of the same size, painted, with no cue.

#include "cuewindow.h"

#include <cstdio>

namespace {

constexpr int show_Ms = 3'600'000;
constexpr int runs = 9;

void report(const char *what, int cues, double ms, double floor_Ms, double goal = 0)
{
    std::printf("%s, %d cues: %.1f ms (floor, the same window without cues: %.1f ms; ratio %.1f", what, cues, ms,
                floor_Ms, ms / floor_Ms);
    if (goal > 0)
        std::printf("; goal %.0f", goal);
    std::printf(")\n");
}

/** A replot that changes nothing: the marks' pixels kept from the last one are painted again. */
double replot_Unchanged_Ms(CueWindow &editor)
{
    return editor.painted_Ms([&editor] { editor.timeline->replot(QCustomPlot::rpImmediateRefresh); });
}

void BM_Full_Replot(benchmark::State &state)
{
    const int cues = int(state.range(0));
    for (auto _ : state) {
        CueWindow editor;
        editor.show_Ms = show_Ms;
        editor.view_Whole_Show();
        const double floor_Ms = median_Of(runs, [&editor] { return editor.replot_Anew_Ms(); });
        const double open_Ms = editor.open_Show(cues, show_Ms);
        editor.view_Whole_Show();
        const double first_Ms = editor.replot_Anew_Ms();
        const double whole_Ms = median_Of(runs, [&editor] { return editor.replot_Anew_Ms(); });
        const double unchanged_Ms = median_Of(runs, [&editor] { return replot_Unchanged_Ms(editor); });
        editor.view(1800, 1860);
        const double minute_Ms = median_Of(runs, [&editor] { return editor.replot_Anew_Ms(); });
        report("Open Project until painted", cues, open_Ms, floor_Ms);
        report("first full replot after the show opened, whole show in view", cues, first_Ms, floor_Ms);
        report("full replot, every mark placed anew, whole show in view", cues, whole_Ms, floor_Ms, cues > 5000 ? 8 : 5);
        report("replot that changes nothing, whole show in view", cues, unchanged_Ms, floor_Ms);
        report("full replot, every mark placed anew, one minute in view", cues, minute_Ms, floor_Ms, cues > 5000 ? 3 : 0);
        state.counters["whole_ms"] = whole_Ms;
        state.counters["minute_ms"] = minute_Ms;
        state.counters["floor_ms"] = floor_Ms;
    }
}
BENCHMARK(BM_Full_Replot)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Wheel_Zoom_Step(benchmark::State &state)
{
    constexpr int cues = 10000;
    for (auto _ : state) {
        CueWindow editor;
        editor.show_Ms = show_Ms;
        // Turns in and out in turn, so that the whole show stays in view.
        bool forward = true;
        const auto step_Ms = [&editor, &forward] {
            editor.view_Whole_Show();
            forward = !forward;
            return editor.painted_Ms([&] { editor.wheel(editor.cue_Point(0.5, 300), forward); });
        };
        const double floor_Ms = median_Of(runs, step_Ms);
        editor.open_Show(cues, show_Ms);
        const double step = median_Of(runs, step_Ms);
        report("one wheel zoom step, whole show in view", cues, step, floor_Ms);
        state.counters["step_ms"] = step;
        state.counters["floor_ms"] = floor_Ms;
    }
}
BENCHMARK(BM_Wheel_Zoom_Step)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Play_Line_Step(benchmark::State &state)
{
    constexpr int cues = 5000;
    for (auto _ : state) {
        CueWindow editor;
        editor.show_Ms = show_Ms;
        editor.view(1800, 1860);
        int ms = 1800000;
        const auto step_Ms = [&editor, &ms] {
            ms += 10;
            return editor.painted_Ms([&] { editor.timeline->set_Play_Line(ms); });
        };
        const double floor_Ms = median_Of(runs, step_Ms);
        editor.open_Show(cues, show_Ms);
        editor.view(1800, 1860);
        const double step = median_Of(runs, step_Ms);
        report("one 10 ms step of the play line, one minute in view", cues, step, floor_Ms);
        state.counters["step_ms"] = step;
        state.counters["floor_ms"] = floor_Ms;
    }
}
BENCHMARK(BM_Play_Line_Step)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
