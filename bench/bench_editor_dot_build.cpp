// Building the download file of a 60-minute show: 5,000 cues on 32 sixteen-channel devices and
// 64 firing modules. The "ratio" counter compares the build with one write call of as many bytes.

#include "editorbench.h"
#include "tests/dotshow.h"

#include "model/messagepresenter.h"
#include "shell/dot.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <chrono>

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

void BM_DotBuild(benchmark::State &state)
{
    PrintingPresenter presenter;
    DotProject project;
    DotShow show;
    fillShow(show);
    Dot dot;
    dot.set_Show(&show.cues, &show.devices);
    const QString path = project.download(QStringLiteral("bench.dot2"));
    const QString tempPath = path + QStringLiteral("temp");

    double buildSeconds = 0;
    double writeSeconds = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool built = dot.check_Cue() && dot.write_Dot(tempPath) && dot.xor_File(path, tempPath);
        const auto built_at = std::chrono::steady_clock::now();
        if (!built) {
            state.SkipWithError("build failed");
            break;
        }
        bytes = QFileInfo(path).size();

        state.PauseTiming();
        const QByteArray same(int(bytes), '\x5A');
        QFile plain(project.download(QStringLiteral("plain.bin")));
        const auto writeStart = std::chrono::steady_clock::now();
        const bool written = plain.open(QIODevice::WriteOnly) && plain.write(same) == same.size();
        plain.close();
        const auto writeEnd = std::chrono::steady_clock::now();
        state.ResumeTiming();
        if (!written) {
            state.SkipWithError("reference write failed");
            break;
        }
        buildSeconds += std::chrono::duration<double>(built_at - start).count();
        writeSeconds += std::chrono::duration<double>(writeEnd - writeStart).count();
    }
    state.counters["bytes"] = double(bytes);
    state.counters["slots"] = dot.header().slotCount;
    state.counters["build_s"] = benchmark::Counter(buildSeconds, benchmark::Counter::kAvgIterations);
    state.counters["one_write_s"] = benchmark::Counter(writeSeconds, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = writeSeconds > 0 ? buildSeconds / writeSeconds : 0;
}
BENCHMARK(BM_DotBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return run_Editor_Benchmarks(argc, argv);
}
