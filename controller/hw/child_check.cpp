#include "hw/child_check.h"

#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/** How often answer() looks whether the child has ended and whether it is still wanted. */
constexpr int wait_Step_Ms = 5;

/** The child's exit codes: only passed_Code is a yes. */
constexpr int passed_Code = 0;
constexpr int failed_Code = 1;
constexpr int orphaned_Code = 2;

/** The child's first steps, async-signal-safe: the program's handlers (a quit by SIGTERM) are not
 *  its own, and it ends with the program whatever way the program ends. */
void become_checking_child(pid_t parent)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &fallback, nullptr);   // refused for SIGKILL, SIGSTOP and the C library's own
    sigset_t open;
    sigemptyset(&open);
    ::sigprocmask(SIG_SETMASK, &open, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(orphaned_Code);   // the program ended before the child could follow it
}

} // namespace

CheckingChild::CheckingChild(const std::function<bool()> &check)
{
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        become_checking_child(parent);
        ::_exit(check() ? passed_Code : failed_Code);
    }
    if (child < 0)
        fork_error = errno;
    else
        pid = child;
}

CheckingChild::~CheckingChild()
{
    end();
}

void CheckingChild::end()
{
    // Only our own child, not yet reaped: its PID cannot have gone to another process.
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid = 0;
}

ChildCheck CheckingChild::answer(const std::function<bool()> &stopped, QString *why)
{
    if (pid <= 0) {
        *why = QStringLiteral("no process for the check: ") + QString::fromLocal8Bit(std::strerror(fork_error));
        return ChildCheck::NotRun;
    }
    for (;;) {
        int status = 0;
        const pid_t taken = ::waitpid(pid, &status, WNOHANG);
        if (taken == pid) {
            pid = 0;
            if (WIFEXITED(status) && WEXITSTATUS(status) == passed_Code)
                return ChildCheck::Passed;
            if (WIFEXITED(status) && WEXITSTATUS(status) == failed_Code)
                return ChildCheck::Failed;
            *why = WIFSIGNALED(status) ? QStringLiteral("the check ended by signal %1").arg(WTERMSIG(status))
                                       : QStringLiteral("the check ended with code %1").arg(WEXITSTATUS(status));
            return ChildCheck::NotRun;
        }
        if (taken < 0 && errno != EINTR) {
            *why = QStringLiteral("the check's process is lost: ") + QString::fromLocal8Bit(std::strerror(errno));
            pid = 0;
            return ChildCheck::NotRun;
        }
        if (stopped && stopped()) {
            end();
            *why = QStringLiteral("the check stopped");
            return ChildCheck::Stopped;
        }
        QThread::msleep(wait_Step_Ms);
    }
}
