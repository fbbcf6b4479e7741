// Chunked work run on the helper threads and the calling thread together: each chunk runs once,
// all of them before the call returns (or the caller's join), whatever the helpers are doing.

#include "shell/chunkedwork.h"

#include <QSet>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TestChunkedWork : public QObject
{
    Q_OBJECT

private slots:
    void every_Chunk_Runs_Once_Before_The_Call_Returns_data();
    void every_Chunk_Runs_Once_Before_The_Call_Returns();
    void calls_Finish_While_The_Helpers_Are_Busy();
    void helpers_Run_Chunks_Before_The_Caller_Joins();
};

void TestChunkedWork::every_Chunk_Runs_Once_Before_The_Call_Returns_data()
{
    QTest::addColumn<int>("chunks");
    QTest::addColumn<int>("spin_Us");  // each chunk's work, busy

    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("fewer than the threads") << 2 << 200;
    QTest::newRow("many short") << 5000 << 0;
    QTest::newRow("many long") << 64 << 300;
}

void TestChunkedWork::every_Chunk_Runs_Once_Before_The_Call_Returns()
{
    QFETCH(int, chunks);
    QFETCH(int, spin_Us);

    for (int round = 0; round < 20; ++round) {
        // Plain counters, not atomic: the call must leave every write visible to its caller.
        std::vector<int> runs(std::size_t(chunks), 0);
        run_Chunks(chunks, [&runs, spin_Us](int chunk) {
            QElapsedTimer spin;
            spin.start();
            while (spin.nsecsElapsed() < spin_Us * 1000LL) {
            }
            ++runs[std::size_t(chunk)];
        });
        for (int chunk = 0; chunk < chunks; ++chunk)
            QVERIFY2(runs[std::size_t(chunk)] == 1, qPrintable(QStringLiteral("chunk %1 ran %2 times in round %3")
                                                                   .arg(chunk)
                                                                   .arg(runs[std::size_t(chunk)])
                                                                   .arg(round)));
    }
}

void TestChunkedWork::calls_Finish_While_The_Helpers_Are_Busy()
{
    // A first call's chunks hold its thread and a helper busy while later calls come with work
    // that refers to their own stack: the later calls finish without waiting for the helpers,
    // each of their chunks run once.
    std::atomic<bool> release{false};
    std::atomic<int> held{0};
    std::unique_ptr<QThread> first(QThread::create([&] {
        run_Chunks(8, [&](int) {
            ++held;
            while (!release)
                QThread::yieldCurrentThread();
        });
    }));
    first->start();
    QTRY_VERIFY(held >= 2);
    std::mutex ran_Mutex;
    QSet<QThread *> threads;
    for (int call = 0; call < 50; ++call) {
        std::vector<int> runs(16, 0);
        run_Chunks(16, [&](int chunk) {
            ++runs[std::size_t(chunk)];
            const std::lock_guard<std::mutex> lock(ran_Mutex);
            threads.insert(QThread::currentThread());
        });
        QCOMPARE(std::count(runs.begin(), runs.end(), 1), 16L);
    }
    release = true;
    QVERIFY(first->wait(10000));
    QVERIFY(threads.contains(QThread::currentThread()));
}

void TestChunkedWork::helpers_Run_Chunks_Before_The_Caller_Joins()
{
    // The caller does other work meanwhile: the helpers take chunks before it joins in, and
    // once it has, every chunk has run once.
    std::vector<std::atomic<int>> runs(64);
    std::atomic<int> ran{0};
    ChunkedWork work(64, [&](int chunk) {
        ++runs[std::size_t(chunk)];
        ++ran;
    });
    QTRY_VERIFY(ran > 0);
    work.finish();
    for (const std::atomic<int> &count : runs)
        QCOMPARE(count.load(), 1);
}

QTEST_GUILESS_MAIN(TestChunkedWork)
#include "tst_chunkedwork.moc"
