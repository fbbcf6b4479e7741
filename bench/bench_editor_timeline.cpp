// The timeline in the editor's real main window, painted (the window's own paint and flush), with
// a 60-minute show of device cues, pyro cues and notes opened from its project file (Open Project).
// Run it unpinned, as a user's program runs. Beside each figure its floor, measured in the same
// run: the same work in the same window, of the same size, painted, with no cue; the floor is the
// median of many runs, printed with its spread.
//
// BM_First_View: a designer's first steps after Open Project against the same steps warm, at 10,000
// and 50,000 cues. Each sample is a process of its own (this program, started with --first-view), in
// which nothing is warmed before the show opens but the empty window's own paint: the first paint of
// the whole show (goal: at most 2 x a warm whole-show replot), the first wheel step into it (at most
// 1.5 x a warm step) and the first Ctrl+A (at most 1.5 x a warm Ctrl+A).
// BM_Full_Replot: a full replot (the view moved by seven and a half pixel columns, so that every mark
// and label is placed anew) with the whole show and with one minute in view, at 5,000 and 50,000
// cues, and a replot that changes nothing.
// BM_Whole_Show_With_Music: the same whole-show replot at 50,000 cues with a 60-minute music open,
// against the same without music (goal: at most 1.3 x), in two windows replotted in turn.
// BM_Wheel_Zoom_Step: one step of the mouse wheel at 10,000 cues with the whole show in view.
// BM_Play_Line_Step: a 10 ms step of the play line with one minute in view.

#include "cuewindow.h"
#include "tests/wavfixture.h"

#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int show_Ms = 3'600'000;
constexpr int runs = 9;
/** Runs of a floor: it is about a millisecond, in which a busy machine's stalls weigh much. */
constexpr int floor_Runs = 41;
/** Fresh processes of BM_First_View at each count of cues. */
constexpr int first_View_Samples = 5;
const char first_View_Flag[] = "--first-view";

void report(const char *what, int cues, double ms, const Spread &floor, double goal = 0)
{
    std::printf("%s, %d cues: %.1f ms (floor, the same window without cues: %s; ratio %.1f", what, cues, ms,
                floor.text().constData(), ms / floor.median);
    if (goal > 0)
        std::printf("; goal %.0f", goal);
    std::printf(")\n");
}

/** A replot that changes nothing: the marks' pixels kept from the last one are painted again. */
double replot_Unchanged_Ms(CueWindow &editor)
{
    return editor.painted_Ms([&editor] { editor.timeline->replot(QCustomPlot::rpImmediateRefresh); });
}

/** The floor of a whole-show replot: the same window without cues, the whole show's span in view. */
Spread whole_Show_Floor(CueWindow &editor)
{
    editor.show_Ms = show_Ms;
    editor.view_Whole_Show();
    return spread_Of(floor_Runs, [&editor] { return editor.replot_Anew_Ms(); });
}

/** One step of the mouse wheel into the whole show, from the whole show in view. */
double wheel_In_Ms(CueWindow &editor)
{
    editor.view_Whole_Show();
    return editor.painted_Ms([&editor] { editor.wheel(editor.cue_Point(0.5, 300), true); });
}

