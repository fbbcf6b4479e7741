// The editor left alone, as a designer leaves it between edits: a fresh editor process shows its
// window on the start page, nothing plays and no MIDI port is open, and for a minute it is left in
// peace (from a few seconds after its first paint); then the same with a saved show opened (Open
// Project: a thousand cues over ten minutes, devices and music), left on its editing page, and that
// show once more after its preview played a few seconds into the music and was stopped. What
// the whole process uses meanwhile is set beside a plain Qt window of the same size left as long in
// a process of its own; they take turns, the plain window first. Goal: the editor's idle processor
// time within 1.2 times the plain window's. A plain window runs nothing once painted, so that its
// minute is none: then there is no ratio, and each editor's own figure a minute is printed with
// that reason. Each process's time from its launch to its first paint is printed too, and the
// first minute beside the medians.
//
// An idle window runs for less than the kernel's 10 ms tick in a minute, so the processor time is
// the process's own processor clock, in ns, which keeps what threads that ended meanwhile ran. Each
// thread's share (the first field of its schedstat) and wake-ups (its context switches) are printed
// beside it by name, and their sum with the tick count as cross-checks: a thread that ends during
// the minute is in the sum with what it had done when last looked at, a second before.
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
#include "gui/cuegui.h"
#include "model/cutsaves.h"
#include "model/globals.h"
#include "shell/freedmemory.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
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

/** Runs the events until done() holds, for at most a minute; whether it held. */
template <typename Done> bool events_Until(Done done)
{
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return done();
}

/** Plays the opened show with Play until it is a few seconds into its music and cues, then stops
 *  it with Stop, which takes it back to the music's start; whether it played and stopped. */
bool play_And_Stop(MainWindow &window)
{
    const CueGui *timeline = window.findChild<CueGui *>();
    const int start_Ms = timeline->play_Ms();
    window.findChild<QPushButton *>(QStringLiteral("MusicPlayBtn"))->click();
    if (!events_Until([&] { return timeline->play_Ms() > start_Ms + 3000; }))
        return false;
    window.findChild<QPushButton *>(QStringLiteral("MusicStopBtn"))->click();
    return events_Until([&] { return timeline->play_Ms() <= start_Ms + 1000; });
}

/** The window side: the editor's window as its program starts it ("editor"), the same with a saved
 *  show opened ("show"), that show played and stopped ("played"), or a plain window of the size
 *  given ("plain WxH"); it prints "shown W H" once its window is painted, then idles until its
 *  standard input closes. */
int idle_Window(int argc, char **argv, const QByteArray &kind)
{
    start_As_The_Editor();
    WorkFolder work;
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    const bool with_Show = kind == "show" || kind == "played";
    if (kind == "editor" || with_Show) {
        remove_Cut_Saves();
        window = std::make_unique<MainWindow>();
    } else {
        const QList<QByteArray> size = kind.mid(6).split('x');
        window = std::make_unique<QWidget>();
        window->resize(size.value(0).toInt(), size.value(1).toInt());
    }
    window->show();
    if (with_Show) {
        auto &editor = static_cast<MainWindow &>(*window);
        if (!open_Show(editor, write_Show(QDir::currentPath())) || (kind == "played" && !play_And_Stop(editor)))
            return 1;
    }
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

/** One thread of a process so far: its name, its context switches, voluntary and forced, and the
 *  time it has run on a processor (the first field of its schedstat), in ns. */
struct ThreadUse {
    QByteArray name;
    qint64 switches = 0;
    qint64 cpu_Ns = 0;
};

/** Every live thread of a process now, by thread id. */
QHash<QString, ThreadUse> threads_Of(qint64 pid)
{
    QHash<QString, ThreadUse> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (!status.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
            continue;
        ThreadUse &thread = threads[task];
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
            if (line.startsWith("Name:"))
                thread.name = value;
            else if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                thread.switches += value.toLongLong();
        }
        thread.cpu_Ns = schedstat.readAll().split(' ').value(0).toLongLong();
    }
    return threads;
}

