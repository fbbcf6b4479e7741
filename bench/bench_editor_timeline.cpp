// Timeline with 5,000 cues: a full replot against a replot of the play-line layer alone.

#include "gui/addcue.h"
#include "gui/cuegui.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int cue_Count = 5000;

struct Show {
    AddCue cue_Dialog;
    CueGui timeline;

    Show()
    {
        timeline.init(nullptr, nullptr, nullptr, nullptr, &cue_Dialog);
        timeline.resize(1600, 900);
        timeline.show();
        timeline.replot();
        timeline.update_Scroll_Range();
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
        timeline.insert_Cues(cues);
        timeline.xAxis->setRange(0, cue_Count * 0.7);
        timeline.replot();
    }
    ~Show() { qDeleteAll(cue_Dialog.cue_List); }
};

std::unique_ptr<Show> show;

void BM_Full_Replot(benchmark::State &state)
{
    for (auto _ : state)
        show->timeline.replot();
}

void BM_Play_Line_Replot(benchmark::State &state)
{
    int ms = 0;
    for (auto _ : state) {
        ms = (ms + 10) % 1000000;
        show->timeline.set_Play_Line(ms);
    }
}

} // namespace

BENCHMARK(BM_Full_Replot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Play_Line_Replot)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    show = std::make_unique<Show>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    show.reset();
    return 0;
}
