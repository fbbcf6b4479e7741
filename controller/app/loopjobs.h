#pragma once
// Work beside the main loop, in one shape: a job with a key runs on a worker thread, and the loop
// takes its result in a later pass (take(), once a pass). Jobs of one key run one at a time, so
// that a file one key writes has one writer. A newer job of a key takes the place of the one that
// waits to start; the one that runs is told to stop and its result dropped, unless the key lets it
// end first. A result is handed over only for what the key was last asked for. A key may pace its
// starts, and may have a worker of its own that no other key's jobs can hold up (the running
// show's reads). Quitting (finish()) stops every job within a bound, after running to its end what
// must be written. A job logs nothing on its thread: what it writes through LogLine
// (hw/logline.h) is logged when its result is taken.

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

/** What a job is told while it runs: whether its result is still wanted. */
class JobStop
{
public:
    /** True once the job is superseded or dropped, or the program ends: a long job looks at least
     *  every 50 ms of its work and returns early with anything. */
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

/** JobStop::requested() of the job that runs on this thread, for the reading and decoding code deep
 *  below a job (a picture's decoder, a copy's blocks), which looks at least every 50 ms of its
 *  work; false on a thread that runs no job. */
bool job_stop_requested();

/** How the jobs of one key behave. */
struct JobRules
{
    /** Least time between the starts of two jobs of the key, ms of the machine's monotonic clock
     *  (what it spares is the machine's time, whatever the show's clock does). */
    qint64 pace_ms = 0;
    /** A newer job stops the one that runs, whose result is dropped; false: the one that runs ends
     *  first, its result is taken, and the newer one follows. */
    bool newer_stops_running = true;
    /** At quit the newest job of the key still runs to its end, within the bound, and its result
     *  is taken (a file that must be written, and what follows its write); false: it is stopped
     *  and its result dropped. */
    bool runs_at_quit = false;
    /** The key's jobs run on a worker of their own, which the jobs of other keys never take. */
    bool own_worker = false;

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
    /** These rules, on a worker of the key's own. */
    JobRules with_own_worker() const
    {
        JobRules rules = *this;
        rules.own_worker = true;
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
    /** finish(), unless it ran since the last job was asked for; the workers then end. */
    ~LoopJobs();
    LoopJobs(const LoopJobs &) = delete;
    LoopJobs &operator=(const LoopJobs &) = delete;

    /**
     * Runs work(const JobStop &) beside the loop as the newest job of key, started by the next
     * take() that finds no job of the key running and its pace allowing. A later take() logs the
     * lines it wrote and hands what it returned to taken (taken() for none) on the loop's thread,
     * unless the job was superseded or dropped. work runs on another thread: it takes what it needs
     * by value and touches nothing of the loop's.
     */
    template <typename Work, typename Taken>
    void run(const JobKey &key, Work work, Taken taken)
    {
        run(key, QVariant(), std::move(work), std::move(taken));
    }
    /** run() for request, what the caller asks for (a block of a file, a place in it): the result
     *  is handed over only while request is the one key was last asked for (asked()). */
    template <typename Work, typename Taken>
    void run(const JobKey &key, const QVariant &request, Work work, Taken taken);

    /** The job of key that waits is dropped, and the one that runs is told to stop; no result of
     *  either is taken. The next job of key starts once the stopped one has ended. */
    void drop(const JobKey &key);

    /** True from run() until the newest job of key was taken or dropped. */
    bool busy(const JobKey &key) const;
    /** True while request is what key was last asked for and its result has not been taken. */
    bool asked(const JobKey &key, const QVariant &request) const;
    /** True while no job of any key waits or runs. */
    bool idle() const;

    /** Once a pass: hands the results of the jobs that ended to their takers, and starts the jobs
     *  that wait, as far as their keys' paces allow. */
    void take();

    /**
     * Before the program ends: the jobs of the keys that run at quit run to their end (one that
     * waits starts now, whatever its pace, beside an older one of its key, which is told to stop)
     * and their results are taken (a job they ask for meanwhile starts at once); every other job is
     * told to stop, and no result of it is taken.
     * Returns within bound_ms; false when a job had not ended by then (it is left to end on its
     * own, its result dropped, and the jobs then start afresh). Once it has run, it runs again
     * only after a job was asked for.
     */
    bool finish(int bound_ms = QuitBoundMs);

private:
    struct Shared;
    struct State;
    struct Queue;

    /** One job: its work for the worker, and the loop's hand-over of its result. */
    struct Job
    {
        std::function<void(const JobStop &)> work;
        std::function<void()> hand_over;
        QVariant request;
    };
    struct Running
    {
        std::shared_ptr<State> state;
        std::function<void()> hand_over;
        QVariant request;
    };
    struct Key
    {
        JobRules rules;
        std::optional<Job> waiting;
        std::optional<Running> running;
        std::vector<std::shared_ptr<State>> outlasting;   // told to stop at quit, not ended yet
        std::optional<QVariant> asked;                    // what the newest job was asked for
        QElapsedTimer since_start;                        // invalid before the first start
    };

    /** A worker: runs the tasks of queue as they come until the jobs close. */
    static void work_on(const std::shared_ptr<Shared> &shared, Queue *queue);
    void add(const JobKey &key, Job job);
    void start(const QString &name, Key &key);
    void stop(const std::shared_ptr<State> &state);
    bool pace_allows(const Key &key) const;
    /** Takes the ended jobs off their keys; the hand-overs of those not stopped, for the request
     *  last asked, go to handed (for the keys that run at quit only, when at_quit). */
    void take_ended(std::vector<std::function<void()>> *handed, bool at_quit);
    void forget_idle_keys();
    /** The jobs not ended yet, of every key. */
    std::vector<std::shared_ptr<State>> not_ended() const;

    std::shared_ptr<Shared> shared;
    QMap<QString, Key> keys;
    bool finished = false;   // finish() ran, and no job was asked for since
};

/** The jobs of the program's loop. */
LoopJobs &loop_jobs();

template <typename Work, typename Taken>
void LoopJobs::run(const JobKey &key, const QVariant &request, Work work, Taken taken)
{
    using Result = std::invoke_result_t<Work &, const JobStop &>;
    if constexpr (std::is_void_v<Result>) {
        add(key, {[work = std::move(work)](const JobStop &stop) mutable { work(stop); }, std::move(taken), request});
    } else {
        // Written by the worker, read by the loop once the job has ended.
        auto result = std::make_shared<std::optional<Result>>();
        add(key,
            {[work = std::move(work), result](const JobStop &stop) mutable { result->emplace(work(stop)); },
             [taken = std::move(taken), result]() mutable { taken(std::move(**result)); }, request});
    }
}
