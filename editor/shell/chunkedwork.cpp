#include "chunkedwork.h"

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

struct Chunks {
    std::atomic<int> next{0};
    std::atomic<int> done{0};
};

} // namespace

void run_Chunks(int count, const std::function<void(int chunk)> &work)
{
    if (count <= 0)
        return;
    // What a late helper reads outlives this call; the work, which may refer to the caller's
    // own values, is reached only by a chunk taken before the last was done.
    const auto chunks = std::make_shared<Chunks>();
    const auto run = [chunks, count, &work] {
        for (int chunk; (chunk = chunks->next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            work(chunk);
            chunks->done.fetch_add(1, std::memory_order_release);
        }
    };
    QThreadPool &pool = helper_Pool();
    for (int helper = std::min(count - 1, pool.maxThreadCount()); helper > 0; --helper)
        pool.start(run);
    run();
    while (chunks->done.load(std::memory_order_acquire) < count)
        QThread::yieldCurrentThread();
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
        pool.start([gathering, helpers] {
            if (gathering->arrived.fetch_add(1) + 1 == helpers)
                gathering->all_There.release(helpers - 1);
            else
                gathering->all_There.tryAcquire(1, gathering_Ms);
        });
}
