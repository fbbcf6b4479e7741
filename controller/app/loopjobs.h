#pragma once
// Work beside the main loop, in one shape: a job with a key runs on a worker thread, and a later
// pass takes its result (take()). Jobs of one key run one at a time, so that a file one key writes
// has one writer. A newer job of a key takes the place of the one that waits to start; the one that
// runs is told to stop and its result dropped, unless the key lets it end first. A key may pace its
// starts. Quitting (finish()) stops every job within a bound, after running to its end what must
// be written. A job logs nothing on its thread: what it writes through LogLine (hw/logline.h) is
// logged when its result is taken.

#include <QElapsedTimer>
#include <QMap>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

/** What a job is told while it runs: whether its result is still wanted. */
class JobStop
{
public:
    /** True once the job is superseded or dropped, or the program ends: a long job looks now and
     *  then and returns early with anything. */
    bool requested() const { return flag->load(std::memory_order_relaxed); }
    /** requested() as a function, for readers that take one. */
    std::function<bool()> as_function() const
    {
        return [flag = flag] { return flag->load(std::memory_order_relaxed); };
    }

private:
    friend class LoopJobs;
    explicit JobStop(std::shared_ptr<const std::atomic_bool> flag)
        : flag(std::move(flag))
    {
    }
    std::shared_ptr<const std::atomic_bool> flag;
};

/** How the jobs of one key behave. */
struct JobRules
{
    /** Least time between the starts of two jobs of the key, ms of the machine's monotonic clock
     *  (what it spares is the machine's time, whatever the show's clock does). */
    qint64 pace_ms = 0;
    /** A newer job stops the one that runs, whose result is dropped; false: the one that runs ends
     *  first, its result is taken, and the newer one follows. */
    bool newer_stops_running = true;
    /** At quit the newest job of the key still runs to its end, within the bound (a file that must
     *  be written); false: it is stopped and its result dropped. */
    bool runs_at_quit = false;

    /** These rules, the starts at least ms apart. */
    JobRules paced(qint64 ms) const
    {
        JobRules rules = *this;
        rules.pace_ms = ms;
        return rules;
    }
    /** These rules, a newer job following the one that runs once it has ended. */
    JobRules one_after_another() const
    {
        JobRules rules = *this;
        rules.newer_stops_running = false;
        return rules;
    }
    /** These rules, the newest job still run at quit. */
    JobRules kept_at_quit() const
    {
        JobRules rules = *this;
        rules.runs_at_quit = true;
        return rules;
    }
};

/** A kind of job beside the loop: its name and the rules that all its jobs keep. The program's
 *  keys are named constants beside the code that asks for their jobs. */
class JobKey
{
public:
    explicit JobKey(QString name, const JobRules &rules = {})
        : key_name(std::move(name))
        , key_rules(rules)
    {
    }
    /** The key of one of several jobs alike (a cue key's picture, a theme's picture): the same
     *  rules, a name of its own. */
    JobKey of(const QString &which) const { return JobKey(key_name + QLatin1Char(' ') + which, key_rules); }

    const QString &name() const { return key_name; }
    const JobRules &rules() const { return key_rules; }

private:
    QString key_name;
    JobRules key_rules;
};

class LoopJobs
{
public:
    /** The longest quitting waits for the jobs, ms. */
    static constexpr int QuitBoundMs = 1000;

    LoopJobs();
    /** finish() */
    ~LoopJobs();
    LoopJobs(const LoopJobs &) = delete;
    LoopJobs &operator=(const LoopJobs &) = delete;

    /**
     * Runs work(const JobStop &) beside the loop as the newest job of key; a later take() logs the
     * lines it wrote and hands what it returned to taken (taken() for none) on the loop's thread,
     * unless the job was superseded or dropped. work runs on another thread: it takes what it needs by value and
     * touches nothing of the loop's.
     */
    template <typename Work, typename Taken>
    void run(const JobKey &key, Work work, Taken taken);

    /** The job of key that waits is dropped, and the one that runs is told to stop; no result of
     *  either is taken. The next job of key starts once the stopped one has ended. */
    void drop(const JobKey &key);

    /** True from run() until the newest job of key was taken or dropped. */
    bool busy(const JobKey &key) const;
    /** True while a job of key runs on a worker and has not ended. */
    bool working(const JobKey &key) const;
    /** True while no job of any key waits or runs. */
    bool idle() const;

    /** Once a pass: hands the results of the jobs that ended to their takers, and starts the jobs
     *  that wait, as far as their keys' paces allow. */
    void take();
    /** As take() for the one key whose result the loop wants sooner than the next take(): its
     *  ended job is handed over, its waiting one started. */
    void take(const JobKey &key);

    /**
     * Before the program ends: the jobs of the keys that run at quit run to their end (one that
     * waits starts now, whatever its pace), every other one is told to stop, and no result is
     * taken. Returns within bound_ms; false when a job had not ended by then (it is left to end
     * on its own, its result dropped, and the jobs then start afresh).
     */
    bool finish(int bound_ms = QuitBoundMs);

private:
    struct Shared;
    struct State;

    /** One job: its work for the worker, and the loop's hand-over of its result. */
    struct Job
    {
        std::function<void(const JobStop &)> work;
        std::function<void()> hand_over;
    };
    struct Running
    {
        std::shared_ptr<State> state;
        std::function<void()> hand_over;
    };
    struct Key
    {
        JobRules rules;
        std::optional<Job> waiting;
        std::optional<Running> running;
        QElapsedTimer since_start;   // invalid before the first start
    };

    /** A worker: runs the tasks as they come until the jobs close. */
    static void work_on(const std::shared_ptr<Shared> &shared);
    void add(const JobKey &key, Job job);
    void start(Key &key);
    bool pace_allows(const Key &key) const;
    /** Takes the ended jobs off their keys (every key, or *only); the hand-overs of those not stopped go to handed. */
    void take_ended(std::vector<std::function<void()>> *handed, const QString *only);
    /** take() for every key, or for *only. */
    void take_keys(const QString *only);
    void forget_idle_keys();

    std::shared_ptr<Shared> shared;
    QMap<QString, Key> keys;
};

/** The jobs of the program's loop. */
LoopJobs &loop_jobs();

template <typename Work, typename Taken>
void LoopJobs::run(const JobKey &key, Work work, Taken taken)
{
    using Result = std::invoke_result_t<Work &, const JobStop &>;
    if constexpr (std::is_void_v<Result>) {
        add(key, {[work = std::move(work)](const JobStop &stop) mutable { work(stop); }, std::move(taken)});
    } else {
        // Written by the worker, read by the loop once the job has ended.
        auto result = std::make_shared<std::optional<Result>>();
        add(key,
            {[work = std::move(work), result](const JobStop &stop) mutable { result->emplace(work(stop)); },
             [taken = std::move(taken), result]() mutable { taken(std::move(**result)); }});
    }
}
