// The waveform of a 10-minute 44.1 kHz 16-bit stereo WAV through the main window with the show
// open, until the timeline has drawn it: after a step of the audio gain (the waveform alone;
// also until its last piece is computed), and after the Open Music button with the show's own
// music (which also loads the player), against their floor: reading the same bytes once. Prints the ratios of the means, also with --benchmark_repetitions.

#include "editorbench.h"
#include "benchclock.h"
#include "tests/projectshow.h"
#include "tests/wavfixture.h"

#include "gui/wavefile.h"
#include "model/globals.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

QString project_Path;
QString wav_Path;

/** The show's project, with the track as its music. */
bool write_Project()
{
    ProjectShow show;
    music_Path = wav_Path;
    return show.project->write_Pro(project_Path);
}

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

using Clock = std::chrono::steady_clock;

/** The time from the audio gain steps to the last piece of their waveforms, over all runs. */
double gain_Computed_Ms = 0;
int gain_Steps = 0;

/** The main window with the music opened, and a wait for what one user action makes of it. */
class MusicWindow
{
public:
    MusicWindow()
    {
        QObject::connect(track, &WaveFile::set_Music_Data_Sig, [this] { last_Piece = Clock::now(); });
        window.resize(1600, 900);
        window.show();
        QCoreApplication::processEvents();
        picker.answer = project_Path;
        until_Drawn([this] { window.findChild<QAction *>(QStringLiteral("actionOpen_Project"))->trigger(); });
        picker.answer = wav_Path;
    }

    /** Runs action, then waits until the waveform it started is computed and drawn; gives the
     *  time from the action to the waveform's last piece, in ms. */
    template <typename Action>
    double until_Drawn(Action action)
    {
        QEventLoop loop;
        QObject::connect(track, &WaveFile::cue_Show_Sig, &loop, &QEventLoop::quit);
        const Clock::time_point start = Clock::now();
        action();
        if (track->worker_Count() > 0)
            loop.exec();
        // The timeline asked for its repaint: the event loop paints what changed.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return ms_of(last_Piece - start);
    }

    PrintingPresenter presenter;
    FakeFilePicker picker;
    MainWindow window;
    QPushButton *const open_Music = window.findChild<QPushButton *>(QStringLiteral("openMusicBtn"));
    QSpinBox *const gain = window.findChild<QSpinBox *>(QStringLiteral("spinBox"));
    WaveFile *const track = window.findChild<WaveFile *>();
    Clock::time_point last_Piece;
};

void BM_Audio_Gain(benchmark::State &state)
{
    MusicWindow music;
    int step = 1;
    for (auto _ : state) {
        gain_Computed_Ms += music.until_Drawn([&] { music.gain->stepBy(step); });
        ++gain_Steps;
        step = -step;
    }
}

void BM_Open_Music(benchmark::State &state)
{
    MusicWindow music;
    for (auto _ : state)
        music.until_Drawn([&] { music.open_Music->click(); });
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
            const std::string name = run.benchmark_name();
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            mean_Ms[name.substr(0, name.find('/'))] = seconds * 1e3;
        }
    }

    std::map<std::string, double> mean_Ms;
};

} // namespace

BENCHMARK(BM_Audio_Gain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open_Music)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Plain_Read)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The editor keeps its language and recent projects in the working folder.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // Music of the show's own folder is opened where it lies, without a copy.
    project_Path = dir.filePath(QStringLiteral("show.pro"));
    QDir(dir.path()).mkpath(file_Folder.at(0));
    wav_Path = dir.filePath(file_Folder.at(0) + QStringLiteral("/ten_minutes.wav"));
    write_Track(wav_Path);
    if (!write_Project())
        return 1;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double read_Ms = reporter.mean_Ms["BM_Plain_Read"];
    if (read_Ms > 0 && gain_Steps > 0)
        std::printf("BM_Audio_Gain until the last piece is computed: %.2f ms / one plain read %.2f ms = %.2f (means)\n",
                    gain_Computed_Ms / gain_Steps, read_Ms, gain_Computed_Ms / gain_Steps / read_Ms);
    for (const char *road : {"BM_Audio_Gain", "BM_Open_Music"}) {
        const auto measured = reporter.mean_Ms.find(road);
        if (read_Ms > 0 && measured != reporter.mean_Ms.end())
            std::printf("%s until drawn: %.2f ms / one plain read %.2f ms = %.2f (means)\n", road, measured->second, read_Ms,
                        measured->second / read_Ms);
    }
    return 0;
}
