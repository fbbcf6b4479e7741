// Timeline with 5,000 cues: a full replot with the whole show in view and with one minute in
// view, also over the waveform of the show's music, a replot of the play-line layer alone, and
// inserting and removing every cue. Each prints
// its floor, measured in the same run: painting the plot with no cue at all.

#include "editorbench.h"
#include "benchclock.h"

#include "gui/addcue.h"
#include "gui/cuegui.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int cue_Count = 5000;
constexpr double frame_Ms = 1000.0 / 60;

QVector<Cuedata_t *> make_Cues()
{
    QVector<Cuedata_t *> cues;
    for (int i = 0; i < cue_Count; ++i) {
        auto *cue = new Cuedata_t;
        cue->type = quint8(i % 4 == 1 ? 0 : i % 4);
        cue->timecode = i * 700;
        cue->durf = 1000;
        cue->times = 1;
        cue->y = 160 + (i * 37) % 600;
        cue->angle = QStringLiteral("Cue %1").arg(i);
        cues.append(cue);
    }
    return cues;
}

struct Show {
    AddCue cue_Dialog;
    CueGui timeline;
    QVector<Cuedata_t *> cues = make_Cues();

    Show()
    {
        timeline.init(nullptr, nullptr, nullptr, nullptr, &cue_Dialog);
        timeline.resize(1600, 900);
        timeline.show();
        timeline.replot();
        timeline.update_Scroll_Range();
    }
    /** The cues are the benchmark's, in the show or not: the cue dialog lets go of them first. */
    ~Show()
    {
        cue_Dialog.cue_List.clear();
        qDeleteAll(cues);
    }
    void insert() { timeline.insert_Cues(cues); }
    void remove() { timeline.remove_Cues(cues); }
    /** Music under the whole show, as the waveform workers send it: a minute a piece, a peak
     *  every 10 ms. */
    void add_Music()
    {
        constexpr int points_Per_Piece = 6000;
        for (int piece = 0; piece * 60 < cue_Count * 0.7; ++piece) {
            auto *x = new QVector<double>(points_Per_Piece);
            auto *y = new QVector<double>(points_Per_Piece);
            auto *y2 = new QVector<double>(points_Per_Piece);
            for (int i = 0; i < points_Per_Piece; ++i) {
                (*x)[i] = piece * 60 + i / 100.0;
                (*y)[i] = 100 + (i * 7919) % 99;
                (*y2)[i] = -(*y)[i];
            }
            timeline.set_Music_Data(x, y, y2);
        }
    }
    void remove_Music() { timeline.clear_Music_Data(); }
    void view_Whole_Show() { timeline.xAxis->setRange(0, cue_Count * 0.7); }
    void view_Minute() { timeline.xAxis->setRange(1000, 1060); }
};

std::unique_ptr<Show> show;

/** Median ms of runs of work. */
template <typename Work> double median_Ms(int runs, Work work)
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.append(ms_since(start));
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void report(const char *what, double ms, double floor_Ms)
{
    std::printf("%s: %.2f ms (floor, the plot without cues: %.2f ms; ratio %.1f; one 60 Hz frame: %.1f ms)\n", what,
                ms, floor_Ms, ms / floor_Ms, frame_Ms);
}

void BM_Full_Replot(benchmark::State &state)
{
    show->view_Whole_Show();
    const double floor_Ms = median_Ms(5, [] { show->timeline.replot(); });
    show->insert();
    for (auto _ : state)
        show->timeline.replot();
    const double whole_Ms = median_Ms(9, [] { show->timeline.replot(); });
    show->view_Minute();
    const double minute_Ms = median_Ms(9, [] { show->timeline.replot(); });
    show->add_Music();
    const double music_Minute_Ms = median_Ms(9, [] { show->timeline.replot(); });
    show->view_Whole_Show();
    const double music_Whole_Ms = median_Ms(9, [] { show->timeline.replot(); });
    show->remove_Music();
    show->remove();
    report("full replot, the whole show of 5000 cues in view", whole_Ms, floor_Ms);
    report("full replot, one minute in view", minute_Ms, floor_Ms);
    report("full replot with the show's 58 minutes of music, the whole show in view", music_Whole_Ms, floor_Ms);
    report("full replot with the show's 58 minutes of music, one minute in view", music_Minute_Ms, floor_Ms);
}

void BM_Play_Line_Replot(benchmark::State &state)
{
    show->insert();
    show->view_Minute();
    show->timeline.replot();
    int ms = 0;
    for (auto _ : state) {
        ms = 1000000 + (ms + 10) % 60000;
        show->timeline.set_Play_Line(ms);
    }
    show->remove();
}

void BM_Insert_Remove(benchmark::State &state)
{
    show->view_Whole_Show();
    double insert_Ms = 0;
    double remove_Ms = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        show->insert();
        insert_Ms += ms_since(start);
        start = std::chrono::steady_clock::now();
        show->remove();
        remove_Ms += ms_since(start);
    }
    const double runs = double(state.iterations());
    std::printf("insert 5000 cues: %.1f ms, remove them: %.1f ms\n", insert_Ms / runs, remove_Ms / runs);
}

} // namespace

BENCHMARK(BM_Full_Replot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Play_Line_Replot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Insert_Remove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
