// The waveform of a 10-minute 44.1 kHz 16-bit stereo WAV through the main window, until the timeline
// has drawn it, each against its floor: reading the same bytes once, taken in turn with it. Each
// figure is the wall time with the processor time of the whole process beside it (the waveform is
// computed by worker threads).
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
// BM_Audio_Gain: a step of the audio gain with the show open (the waveform alone), until drawn, and
// until its last piece is computed. BM_Open_Music: the Open Music button with the show's own music
// (which also loads the player).

#include "alternated.h"
#include "editorbench.h"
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

/** The floor: the music read once, a megabyte at a time; its wall time negative when it cannot be
 *  read. */
Cost plain_Read(const QString &path)
{
    QByteArray buffer(1 << 20, 0);
    bool whole = false;
    Cost cost = cost_of([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        qint64 total = 0;
        while (const qint64 n = file.read(buffer.data(), buffer.size()))
            total += n > 0 ? n : 0;
        benchmark::DoNotOptimize(total);
        whole = total == file.size();
    });
    if (!whole)
        cost.wall_ms = -1;
    return cost;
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
    const double click_Cpu = process_cpu_ms();
    window.findChild<QPushButton *>(QStringLiteral("openMusicBtn"))->click();
    if (track->worker_Count() > 0)
        loop.exec();
    // The timeline asked for its repaint: the event loop paints it.
    for (int pass = 0; pass < 100 && painted.paints == 0; ++pass)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const Clock::time_point drawn = Clock::now();
    const double drawn_Cpu = process_cpu_ms() - click_Cpu;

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
    const Cost read = plain_Read(music_Path);
    if (read.wall_ms < 0) {
        std::printf("the music cannot be read\n");
        return 1;
    }
    std::printf("%.3f %.3f %.3f %.3f %.3f %.3f\n", ms_of(drawn - computation_Start), ms_of(drawn - click), drawn_Cpu,
                ms_of(loaded - click), read.wall_ms, read.cpu_ms);
    return 0;
}

void BM_First_Waveform(benchmark::State &state)
{
    Costs waveforms, clicks, reads;
    QVector<double> playable;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(first_Waveform_Flag), QFileInfo(project_Path).path()});
        const bool finished = child.waitForFinished(120000);
        const QByteArray output = child.readAllStandardOutput().trimmed();
        const QList<QByteArray> figures = output.split(' ');
        if (!finished || child.exitCode() != 0 || figures.size() != 6) {
            std::printf("fresh process: %s\n", output.constData());
            state.SkipWithError("the fresh process failed");
            break;
        }
        // The computation runs from the click on in the process's threads: its processor time is
        // the click's.
        const Cost click{figures.at(1).toDouble(), figures.at(2).toDouble()};
        const Cost waveform{figures.at(0).toDouble(), click.cpu_ms};
        const Cost read{figures.at(4).toDouble(), figures.at(5).toDouble()};
        waveforms.add(waveform);
        clicks.add(click);
        reads.add(read);
        playable.append(figures.at(3).toDouble());
        std::printf("fresh process %d: first waveform drawn %.2f ms / one plain read %.2f ms = %.2f (from the Open "
                    "Music click %.2f ms, CPU %.2f ms: %s; until Play can start, the music in the player, %.2f ms)\n",
                    waveforms.runs(), waveform.wall_ms, read.wall_ms, waveform.wall_ms / read.wall_ms, click.wall_ms,
                    click.cpu_ms, ratio_Text(click, read).constData(), playable.last());
        state.SetIterationTime(waveform.wall_ms / 1e3);
    }
    if (waveforms.empty())
        return;
    std::printf("BM_First_Waveform, %d fresh processes, from the start of the computation until drawn: %s; from the "
                "Open Music click: %s; one plain read in the same processes: %s; the click against it: %s; from the "
                "click until Play can start: %.2f ms (medians)\n",
                waveforms.runs(), waveforms.text().constData(), clicks.text().constData(), reads.text().constData(),
                ratio_Text(clicks.median(), reads.median()).constData(), median(playable));
}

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
     *  cost until drawn, and in computed the time until its last piece, in ms. */
    template <typename Action> Cost until_Drawn(Action action, double *computed = nullptr)
    {
        QEventLoop loop;
        QObject::connect(track, &WaveFile::cue_Show_Sig, &loop, &QEventLoop::quit);
        const Clock::time_point start = Clock::now();
        const Cost cost = cost_of([&] {
            action();
            if (track->worker_Count() > 0)
                loop.exec();
            // The timeline asked for its repaint: the event loop paints what changed.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        });
        if (computed)
            *computed = ms_of(last_Piece - start);
        return cost;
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
    Alternated gains;
    QVector<double> computed;
    for (auto _ : state) {
        double last_Piece = 0;
        gains.run([&] { return music.until_Drawn([&] { music.gain->stepBy(step); }, &last_Piece); },
                  [] { return plain_Read(wav_Path); });
        computed.append(last_Piece);
        step = -step;
    }
    std::printf("BM_Audio_Gain until drawn: %s; until the last piece is computed: %.2f ms (median)\n",
                gains.text("one plain read of the music").constData(), median(computed));
}

void BM_Open_Music(benchmark::State &state)
{
    MusicWindow music;
    Alternated opens;
    for (auto _ : state)
        opens.run([&] { return music.until_Drawn([&] { music.open_Music->click(); }); }, [] { return plain_Read(wav_Path); });
    std::printf("BM_Open_Music until drawn: %s\n", opens.text("one plain read of the music").constData());
}

} // namespace

BENCHMARK(BM_First_Waveform)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Audio_Gain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
BENCHMARK(BM_Open_Music)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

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
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
