#pragma once
// The controller's window shown and running on its own 10 ms loop timer, painted, as on the board.
// The application times every piece of work its event loop does for the program: the loop's passes,
// the paints of the window, and the rest (links, other timers); work of the benchmark's own objects
// (the panel peer's feed) is left out. Each 10 ms period between two pass starts adds up the work
// done in it. The longest passes are kept with what they were doing: the benchmark's note of the
// state, and the program's log lines written during the pass.

#include "benchclock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace controller_bench {

/** The thread's voluntary and involuntary context switches so far. */
inline std::pair<long, long> thread_switches()
{
    rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

inline double thread_cpu_us()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

/** Resident memory of the process in MB. */
inline double resident_mb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

/** A long pass: its times, how often the thread left its core during it (blocked: it waited for
 *  something; preempted: the machine gave the core to another thread), and what it was doing. */
struct LongPass {
    double wall_us = 0, cpu_us = 0, at_s = 0;
    long blocked = 0, preempted = 0;
    QString note;
    QStringList log;
};

/** What a shown run measured. */
struct ShownRun {
    std::vector<double> pass_wall_us, pass_cpu_us, paint_wall_us, period_busy_us;
    std::vector<LongPass> longest;                   ///< longest first
    std::vector<std::pair<double, double>> resident; ///< seconds into the run, MB
    std::vector<std::pair<double, QString>> syncs;   ///< seconds into the run, each "sync" line
    double seconds = 0;
};

/** The QApplication of the controller benchmarks: times its event loop's work while recording. */
class TimedApplication : public QApplication
{
public:
    static constexpr size_t kLongestKept = 10;

    TimedApplication(int &argc, char **argv) : QApplication(argc, argv) { s_instance = this; }
    ~TimedApplication() override { s_instance = nullptr; }

    /** The application once it is whole; nullptr while it is built (Qt logs meanwhile). */
    static TimedApplication *instance() { return s_instance; }

    /** Work for receiver is the benchmark's own and is not counted. */
    void ignore(const QObject *receiver) { m_ignored.insert(receiver); }

    /** Shows window (as the program starts it) and runs the event loop for seconds while recording;
     *  every40ms runs on a timer of its own (the panel peer's frames), note describes the state
     *  of a long pass. */
    ShownRun run_shown(QWidget &window, double seconds, const std::function<void()> &every40ms,
                       const std::function<QString()> &note)
    {
        ShownRun run;
        m_run = &run;
        m_note = note;
        m_log.clear();
        m_last_pass_start = -1;
        m_period_busy = 0;
        QTimer feed;
        feed.setTimerType(Qt::PreciseTimer);
        ignore(&feed);
        QObject::connect(&feed, &QTimer::timeout, [&] {
            if (every40ms)
                every40ms();
            if (m_clock.elapsed() >= qint64(run.resident.size()) * 10000)
                run.resident.emplace_back(m_clock.elapsed() / 1000.0, resident_mb());
        });
        QEventLoop loop;
        QTimer end;
        ignore(&end);
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (!window.isVisible())
            window.showFullScreen();
        m_clock.start();
        m_recording = true;
        feed.start(40);
        end.start(int(seconds * 1000));
        loop.exec();
        m_recording = false;
        run.seconds = m_clock.elapsed() / 1000.0;
        run.resident.emplace_back(run.seconds, resident_mb());
        m_run = nullptr;
        return run;
    }

    /** A log line written while recording: kept with the pass it was written in; every
     *  resynchronisation to the time code ("sync") is kept with its time as well. */
    void log_line(const QString &text)
    {
        if (!m_recording)
            return;
        if (text.startsWith(QLatin1String("sync ")))
            m_run->syncs.emplace_back(m_clock.elapsed() / 1000.0, text);
        if (m_in_pass && m_log.size() < 20)
            m_log << text;
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!m_recording || m_depth > 0 || m_ignored.contains(receiver))
            return nested_notify(receiver, event);
        const bool pass = event->type() == QEvent::Timer && is_loop_timer(receiver);
        const bool paint = event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint;
        const double start_us = double(m_clock.nsecsElapsed()) / 1e3;
        const double cpu_start = thread_cpu_us();
        const std::pair<long, long> switches_start = pass ? thread_switches() : std::pair<long, long>();
        if (pass) {
            if (m_last_pass_start >= 0)
                m_run->period_busy_us.push_back(m_period_busy);
            m_period_busy = 0;
            m_last_pass_start = start_us;
            m_in_pass = true;
            m_log.clear();
        }
        const bool result = nested_notify(receiver, event);
        const double wall = double(m_clock.nsecsElapsed()) / 1e3 - start_us;
        m_period_busy += wall;
        if (pass) {
            m_in_pass = false;
            const double cpu = thread_cpu_us() - cpu_start;
            const std::pair<long, long> switches = thread_switches();
            m_run->pass_wall_us.push_back(wall);
            m_run->pass_cpu_us.push_back(cpu);
            keep_if_long({wall, cpu, start_us / 1e6, switches.first - switches_start.first,
                          switches.second - switches_start.second, QString(), QStringList()});
        } else if (paint) {
            m_run->paint_wall_us.push_back(wall);
        }
        return result;
    }

private:
    bool nested_notify(QObject *receiver, QEvent *event)
    {
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        return result;
    }

    /** The window's loop timer is named "loop_timer". */
    bool is_loop_timer(QObject *receiver)
    {
        if (!m_loop_timer && receiver->objectName() == QLatin1String("loop_timer"))
            m_loop_timer = receiver;
        return receiver == m_loop_timer;
    }

    void keep_if_long(LongPass pass)
    {
        std::vector<LongPass> &longest = m_run->longest;
        if (longest.size() == kLongestKept && pass.wall_us <= longest.back().wall_us)
            return;
        pass.note = m_note ? m_note() : QString();
        pass.log = m_log;
        longest.insert(std::upper_bound(longest.begin(), longest.end(), pass,
                                        [](const LongPass &a, const LongPass &b) { return a.wall_us > b.wall_us; }),
                       pass);
        if (longest.size() > kLongestKept)
            longest.pop_back();
    }

    static inline TimedApplication *s_instance = nullptr;
    ShownRun *m_run = nullptr;
    std::function<QString()> m_note;
    QSet<const QObject *> m_ignored;
    QObject *m_loop_timer = nullptr;
    QElapsedTimer m_clock;
    QStringList m_log;
    double m_last_pass_start = -1;
    double m_period_busy = 0;
    int m_depth = 0;
    bool m_recording = false;
    bool m_in_pass = false;
};

