// The rubber band in the editor's real main window, through real events (a middle-button drag over
// the cue area), its release until the window has painted the selection: bands over the first 1%, 10%, 50% and
// 100% of a 60-minute show of 10,000, 50,000 and 100,000 device cues, pyro cues and notes opened
// from its project file, the whole show in view, every box in the cue area. Between the bands, in
// the same window, the band's records' own work alone (each cue's box from its times and row, tested
// against the band, the chosen cues listed) and a full replot of the show (every mark placed anew),
// each run taken in turn; the goal: that work plus 1.2 times the replot. Each figure is the wall time
// with the processor time of the whole process beside it; the first band after the show opened is
// printed beside the warm medians. Between two runs a band past the show's end, around no cue, lets
// the selection go.

#include "cuewindow.h"

#include <cstdio>

namespace {

constexpr int show_Ms = 3'600'000;
constexpr int runs = 9;
/** The view reaches this far past the show's end: a band there holds no cue. */
constexpr double past_The_End = 0.04;

void BM_Band(benchmark::State &state)
{
    const int cues = int(state.range(0));
    for (auto _ : state) {
        CueWindow editor;
        // Every box top on a row of the cue area with its whole box under it.
        const QRect area = editor.timeline->cue_Rect->rect();
        editor.open_Show(cues, show_Ms, area.bottom() - CueGui::box_Height - 180 - 1);
        const double seconds = show_Ms / 1000.0;
        editor.view(0, seconds * (1 + past_The_End));
        QCPAxis *time = editor.timeline->xAxis;
        const int top = area.top() + 1;
        const int bottom = area.bottom() - 1;
        const QPoint empty_From(qRound(time->coordToPixel(seconds * (1 + past_The_End / 2))), top);
        const QPoint empty_To(area.right() - 1, bottom);
        // The band drawn, each step painted, then its release, until the window has painted the
        // selection: what the release costs.
        const auto band = [&editor](QPoint from, QPoint to) {
            editor.mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
            for (const QPoint &at : {(from + to) / 2, to})
                editor.painted([&] { editor.mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::MiddleButton, Qt::NoModifier); });
            return editor.painted([&] {
                editor.mouse(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
            });
        };
        for (const int percent : {1, 10, 50, 100}) {
            // From the cue area's left edge to the end of the boxes that start in the share of the
            // show: their span reaches at most 5.3 s past their time code.
            const QPoint from(area.left() + 1, top);
            const QPoint to(qMin(qRound(time->coordToPixel(seconds * percent / 100 + 5.3)) + 1, empty_From.x() - 1), bottom);
            const QRect banded = QRect(from, to).normalized();
            EditFigures bands;
            int selected = 0;
            int listed = 0;
            for (int run = 0; run < runs; ++run) {
                bands.edit.add(band(from, to));
                selected = editor.cue_Dialog->sele_Cue_List.size();
                band(empty_From, empty_To);
                if (!editor.cue_Dialog->sele_Cue_List.isEmpty())
                    std::fprintf(stderr, "the band past the show's end kept %d cues\n", int(editor.cue_Dialog->sele_Cue_List.size()));
                bands.records.add(cost_of([&] {
                    QVector<Cuedata_t *> chosen;
                    for (Cuedata_t *cue : qAsConst(editor.cue_Dialog->cue_List)) {
                        const QPoint left_Top(qRound(time->coordToPixel((cue->timecode - cue->prefire) / 1000.0)), qRound(cue->y));
                        const QPoint right_Bottom(qRound(time->coordToPixel((cue->timecode + CueGui::cue_Span(cue)) / 1000.0)),
                                                  qRound(cue->y + CueGui::box_Height));
                        if (banded.contains(QRect(left_Top, right_Bottom)))
                            chosen.append(cue);
                    }
                    listed = chosen.size();
                }));
                bands.replots.add(editor.replot_Anew());
                editor.view(0, seconds * (1 + past_The_End));
            }
            std::printf("a band over the first %d%% of the show, %d of %d cues (%d by their records): %s; the first "
                        "band: %.1f ms, CPU %.1f ms\n",
                        percent, selected, cues, listed, bands.text().constData(), bands.edit.first().wall_ms,
                        bands.edit.first().cpu_ms);
            std::fflush(stdout);
            state.counters[QStringLiteral("band_%1_ms").arg(percent).toStdString()] = bands.edit.median().wall_ms;
        }
    }
}
BENCHMARK(BM_Band)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