/** Ctrl+A with the whole show in view, one cue selected before. */
double select_All_Ms(CueWindow &editor)
{
    const QPoint near_The_End = editor.cue_Point(0.99, 300);
    editor.painted_Ms([&] {
        editor.mouse(QEvent::MouseButtonPress, near_The_End, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        editor.mouse(QEvent::MouseButtonRelease, near_The_End, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    });
    return editor.painted_Ms([&editor] { editor.key(Qt::Key_A, Qt::ControlModifier); });
}

/** The figures of one fresh process of BM_First_View, in the order it prints them. */
struct FirstSteps {
    double floor, open, first_View, warm_View, first_Wheel, warm_Wheel, first_Select, warm_Select;
};

/** The child of BM_First_View: the steps after Open Project of a show of cues, the first of each,
 *  then the same warm. Prints FirstSteps' figures in one line. */
int first_Steps(int cues)
{
    CueWindow editor;
    FirstSteps steps{};
    steps.floor = whole_Show_Floor(editor).median;
    // The project opens with its first five seconds in view; the designer then looks at the
    // whole show, steps into it with the wheel and selects every cue.
    steps.open = editor.open_Show(cues, show_Ms);
    steps.first_View = editor.painted_Ms([&editor] {
        editor.timeline->xAxis->setRange(0, show_Ms / 1000.0);
        editor.timeline->replot();
    });
    steps.warm_View = median_Of(runs, [&editor] { return editor.replot_Anew_Ms(); });
    steps.first_Wheel = wheel_In_Ms(editor);
    steps.warm_Wheel = median_Of(runs, [&editor] { return wheel_In_Ms(editor); });
    editor.view_Whole_Show();
    steps.first_Select = editor.painted_Ms([&editor] { editor.key(Qt::Key_A, Qt::ControlModifier); });
    steps.warm_Select = median_Of(runs, [&editor] { return select_All_Ms(editor); });
    std::printf("%.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", steps.floor, steps.open, steps.first_View, steps.warm_View,
                steps.first_Wheel, steps.warm_Wheel, steps.first_Select, steps.warm_Select);
    return 0;
}

/** Median of one figure over the samples. */
double median_Over(const QVector<FirstSteps> &samples, double FirstSteps::*figure)
{
    QVector<double> values;
    for (const FirstSteps &sample : samples)
        values.append(sample.*figure);
    return median(values);
}

/** "first 9.1 ms against 5.2 ms warm, ratio 1.75 (1.61-1.90); goal 2": the medians over the
 *  samples, and the median and range of each sample's own ratio. */
void report_First(const char *what, int cues, const QVector<FirstSteps> &samples, double FirstSteps::*first,
                  double FirstSteps::*warm, double goal)
{
    QVector<double> ratios;
    for (const FirstSteps &sample : samples)
        ratios.append(sample.*first / (sample.*warm));
    std::sort(ratios.begin(), ratios.end());
    std::printf("%s, %d cues: %.1f ms against %.1f ms warm (medians of %d fresh processes; each one's ratio: "
                "median %.2f, %.2f-%.2f; goal %.1f)\n",
                what, cues, median_Over(samples, first), median_Over(samples, warm), int(samples.size()),
                ratios.at(ratios.size() / 2), ratios.first(), ratios.last(), goal);
}

void BM_First_View(benchmark::State &state)
{
    const int cues = int(state.range(0));
    for (auto _ : state) {
        QVector<FirstSteps> samples;
        for (int sample = 0; sample < first_View_Samples; ++sample) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QLatin1String(first_View_Flag), QString::number(cues)});
            const bool finished = child.waitForFinished(300000);
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            if (!finished || child.exitCode() != 0 || figures.size() != 8) {
                state.SkipWithError("the fresh process failed");
                return;
            }
            FirstSteps steps;
            double *figure = &steps.floor;
            for (const QByteArray &value : figures)
                *figure++ = value.toDouble();
            samples.append(steps);
        }
        std::printf("after Open Project, %d cues: Open Project until painted %.1f ms; floor, the whole-show replot "
                    "without cues %.2f ms (medians of %d fresh processes)\n",
                    cues, median_Over(samples, &FirstSteps::open), median_Over(samples, &FirstSteps::floor),
                    int(samples.size()));
        report_First("the first whole-show paint after Open Project", cues, samples, &FirstSteps::first_View,
                     &FirstSteps::warm_View, 2);
        report_First("the first wheel step into the whole show", cues, samples, &FirstSteps::first_Wheel,
                     &FirstSteps::warm_Wheel, 1.5);
        report_First("the first Ctrl+A", cues, samples, &FirstSteps::first_Select, &FirstSteps::warm_Select, 1.5);
        state.counters["first_view_ms"] = median_Over(samples, &FirstSteps::first_View);
        state.counters["warm_view_ms"] = median_Over(samples, &FirstSteps::warm_View);
    }
}
BENCHMARK(BM_First_View)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Full_Replot(benchmark::State &state)
{
    const int cues = int(state.range(0));
    for (auto _ : state) {
        CueWindow editor;
        const Spread floor = whole_Show_Floor(editor);
        const double open_Ms = editor.open_Show(cues, show_Ms);
        editor.view_Whole_Show();
        const double whole_Ms = median_Of(runs, [&editor] { return editor.replot_Anew_Ms(); });
        const double unchanged_Ms = median_Of(runs, [&editor] { return replot_Unchanged_Ms(editor); });
        editor.view(1800, 1860);
        const double minute_Ms = median_Of(runs, [&editor] { return editor.replot_Anew_Ms(); });
        report("Open Project until painted", cues, open_Ms, floor);
        report("full replot, every mark placed anew, whole show in view", cues, whole_Ms, floor, cues > 5000 ? 8 : 5);
        report("replot that changes nothing, whole show in view", cues, unchanged_Ms, floor);
        report("full replot, every mark placed anew, one minute in view", cues, minute_Ms, floor, cues > 5000 ? 3 : 0);
        state.counters["whole_ms"] = whole_Ms;
        state.counters["minute_ms"] = minute_Ms;
        state.counters["floor_ms"] = floor.median;
    }
}
BENCHMARK(BM_Full_Replot)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

