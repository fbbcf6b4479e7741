// The timeline in the editor's real main window, painted (the window's own paint and flush), with
// a 60-minute show of device cues, pyro cues and notes opened from its project file (Open Project).
// Run it unpinned, as a user's program runs. Beside each figure its floor: the same work in a second
// window of the same size, painted, with no cue, the two taken in turn run after run, so that what
// the machine does meanwhile weighs on both alike. Each figure is the wall time with the processor
// time of the whole process beside it (the painter shares its work with helper threads).
//
// BM_First_View: a designer's first steps after the program's start against the same steps warm,
// at 10,000 and 50,000 cues. Each sample is a process of its own (this program, started with
// --first-view), in which nothing is warmed before the show opens but the window's own start, as a
// user's program starts: Open Project until painted (its first paint), the first paint of the whole
// show (goal: at most 2 x a warm whole-show replot), the first wheel step into it (at most 1.5 x a
// warm step) and the first Ctrl+A (at most 1.5 x a warm Ctrl+A). The floor of each first is the same
// step warm in the same process: Open Project of the same show again, a replot placing every mark
// anew, a wheel step from the whole show, a Ctrl+A after a click that selects one cue.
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
/** Runs of each figure and its floor, taken in turn: a floor is about a millisecond, in which a busy
 *  machine's stalls weigh much. */
constexpr int runs = 21;
/** Fresh processes of BM_First_View at each count of cues. */
constexpr int first_View_Samples = 5;
/** Warm runs of Open Project in each of them: each is as long as the first. */
constexpr int warm_Opens = 3;
const char first_View_Flag[] = "--first-view";

void report(const char *what, int cues, const Alternated &figure, double goal = 0)
{
    std::printf("%s, %d cues: %s", what, cues, figure.text("the same in a window without cues").constData());
    if (goal > 0)
        std::printf("; goal %.1f", goal);
    std::printf("\n");
}

/** A window without cues with the whole show's span in view: the floor of the show's window. */
struct EmptyWindow : CueWindow {
    EmptyWindow()
    {
        show_Ms = ::show_Ms;
        view_Whole_Show();
    }
};

/** A replot that changes nothing: the marks' pixels kept from the last one are painted again. */
Cost replot_Unchanged(CueWindow &editor)
{
    return editor.painted([&editor] { editor.timeline->replot(QCustomPlot::rpImmediateRefresh); });
}

/** One step of the mouse wheel into the whole show, from the whole show in view. */
Cost wheel_In(CueWindow &editor)
{
    editor.view_Whole_Show();
    return editor.painted([&editor] { editor.wheel(editor.cue_Point(0.5, 300), true); });
}