/** A process's threads over a while, looked at once a second: a thread that ends meanwhile keeps
 *  what it had when last seen (what it did in its last second is missed here, not in the process's
 *  own clock), one that starts counts from nothing. */
class ThreadLooks
{
public:
    explicit ThreadLooks(qint64 pid) : pid(pid), first(threads_Of(pid)), last(first) {}
    void look()
    {
        const QHash<QString, ThreadUse> now = threads_Of(pid);
        for (auto thread = now.cbegin(); thread != now.cend(); ++thread)
            last[thread.key()] = thread.value();
        for (auto thread = last.cbegin(); thread != last.cend(); ++thread)
            if (!now.contains(thread.key()))
                ended.insert(thread.key());
    }
    /** The threads that ended since the first look. */
    int ended_Count() const { return ended.size(); }
    qint64 wakeups() const
    {
        qint64 total = 0;
        for (const ThreadUse &thread : changes())
            total += thread.switches;
        return total;
    }
    double cpu_Ms() const
    {
        qint64 total = 0;
        for (const ThreadUse &thread : changes())
            total += thread.cpu_Ns;
        return double(total) / 1e6;
    }
    /** The threads that ran or woke meanwhile, by name, the busiest first: "QXcbEventQueue 1.20 ms 61 w". */
    QByteArray busiest() const
    {
        QHash<QByteArray, ThreadUse> named;
        for (const ThreadUse &thread : changes()) {
            ThreadUse &sum = named[thread.name];
            sum.switches += thread.switches;
            sum.cpu_Ns += thread.cpu_Ns;
        }
        QList<std::pair<QByteArray, ThreadUse>> ranked;
        for (auto thread = named.cbegin(); thread != named.cend(); ++thread)
            if (thread->switches > 0 || thread->cpu_Ns > 0)
                ranked.append({thread.key(), thread.value()});
        std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second.cpu_Ns > b.second.cpu_Ns; });
        QByteArray text;
        for (const auto &thread : ranked)
            text += QStringLiteral("%1%2 %3 ms %4 w")
                        .arg(text.isEmpty() ? QString() : QStringLiteral(", "), QString::fromUtf8(thread.first))
                        .arg(double(thread.second.cpu_Ns) / 1e6, 0, 'f', 2)
                        .arg(thread.second.switches)
                        .toUtf8();
        return text.isEmpty() ? QByteArray("none") : text;
    }

private:
    /** What each thread did since the first look, up to its last. */
    QList<ThreadUse> changes() const
    {
        QList<ThreadUse> done;
        for (auto thread = last.cbegin(); thread != last.cend(); ++thread) {
            const ThreadUse before = first.value(thread.key());
            done.append({thread->name, thread->switches - before.switches, thread->cpu_Ns - before.cpu_Ns});
        }
        return done;
    }

    qint64 pid;
    QHash<QString, ThreadUse> first;
    QHash<QString, ThreadUse> last;
    QSet<QString> ended;
};

