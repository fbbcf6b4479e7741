// Jobs beside the loop on real worker threads: a result is taken on the loop's thread in a later
// take(); a newer job of a key takes the waiting one's place and stops the running one, whose
// result is dropped (or lets it end first where its key says so); a result is handed over only for
// what its key was last asked; one job of a key runs at a time; a paced key starts at most once a
// pace; a key with a worker of its own is never held up by the jobs of others; a job no worker has
// taken up yet ends at once when dropped; quitting runs what must be written, the newest at once,
// stops the rest within its bound, and runs once. Every wait is for a condition: jobs block on
// gates the test opens.

#include "app/loopjobs.h"
#include "hw/logline.h"
#include "waitfor.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

/** A job waits at the gate until the test opens it. */
class Gate
{
public:
    void open()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        opened = true;
        changed.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return opened; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool opened = false;
};

/** What one job did, as its worker tells it. */
struct Seen
{
    std::atomic_bool started{false};
    std::atomic_bool saw_stop{false};
    std::atomic_bool returned{false};
    std::atomic_int started_as{0};   // the order of its start among the test's events
    std::atomic_int returned_as{0};
};

/** Events of a test in order: each start and return takes the next number. */
std::atomic_int events{0};

/** A job that runs until it is told to stop, then returns value. */
auto until_stopped(const std::shared_ptr<Seen> &seen, int value)
{
    return [seen, value](const JobStop &stop) {
        seen->started_as = ++events;
        seen->started = true;
        while (!stop.requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        seen->saw_stop = true;
        seen->returned_as = ++events;
        seen->returned = true;
        return value;
    };
}

/** A job that waits at gate, whatever it is told, then returns value. */
auto at_gate(const std::shared_ptr<Seen> &seen, const std::shared_ptr<Gate> &gate, int value)
{
    return [seen, gate, value](const JobStop &stop) {
        seen->started_as = ++events;
        seen->started = true;
        gate->pass();
        seen->saw_stop = stop.requested();
        seen->returned_as = ++events;
        seen->returned = true;
        return value;
    };
}

/** Jobs of other keys than the test's, at a gate, as many as the workers they share and more. */
void hold_shared_workers(LoopJobs &jobs, const std::shared_ptr<Gate> &gate)
{
    for (int i = 0; i < 2 * std::max(4, QThread::idealThreadCount()); ++i)
        jobs.run(JobKey(QStringLiteral("install %1").arg(i)), at_gate(std::make_shared<Seen>(), gate, i), [](int) {});
}

/** Log lines as written, with the thread that wrote each. */
struct Logged
{
    QString text;
    Qt::HANDLE thread;
};
std::mutex logged_mutex;
std::vector<Logged> logged;

void record(QtMsgType, const QMessageLogContext &, const QString &text)
{
    const std::lock_guard<std::mutex> lock(logged_mutex);
    logged.push_back({text, QThread::currentThreadId()});
}

/** The key named name, of rules. */
JobKey key(const char *name, const JobRules &rules = {})
{
    return JobKey(QString::fromLatin1(name), rules);
}

/** Takes, as the loop's passes do, until done() holds. */
bool take_until(LoopJobs &jobs, const std::function<bool()> &done)
{
    return QTest::qWaitFor([&] {
        jobs.take();
        return done();
    }, generous_Wait_Ms);
}

} // namespace

class TestLoopJobs : public QObject
{
    Q_OBJECT

private slots:
    void resultIsTakenOnTheLoopThreadInALaterTake()
    {
        LoopJobs jobs;
        std::atomic<Qt::HANDLE> worker{nullptr};
        std::vector<int> taken;
        Qt::HANDLE taken_on = nullptr;
        jobs.run(key("answer"), [&worker](const JobStop &) {
            worker = QThread::currentThreadId();
            return std::make_unique<int>(42);
        }, [&](std::unique_ptr<int> answer) {
            taken.push_back(*answer);
            taken_on = QThread::currentThreadId();
        });
        QVERIFY(jobs.busy(key("answer")));
        jobs.take();   // starts it: its result cannot come in the same take
        QVERIFY(taken.empty());
        QVERIFY(take_until(jobs, [&] { return !taken.empty(); }));
        QCOMPARE(taken, std::vector<int>{42});
        QCOMPARE(taken_on, QThread::currentThreadId());
        QVERIFY(worker != QThread::currentThreadId());
        QVERIFY(!jobs.busy(key("answer")));
        jobs.take();
        QCOMPARE(taken.size(), size_t(1));
    }

