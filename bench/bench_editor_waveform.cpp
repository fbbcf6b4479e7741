// The waveform of a 10-minute 44.1 kHz 16-bit stereo WAV through the main window, until the timeline
// has drawn it, each against its floor measured in the same run: reading the same bytes once.
//
// BM_First_Waveform: the first waveform of a fresh process, nothing warmed before. Each sample is a
// process of its own (this program, started with --first-waveform): it shows the main window, opens
// a show without music, then the music lying in the show's project folder (Open Music), and waits
// until the timeline has painted the last piece. The figure runs from the start of the computation
// (the music's length shown, right after the header is read; the player loads the music once the
// waveform is on screen) and so holds everything the first computation pays once: the threads'
// start, the reads, the points' way to the timeline and its first drawing of them. The time from
// the click is printed beside it, and the time from the click until Play can start (the music
// loaded into the player). Afterwards, in the same process, one plain read of the music.
// BM_Audio_Gain: a step of the audio gain with the show open (the waveform alone; also until its
// last piece is computed). BM_Open_Music: the Open Music button with the show's own music (which
// also loads the player). Both against BM_Plain_Read. Prints the ratios of the means, also with
// --benchmark_repetitions.

#include "editorbench.h"
#include "benchclock.h"
#include "tests/projectshow.h"
#include "tests/wavfixture.h"

#include "gui/cuegui.h"
#include "gui/wavefile.h"
#include "model/globals.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

const char first_Waveform_Flag[] = "--first-waveform";
constexpr int track_Minutes = 10;
const char track_Name[] = "ten_minutes.wav";
/** The show of the fresh processes, without music: the music comes with Open Music. */
const char silent_Project[] = "silent.pro";

QString project_Path;
QString wav_Path;

/** The show's project at path, with music (empty for none). */
bool write_Project(const QString &path, const QString &music)
{
    ProjectShow show;
    music_Path = music;
    return show.project->write_Pro(path);
}

void write_Track(const QString &path)
{
    WavSpec spec;
    spec.channels = 2;
    spec.rate = 44100;
    QByteArray samples(track_Minutes * 60 * 44100 * 4, 0);
    for (int i = 0; i < samples.size(); i += 2)
        qToLittleEndian<qint16>(qint16((i / 2 * 37) % 20000 - 10000), samples.data() + i);
    write_Wav(path, spec, samples);
}

using Clock = std::chrono::steady_clock;

/** The floor: the music read once, a megabyte at a time; in ms, negative when it cannot be read. */
double plain_Read_Ms(const QString &path)
{
    QByteArray buffer(1 << 20, 0);
    const Clock::time_point start = Clock::now();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 total = 0;
    while (const qint64 n = file.read(buffer.data(), buffer.size()))
        total += n > 0 ? n : 0;
    benchmark::DoNotOptimize(total);
    return total == file.size() ? ms_since(start) : -1;
}

/** The timeline's paint events from the moment the waveform is complete. */
class PaintCounter : public QObject
{
public:
    bool complete = false;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += complete && event->type() == QEvent::Paint;
        return false;
    }
};

/** The child of BM_First_Waveform, in folder: opens the show without music, then the music of its
 *  project folder (Open Music). Prints "<waveform ms> <Open Music ms> <plain read ms>": from the start
 *  of the waveform computation (the music's length shown) and from the click, until the timeline
 *  has painted the last piece. Returns 0, or prints what went wrong and returns 1. */
