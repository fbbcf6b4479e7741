// 5,000 cues in the real main window: the cue table following the play position (what the
// preview asks on every seek and after every edit), and Ctrl+A then Right on the timeline
// (every cue moved 10 ms, the table refilled). Each prints its floor, measured in the same run:
// the same states or moves worked out on the cue records alone, with nothing drawn or listed.

#include "editorbench.h"
#include "benchclock.h"

#include "gui/addcue.h"
#include "gui/cuegui.h"
#include "gui/mytab.h"
#include "model/globals.h"
#include "shell/mainwindow.h"

#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int cue_Count = 5000;
constexpr double follow_Target_Ms = 100;

struct Show {
    PrintingPresenter presenter;
    MainWindow window;
    CueGui *timeline = window.findChild<CueGui *>(QStringLiteral("cueGui"));
    AddCue *cue_Dialog = window.findChild<AddCue *>();
    MyTab *tab = window.findChild<MyTab *>();

    Show()
    {
        window.resize(1600, 900);
        window.show();
        window.set_Window(0);
        QVector<Cuedata_t *> cues;
        for (int i = 0; i < cue_Count; ++i) {
            auto *cue = new Cuedata_t;
            cue->type = quint8(i % 3 == 0 ? 3 : 0);
            cue->timecode = i * 700;
            cue->prefire = (i % 7) * 100;
            cue->durf = 1000;
            cue->times = 1;
            cue->y = 200 + (i * 37) % 500;
            cue->angle = QStringLiteral("Cue %1").arg(i);
            cues.append(cue);
        }
        emit cue_Dialog->cue_Insert_Noundo_Sig(cues);
    }
    ~Show()
    {
        timeline->undo_Stack->clear();
        cue_Dialog->sele_Cue_List.clear();
        qDeleteAll(cue_Dialog->cue_List);
        cue_Dialog->cue_List.clear();
    }
    void key(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(timeline, &press);
    }
};

std::unique_ptr<Show> show;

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

/** Each step seeks far enough that most rows change their state. */
int next_Seek(int ms)
{
    return (ms + 1234567) % (cue_Count * 700);
}

void BM_Follow_Time(benchmark::State &state)
{
    int ms = 0;
    double floor_Ms = 0;
    double follow_Ms = 0;
    for (auto _ : state) {
        ms = next_Seek(ms);
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(states_Floor(show->cue_Dialog->cue_List, ms));
        floor_Ms += ms_since(start);
        start = std::chrono::steady_clock::now();
        show->tab->follow_Time(ms, true);
        follow_Ms += ms_since(start);
    }
    const double runs = double(state.iterations());
    std::printf("follow_Time over %d rows: %.2f ms (floor %.3f ms, ratio %.0f; target under %.0f ms)\n", cue_Count,
                follow_Ms / runs, floor_Ms / runs, follow_Ms / floor_Ms, follow_Target_Ms);
    state.counters["follow_ms"] = follow_Ms / runs;
    state.counters["floor_ms"] = floor_Ms / runs;
}
BENCHMARK(BM_Follow_Time)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Select_All_Then_Right(benchmark::State &state)
{
    QVector<Cuedata_t *> &cues = show->cue_Dialog->cue_List;
    double floor_Ms = 0;
    double move_Ms = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (Cuedata_t *cue : cues)
            cue->timecode += 10;
        std::stable_sort(cues.begin(), cues.end(), comp_Cue_Time);
        for (Cuedata_t *cue : cues)
            cue->timecode -= 10;
        floor_Ms += ms_since(start);
        start = std::chrono::steady_clock::now();
        show->key(Qt::Key_A, Qt::ControlModifier);
        show->key(Qt::Key_Right, Qt::NoModifier);
        move_Ms += ms_since(start);
    }
    const double runs = double(state.iterations());
    std::printf("Ctrl+A then Right on %d cues: %.1f ms (floor %.3f ms, ratio %.0f)\n", cue_Count, move_Ms / runs,
                floor_Ms / runs, move_Ms / floor_Ms);
    state.counters["move_ms"] = move_Ms / runs;
    state.counters["floor_ms"] = floor_Ms / runs;
}
BENCHMARK(BM_Select_All_Then_Right)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    show = std::make_unique<Show>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    show.reset();
    return 0;
}