    void linesAJobWritesAreLoggedWhenItsResultIsTaken()
    {
        LoopJobs jobs;
        const QtMessageHandler before = qInstallMessageHandler(record);
        const auto gate = std::make_shared<Gate>();
        const auto dropped = std::make_shared<Seen>();
        jobs.run(key("show"), [gate, dropped](const JobStop &) {
            LogLine() << "dropped job";
            dropped->started = true;
            gate->pass();
        }, [] {});
        QVERIFY(take_until(jobs, [&] { return bool(dropped->started); }));
        jobs.drop(key("show"));
        gate->open();
        bool taken = false;
        jobs.run(key("show"), [](const JobStop &) {
            LogLine() << "read" << 2 << "files";
            LogLine(QtWarningMsg).noquote() << "short" << QStringLiteral("file");
        }, [&taken] {
            LogLine() << "taken";
            taken = true;
        });
        QVERIFY(take_until(jobs, [&] { return taken; }));
        qInstallMessageHandler(before);
        const std::lock_guard<std::mutex> lock(logged_mutex);
        QStringList texts;
        for (const Logged &line : logged) {
            texts << line.text;
            QCOMPARE(line.thread, QThread::currentThreadId());
        }
        QCOMPARE(texts, (QStringList{"read 2 files", "short file", "taken"}));
        logged.clear();
    }

    void newerJobTakesThePlaceOfTheWaitingOne()
    {
        LoopJobs jobs;
        std::atomic_int runs{0};
        std::vector<int> taken;
        for (int value : {1, 2, 3}) {
            jobs.run(key("file"), [&runs, value](const JobStop &) {
                ++runs;
                return value;
            }, [&taken](int result) { taken.push_back(result); });
        }
        QVERIFY(take_until(jobs, [&] { return !taken.empty(); }));
        QCOMPARE(taken, std::vector<int>{3});
        QCOMPARE(runs.load(), 1);
    }

    void newerJobStopsTheRunningOneAndDropsItsResult()
    {
        LoopJobs jobs;
        const auto older = std::make_shared<Seen>();
        const auto newer = std::make_shared<Seen>();
        std::vector<int> taken;
        const auto take = [&taken](int result) { taken.push_back(result); };
        jobs.run(key("show"), until_stopped(older, 1), take);
        QVERIFY(take_until(jobs, [&] { return bool(older->started); }));
        jobs.run(key("show"), until_stopped(newer, 2), take);
        QVERIFY(take_until(jobs, [&] { return bool(newer->started); }));
        QVERIFY(older->saw_stop);
        QVERIFY2(newer->started_as > older->returned_as, "both jobs of one key ran at once");
        jobs.drop(key("show"));
        QVERIFY(take_until(jobs, [&] { return !jobs.busy(key("show")) && newer->returned; }));
        jobs.take();
        QCOMPARE(taken, std::vector<int>{});
    }

    void runningJobEndsFirstWhereItsKeySaysSo()
    {
        LoopJobs jobs;
        JobRules merged;
        merged.newer_stops_running = false;
        const auto gate = std::make_shared<Gate>();
        const auto first = std::make_shared<Seen>();
        const auto second = std::make_shared<Seen>();
        std::vector<int> taken;
        const auto take = [&taken](int result) { taken.push_back(result); };
        jobs.run(key("install", merged), at_gate(first, gate, 1), take);
        QVERIFY(take_until(jobs, [&] { return bool(first->started); }));
        jobs.run(key("install", merged), until_stopped(second, 2), take);
        jobs.take();
        QVERIFY(!second->started);
        gate->open();
        QVERIFY(take_until(jobs, [&] { return bool(second->started); }));
        QVERIFY(!first->saw_stop);
        QCOMPARE(taken, std::vector<int>{1});
        QVERIFY(second->started_as > first->returned_as);
        QVERIFY(jobs.busy(key("install")));
    }

