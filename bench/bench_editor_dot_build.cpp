// "Create Download File" from the main window's menu, on the 60-minute show of hourshow.h opened
// as a project: the download file and its CSV twin. The floor, measured in the same run, writes
// the same bytes of both files once each, atomically as every whole file is written (plain
// writes beside it). The first build of the process is printed beside the mean: it alone pays for
// the memory the build touches first.

#include "editorbench.h"
#include "benchclock.h"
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

    double build_Seconds = 0, write_Seconds = 0, plain_Seconds = 0;
    double first_Build_Ms = 0, first_Write_Ms = 0;  // the first build of this fresh process
    QByteArray dot_Bytes, csv_Bytes;
    int run = 0;
    for (auto _ : state) {
        QFile::remove(path);
        QFile::remove(twin);
        auto start = std::chrono::steady_clock::now();
        create_Dot->trigger();
        const double build_Ms = ms_since(start);
        dot_Bytes = file_bytes(path);
        csv_Bytes = file_bytes(twin);
        if (dot_Bytes.isEmpty() || csv_Bytes.isEmpty()) {
            state.SkipWithError("build failed");
            break;
        }

        double floor_Ms[2] = {0, 0};  // atomic, plain
        for (bool atomic : {true, false}) {
            start = std::chrono::steady_clock::now();
            const bool written = write_Once(download.filePath(QStringLiteral("floor.dot2")), dot_Bytes, atomic)
                                 && write_Once(download.filePath(QStringLiteral("floor.csv")), csv_Bytes, atomic);
            floor_Ms[atomic ? 0 : 1] = ms_since(start);
            if (!written)
                state.SkipWithError("floor write failed");
        }
        std::printf("build %d: %.1f ms / one atomic write of both %.1f ms = %.2f\n", ++run, build_Ms, floor_Ms[0],
                    build_Ms / floor_Ms[0]);
        if (run == 1) {
            first_Build_Ms = build_Ms;
            first_Write_Ms = floor_Ms[0];
        }
        build_Seconds += build_Ms / 1e3;
        write_Seconds += floor_Ms[0] / 1e3;
        plain_Seconds += floor_Ms[1] / 1e3;
    }
    const double runs = double(state.iterations());
    std::printf("download file %.1f MB and CSV twin %.1f MB: build %.1f ms / one atomic write of both %.1f ms = "
                "%.2f (plain writes %.1f ms: %.2f)\n",
                dot_Bytes.size() / 1e6, csv_Bytes.size() / 1e6, 1e3 * build_Seconds / runs,
                1e3 * write_Seconds / runs, build_Seconds / write_Seconds, 1e3 * plain_Seconds / runs,
                build_Seconds / plain_Seconds);
    std::printf("first build of this fresh process %.1f ms / one atomic write of both %.1f ms = %.2f\n",
                first_Build_Ms, first_Write_Ms, first_Build_Ms / first_Write_Ms);
    std::fflush(stdout);
    state.counters["dot_bytes"] = double(dot_Bytes.size());
    state.counters["csv_bytes"] = double(csv_Bytes.size());
    state.counters["slots"] = dot->header().slotCount;
    state.counters["build_ms"] = 1e3 * build_Seconds / runs;
    state.counters["ratio"] = write_Seconds > 0 ? build_Seconds / write_Seconds : 0;
    state.counters["first_ratio"] = first_Write_Ms > 0 ? first_Build_Ms / first_Write_Ms : 0;
}
BENCHMARK(BM_DotBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
