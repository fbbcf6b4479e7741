#include "hw/background_command.h"

#include "hw/board_clock.h"
#include "hw/commandrunner.h"
#include "hw/logline.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

/** How often waitForEnd looks whether the command has ended. */
constexpr int wait_Step_Ms = 5;

/** The exit code of a spawned child whose program could not be run. */
constexpr int spawn_Failed_Code = 127;

} // namespace

std::unique_ptr<BackgroundCommand> BackgroundCommand::ended(int exitCode)
{
    std::unique_ptr<BackgroundCommand> command(new BackgroundCommand);
    command->result = exitCode;
    return command;
}

std::unique_ptr<BackgroundCommand> BackgroundCommand::start(const QString &program, const QStringList &arguments,
                                                            int limitMs)
{
    std::unique_ptr<BackgroundCommand> command(new BackgroundCommand);
    command->line = CommandRunner::commandLine(program, arguments);
    command->limitMs = limitMs;
    command->deadlineMs = board_clock().nowMs() + limitMs;
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Spawned, not forked: the pass that starts a command does not copy the program's memory
    // map, whose size a loaded show sets. The child leads a process group of its own, so that
    // ending the group also ends what a script started (a "sleep" of a slow stick's script
    // outlives its shell otherwise), and takes the signals' defaults and an open mask.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigfillset(&defaults);
    sigset_t open;
    sigemptyset(&open);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &open);
    pid_t pid = 0;
    const int failure = posix_spawnp(&pid, argv.front(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0 || pid <= 0) {
        LogLine(QtWarningMsg).noquote() << "command did not start:" << command->line << std::strerror(failure ? failure : ECHILD);
        command->result = -1;
        return command;
    }
    command->pid = pid;
    return command;
}

BackgroundCommand::~BackgroundCommand()
{
    if (pid <= 0 || ::waitpid(pid, nullptr, WNOHANG) != 0)
        return;
    LogLine() << "command ended unfinished:" << line;
    endGroup();
    ::waitpid(pid, nullptr, 0);   // killed: it is gone at once
}

void BackgroundCommand::endGroup()
{
    // Only our own child, not yet taken (so its PID cannot have gone to another process), and the
    // group only when the child leads it: never 0 or -1, which would reach our group or everyone.
    if (pid <= 1)
        return;
    if (::getpgid(pid) == pid)
        ::kill(-pid, SIGKILL);
    else
        ::kill(pid, SIGKILL);
}

bool BackgroundCommand::hasEnded(int &exitCode)
{
    if (pid <= 0) {
        exitCode = result;
        return true;
    }
    int status = 0;
    const pid_t taken = ::waitpid(pid, &status, WNOHANG);
    if (taken == 0) {
        if (!endedAtLimit && board_clock().nowMs() >= deadlineMs) {
            endedAtLimit = true;
            LogLine(QtWarningMsg).noquote() << "command still running after" << limitMs << "ms, ended: pid" << pid << line;
            endGroup();
        }
        return false;
    }
    result = taken == pid && WIFEXITED(status) && !endedAtLimit ? WEXITSTATUS(status) : -1;
    // A spawn whose program could not be run ends so (under the ARM emulator the spawn cannot
    // tell it at once).
    if (result == spawn_Failed_Code) {
        LogLine(QtWarningMsg).noquote() << "command did not start:" << line << "(exit code 127)";
        result = -1;
    }
    pid = 0;
    exitCode = result;
    return true;
}

int BackgroundCommand::waitForEnd(const std::function<bool()> &stopped)
{
    int exitCode = -1;
    // hasEnded ends the command at its limit.
    while (!hasEnded(exitCode)) {
        if (stopped())
            return -1;   // ended, with what it started, as the command goes
        QThread::msleep(wait_Step_Ms);
    }
    return exitCode;
}

int BackgroundCommand::finish(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    int exitCode = -1;
    while (!hasEnded(exitCode)) {
        if (waited.hasExpired(timeoutMs)) {
            LogLine(QtWarningMsg).noquote() << "command timed out, ended:" << line;
            endGroup();
            ::waitpid(pid, nullptr, 0);   // killed: it is gone at once
            pid = 0;
            return -1;
        }
        QThread::msleep(wait_Step_Ms);
    }
    return exitCode;
}
