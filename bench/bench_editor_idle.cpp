// The editor left alone, as a designer leaves it between edits: a fresh editor process shows its
// window on the start page, nothing plays and no MIDI port is open, and for a minute it is left in
// peace (from a few seconds after its first paint); then the same with a saved show opened (Open
// Project: a thousand cues over ten minutes, devices and music), left on its editing page. What
// the whole process uses meanwhile, every thread's processor time and wake-ups (the context
// switches of its threads, from /proc), is set beside a plain Qt window of the same size left as
// long in a process of its own; they take turns, the plain window first. Goal: the editor's idle
// processor time within 1.2 times the plain window's. Each process's time from its launch to its
// first paint is printed too, and the first minute beside the medians.
//
//   bench_editor_idle [--runs=N] [--seconds=S]   (N minutes of each, default 3; S seconds each, default 60)
//
// The windows use the platform QT_QPA_PLATFORM names (offscreen when unset); under Xvfb with xcb
// they meet an X server as on a desktop.

#include "alternated.h"
#include "benchclock.h"
#include "childcpu.h"
#include "editorbench.h"
#include "showproject.h"
#include "tests/testseams.h"
#include "tests/wavfixture.h"

#include "gui/addcue.h"
#include "model/cutsaves.h"
#include "model/globals.h"
#include "shell/freedmemory.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

const char child_Flag[] = "--idle-window";
// After its first paint a window finishes its start (fonts, the first frames of its threads)
// before it is left alone.
constexpr int settle_Seconds = 5;
constexpr int show_Cues = 1000;
constexpr int show_Ms = 10 * 60 * 1000;

/** Writes a saved show into folder, its music in the project's "download" folder as the editor
 *  keeps it; gives the project file's path. */
QString write_Show(const QString &folder)
{
    const QString music = folder + QStringLiteral("/download/music.wav");
    QByteArray samples;
    for (int i = 0; i < 8000 * 60; ++i)
        samples += le16(quint16((i * 37) % 20000 - 10000));
    if (!QDir(folder).mkpath(QStringLiteral("download")) || !write_Wav(music, WavSpec(), samples))
        qFatal("cannot write %s", qPrintable(music));
    music_Path = music;
    const QString path = folder + QStringLiteral("/show.pro");
    show_project::write(path, show_Cues, show_Ms);
    music_Path.clear();
    return path;
}

/** Opens the show at path as a designer does, with Open Project, and waits until it is read. */
bool open_Show(MainWindow &window, const QString &path)
{
    PrintingPresenter presenter;
    FakeFilePicker picker;
    picker.answer = path;
    window.findChild<QAction *>(QStringLiteral("actionOpen_Project"))->trigger();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return window.findChild<AddCue *>()->cue_List.size() == show_Cues;
}

/** The window side: the editor's window as its program starts it ("editor"), the same with a saved
 *  show opened ("show"), or a plain window of the size given ("plain WxH"); it prints "shown W H"
 *  once its window is painted, then idles until its standard input closes. */
int idle_Window(int argc, char **argv, const QByteArray &kind)
{
    start_As_The_Editor();
    WorkFolder work;
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (kind == "editor" || kind == "show") {
        remove_Cut_Saves();
        window = std::make_unique<MainWindow>();
    } else {
        const QList<QByteArray> size = kind.mid(6).split('x');
        window = std::make_unique<QWidget>();
        window->resize(size.value(0).toInt(), size.value(1).toInt());
    }
    window->show();
    if (kind == "show" && !open_Show(*static_cast<MainWindow *>(window.get()), write_Show(QDir::currentPath())))
        return 1;
    QSocketNotifier ended(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&ended, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    // After the first paint of the shown window.
    QTimer::singleShot(0, window.get(), [&window] {
        window->repaint();
        std::printf("shown %d %d\n", window->width(), window->height());
        std::fflush(stdout);
    });
    return app.exec();
}

/** The context switches, voluntary and forced, of each thread of a process now. */
QHash<QString, qint64> switches_Of(qint64 pid)
{
    QHash<QString, qint64> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                threads[task] += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return threads;
}

/** A process's wake-ups over a while, looked at once a second: a thread that ends meanwhile
 *  keeps what it had when last seen, one that starts counts from nothing. */
class Wakeups
{
public:
    explicit Wakeups(qint64 pid) : pid(pid), first(switches_Of(pid)), last(first) {}
    void look()
    {
        const QHash<QString, qint64> now = switches_Of(pid);
        for (auto thread = now.cbegin(); thread != now.cend(); ++thread)
            last[thread.key()] = thread.value();
    }
    qint64 count() const
    {
        qint64 total = 0;
        for (auto thread = last.cbegin(); thread != last.cend(); ++thread)
            total += thread.value() - first.value(thread.key());
        return total;
    }

private:
    qint64 pid;
    QHash<QString, qint64> first;
    QHash<QString, qint64> last;
};

/** One idle minute of a fresh process of kind. */
struct IdleRun {
    Cost idle;           ///< wall time left alone and the process's processor time meanwhile
    double wakeups_Per_Second = 0;
    double first_Paint_Ms = -1;  ///< from the launch to the window's first paint
    QSize size;
    bool ok = false;
};

IdleRun idle_Run(const QByteArray &kind, int seconds)
{
    IdleRun run;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto launched = std::chrono::steady_clock::now();
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(child_Flag), QString::fromLatin1(kind)});
    QByteArray output;
    while (!output.contains('\n') && child.waitForReadyRead(60000))
        output += child.readAllStandardOutput();
    const QList<QByteArray> shown = output.trimmed().split(' ');
    if (shown.size() == 3 && shown.first() == "shown") {
        run.first_Paint_Ms = ms_since(launched);
        run.size = QSize(shown.at(1).toInt(), shown.at(2).toInt());
        QThread::sleep(settle_Seconds);
        const double cpu_Before = cpu_Ms_Of(child.processId());
        Wakeups wakeups(child.processId());
        const auto start = std::chrono::steady_clock::now();
        for (int second = 0; second < seconds; ++second) {
            QThread::sleep(1);
            wakeups.look();
        }
        run.idle = {ms_since(start), cpu_Ms_Of(child.processId()) - cpu_Before};
        run.wakeups_Per_Second = double(wakeups.count()) * 1000.0 / run.idle.wall_ms;
        run.ok = true;
    } else {
        std::fprintf(stderr, "the %s window did not show: %s\n", kind.constData(), output.constData());
    }
    child.closeWriteChannel();
    if (!child.waitForFinished(10000)) {
        child.kill();
        child.waitForFinished(10000);
    }
    return run;
}