    void droppedJobGivesNoResultAndHoldsItsKeyUntilItEnds()
    {
        LoopJobs jobs;
        const auto dropped = std::make_shared<Seen>();
        const auto next = std::make_shared<Seen>();
        std::vector<int> taken;
        const auto take = [&taken](int result) { taken.push_back(result); };
        jobs.run(key("picture"), until_stopped(dropped, 1), take);
        QVERIFY(take_until(jobs, [&] { return bool(dropped->started); }));
        jobs.drop(key("picture"));
        QVERIFY(!jobs.busy(key("picture")));
        jobs.run(key("picture"), [next](const JobStop &) {
            next->started_as = ++events;
            return 2;
        }, take);
        QVERIFY(take_until(jobs, [&] { return !taken.empty(); }));
        QVERIFY(dropped->saw_stop);
        QCOMPARE(taken, std::vector<int>{2});
        QVERIFY(next->started_as > dropped->returned_as);
    }

    void pacedKeyStartsAtMostOnceAPace()
    {
        LoopJobs jobs;
        // As every paced key of the program: asked again, the one that runs ends first, so the
        // count below is of the pace, not of asks that stopped a job no worker had yet taken up.
        const JobRules paced = JobRules().paced(100).one_after_another();
        std::atomic_int runs{0};
        QElapsedTimer clock;
        clock.start();
        // Asked for again and again, taken as passes take: however late a worker takes a job up,
        // the starts of a key lie a pace apart, so no more of them fit in the time it all took.
        while (clock.elapsed() < 5 * paced.pace_ms) {
            jobs.run(key("mixer", paced), [&runs](const JobStop &) { ++runs; }, [] {});
            jobs.take();
            std::this_thread::yield();
        }
        QVERIFY(take_until(jobs, [&] { return !jobs.busy(key("mixer")); }));
        const qint64 tookMs = clock.elapsed();
        QVERIFY2(runs >= 2 && runs <= tookMs / paced.pace_ms + 1,
                 qPrintable(QStringLiteral("%1 runs in %2 ms").arg(runs).arg(tookMs)));
    }

    void jobsOfOtherKeysRunBesideEachOther()
    {
        LoopJobs jobs;
        const auto gate = std::make_shared<Gate>();
        const auto waiting = std::make_shared<Seen>();
        int taken = 0;
        jobs.run(key("install"), at_gate(waiting, gate, 1), [&taken](int) { ++taken; });
        jobs.run(key("config"), [gate](const JobStop &) {
            gate->open();
            return 2;
        }, [&taken](int) { ++taken; });
        QVERIFY(take_until(jobs, [&] { return taken == 2; }));
    }

    void oneJobOfAKeyRunsAtATime_data()
    {
        QTest::addColumn<bool>("newerStopsRunning");
        QTest::newRow("newer stops the running one") << true;
        QTest::newRow("running one ends first") << false;
    }
    void oneJobOfAKeyRunsAtATime()
    {
        QFETCH(bool, newerStopsRunning);
        LoopJobs jobs;
        JobRules rules;
        rules.newer_stops_running = newerStopsRunning;
        std::atomic_int inside{0};
        std::atomic_int most{0};
        std::atomic_int runs{0};
        int last = -1;
        for (int job = 0; job < 200; ++job) {
            jobs.run(key("config", rules), [&, job](const JobStop &) {
                const int now = ++inside;
                for (int seen = most; seen < now && !most.compare_exchange_weak(seen, now);) {
                }
                ++runs;
                std::this_thread::yield();
                --inside;
                return job;
            }, [&last](int job) { last = job; });
            if (job % 3 == 0)
                jobs.take();
        }
        QVERIFY(take_until(jobs, [&] { return !jobs.busy(key("config")); }));
        QCOMPARE(most.load(), 1);
        QCOMPARE(last, 199);   // the newest is always taken
        QVERIFY(runs < 200);
    }