/** One idle minute of a fresh process of kind. */
struct IdleRun {
    Cost idle;           ///< wall time left alone and the process's processor time meanwhile
    double wakeups_Per_Second = 0;
    double threads_Cpu_Ms = 0;   ///< the threads' own processor times summed, as a cross-check
    double tick_Cpu_Ms = 0;      ///< the process's processor time in the kernel's ticks, as a cross-check
    QByteArray threads;          ///< what each thread did meanwhile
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
        const qint64 pid = child.processId();
        const double cpu_Before = exact_Cpu_Ms_Of(pid);
        const double ticks_Before = cpu_Ms_Of(pid);
        ThreadLooks threads(pid);
        const auto start = std::chrono::steady_clock::now();
        for (int second = 0; second < seconds; ++second) {
            QThread::sleep(1);
            threads.look();
        }
        run.idle = {ms_since(start), exact_Cpu_Ms_Of(pid) - cpu_Before};
        run.tick_Cpu_Ms = cpu_Ms_Of(pid) - ticks_Before;
        run.threads_Cpu_Ms = threads.cpu_Ms();
        run.wakeups_Per_Second = double(threads.wakeups()) * 1000.0 / run.idle.wall_ms;
        run.threads = threads.busiest();
        std::printf("  %s: %.1f s, CPU %.2f ms (its threads' own %.2f ms, %d ended meanwhile; in ticks %.0f ms), %.2f "
                    "wake-ups/s; %s\n",
                    kind.constData(), run.idle.wall_ms / 1000, run.idle.cpu_ms, run.threads_Cpu_Ms, threads.ended_Count(),
                    run.tick_Cpu_Ms, run.wakeups_Per_Second, run.threads.constData());
        std::fflush(stdout);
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
    Minutes played("played");
    Minutes plain_Window(plain);
    const auto all_Ok = [&] { return editor.ok && with_Show.ok && played.ok && plain_Window.ok; };
    Alternated idle, show_Idle, played_Idle;
    for (int run = 0; run < runs && all_Ok(); ++run) {
        const Cost floor = plain_Window.next(seconds);
        for (Alternated *minutes : {&idle, &show_Idle, &played_Idle})
            minutes->floor.add(floor);
        idle.action.add(editor.next(seconds));
        show_Idle.action.add(with_Show.next(seconds));
        played_Idle.action.add(played.next(seconds));
    }
    if (!all_Ok())
        return 1;
    std::printf("window %d x %d\n", sizing.size.width(), sizing.size.height());
    const auto first_Minute = [](const char *name, const IdleRun &first) {
        std::printf("  %s: %.1f s, CPU %.2f ms, %.2f wake-ups/s\n", name, first.idle.wall_ms / 1000, first.idle.cpu_ms,
                    first.wakeups_Per_Second);
    };
    const char *const editor_Name = "editor";
    const char *const show_Name = "editor with a show opened";
    const char *const played_Name = "editor with the show played and stopped";
    std::printf("first minute of a fresh process:\n");
    first_Minute(editor_Name, editor.first);
    first_Minute(show_Name, with_Show.first);
    first_Minute(played_Name, played.first);
    first_Minute("plain window", plain_Window.first);
    std::printf("idle minute: %s %s\n", editor_Name, idle.text("plain window of the same size").constData());
    std::printf("idle minute: %s %s\n", show_Name, show_Idle.text("plain window of the same size").constData());
    std::printf("idle minute: %s %s\n", played_Name, played_Idle.text("plain window of the same size").constData());
    std::printf("wake-ups per second, medians: %s %.2f, %s %.2f, %s %.2f, plain window %.2f\n", editor_Name,
                median(editor.wakeups), show_Name, median(with_Show.wakeups), played_Name, median(played.wakeups),
                median(plain_Window.wakeups));
    std::printf("launch to first paint, medians: %s %.0f ms, %s %.0f ms, %s %.0f ms, plain window %.0f ms\n", editor_Name,
                median(editor.first_Paints), show_Name, median(with_Show.first_Paints), played_Name,
                median(played.first_Paints), median(plain_Window.first_Paints));
    const auto per_Minute = [](const Cost &cost) { return cost.cpu_ms * 60000 / cost.wall_ms; };
    const auto goal = [&](const char *name, const Alternated &minutes) {
        const double cpu_Ms = per_Minute(minutes.action.median());
        const double floor_Ms = per_Minute(minutes.floor.median());
        if (floor_Ms > 0)
            std::printf("%s: idle CPU ratio %.2f, %.3f ms against %.3f ms a minute (goal 1.2 or less)\n", name,
                        cpu_Ms / floor_Ms, cpu_Ms, floor_Ms);
        else
            std::printf("%s: idle CPU %.3f ms a minute against none: no ratio, as the plain window runs nothing once "
                        "painted; within 1.2 times none is none, goal %s\n",
                        name, cpu_Ms, cpu_Ms > 0 ? "not met" : "met");
    };
    goal(editor_Name, idle);
    goal(show_Name, show_Idle);
    goal(played_Name, played_Idle);
    std::printf("load average at the end: %s\n", load_Average().constData());
    return 0;
}
