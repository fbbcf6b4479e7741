#include "app/loopjobs.h"

#include "hw/logline.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

/** A job's end as the worker tells it and the loop reads it. */
struct LoopJobs::State
{
    std::shared_ptr<std::atomic_bool> stop = std::make_shared<std::atomic_bool>(false);
    bool ended = false;      // under Shared::mutex
    Queue *queue = nullptr;  // where it waits for a worker, under Shared::mutex
    QStringList log;         // the lines the job wrote, once it has ended
};

/** Jobs started and not yet taken up, and the workers that take them up. */
struct LoopJobs::Queue
{
    struct Task
    {
        std::function<void(const JobStop &)> work;
        std::shared_ptr<State> state;
    };

    explicit Queue(int most_workers)
        : most_workers(most_workers)
    {
    }
    std::deque<Task> tasks;
    std::condition_variable task_came;   // or the workers are to end
    int workers = 0;
    int busy_workers = 0;
    const int most_workers;
};

/** The workers and what they share with the loop. Each worker holds it, so that it outlives a
 *  LoopJobs whose last job is left to end on its own. */
struct LoopJobs::Shared
{
    std::mutex mutex;
    std::condition_variable job_ended;
    Queue common{std::max(4, QThread::idealThreadCount())};   // a few jobs at once on one core too
    std::map<QString, Queue> own;   // the workers of the keys that have their own, by key
    bool closing = false;
};

namespace {

thread_local const std::atomic_bool *running_job_stop = nullptr;

} // namespace

bool job_stop_requested()
{
    return running_job_stop && running_job_stop->load(std::memory_order_relaxed);
}

LoopJobs::LoopJobs()
    : shared(std::make_shared<Shared>())
{
}

LoopJobs::~LoopJobs()
{
    if (!finished)
        finish();
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->closing = true;
    shared->common.task_came.notify_all();
    for (auto &queue : shared->own)
        queue.second.task_came.notify_all();
}

void LoopJobs::add(const JobKey &key, Job job)
{
    finished = false;
    Key &entry = keys[key.name()];
    entry.rules = key.rules();
    entry.asked = job.request;
    entry.waiting = std::move(job);
    if (entry.running && entry.rules.newer_stops_running)
        stop(entry.running->state);
}

void LoopJobs::drop(const JobKey &key)
{
    const auto found = keys.find(key.name());
    if (found == keys.end())
        return;
    found->waiting.reset();
    found->asked.reset();
    if (found->running)
        stop(found->running->state);
}

void LoopJobs::stop(const std::shared_ptr<State> &state)
{
    *state->stop = true;
    // One that no worker has taken up yet ends now: it holds its key no longer.
    const std::lock_guard<std::mutex> lock(shared->mutex);
    if (!state->queue)
        return;
    std::deque<Queue::Task> &tasks = state->queue->tasks;
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [&state](const Queue::Task &task) { return task.state == state; }),
                tasks.end());
    state->queue = nullptr;
    state->ended = true;
}

bool LoopJobs::busy(const JobKey &key) const
{
    const auto found = keys.constFind(key.name());
    return found != keys.cend() && (found->waiting || (found->running && !*found->running->state->stop));
}

bool LoopJobs::asked(const JobKey &key, const QVariant &request) const
{
    const auto found = keys.constFind(key.name());
    return found != keys.cend() && found->asked && *found->asked == request;
}

bool LoopJobs::idle() const
{
    return std::none_of(keys.cbegin(), keys.cend(),
                        [](const Key &key) { return key.waiting || key.running || !key.outlasting.empty(); });
}

bool LoopJobs::pace_allows(const Key &key) const
{
    return !key.since_start.isValid() || key.since_start.elapsed() >= key.rules.pace_ms;
}

void LoopJobs::start(const QString &name, Key &key)
{
    Job job = std::move(*key.waiting);
    key.waiting.reset();
    key.since_start.start();
    auto state = std::make_shared<State>();
    key.running = Running{state, std::move(job.hand_over), job.request};
    std::lock_guard<std::mutex> lock(shared->mutex);
    Queue &queue = key.rules.own_worker ? shared->own.try_emplace(name, 1).first->second : shared->common;
    state->queue = &queue;
    queue.tasks.push_back({std::move(job.work), std::move(state)});
    if (queue.workers - queue.busy_workers < int(queue.tasks.size()) && queue.workers < queue.most_workers) {
        try {
            std::thread(work_on, shared, &queue).detach();
            ++queue.workers;
        } catch (const std::system_error &error) {
            // A worker that runs takes the job once it is free.
            qWarning() << "no worker thread for a job beside the loop:" << error.what();
        }
    }
    queue.task_came.notify_one();
}

