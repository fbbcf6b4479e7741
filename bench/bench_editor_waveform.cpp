// Waveform of a 10-minute 44.1 kHz 16-bit stereo WAV (open_Wave until every worker has
// finished) against its floor, reading the same bytes once; prints the ratio of the means, also
// with --benchmark_repetitions.

#include "gui/musicplayer.h"
#include "gui/wavefile.h"
#include "model/globals.h"
#include "../editor/tests/wavfixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

class SilentPlayer : public MusicPlayer
{
public:
    void set_Media(const QString &) override {}
    void play() override {}
    void pause() override {}
    void stop() override {}
    qint64 position() const override { return 0; }
    void set_Position(qint64) override {}
    void set_Volume(int) override {}
};

QString wav_Path;
double waveform_Seconds = 0;
double read_Seconds = 0;

void write_Track(const QString &path)
{
    WavSpec spec;
    spec.channels = 2;
    spec.rate = 44100;
    QByteArray samples(10 * 60 * 44100 * 4, 0);
    for (int i = 0; i < samples.size(); i += 2)
        qToLittleEndian<qint16>(qint16((i / 2 * 37) % 20000 - 10000), samples.data() + i);
    write_Wav(path, spec, samples);
}

void BM_Waveform(benchmark::State &state)
{
    WaveFile track(nullptr, new SilentPlayer);
    music_Path = wav_Path;
    QObject::connect(&track, &WaveFile::set_Music_Data_Sig,
                     [](QVector<double> *x, QVector<double> *y, QVector<double> *y2) {
                         delete x;
                         delete y;
                         delete y2;
                     });
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&track, &WaveFile::cue_Show_Sig, &loop, &QEventLoop::quit);
        track.open_Wave();
        loop.exec();
    }
}

void BM_Plain_Read(benchmark::State &state)
{
    QByteArray buffer(1 << 20, 0);
    for (auto _ : state) {
        QFile file(wav_Path);
        file.open(QIODevice::ReadOnly);
        qint64 total = 0;
        while (const qint64 n = file.read(buffer.data(), buffer.size()))
            total += n > 0 ? n : 0;
        benchmark::DoNotOptimize(total);
    }
}

/** Keeps the mean wall time per iteration of each benchmark for the ratio: of the one run, or
 *  the "mean" of repeated runs (their other statistics are no times to compare). */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.benchmark_name().find("BM_Waveform") != std::string::npos)
                waveform_Seconds = seconds;
            else if (run.benchmark_name().find("BM_Plain_Read") != std::string::npos)
                read_Seconds = seconds;
        }
    }
};

} // namespace

BENCHMARK(BM_Waveform)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Plain_Read)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    wav_Path = dir.filePath("ten_minutes.wav");
    write_Track(wav_Path);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (read_Seconds > 0)
        std::printf("waveform %.2f ms / one plain read %.2f ms = %.2f (means)\n", waveform_Seconds * 1e3,
                    read_Seconds * 1e3, waveform_Seconds / read_Seconds);
    return 0;
}
