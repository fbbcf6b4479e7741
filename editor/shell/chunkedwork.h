#pragma once

#include <functional>
#include <memory>

/** The chunks of a piece of work, taken by the idle threads of a pool of its own from the start
 *  and by the calling thread once it joins in (finish()). A thread that wakes late finds the
 *  chunks taken and runs none, so the work never waits on a busy machine for a thread to come:
 *  at worst the caller runs every chunk itself. The work must be safe to run on several threads
 *  at once, for chunks 0 to count - 1 each run once. */
class ChunkedWork
{
public:
    /** Hands the chunks of work to the helpers at once. */
    ChunkedWork(int count, std::function<void(int chunk)> work);
    /** finish() */
    ~ChunkedWork();
    ChunkedWork(const ChunkedWork &) = delete;
    ChunkedWork &operator=(const ChunkedWork &) = delete;

    /** Runs the chunks no helper took on this thread, and returns once every chunk has run. */
    void finish();

private:
    struct Chunks;
    std::shared_ptr<Chunks> chunks;
};

/** Runs the chunks of work on the helpers and the calling thread together, as a ChunkedWork
 *  finished at once. */
void run_Chunks(int count, const std::function<void(int chunk)> &work);

/** Makes the helper threads now, without waiting for them: the first work run in chunks then
 *  finds them ready instead of making them. */
void make_Helpers_Ready();