/** Ctrl+A with the whole show in view, one cue selected before. */
Cost select_All(CueWindow &editor)
{
    const QPoint near_The_End = editor.cue_Point(0.99, 300);
    editor.painted([&] {
        editor.mouse(QEvent::MouseButtonPress, near_The_End, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        editor.mouse(QEvent::MouseButtonRelease, near_The_End, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    });
    return editor.painted([&editor] { editor.key(Qt::Key_A, Qt::ControlModifier); });
}

/** The figures of one fresh process of BM_First_View, in the order it prints them, each wall and
 *  processor time: the first of each step and the median of the same step warm. */
struct FirstSteps {
    Cost open, warm_Open, first_View, warm_View, first_Wheel, warm_Wheel, first_Select, warm_Select;
};
constexpr int first_Step_Figures = int(sizeof(FirstSteps) / sizeof(double));

/** Median of runs of step. */
template <typename Step> Cost warm(Step step)
{
    Costs costs;
    for (int run = 0; run < runs; ++run)
        costs.add(step());
    return costs.median();
}

/** The child of BM_First_View: the steps after Open Project of a show of cues, the first of each,
 *  then the same warm. Prints FirstSteps' figures in one line. */
int first_Steps(int cues)
{
    CueWindow editor;
    FirstSteps steps{};
    editor.write_Show(cues, show_Ms);
    steps.open = editor.open_Written();
    // Open Project of the same show again, the open show's place taken (its changes, none, let go),
    // warm: a few runs, each as long as the first.
    Costs opens;
    for (int run = 0; run < warm_Opens; ++run)
        opens.add(editor.open_Written());
    steps.warm_Open = opens.median();
    // The project opens with its first five seconds in view; the designer then looks at the
    // whole show, steps into it with the wheel and selects every cue.
    steps.first_View = editor.painted([&editor] {
        editor.timeline->xAxis->setRange(0, show_Ms / 1000.0);
        editor.timeline->replot();
    });
    steps.warm_View = warm([&editor] { return editor.replot_Anew(); });
    steps.first_Wheel = wheel_In(editor);
    steps.warm_Wheel = warm([&editor] { return wheel_In(editor); });
    editor.view_Whole_Show();
    steps.first_Select = editor.painted([&editor] { editor.key(Qt::Key_A, Qt::ControlModifier); });
    steps.warm_Select = warm([&editor] { return select_All(editor); });
    const double *figure = &steps.open.wall_ms;
    for (int i = 0; i < first_Step_Figures; ++i)
        std::printf("%.3f ", figure[i]);
    std::printf("\n");
    return 0;
}

/** Median of one figure over the samples. */
Cost median_Over(const QVector<FirstSteps> &samples, Cost FirstSteps::*figure)
{
    Costs costs;
    for (const FirstSteps &sample : samples)
        costs.add(sample.*figure);
    return costs.median();
}

QByteArray cost_Text(const Cost &cost)
{
    return QStringLiteral("%1 ms, CPU %2 ms").arg(cost.wall_ms, 0, 'f', 1).arg(cost.cpu_ms, 0, 'f', 1).toUtf8();
}

/** "first 9.1 ms, CPU 9.3 ms against 5.2 ms, CPU 5.9 ms warm (...); each process's first against
 *  warm: median 1.75, 1.61-1.90, CPU 1.80, 1.70-1.95; goal 2": the medians over the samples, and the
 *  median and range of each sample's own ratios. */
void report_First(const char *what, int cues, const QVector<FirstSteps> &samples, Cost FirstSteps::*first,
                  Cost FirstSteps::*warm, double goal)
{
    QVector<double> ratios, cpu_Ratios;
    for (const FirstSteps &sample : samples) {
        ratios.append((sample.*first).wall_ms / (sample.*warm).wall_ms);
        cpu_Ratios.append((sample.*first).cpu_ms / (sample.*warm).cpu_ms);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(cpu_Ratios.begin(), cpu_Ratios.end());
    std::printf("%s, %d cues: first %s against %s warm, the same step in the same process (medians of %d fresh "
                "processes, each warm figure the median of %d runs); each process's first against warm: median "
                "%.2f, %.2f-%.2f, CPU %.2f, %.2f-%.2f",
                what, cues, cost_Text(median_Over(samples, first)).constData(),
                cost_Text(median_Over(samples, warm)).constData(), int(samples.size()), runs,
                ratios.at(ratios.size() / 2), ratios.first(), ratios.last(), cpu_Ratios.at(cpu_Ratios.size() / 2),
                cpu_Ratios.first(), cpu_Ratios.last());
    if (goal > 0)
        std::printf("; goal %.1f", goal);
    std::printf("\n");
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
            const QList<QByteArray> figures = child.readAllStandardOutput().simplified().split(' ');
            if (!finished || child.exitCode() != 0 || figures.size() != first_Step_Figures) {
                state.SkipWithError("the fresh process failed");
                return;
            }
            FirstSteps steps;
            double *figure = &steps.open.wall_ms;
            for (const QByteArray &value : figures)
                *figure++ = value.toDouble();
            samples.append(steps);
        }
        report_First("Open Project until painted", cues, samples, &FirstSteps::open, &FirstSteps::warm_Open, 0);
        report_First("the first paint of the whole show", cues, samples, &FirstSteps::first_View,
                     &FirstSteps::warm_View, 2);
        report_First("the first wheel step into the whole show", cues, samples, &FirstSteps::first_Wheel,
                     &FirstSteps::warm_Wheel, 1.5);
        report_First("the first Ctrl+A", cues, samples, &FirstSteps::first_Select, &FirstSteps::warm_Select, 1.5);
        state.counters["first_view_ms"] = median_Over(samples, &FirstSteps::first_View).wall_ms;
        state.counters["warm_view_ms"] = median_Over(samples, &FirstSteps::warm_View).wall_ms;
    }
}
BENCHMARK(BM_First_View)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Full_Replot(benchmark::State &state)
{
    const int cues = int(state.range(0));
    for (auto _ : state) {
        CueWindow editor;
        const Cost open = editor.open_Show(cues, show_Ms);
        EmptyWindow empty;
        editor.view_Whole_Show();
        Alternated whole, unchanged, minute;
        for (int run = 0; run < runs; ++run)
            whole.run([&editor] { return editor.replot_Anew(); }, [&empty] { return empty.replot_Anew(); });
        for (int run = 0; run < runs; ++run)
            unchanged.run([&editor] { return replot_Unchanged(editor); }, [&empty] { return replot_Unchanged(empty); });
        editor.view(1800, 1860);
        empty.view(1800, 1860);
        for (int run = 0; run < runs; ++run)
            minute.run([&editor] { return editor.replot_Anew(); }, [&empty] { return empty.replot_Anew(); });
        std::printf("Open Project until painted, %d cues, once: %s\n", cues, cost_Text(open).constData());
        report("full replot, every mark placed anew, whole show in view", cues, whole, cues > 5000 ? 8 : 5);
        report("replot that changes nothing, whole show in view", cues, unchanged);
        report("full replot, every mark placed anew, one minute in view", cues, minute, cues > 5000 ? 3 : 0);
        state.counters["whole_ms"] = whole.action.median().wall_ms;
        state.counters["minute_ms"] = minute.action.median().wall_ms;
        state.counters["floor_ms"] = whole.floor.median().wall_ms;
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
        // The show without and with the music in two windows, and a third without cues, replotted
        // in turn. Each window's show is opened while its file picker is the one installed.
        CueWindow without_Music;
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
        EmptyWindow empty;
        Alternated without, with;
        for (int run = 0; run < runs; ++run) {
            without.run([&without_Music] { return without_Music.replot_Anew(); }, [&empty] { return empty.replot_Anew(); });
            with.floor.add(without.action.last());
            with.action.add(with_Music.replot_Anew());
        }
        report("full replot, every mark placed anew, whole show in view, no music", cues, without);
        std::printf("the same with a 60-minute music open, %d cues: %s; goal 1.3\n", cues,
                    with.text("the same without music").constData());
        state.counters["with_ms"] = with.action.median().wall_ms;
        state.counters["without_ms"] = without.action.median().wall_ms;
    }
}
BENCHMARK(BM_Whole_Show_With_Music)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Wheel_Zoom_Step(benchmark::State &state)
{
    constexpr int cues = 10000;
    for (auto _ : state) {
        CueWindow editor;
        editor.open_Show(cues, show_Ms);
        EmptyWindow empty;
        // Turns in and out in turn, so that the whole show stays in view.
        bool forward = true;
        const auto step = [&forward](CueWindow &window) {
            window.view_Whole_Show();
            return window.painted([&] { window.wheel(window.cue_Point(0.5, 300), forward); });
        };
        Alternated steps;
        for (int run = 0; run < runs; ++run) {
            forward = !forward;
            steps.run([&] { return step(editor); }, [&] { return step(empty); });
        }
        report("one wheel zoom step, whole show in view", cues, steps);
        state.counters["step_ms"] = steps.action.median().wall_ms;
        state.counters["floor_ms"] = steps.floor.median().wall_ms;
    }
}
BENCHMARK(BM_Wheel_Zoom_Step)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Play_Line_Step(benchmark::State &state)
{
    constexpr int cues = 5000;
    for (auto _ : state) {
        CueWindow editor;
        editor.open_Show(cues, show_Ms);
        editor.view(1800, 1860);
        EmptyWindow empty;
        empty.view(1800, 1860);
        int ms = 1800000;
        const auto step = [&ms](CueWindow &window) {
            return window.painted([&] { window.timeline->set_Play_Line(ms); });
        };
        Alternated steps;
        for (int run = 0; run < runs; ++run) {
            ms += 10;
            steps.run([&] { return step(editor); }, [&] { return step(empty); });
        }
        report("one 10 ms step of the play line, one minute in view", cues, steps);
        state.counters["step_ms"] = steps.action.median().wall_ms;
        state.counters["floor_ms"] = steps.floor.median().wall_ms;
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
