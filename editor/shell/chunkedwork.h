#pragma once

#include <functional>

/** Runs the chunks of a piece of work on the calling thread and on the idle threads of a pool of
 *  its own together, and returns once every chunk has run. A thread that wakes late finds the
 *  chunks taken and runs none, so the work never waits on a busy machine for a thread to come:
 *  at worst the caller runs every chunk itself. work(chunk) must be safe to run on several
 *  threads at once, for chunks 0 to count - 1 each run once. */
void run_Chunks(int count, const std::function<void(int chunk)> &work);

/** Makes the helper threads now, without waiting for them: the first work run in chunks then
 *  finds them ready instead of making them. */
void make_Helpers_Ready();
