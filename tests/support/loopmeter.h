#pragma once
// The main loop judged by its own passes, as a busy machine cannot change them: how many passes
// ran against the passes due in the time watched, the longest pass in the loop thread's CPU time,
// and the most CPU time the loop's thread spent from one pass's start to the next (what a link
// message, a box or a file read between two passes costs the loop). The window's loop timer is
// known by its name, "loop_timer"; the application's timer events are watched, and the loop
// timer's delivered here.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QString>

#include <algorithm>
#include <functional>
#include <time.h>
#include <vector>

class LoopMeter : public QObject
{
public:
    LoopMeter() { QCoreApplication::instance()->installEventFilter(this); }
    ~LoopMeter() override { QCoreApplication::instance()->removeEventFilter(this); }

    /** Starts counting anew from now. */
    void start()
    {
        passes = 0;
        longest_pass = longest_between = 0;
        between.clear();
        pass_times.clear();
        watched.start();
        last_start = stamp();   // what comes before the first pass counts as well
    }

    /** The CPU time the calling thread has spent, ms. */
    static double thread_cpu_ms()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    /** Called after each pass, while what the pass left is still as it left it. */
    void after_each_pass(std::function<void()> call) { after_pass = std::move(call); }

    int passes_run() const { return passes; }
    /** Passes of 10 ms the time since start() holds. */
    int passes_due() const { return int(watched.elapsed() / 10); }
    double longest_pass_cpu_ms() const { return longest_pass; }
    double longest_between_passes_cpu_ms() const { return longest_between; }
    /** How many times the loop's thread spent more than ms of CPU from one pass's start to the
     *  next. A virtual machine under load counts a stop of its processor by the host as CPU time
     *  of the thread it stopped (about 100 ms, once in a second or two): the longest gap alone
     *  may be such a stop; work the program does again and again shows in many gaps. */
    int between_passes_over(double ms) const { return count_over(between, ms); }
    /** The CPU time that share (0-1) of the passes took at most, ms: what passes take, which a
     *  lone stop of the machine does not change. */
    double pass_cpu_ms_of_most(double share) const
    {
        if (pass_times.empty())
            return 0;
        std::vector<double> sorted = pass_times;
        const auto most = sorted.begin() + std::ptrdiff_t(double(sorted.size() - 1) * share);
        std::nth_element(sorted.begin(), most, sorted.end());
        return *most;
    }
    /** How many passes took more than ms of the loop thread's CPU; as between_passes_over(). */
    int passes_over(double ms) const { return count_over(pass_times, ms); }

    QString describe() const
    {
        return QStringLiteral("%1 passes run of %2 due; longest pass %3 ms of CPU, at most %4 ms of CPU from one pass to the next")
            .arg(passes_run())
            .arg(passes_due())
            .arg(longest_pass, 0, 'f', 1)
            .arg(longest_between, 0, 'f', 1);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Timer || !watched.isValid() || object->objectName() != QLatin1String("loop_timer"))
            return false;
        const Stamp pass_start = stamp();
        between.push_back(spent_since(last_start));
        longest_between = std::max(longest_between, between.back());
        last_start = pass_start;
        object->event(event);   // the pass
        pass_times.push_back(spent_since(pass_start));
        longest_pass = std::max(longest_pass, pass_times.back());
        ++passes;
        if (after_pass)
            after_pass();
        return true;
    }

private:
    struct Stamp
    {
        double cpu_ms = 0;
        double wall_ms = 0;
    };
    Stamp stamp() const { return {thread_cpu_ms(), double(watched.nsecsElapsed()) / 1e6}; }
    /** The thread's CPU time since then, but never more than the time that passed: a virtual
     *  machine's CPU clock now and then jumps by a host's slice (100 ms) in no time at all. */
    double spent_since(const Stamp &then) const
    {
        const Stamp now = stamp();
        return std::min(now.cpu_ms - then.cpu_ms, now.wall_ms - then.wall_ms);
    }

    static int count_over(const std::vector<double> &times, double ms)
    {
        return int(std::count_if(times.cbegin(), times.cend(), [ms](double cpu_ms) { return cpu_ms > ms; }));
    }

    QElapsedTimer watched;
    int passes = 0;
    double longest_pass = 0, longest_between = 0;
    Stamp last_start;
    std::vector<double> between;
    std::vector<double> pass_times;
    std::function<void()> after_pass;
};
