// "Create Download File" of a 60-minute show: 5,000 cues on 32 sixteen-channel devices and
// 64 firing modules, the download file and its CSV twin as the menu builds them. The floor,
// measured in the same run, writes the same bytes of both files once each, atomically as every
// whole file is written (plain writes beside it).

#include "editorbench.h"
#include "tests/dotshow.h"

#include "model/messagepresenter.h"
#include "shell/dot.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

void fillShow(DotShow &show)
{
    QVector<DmxDev_t *> devices;
    for (int d = 0; d < 32; ++d) {
        QVector<QVector<int>> effects;
        for (int e = 0; e < 4; ++e) {
            QVector<int> values(16);
            for (int k = 0; k < 16; ++k)
                values[k] = (d * 7 + e * 31 + k * 13) % 256;
            effects << values;
        }
        devices << show.addDevice(1 + 16 * d, 16, QVector<int>(16, 0), effects);
    }
    constexpr int cueCount = 5000;
    constexpr int showMs = 3'600'000;
    for (int i = 0; i < cueCount; ++i) {
        const int timecode = int(qint64(i) * showMs / cueCount);
        if (i % 2 == 0) {
            Cuedata_t *cue = show.addCue(1, timecode, 2000);
            for (int k = 0; k < 4; ++k)
                cue->devices << devices.at((i / 2 + k * 8) % 32);
            cue->effindex = i % 4;
            cue->mode = 1;
            cue->inter = 100;
            cue->times = 2;
            cue->cycf = 3000;
            dmx_Cue_Expand(cue);
        } else {
            QVector<Addr_t> addrs;
            for (int k = 0; k < 4; ++k)
                addrs << Addr_t{quint8((i + k * 16) % 64), quint8(i % 16)};
            show.addPyroCue(addrs, timecode, 500);
        }
    }
}

/** Bytes written once to a file of their own: atomically as every whole file is (the floor),
 *  or plainly. */
bool write_Once(const QString &path, const QByteArray &bytes, bool atomic)
{
    if (atomic) {
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray file_Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double seconds_Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DotBuild(benchmark::State &state)
{
    PrintingPresenter presenter;
    DotProject project;
    DotShow show;
    fillShow(show);
    Dot dot;
    dot.set_Show(&show.cues, &show.devices);
    QAction createDot, downloadDot, downloadCsvFinale;
    QPushButton downloadBtn;
    QLabel fileTime;
    dot.init(&createDot, &downloadDot, &downloadCsvFinale, &downloadBtn, &fileTime);
    // "Create Download File" names the file after the music.
    const QString path = project.download(QStringLiteral("empty.dot2"));
    const QString twin = project.download(QStringLiteral("empty.csv"));

    double build_Seconds = 0, write_Seconds = 0, plain_Seconds = 0;
    QByteArray dot_Bytes, csv_Bytes;
    for (auto _ : state) {
        QFile::remove(path);
        QFile::remove(twin);
        auto start = std::chrono::steady_clock::now();
        createDot.trigger();
        build_Seconds += seconds_Since(start);
        dot_Bytes = file_Bytes(path);
        csv_Bytes = file_Bytes(twin);
        if (dot_Bytes.isEmpty() || csv_Bytes.isEmpty()) {
            state.SkipWithError("build failed");
            break;
        }

        for (bool atomic : {true, false}) {
            start = std::chrono::steady_clock::now();
            const bool written = write_Once(project.download(QStringLiteral("floor.dot2")), dot_Bytes, atomic)
                                 && write_Once(project.download(QStringLiteral("floor.csv")), csv_Bytes, atomic);
            (atomic ? write_Seconds : plain_Seconds) += seconds_Since(start);
            if (!written)
                state.SkipWithError("floor write failed");
        }
    }
    const double runs = double(state.iterations());
    std::printf("download file %.1f MB and CSV twin %.1f MB: build %.1f ms / one atomic write of both %.1f ms = "
                "%.2f (plain writes %.1f ms: %.2f)\n",
                dot_Bytes.size() / 1e6, csv_Bytes.size() / 1e6, 1e3 * build_Seconds / runs,
                1e3 * write_Seconds / runs, build_Seconds / write_Seconds, 1e3 * plain_Seconds / runs,
                build_Seconds / plain_Seconds);
    std::fflush(stdout);
    state.counters["dot_bytes"] = double(dot_Bytes.size());
    state.counters["csv_bytes"] = double(csv_Bytes.size());
    state.counters["slots"] = dot.header().slotCount;
    state.counters["build_ms"] = 1e3 * build_Seconds / runs;
    state.counters["ratio"] = write_Seconds > 0 ? build_Seconds / write_Seconds : 0;
}
BENCHMARK(BM_DotBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