void LoopJobs::take_ended(std::vector<std::function<void()>> *handed, bool at_quit)
{
    const std::lock_guard<std::mutex> lock(shared->mutex);
    for (Key &key : keys) {
        key.outlasting.erase(std::remove_if(key.outlasting.begin(), key.outlasting.end(),
                                            [](const std::shared_ptr<State> &state) { return state->ended; }),
                             key.outlasting.end());
        if (!key.running || !key.running->state->ended)
            continue;
        Running ended = std::move(*key.running);
        key.running.reset();
        if (!handed || *ended.state->stop || !key.asked || *key.asked != ended.request
            || (at_quit && !key.rules.runs_at_quit))
            continue;
        if (!key.waiting)
            key.asked.reset();   // answered
        handed->push_back([log = std::move(ended.state->log), hand_over = std::move(ended.hand_over)] {
            for (const QString &line : log)
                qDebug().noquote() << line;
            hand_over();
        });
    }
}

void LoopJobs::forget_idle_keys()
{
    for (auto key = keys.begin(); key != keys.end();) {
        if (!key->waiting && !key->running && key->outlasting.empty() && pace_allows(*key))
            key = keys.erase(key);
        else
            ++key;
    }
}

void LoopJobs::take()
{
    std::vector<std::function<void()>> handed;
    take_ended(&handed, false);
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        if (key->waiting && !key->running && pace_allows(*key))
            start(key.key(), *key);
    }
    forget_idle_keys();
    // Last: a taker may ask for jobs, which start on a later pass.
    for (std::function<void()> &hand_over : handed)
        hand_over();
}

std::vector<std::shared_ptr<LoopJobs::State>> LoopJobs::not_ended() const
{
    std::vector<std::shared_ptr<State>> states;
    const std::lock_guard<std::mutex> lock(shared->mutex);
    for (const Key &key : keys) {
        if (key.running && !key.running->state->ended)
            states.push_back(key.running->state);
        for (const std::shared_ptr<State> &state : key.outlasting) {
            if (!state->ended)
                states.push_back(state);
        }
    }
    return states;
}

bool LoopJobs::finish(int bound_ms)
{
    if (finished)
        return idle();
    const QDeadlineTimer deadline(bound_ms);
    for (;;) {
        for (auto key = keys.begin(); key != keys.end(); ++key) {
            if (!key->rules.runs_at_quit) {
                key->waiting.reset();
                key->asked.reset();
                if (key->running)
                    stop(key->running->state);
            } else if (key->waiting) {
                // The newest is what must be written: an older one still running gives way to it.
                if (key->running) {
                    stop(key->running->state);
                    key->outlasting.push_back(key->running->state);
                    key->running.reset();
                }
                start(key.key(), *key);
            }
        }
        std::vector<std::function<void()>> handed;
        take_ended(&handed, true);
        for (std::function<void()> &hand_over : handed)
            hand_over();   // may ask for what follows a write, which starts at once
        if (!handed.empty() && !deadline.hasExpired())
            continue;
        const std::vector<std::shared_ptr<State>> running = not_ended();
        if (running.empty() || deadline.hasExpired())
            break;
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->job_ended.wait_for(lock, std::chrono::milliseconds(qMax<qint64>(1, deadline.remainingTime())), [&] {
            return std::any_of(running.cbegin(), running.cend(), [](const auto &state) { return state->ended; });
        });
    }
    // What has not ended is left to end on its own; a job of its key starts after it.
    QStringList left;
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        key->waiting.reset();
        key->asked.reset();
        if (key->running)
            stop(key->running->state);
        if (key->running || !key->outlasting.empty())
            left << key.key();
    }
    take_ended(nullptr, true);
    forget_idle_keys();
    finished = true;
    if (!left.isEmpty())
        qWarning().noquote() << "jobs beside the loop still running after" << bound_ms << "ms, left to end:" << left.join(", ");
    return left.isEmpty();
}

void LoopJobs::work_on(const std::shared_ptr<Shared> &shared, Queue *queue)
{
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        queue->task_came.wait(lock, [&] { return !queue->tasks.empty() || shared->closing; });
        if (queue->tasks.empty()) {
            --queue->workers;
            return;
        }
        Queue::Task task = std::move(queue->tasks.front());
        queue->tasks.pop_front();
        task.state->queue = nullptr;
        ++queue->busy_workers;
        lock.unlock();
        QStringList log;
        {
            const KeptLog kept;
            running_job_stop = task.state->stop.get();
            task.work(JobStop(task.state->stop));
            running_job_stop = nullptr;
            task.work = nullptr;   // what the job holds goes with it, outside the lock
            log = kept.lines;
        }
        lock.lock();
        --queue->busy_workers;
        task.state->log = std::move(log);
        task.state->ended = true;
        shared->job_ended.notify_all();
    }
}

LoopJobs &loop_jobs()
{
    static LoopJobs jobs;
    return jobs;
}
