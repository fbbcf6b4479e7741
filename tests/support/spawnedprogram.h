#pragma once
// Programs a test runs to their end (python3 as an independent reader, openssl, the scripts of the
// repository), spawned rather than started through QProcess: the controller's tests also run under
// the ARM emulator, where QProcess cannot start a program and then signals PIDs that are not its own.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

/** What a program run to its end came to. */
struct ProgramRun
{
    int exitCode = -1;     ///< -1 when it could not start, was killed by a signal or was ended
    QByteArray output;     ///< its standard output
    QByteArray errors;     ///< its standard error
};

namespace spawned_detail {

inline std::vector<char *> pointers(std::vector<QByteArray> &words)
{
    std::vector<char *> list;
    for (QByteArray &word : words)
        list.push_back(word.data());
    list.push_back(nullptr);
    return list;
}

} // namespace spawned_detail

/**
 * Runs program (found on PATH when it has no '/') with arguments in folder (the test's own when
 * empty) and waits for its end, at most timeoutMs, reading its two outputs meanwhile. environment,
 * when given, is the whole of its environment ("NAME=value" each); else it has the test's. A
 * program that does not end by itself is ended once until, asked every 100 ms, holds.
 */
inline ProgramRun run_program(const QString &program, const QStringList &arguments,
                              const std::optional<QStringList> &environment = std::nullopt,
                              const QString &folder = QString(), int timeoutMs = 120000,
                              const std::function<bool()> &until = {})
{
    ProgramRun run;
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> variables;
    if (environment) {
        for (const QString &variable : *environment)
            variables.push_back(variable.toLocal8Bit());
    }
    std::vector<char *> argv = spawned_detail::pointers(words);
    std::vector<char *> envp = spawned_detail::pointers(variables);

    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const QByteArray where = QFile::encodeName(folder);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, where.constData());
    pid_t pid = 0;
    const int failure = posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(),
                                     environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (failure != 0 || pid <= 0) {
        close(out[0]);
        close(err[0]);
        run.errors = "could not start " + words.front();
        return run;
    }

    QElapsedTimer waited;
    waited.start();
    pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    QByteArray *into[2] = {&run.output, &run.errors};
    int open = 2;
    bool ended = false;   // by the test: too long, or until held
    while (open > 0 && !ended) {
        if (poll(ends, 2, 100) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || !(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, int(got));
            } else if (got == 0 || errno != EINTR) {
                close(ends[i].fd);
                ends[i].fd = -1;
                --open;
            }
        }
        ended = waited.hasExpired(timeoutMs) || (until && until());
    }
    for (const pollfd &end : ends) {
        if (end.fd >= 0)
            close(end.fd);
    }
    if (ended)
        kill(pid, SIGKILL);   // our own child, not yet taken
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && !ended)
        run.exitCode = WEXITSTATUS(status);
    return run;
}
