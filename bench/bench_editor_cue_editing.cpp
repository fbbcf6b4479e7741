// Edits of a 60-minute show of 10,000 device and pyro cues in the editor's real main window,
// with the whole show in view, by real events, each until the window has painted it: the cue
// table following the play position, Ctrl+A then Right (every cue 10 ms later, not undoable),
// a Shift-drag of every cue (its steps and its release, the undoable move) and Ctrl+Z of that
// move. Beside each figure its floor, measured in the same run: the same change worked out on
// the cue records alone, with nothing drawn or listed.

#include "cuewindow.h"

#include "gui/mytab.h"

#include <QUndoStack>
#include <cstdio>
#include <memory>

namespace {

constexpr int cue_Count = 10000;
constexpr int show_Ms = 3'600'000;
constexpr int runs = 5;

std::unique_ptr<CueWindow> editor;

QVector<Cuedata_t *> &cue_List()
{
    return editor->cue_Dialog->cue_List;
}

void report(const char *what, double ms, double floor_Ms)
{
    std::printf("%s, %d cues: %.1f ms (floor, the records alone: %.2f ms; ratio %.0f)\n", what, cue_Count, ms, floor_Ms,
                ms / floor_Ms);
}

/** The play states of every cue at ms, from the records alone. */
int states_Floor(const QVector<Cuedata_t *> &cues, int ms)
{
    int counted = 0;
    for (const Cuedata_t *cue : cues) {
        const int state = ms >= cue->timecode + cue->length ? 1 : ms >= cue->timecode ? 3
                                                           : ms >= cue->timecode - cue->prefire ? 5 : 0;
        counted += state;
    }
    return counted;
}

/** A change of every cue as an undo step keeps it, on the records alone: the values before and
 *  after, written in, the list sorted again. */
double change_Floor_Ms(int dt)
{
    const auto start = std::chrono::steady_clock::now();
    {
        QVector<Cuedata_t> before;
        QVector<Cuedata_t> after;
        for (const Cuedata_t *cue : qAsConst(cue_List())) {
            before.append(*cue);
            after.append(*cue);
            after.last().timecode += dt;
        }
        for (int i = 0; i < after.size(); ++i)
            *cue_List()[i] = after.at(i);
        std::stable_sort(cue_List().begin(), cue_List().end(), comp_Cue_Time);
        for (int i = 0; i < before.size(); ++i)
            *cue_List()[i] = before.at(i);
    }
    return ms_since(start);
}

void BM_Follow_Time(benchmark::State &state)
{
    MyTab *tab = editor->window.findChild<MyTab *>();
    int ms = 0;
    double floor_Ms = 0;
    double follow_Ms = 0;
    for (auto _ : state) {
        // Each step seeks far enough that most rows change their state.
        ms = (ms + 1234567) % show_Ms;
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(states_Floor(cue_List(), ms));
        floor_Ms += ms_since(start);
        start = std::chrono::steady_clock::now();
        tab->follow_Time(ms, true);
        follow_Ms += ms_since(start);
    }
    const double runs = double(state.iterations());
    report("the cue table follows a seek of the play position", follow_Ms / runs, floor_Ms / runs);
    state.counters["follow_ms"] = follow_Ms / runs;
    state.counters["floor_ms"] = floor_Ms / runs;
}
BENCHMARK(BM_Follow_Time)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Select_All_Then_Right(benchmark::State &state)
{
    double floor_Ms = 0;
    double move_Ms = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (Cuedata_t *cue : cue_List())
            cue->timecode += 10;
        std::stable_sort(cue_List().begin(), cue_List().end(), comp_Cue_Time);
        for (Cuedata_t *cue : cue_List())
            cue->timecode -= 10;
        floor_Ms += ms_since(start);
        move_Ms += editor->painted_Ms([] {
            editor->key(Qt::Key_A, Qt::ControlModifier);
            editor->key(Qt::Key_Right);
        });
    }
    const double runs = double(state.iterations());
    report("Ctrl+A then Right", move_Ms / runs, floor_Ms / runs);
    state.counters["move_ms"] = move_Ms / runs;
    state.counters["floor_ms"] = floor_Ms / runs;
}
BENCHMARK(BM_Select_All_Then_Right)->Unit(benchmark::kMillisecond)->Iterations(runs);

void BM_Shift_Drag_And_Undo(benchmark::State &state)
{
    // The press lies past the show's end, where no cue is: with Ctrl held it keeps the selection.
    const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier;
    editor->view(0, show_Ms / 1000.0 + 400);
    const QPoint from = editor->cue_Point(0.96, 300);
    constexpr int steps = 4;
    const QPoint step(10, 0);
    const int step_Ms = AddCue::to_Ms(editor->timeline->xAxis->pixelToCoord(from.x() + step.x()) -
                                      editor->timeline->xAxis->pixelToCoord(from.x()));
    QVector<double> drag_Steps;
    QVector<double> releases;
    QVector<double> undos;
    QVector<double> change_Floors;
    for (auto _ : state) {
        editor->key(Qt::Key_A, Qt::ControlModifier);
        editor->painted_Ms([&] { editor->mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, held); });
        for (int i = 1; i <= steps; ++i)
            drag_Steps << editor->painted_Ms([&] {
                editor->mouse(QEvent::MouseMove, from + step * i, Qt::NoButton, Qt::LeftButton, held);
            });
        const int commands = editor->timeline->undo_Stack->index();
        releases << editor->painted_Ms([&] {
            editor->mouse(QEvent::MouseButtonRelease, from + step * steps, Qt::LeftButton, Qt::NoButton, held);
        });
        if (editor->timeline->undo_Stack->index() != commands + 1)
            std::fprintf(stderr, "the drag made no undo step\n");
        undos << editor->painted_Ms([] { editor->window_Key(Qt::Key_Z, Qt::ControlModifier); });
        change_Floors << change_Floor_Ms(step_Ms * steps);
    }
    const auto median = [](QVector<double> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    const double floor_Ms = median(change_Floors);
    report("one step of a Shift-drag of every cue", median(drag_Steps), floor_Ms);
    report("its release, the undoable move", median(releases), floor_Ms);
    report("Ctrl+Z of that move", median(undos), floor_Ms);
    state.counters["release_ms"] = median(releases);
    state.counters["undo_ms"] = median(undos);
    state.counters["floor_ms"] = floor_Ms;
}
BENCHMARK(BM_Shift_Drag_And_Undo)->Unit(benchmark::kMillisecond)->Iterations(runs);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    editor = std::make_unique<CueWindow>();
    editor->add_Cues(cue_Count, show_Ms);
    editor->view_Whole_Show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    editor.reset();
    return 0;
}