int first_Waveform(const QString &folder)
{
    PrintingPresenter presenter;
    FakeFilePicker picker;
    MainWindow window;
    window.resize(1600, 900);
    window.show();
    picker.answer = folder + QStringLiteral("/") + QLatin1String(silent_Project);
    window.findChild<QAction *>(QStringLiteral("actionOpen_Project"))->trigger();
    // A user's click comes after the window has handled what its start posted (the language
    // reaching every widget among it): the click is not timed against the start's own work.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    WaveFile *track = window.findChild<WaveFile *>();
    CueGui *timeline = window.findChild<CueGui *>();
    if (track->worker_Count() != 0 || timeline->graph(0)->dataCount() != 0) {
        std::printf("the show without music has a waveform\n");
        return 1;
    }

    PaintCounter painted;
    timeline->installEventFilter(&painted);
    QEventLoop loop;
    QObject::connect(track, &WaveFile::cue_Show_Sig, &loop, [&] {
        painted.complete = true;
        loop.quit();
    });
    Clock::time_point computation_Start;
    QObject::connect(track, &WaveFile::set_Lcd_Sig, [&](int label) {
        if (label == 2)
            computation_Start = Clock::now();
    });
    picker.answer = folder + QStringLiteral("/") + file_Folder.at(0) + QStringLiteral("/") + QLatin1String(track_Name);
    const Clock::time_point click = Clock::now();
    window.findChild<QPushButton *>(QStringLiteral("openMusicBtn"))->click();
    if (track->worker_Count() > 0)
        loop.exec();
    // The timeline asked for its repaint: the event loop paints it.
    for (int pass = 0; pass < 100 && painted.paints == 0; ++pass)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const Clock::time_point drawn = Clock::now();

    const int points = timeline->graph(0)->dataCount();
    if (points != track_Minutes * 60 * 100 || painted.paints == 0) {
        std::printf("the waveform holds %d points, painted %d times\n", points, painted.paints);
        return 1;
    }
    // Play can start once the player holds the music: its load begins when the waveform is on
    // screen.
    const auto *player = window.findChild<QMediaPlayer *>();
    const auto playable = [player] {
        return player->mediaStatus() == QMediaPlayer::LoadedMedia || player->mediaStatus() == QMediaPlayer::BufferedMedia;
    };
    QElapsedTimer limit;
    limit.start();
    while (!playable() && player->mediaStatus() != QMediaPlayer::InvalidMedia && limit.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const Clock::time_point loaded = Clock::now();
    if (!playable()) {
        std::printf("the player did not load the music (media status %d)\n", int(player->mediaStatus()));
        return 1;
    }
    const double read_Ms = plain_Read_Ms(music_Path);
    if (read_Ms < 0) {
        std::printf("the music cannot be read\n");
        return 1;
    }
    std::printf("%.3f %.3f %.3f %.3f\n", ms_of(drawn - computation_Start), ms_of(drawn - click), ms_of(loaded - click),
                read_Ms);
    return 0;
}

/** Sums of BM_First_Waveform's samples, each a fresh process. */
double first_Waveform_Ms = 0;
double first_Click_Ms = 0;
double first_Playable_Ms = 0;
double first_Read_Ms = 0;
int first_Samples = 0;

void BM_First_Waveform(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(first_Waveform_Flag), QFileInfo(project_Path).path()});
        const bool finished = child.waitForFinished(120000);
        const QByteArray output = child.readAllStandardOutput().trimmed();
        const QList<QByteArray> figures = output.split(' ');
        if (!finished || child.exitCode() != 0 || figures.size() != 4) {
            std::printf("fresh process: %s\n", output.constData());
            state.SkipWithError("the fresh process failed");
            break;
        }
        const double waveform_Ms = figures.at(0).toDouble();
        const double click_Ms = figures.at(1).toDouble();
        const double playable_Ms = figures.at(2).toDouble();
        const double read_Ms = figures.at(3).toDouble();
        std::printf("fresh process %d: first waveform drawn %.2f ms / one plain read %.2f ms = %.2f "
                    "(from the Open Music click %.2f ms: %.2f; until Play can start, the music in the player, "
                    "%.2f ms: %.2f)\n",
                    first_Samples + 1, waveform_Ms, read_Ms, waveform_Ms / read_Ms, click_Ms, click_Ms / read_Ms,
                    playable_Ms, playable_Ms / read_Ms);
        state.SetIterationTime(waveform_Ms / 1e3);
        first_Waveform_Ms += waveform_Ms;
        first_Click_Ms += click_Ms;
        first_Playable_Ms += playable_Ms;
        first_Read_Ms += read_Ms;
        ++first_Samples;
    }
}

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
    for (auto _ : state)
        benchmark::DoNotOptimize(plain_Read_Ms(wav_Path));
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

BENCHMARK(BM_First_Waveform)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Audio_Gain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open_Music)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Plain_Read)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    keep_Freed_Memory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WorkFolder work;
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], first_Waveform_Flag) == 0)
        return first_Waveform(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    // Music of the show's own folder is opened where it lies, without a copy.
    project_Path = dir.filePath(QStringLiteral("show.pro"));
    QDir(dir.path()).mkpath(file_Folder.at(0));
    wav_Path = dir.filePath(file_Folder.at(0) + QLatin1Char('/') + QLatin1String(track_Name));
    write_Track(wav_Path);
    if (!write_Project(project_Path, wav_Path) || !write_Project(dir.filePath(QLatin1String(silent_Project)), QString()))
        return 1;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (first_Samples > 0)
        std::printf("BM_First_Waveform, fresh processes, from its start until drawn: %.2f ms / one plain read in "
                    "the same processes %.2f ms = %.2f; from the Open Music click %.2f ms = %.2f; from the click "
                    "until Play can start %.2f ms = %.2f (means of %d)\n",
                    first_Waveform_Ms / first_Samples, first_Read_Ms / first_Samples, first_Waveform_Ms / first_Read_Ms,
                    first_Click_Ms / first_Samples, first_Click_Ms / first_Read_Ms, first_Playable_Ms / first_Samples,
                    first_Playable_Ms / first_Read_Ms, first_Samples);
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
