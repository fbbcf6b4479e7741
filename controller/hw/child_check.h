#pragma once
// A check made by a library call that cannot be stopped (a signature over a whole program) runs in
// a child process, a copy of this one: the job beside the loop that waits for its answer looks at
// its stop flag meanwhile, and a quit or a newer job ends the child at once. The child answers by
// its exit code alone, and writes nothing.

#include <QString>

#include <functional>

#include <sys/types.h>

/** What a check in a child process came to. */
enum class ChildCheck {
    Passed,    ///< the check said yes
    Failed,    ///< the check said no
    Stopped,   ///< no longer wanted: the child was ended before it answered
    NotRun,    ///< no child could be made, or it ended without an answer (a crash, a signal)
};

class CheckingChild
{
public:
    /**
     * Makes the child by fork(): it sees this process's memory as it stood at the fork, so what
     * check() reads cannot change under it, and it runs check() with the signals' defaults and
     * exits with its answer. The child of a threaded program: check() takes no lock that another
     * thread may hold at the fork (the caller keeps the library that check() calls to itself
     * while the child is made), and it ends only by returning.
     */
    explicit CheckingChild(const std::function<bool()> &check);
    /** A child still running is ended. */
    ~CheckingChild();
    CheckingChild(const CheckingChild &) = delete;
    CheckingChild &operator=(const CheckingChild &) = delete;

    /** Waits for the child's answer on this thread (a job's, beside the loop), looking at stopped()
     *  every few ms; once stopped() is true, the child is ended and reaped at once. Why it did not
     *  pass or fail goes to why. */
    ChildCheck answer(const std::function<bool()> &stopped, QString *why);

private:
    void end();

    pid_t pid = 0;   ///< our child, not yet reaped; 0 once it is, or when none was made
    int fork_error = 0;
};
