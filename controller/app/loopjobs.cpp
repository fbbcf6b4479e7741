#include "app/loopjobs.h"

#include "hw/logline.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

/** A job's end as the worker tells it and the loop reads it. */
struct LoopJobs::State
{
    std::shared_ptr<std::atomic_bool> stop = std::make_shared<std::atomic_bool>(false);
    bool ended = false;   // under Shared::mutex
    QStringList log;      // the lines the job wrote, once it has ended
};

/** The workers and what they share with the loop. Each worker holds it, so that it outlives a
 *  LoopJobs whose last job is left to end on its own. */
struct LoopJobs::Shared
{
    struct Task
    {
        std::function<void(const JobStop &)> work;
        std::shared_ptr<State> state;
    };

    std::mutex mutex;
    std::condition_variable work_waits;   // a task came, or the workers are to end
    std::condition_variable job_ended;
    std::deque<Task> tasks;
    int threads = 0;
    int working = 0;
    bool closing = false;
};

namespace {

/** Workers at most: a few jobs run at once on a board of one core too. */
int most_workers()
{
    return std::max(4, QThread::idealThreadCount());
}

} // namespace

LoopJobs::LoopJobs()
    : shared(std::make_shared<Shared>())
{
}

LoopJobs::~LoopJobs()
{
    finish();
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->closing = true;
    shared->work_waits.notify_all();
}

void LoopJobs::add(const JobKey &key, Job job)
{
    Key &entry = keys[key.name()];
    entry.rules = key.rules();
    entry.waiting = std::move(job);
    if (entry.running && entry.rules.newer_stops_running)
        *entry.running->state->stop = true;
}

void LoopJobs::drop(const JobKey &key)
{
    const auto found = keys.find(key.name());
    if (found == keys.end())
        return;
    found->waiting.reset();
    if (found->running)
        *found->running->state->stop = true;
}

bool LoopJobs::busy(const JobKey &key) const
{
    const auto found = keys.constFind(key.name());
    return found != keys.cend() && (found->waiting || (found->running && !*found->running->state->stop));
}

bool LoopJobs::working(const JobKey &key) const
{
    const auto found = keys.constFind(key.name());
    if (found == keys.cend() || !found->running)
        return false;
    const std::lock_guard<std::mutex> lock(shared->mutex);
    return !found->running->state->ended;
}

bool LoopJobs::idle() const
{
    return std::none_of(keys.cbegin(), keys.cend(), [](const Key &key) { return key.waiting || key.running; });
}

bool LoopJobs::pace_allows(const Key &key) const
{
    return !key.since_start.isValid() || key.since_start.elapsed() >= key.rules.pace_ms;
}

void LoopJobs::start(Key &key)
{
    Job job = std::move(*key.waiting);
    key.waiting.reset();
    key.since_start.start();
    auto state = std::make_shared<State>();
    key.running = Running{state, std::move(job.hand_over)};
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->tasks.push_back({std::move(job.work), std::move(state)});
    if (shared->threads - shared->working < int(shared->tasks.size()) && shared->threads < most_workers()) {
        try {
            std::thread(work_on, shared).detach();
            ++shared->threads;
        } catch (const std::system_error &error) {
            // A worker that runs takes the job once it is free.
            qWarning() << "no worker thread for a job beside the loop:" << error.what();
        }
    }
    shared->work_waits.notify_one();
}

void LoopJobs::take_ended(std::vector<std::function<void()>> *handed, const QString *only)
{
    const std::lock_guard<std::mutex> lock(shared->mutex);
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        if ((only && key.key() != *only) || !key->running || !key->running->state->ended)
            continue;
        if (handed && !*key->running->state->stop) {
            handed->push_back([log = std::move(key->running->state->log), hand_over = std::move(key->running->hand_over)] {
                for (const QString &line : log)
                    qDebug().noquote() << line;
                hand_over();
            });
        }
        key->running.reset();
    }
}

void LoopJobs::forget_idle_keys()
{
    for (auto key = keys.begin(); key != keys.end();) {
        if (!key->waiting && !key->running && pace_allows(*key))
            key = keys.erase(key);
        else
            ++key;
    }
}

void LoopJobs::take()
{
    take_keys(nullptr);
}

void LoopJobs::take(const JobKey &key)
{
    take_keys(&key.name());
}

void LoopJobs::take_keys(const QString *only)
{
    std::vector<std::function<void()>> handed;
    take_ended(&handed, only);
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        if ((!only || key.key() == *only) && key->waiting && !key->running && pace_allows(*key))
            start(*key);
    }
    forget_idle_keys();
    // Last: a taker may ask for jobs, which start on a later pass.
    for (std::function<void()> &hand_over : handed)
        hand_over();
}

bool LoopJobs::finish(int bound_ms)
{
    const QDeadlineTimer deadline(bound_ms);
    for (Key &key : keys) {
        if (key.rules.runs_at_quit)
            continue;
        key.waiting.reset();
        if (key.running)
            *key.running->state->stop = true;
    }
    for (;;) {
        take_ended(nullptr, nullptr);
        std::vector<std::shared_ptr<State>> running;
        for (Key &key : keys) {
            if (key.waiting && !key.running)
                start(key);
            if (key.running)
                running.push_back(key.running->state);
        }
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
        if (key->running) {
            *key->running->state->stop = true;
            left << key.key();
        }
    }
    forget_idle_keys();
    if (!left.isEmpty())
        qWarning().noquote() << "jobs beside the loop still running after" << bound_ms << "ms, left to end:" << left.join(", ");
    return left.isEmpty();
}

void LoopJobs::work_on(const std::shared_ptr<Shared> &shared)
{
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        shared->work_waits.wait(lock, [&] { return !shared->tasks.empty() || shared->closing; });
        if (shared->tasks.empty()) {
            --shared->threads;
            return;
        }
        Shared::Task task = std::move(shared->tasks.front());
        shared->tasks.pop_front();
        ++shared->working;
        lock.unlock();
        QStringList log;
        {
            const KeptLog kept;
            task.work(JobStop(task.state->stop));
            task.work = nullptr;   // what the job holds goes with it, outside the lock
            log = kept.lines;
        }
        lock.lock();
        --shared->working;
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
