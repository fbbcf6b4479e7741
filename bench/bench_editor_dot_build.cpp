// "Create Download File" from the main window's menu, on the 60-minute show of hourshow.h opened
// as a project: the download file and its CSV twin. The floor, taken in turn with each build,
// writes the same bytes of both files once each, atomically as every whole file is written (plain
// writes beside it). The first build of the process is printed beside the medians: it alone pays
// for the memory the build touches first. Each figure is the wall time with the processor time of
// the whole process beside it.

#include "alternated.h"
#include "editorbench.h"
#include "filebytes.h"
#include "hourshow.h"
#include "tests/projectshow.h"

#include "model/xmltext.h"
#include "shell/dot.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

/** The hour show as a project file at path, written by the editor's own project writer. */
bool write_Hour_Project(const QString &path)
{
    DotShow hour;
    fill_Hour_Show(hour);
    ProjectShow show;
    for (DmxDev_t *device : qAsConst(hour.devices)) {
        XmlText xml;
        DmxDev::dev_Write_Xml(xml, {device});
        xml.writeEndDocument();
        show.place(QString::fromUtf8(xml.bytes()));
    }
    for (const Cuedata_t *cue : qAsConst(hour.cues)) {
        auto *copy = new Cuedata_t(*cue);
        for (DmxDev_t *&device : copy->devices)
            device = show.device_At(device->address);
        show.addCue->cue_List << copy;
    }
    return show.project->write_Pro(path);
}

void BM_DotBuild(benchmark::State &state)
{
    PrintingPresenter presenter;
    FakeFilePicker picker;
    QTemporaryDir folder;
    picker.answer = folder.filePath(QStringLiteral("hour.pro"));
    if (!write_Hour_Project(picker.answer)) {
        state.SkipWithError("project not written");
        return;
    }
    MainWindow window;
    window.resize(1600, 900);
    window.show();
    window.findChild<QAction *>(QStringLiteral("actionOpen_Project"))->trigger();
    QCoreApplication::processEvents();
    // Every device of every device cue is placed: the show built is the show designed.
    int device_Refs = 0;
    for (const Cuedata_t *cue : window.findChild<AddCue *>()->cue_List)
        device_Refs += cue->devices.size();
    if (device_Refs != hour_Device_Refs) {
        state.SkipWithError("project not opened whole");
        return;
    }
    QAction *create_Dot = window.findChild<QAction *>(QStringLiteral("actionCreate_Dot"));
    const Dot *dot = window.findChild<Dot *>();
    // "Create Download File" names the files after the music; the show has none.
    const QDir download(folder.filePath(QStringLiteral("download")));
    const QString path = download.filePath(QStringLiteral("empty.dot2"));
    const QString twin = download.filePath(QStringLiteral("empty.csv"));

    Alternated builds;
    Costs plain;
    QByteArray dot_Bytes, csv_Bytes;
    const auto write_Both = [&](bool atomic) {
        bool written = false;
        const Cost cost = cost_of([&] {
            written = write_Once(download.filePath(QStringLiteral("floor.dot2")), dot_Bytes, atomic) &&
                      write_Once(download.filePath(QStringLiteral("floor.csv")), csv_Bytes, atomic);
        });
        if (!written)
            state.SkipWithError("floor write failed");
        return cost;
    };
    for (auto _ : state) {
        QFile::remove(path);
        QFile::remove(twin);
        const Cost build = cost_of([create_Dot] { create_Dot->trigger(); });
        dot_Bytes = file_bytes(path);
        csv_Bytes = file_bytes(twin);
        if (dot_Bytes.isEmpty() || csv_Bytes.isEmpty()) {
            state.SkipWithError("build failed");
            break;
        }
        builds.run([build] { return build; }, [&] { return write_Both(true); });
        plain.add(write_Both(false));
        std::printf("build %d: %.1f ms, CPU %.1f ms / one atomic write of both %.1f ms, CPU %.1f ms\n", builds.action.runs(),
                    build.wall_ms, build.cpu_ms, builds.floor.last().wall_ms, builds.floor.last().cpu_ms);
    }
    std::printf("download file %.1f MB and CSV twin %.1f MB: build %s; plain writes: %s, %s\n", dot_Bytes.size() / 1e6,
                csv_Bytes.size() / 1e6, builds.text("one atomic write of both").constData(), plain.text().constData(),
                ratio_Text(builds.action.median(), plain.median()).constData());
    std::printf("first build of this fresh process: %.1f ms, CPU %.1f ms\n", builds.action.first().wall_ms,
                builds.action.first().cpu_ms);
    std::fflush(stdout);
    state.counters["dot_bytes"] = double(dot_Bytes.size());
    state.counters["csv_bytes"] = double(csv_Bytes.size());
    state.counters["slots"] = dot->header().slotCount;
    state.counters["build_ms"] = builds.action.median().wall_ms;
    state.counters["ratio"] = builds.action.median().wall_ms / builds.floor.median().wall_ms;
}
BENCHMARK(BM_DotBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
