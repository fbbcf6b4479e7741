#include "chunkedwork.h"

#include "threadhandoff.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

/** Helpers of the painting, apart from the application's pool, whose threads may be busy
 *  writing memory ahead or freeing a show. Its threads wait for work from one paint to the
 *  next instead of being made again. */
class HelperPool : public QThreadPool
{
public:
    HelperPool()
    {
        setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 3));
        setExpiryTimeout(-1);
    }
};

QThreadPool &helper_Pool()
{
    static HelperPool pool;
    return pool;
}

/** How long a helper made ready waits for the others. */
constexpr int gathering_Ms = 100;

} // namespace

struct ChunkedWork::Chunks {
    Chunks(int count, std::function<void(int)> work) : count(count), work(std::move(work)) {}
    /** Runs chunks until none is left to take. */
    void run()
    {
        for (int chunk; (chunk = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            work(chunk);
            done.fetch_add(1, std::memory_order_release);
        }
    }

    const int count;
    /** What it may refer to of the caller's own values is reached only by a chunk taken before
     *  the last was done, while the caller waits in finish(). */
    const std::function<void(int)> work;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
};

ChunkedWork::ChunkedWork(int count, std::function<void(int chunk)> work)
    : chunks(std::make_shared<Chunks>(count, std::move(work)))
{
    // What a late helper reads outlives this work: the helpers share the chunks.
    QThreadPool &pool = helper_Pool();
    for (int helper = std::min(count, pool.maxThreadCount()); helper > 0; --helper)
        start_handed_over(pool, [chunks = chunks] { chunks->run(); });
}

ChunkedWork::~ChunkedWork()
{
    finish();
}

void ChunkedWork::finish()
{
    chunks->run();
    while (chunks->done.load(std::memory_order_acquire) < chunks->count)
        QThread::yieldCurrentThread();
}

void run_Chunks(int count, const std::function<void(int chunk)> &work)
{
    ChunkedWork(count, work).finish();
}

void make_Helpers_Ready()
{
    // Each helper holds its thread until all are there, so that each runs on a thread of its own;
    // a while at most, as threads busy with other work may take long to come.
    struct Gathering {
        std::atomic<int> arrived{0};
        QSemaphore all_There;
    };
    QThreadPool &pool = helper_Pool();
    const int helpers = pool.maxThreadCount();
    const auto gathering = std::make_shared<Gathering>();
    for (int helper = 0; helper < helpers; ++helper)
        start_handed_over(pool, [gathering, helpers] {
            if (gathering->arrived.fetch_add(1) + 1 == helpers)
                gathering->all_There.release(helpers - 1);
            else
                gathering->all_There.tryAcquire(1, gathering_Ms);
        });
}