inline TimedApplication *timed_app()
{
    return TimedApplication::instance();
}

/** A message handler for the benchmarks: debug lines are kept with the pass that wrote them
 *  (a pass's log), everything else goes to stderr. */
inline void keep_log_lines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    if (TimedApplication *app = timed_app())
        app->log_line(text);
}

/** The median, 99th and 99.9th percentile and the longest of times. */
struct Spread {
    double median = 0, p99 = 0, p999 = 0, max = 0;
};

inline Spread spread_of(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) { return times.at(std::min(times.size() - 1, size_t(share * double(times.size())))); };
    return {at(0.5), at(0.99), at(0.999), times.back()};
}

inline void print_spread(const char *what, const Spread &run, const Spread &floor)
{
    std::printf("  %s: median %.1f us (floor %.1f, x%.2f), p99 %.1f us (floor %.1f, x%.2f), "
                "p99.9 %.1f us (floor %.1f, x%.2f), max %.1f us (floor %.1f, x%.2f)\n",
                what, run.median, floor.median, run.median / floor.median, run.p99, floor.p99, run.p99 / floor.p99,
                run.p999, floor.p999, run.p999 / floor.p999, run.max, floor.max, run.max / floor.max);
}

/** The figures of run against floor (the same window on a lighter page, same process), then the
 *  longest passes and the resident memory over the run. */
inline void print_shown_run(const char *what, const ShownRun &run, const ShownRun &floor)
{
    std::printf("%s: %.1f s shown on its timer, %zu passes, %zu paints; floor: %.1f s, %zu passes\n", what,
                run.seconds, run.pass_wall_us.size(), run.paint_wall_us.size(), floor.seconds,
                floor.pass_wall_us.size());
    print_spread("pass", spread_of(run.pass_wall_us), spread_of(floor.pass_wall_us));
    print_spread("pass on the thread's CPU clock", spread_of(run.pass_cpu_us), spread_of(floor.pass_cpu_us));
    print_spread("paint", spread_of(run.paint_wall_us), spread_of(floor.paint_wall_us));
    print_spread("work in a 10 ms period", spread_of(run.period_busy_us), spread_of(floor.period_busy_us));
    std::printf("  longest passes:\n");
    for (const LongPass &pass : run.longest) {
        std::printf("    %.1f us (CPU %.1f us; blocked %ld, preempted %ld times) at %.1f s: %s\n", pass.wall_us,
                    pass.cpu_us, pass.blocked, pass.preempted, pass.at_s, qPrintable(pass.note));
        for (const QString &line : pass.log)
            std::printf("      log: %s\n", qPrintable(line));
    }
    std::printf("  %zu resynchronisations to the time code (\"sync\" lines)%s\n", run.syncs.size(),
                run.syncs.empty() ? "" : ":");
    for (const auto &[at_s, line] : run.syncs)
        std::printf("    at %.1f s: %s\n", at_s, qPrintable(line));
    if (run.resident.empty())
        return;
    const auto peak = std::max_element(run.resident.begin(), run.resident.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    // Growth over the second half of the run, after start-up and first-touch allocations.
    const auto &half = run.resident.at(run.resident.size() / 2);
    const auto &last = run.resident.back();
    const double minutes = (last.first - half.first) / 60.0;
    std::printf("  resident memory: %.1f MB at the start, %.1f MB at the end, peak %.1f MB; "
                "%.3f MB a minute over the second half (%.1f min)\n",
                run.resident.front().second, last.second, peak->second,
                minutes > 0 ? (last.second - half.second) / minutes : 0.0, minutes);
    std::fflush(stdout);
}

/** Seconds of a shown run: the default, or --minutes=M (fractions allowed) from the arguments. */
inline double run_seconds(int argc, char **argv, double default_seconds)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--minutes="))
            return std::max(0.1, arg.mid(10).toDouble()) * 60;
    }
    return default_seconds;
}

} // namespace controller_bench