    void quittingRunsWhatMustBeWrittenAndStopsTheRest()
    {
        LoopJobs jobs;
        JobRules written;
        written.pace_ms = 3600 * 1000;
        written.runs_at_quit = true;
        std::atomic_int file{0};
        int takenWrites = 0;
        const auto write = [&file](int value) {
            return [&file, value](const JobStop &) { file = value; };
        };
        jobs.run(key("config", written), write(1), [&takenWrites] { ++takenWrites; });
        QVERIFY(take_until(jobs, [&] { return takenWrites == 1; }));
        // Within the pace: it waits for the next hour.
        jobs.run(key("config", written), write(2), [&takenWrites] { ++takenWrites; });
        const auto reading = std::make_shared<Seen>();
        bool readingTaken = false;
        jobs.run(key("show"), until_stopped(reading, 1), [&readingTaken](int) { readingTaken = true; });
        QVERIFY(take_until(jobs, [&] { return bool(reading->started); }));
        QCOMPARE(file.load(), 1);

        QVERIFY(jobs.finish());
        QCOMPARE(file.load(), 2);
        QVERIFY(reading->returned && reading->saw_stop);
        QVERIFY(!jobs.busy(key("config")) && !jobs.busy(key("show")));
        jobs.take();
        QCOMPARE(takenWrites, 2);   // what follows a write is asked at quit too
        QVERIFY(!readingTaken);
    }

    void resultIsHandedOverOnlyForWhatWasLastAsked()
    {
        LoopJobs jobs;
        const JobKey block = key("show block", JobRules().one_after_another());
        const auto gate = std::make_shared<Gate>();
        const auto first = std::make_shared<Seen>();
        std::vector<int> taken;
        const auto take = [&taken](int result) { taken.push_back(result); };
        jobs.run(block, 1, at_gate(first, gate, 1), take);
        QVERIFY(jobs.asked(block, 1));
        QVERIFY(take_until(jobs, [&] { return bool(first->started); }));
        jobs.run(block, 2, [](const JobStop &) { return 2; }, take);
        QVERIFY(!jobs.asked(block, 1));
        QVERIFY(jobs.asked(block, 2));
        gate->open();
        QVERIFY(take_until(jobs, [&] { return !jobs.busy(block); }));
        QCOMPARE(taken, std::vector<int>{2});   // the first ended first, for what was no longer asked
        QVERIFY(!jobs.asked(block, 2));
    }

    void ownWorkerIsNeverHeldUpByTheJobsOfOtherKeys()
    {
        LoopJobs jobs;
        const auto gate = std::make_shared<Gate>();
        hold_shared_workers(jobs, gate);
        int taken = 0;
        jobs.run(key("show block", JobRules().with_own_worker()), [](const JobStop &) { return 7; },
                 [&taken](int block) { taken = block; });
        const bool arrived = take_until(jobs, [&] { return taken == 7; });
        gate->open();
        QVERIFY(arrived);
        QVERIFY(take_until(jobs, [&] { return jobs.idle(); }));
    }

    void droppedJobThatNoWorkerTookUpNeverRuns()
    {
        LoopJobs jobs;
        const auto gate = std::make_shared<Gate>();
        hold_shared_workers(jobs, gate);
        std::atomic_bool ran{false};
        jobs.run(key("picture"), [&ran](const JobStop &) { ran = true; }, [] {});
        jobs.take();   // started: it waits for a worker behind the held ones
        jobs.drop(key("picture"));
        QVERIFY(!jobs.busy(key("picture")));
        jobs.take();
        QVERIFY2(!jobs.idle(), "the held jobs ended before the test let them");
        bool taken = false;
        jobs.run(key("picture"), [](const JobStop &) {}, [&taken] { taken = true; });
        jobs.take();   // the key is free at once: the next job of it starts now, behind the held ones
        gate->open();
        QVERIFY(take_until(jobs, [&] { return jobs.idle(); }));
        QVERIFY(!ran);
        QVERIFY(taken);
    }

