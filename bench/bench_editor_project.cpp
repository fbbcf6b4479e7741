// Saving and opening a project of 10,000 cues on 64 placed devices of four types; prints the
// milliseconds of each.

#include "editorbench.h"
#include "tests/projectshow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int device_Count = 64;
constexpr int type_Count = 4;
constexpr int channels = 8;
constexpr int cue_Count = 10000;

QString device_Xml(int type, const QStringList &addresses)
{
    QString effects;
    for (int e = 0; e < 4; ++e) {
        QStringList values;
        for (int k = 0; k < channels; ++k)
            values << QString::number((type * 31 + e * 17 + k * 13) % 256);
        effects += QStringLiteral("<Effect effectName=\"E%1\" duration=\"1000\" content=\"%2\"/>").arg(e).arg(values.join(','));
    }
    return QStringLiteral("<device page=\"0\" name=\"Type %1\" channelnum=\"%2\" dmx=\"%3\">%4</device>")
        .arg(type)
        .arg(channels)
        .arg(addresses.join(','), effects);
}

void fill_Show(ProjectShow &show, const QString &folder)
{
    project_Dir = folder + QStringLiteral("/bench.pro");
    QVector<QStringList> addresses(type_Count);
    for (int d = 0; d < device_Count; ++d)
        addresses[d % type_Count] << QString::number(1 + d * channels);
    for (int t = 0; t < type_Count; ++t)
        show.place(device_Xml(t, addresses.at(t)));

    const QVector<DmxDev_t *> &devices = show.dmx->dev_List();
    for (int i = 0; i < cue_Count; ++i) {
        auto *cue = new Cuedata_t;
        cue->timecode = i * 360;
        cue->y = 20 + (i % 10) * 60;
        cue->durf = 2000;
        cue->inter = 100;
        cue->times = 1;
        cue->type = quint8(i % 5 == 4 ? 3 : 1 + i % 2);
        if (cue->type == 1) {
            for (int k = 0; k < 4; ++k)
                cue->devices << devices.at((i + k * type_Count) % device_Count);
            cue->effindex = i % 4;
            cue->mode = 1;
        } else if (cue->type == 2) {
            cue->pyro.name = QStringLiteral("Comet %1").arg(i % 50);
            cue->pyro.quantity = 1;
            for (int k = 0; k < 4; ++k)
                cue->addrs << Addr_t{quint8((i + k) % 64), quint8(i % 16)};
        }
        show.addCue->cue_List << cue;
    }
}

double ms_Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProjectSaveOpen(benchmark::State &state)
{
    PrintingPresenter presenter;
    QTemporaryDir folder;
    ProjectShow show;
    fill_Show(show, folder.path());
    const QString path = project_Dir;

    double saveMs = 0;
    double openMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!show.project->write_Pro(path)) {
            state.SkipWithError("save failed");
            break;
        }
        saveMs += ms_Since(start);
        start = std::chrono::steady_clock::now();
        if (!show.project->read_Pro(path, true, nullptr) || show.addCue->cue_List.size() != cue_Count) {
            state.SkipWithError("open failed");
            break;
        }
        openMs += ms_Since(start);
    }
    const double runs = double(state.iterations());
    std::printf("save: %.1f ms, open: %.1f ms (%d cues, %d devices)\n", saveMs / runs, openMs / runs, cue_Count,
                int(show.dmx->dev_List().size()));
    state.counters["save_ms"] = saveMs / runs;
    state.counters["open_ms"] = openMs / runs;
}
BENCHMARK(BM_ProjectSaveOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