QByteArray load_Average()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("unknown");
}

int option(int argc, char **argv, const char *name, int fallback)
{
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return std::atoi(argv[i] + length + 1);
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], child_Flag) == 0)
        return idle_Window(argc, argv, argv[2]);
    QCoreApplication app(argc, argv);
    const int runs = qMax(1, option(argc, argv, "--runs", 3));
    const int seconds = qMax(1, option(argc, argv, "--seconds", 60));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::printf("idle editor against a plain window, %d runs of %d s each, platform %s; load average at the start: %s\n",
                runs, seconds, qgetenv("QT_QPA_PLATFORM").constData(), load_Average().constData());

    // The plain window takes the size the editor's window shows at.
    const IdleRun sizing = idle_Run("editor", 0);
    if (!sizing.ok)
        return 1;
    const QByteArray plain = "plain " + QByteArray::number(sizing.size.width()) + 'x' + QByteArray::number(sizing.size.height());

    /** The idle minutes of one kind of window: the first, the wake-ups and first paints of all. */
    struct Minutes {
        explicit Minutes(QByteArray kind) : kind(std::move(kind)) {}
        QByteArray kind;
        IdleRun first;
        QVector<double> wakeups, first_Paints;
        bool ok = true;
        Cost next(int seconds)
        {
            const IdleRun minute = idle_Run(kind, seconds);
            ok = ok && minute.ok;
            if (wakeups.isEmpty())
                first = minute;
            wakeups.append(minute.wakeups_Per_Second);
            first_Paints.append(minute.first_Paint_Ms);
            return minute.idle;
        }
    };
    Minutes editor("editor");
    Minutes with_Show("show");
    Minutes plain_Window(plain);
    Alternated idle, show_Idle;
    for (int run = 0; run < runs && editor.ok && with_Show.ok && plain_Window.ok; ++run) {
        const Cost floor = plain_Window.next(seconds);
        idle.floor.add(floor);
        idle.action.add(editor.next(seconds));
        show_Idle.floor.add(floor);
        show_Idle.action.add(with_Show.next(seconds));
    }
    if (!editor.ok || !with_Show.ok || !plain_Window.ok)
        return 1;
    std::printf("window %d x %d\n", sizing.size.width(), sizing.size.height());
    const auto first_Minute = [](const char *name, const IdleRun &first) {
        std::printf("  %s: %.1f s, CPU %.1f ms, %.1f wake-ups/s\n", name, first.idle.wall_ms / 1000, first.idle.cpu_ms,
                    first.wakeups_Per_Second);
    };
    std::printf("first minute of a fresh process:\n");
    first_Minute("editor", editor.first);
    first_Minute("editor with a show opened", with_Show.first);
    first_Minute("plain window", plain_Window.first);
    std::printf("idle minute: editor %s\n", idle.text("plain window of the same size").constData());
    std::printf("idle minute: editor with a show opened %s\n", show_Idle.text("plain window of the same size").constData());
    std::printf("wake-ups per second, medians: editor %.1f, editor with a show opened %.1f, plain window %.1f\n",
                median(editor.wakeups), median(with_Show.wakeups), median(plain_Window.wakeups));
    std::printf("launch to first paint, medians: editor %.0f ms, editor with the show opened %.0f ms, plain window %.0f ms\n",
                median(editor.first_Paints), median(with_Show.first_Paints), median(plain_Window.first_Paints));
    // The kernel counts processor time in ticks: a window that uses none in a minute has no ratio.
    const double tick_Ms = 1000.0 / double(sysconf(_SC_CLK_TCK));
    const double floor_Ms = idle.floor.median().cpu_ms;
    const auto goal = [&](const char *name, const Alternated &minutes) {
        const double cpu_Ms = minutes.action.median().cpu_ms;
        if (floor_Ms >= tick_Ms)
            std::printf("%s: idle CPU ratio %.2f (goal 1.2 or less)\n", name, cpu_Ms / floor_Ms);
        else
            std::printf("%s: the plain window used less than one %.0f ms tick, the editor %.0f ms in %d s (goal 1.2 "
                        "times the plain window's)\n",
                        name, tick_Ms, cpu_Ms, seconds);
    };
    goal("editor", idle);
    goal("editor with a show opened", show_Idle);
    std::printf("load average at the end: %s\n", load_Average().constData());
    return 0;
}
