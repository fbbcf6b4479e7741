// "Create Download File" of the 60-minute show of hourshow.h, the download file and its CSV
// twin as the menu builds them. The floor, measured in the same run, writes the same bytes of
// both files once each, atomically as every whole file is written (plain writes beside it).

#include "editorbench.h"
#include "hourshow.h"

#include "model/messagepresenter.h"
#include "shell/dot.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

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
    fill_Hour_Show(show);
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