    void jobStopRequestedIsTheOwnJobsOnItsThread()
    {
        LoopJobs jobs;
        std::atomic_int before{-1};
        std::atomic_int after{-1};
        jobs.run(key("picture"), [&](const JobStop &stop) {
            before = job_stop_requested();
            while (!stop.requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            after = job_stop_requested();
        }, [] {});
        QVERIFY(take_until(jobs, [&] { return before >= 0; }));
        QVERIFY(!job_stop_requested());
        jobs.drop(key("picture"));
        QVERIFY(take_until(jobs, [&] { return jobs.idle(); }));
        QCOMPARE(before.load(), 0);
        QCOMPARE(after.load(), 1);
        QVERIFY(!job_stop_requested());
    }

    // An older write held by a slow disk at quit: the newest starts at once beside it and is taken,
    // and the older is told to stop.
    void quittingStartsTheNewestWriteBesideAnOlderOneStillRunning()
    {
        LoopJobs jobs;
        const JobKey config = key("config", JobRules().one_after_another().kept_at_quit());
        const auto gate = std::make_shared<Gate>();
        const auto older = std::make_shared<Seen>();
        std::vector<int> taken;
        const auto take = [&taken](int written) { taken.push_back(written); };
        jobs.run(config, at_gate(older, gate, 1), take);
        QVERIFY(take_until(jobs, [&] { return bool(older->started); }));
        jobs.run(config, [gate](const JobStop &) {
            gate->open();   // the disk lets the older one go once the newest is written
            return 2;
        }, take);
        QVERIFY(jobs.finish(generous_Wait_Ms));
        QCOMPARE(taken, std::vector<int>{2});
        QVERIFY(older->saw_stop);
    }

    void finishRunsOnceUntilAJobIsAskedAgain()
    {
        LoopJobs jobs;
        const auto gate = std::make_shared<Gate>();
        const auto stuck = std::make_shared<Seen>();
        jobs.run(key("picture"), at_gate(stuck, gate, 1), [](int) {});
        QVERIFY(take_until(jobs, [&] { return bool(stuck->started); }));
        QVERIFY(!jobs.finish(50));
        QElapsedTimer again;
        again.start();
        QVERIFY(!jobs.finish(2 * generous_Wait_Ms));   // it ran: it does not wait again
        QVERIFY2(again.elapsed() < generous_Wait_Ms, qPrintable(QStringLiteral("%1 ms").arg(again.elapsed())));
        gate->open();
        QVERIFY(take_until(jobs, [&] { return jobs.idle(); }));
    }

    void quittingLeavesAJobThatDoesNotStopAfterItsBound()
    {
        LoopJobs jobs;
        const auto gate = std::make_shared<Gate>();
        const auto stuck = std::make_shared<Seen>();
        bool stuckTaken = false;
        jobs.run(key("config"), at_gate(stuck, gate, 1), [&stuckTaken](int) { stuckTaken = true; });
        QVERIFY(take_until(jobs, [&] { return bool(stuck->started); }));
        QVERIFY(!jobs.finish(50));
        QVERIFY(!stuck->returned);

        // The file keeps one writer: the next job of the key starts once the one left has ended.
        const auto next = std::make_shared<Seen>();
        bool nextTaken = false;
        jobs.run(key("config"), [next](const JobStop &) {
            next->started_as = ++events;
            return 2;
        }, [&nextTaken](int) { nextTaken = true; });
        jobs.take();
        QCOMPARE(next->started_as.load(), 0);
        gate->open();
        QVERIFY(take_until(jobs, [&] { return nextTaken; }));
        QVERIFY(next->started_as > stuck->returned_as);
        QVERIFY(stuck->saw_stop);
        QVERIFY(!stuckTaken);
    }
};

QTEST_GUILESS_MAIN(TestLoopJobs)
#include "tst_loop_jobs.moc"