/** Writes a music of minutes to path: a square tone whose loudness changes every second, 8 kHz
 *  mono; the waveform holds one peak per 10 ms whatever the rate. */
bool write_Music(const QString &path, int minutes)
{
    const int samples = 8000 * 60 * minutes;
    QByteArray pcm(samples * 2, 0);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i / 20 % 2 ? 1 : -1) * (4000 + i / 8000 * 977 % 26000)), pcm.data() + 2 * i);
    return write_Wav(path, WavSpec(), pcm);
}

void BM_Whole_Show_With_Music(benchmark::State &state)
{
    constexpr int cues = 50000;
    constexpr int minutes = 60;
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString music = folder.filePath(QStringLiteral("hour.wav"));
        if (!write_Music(music, minutes)) {
            state.SkipWithError("the music cannot be written");
            return;
        }
        // The show without and with the music in two windows, replotted in turn: what the machine
        // does meanwhile weighs on both alike. Each window's show is opened while its file picker
        // is the one installed.
        CueWindow without_Music;
        const Spread floor = whole_Show_Floor(without_Music);
        without_Music.open_Show(cues, show_Ms);
        without_Music.view_Whole_Show();
        CueWindow with_Music;
        with_Music.open_Show(cues, show_Ms);
        with_Music.open_Music(music);
        const int points = with_Music.timeline->graph(0)->dataCount();
        if (points != minutes * 60 * 100) {
            std::fprintf(stderr, "the waveform holds %d points\n", points);
            state.SkipWithError("the music was not read whole");
            return;
        }
        with_Music.view_Whole_Show();
        QVector<double> without, with;
        for (int run = 0; run < runs; ++run) {
            without << without_Music.replot_Anew_Ms();
            with << with_Music.replot_Anew_Ms();
        }
        const double without_Ms = median(without);
        const double with_Ms = median(with);
        report("full replot, every mark placed anew, whole show in view, no music", cues, without_Ms, floor);
        report("the same with a 60-minute music open", cues, with_Ms, floor);
        std::printf("with music against without: ratio %.2f (goal 1.3)\n", with_Ms / without_Ms);
        state.counters["with_ms"] = with_Ms;
        state.counters["without_ms"] = without_Ms;
    }
}
BENCHMARK(BM_Whole_Show_With_Music)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
        const Spread floor = spread_Of(floor_Runs, step_Ms);
        editor.open_Show(cues, show_Ms);
        const double step = median_Of(runs, step_Ms);
        report("one wheel zoom step, whole show in view", cues, step, floor);
        state.counters["step_ms"] = step;
        state.counters["floor_ms"] = floor.median;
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
        const Spread floor = spread_Of(floor_Runs, step_Ms);
        editor.open_Show(cues, show_Ms);
        editor.view(1800, 1860);
        const double step = median_Of(runs, step_Ms);
        report("one 10 ms step of the play line, one minute in view", cues, step, floor);
        state.counters["step_ms"] = step;
        state.counters["floor_ms"] = floor.median;
    }
}
BENCHMARK(BM_Play_Line_Step)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], first_View_Flag) == 0) {
        start_As_The_Editor();
        WorkFolder work;
        QApplication app(argc, argv);
        return first_Steps(std::atoi(argv[2]));
    }
    return run_Editor_Benchmarks(argc, argv);
}
