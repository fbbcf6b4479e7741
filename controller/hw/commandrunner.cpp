/*
 * Decides for each command whether it really runs. On the board every command runs; off it,
 * announce() writes the line to the command log and lets only data-root programs run, while the
 * rest end with 0 as if they had succeeded. run() reports a wait on the loop's thread, then spawns
 * through BackgroundCommand and blocks in finish(). start() and startOnBoardOnly() hand back a
 * BackgroundCommand for the loop to poll, and runInJob() waits on one from a job.
 * writeControlFile() uses no process at all: it writes the file directly.
 */
#include "hw/commandrunner.h"

#include "hw/dataroot.h"
#include "hw/logline.h"
#include "hw/loop_handler.h"
#include "hw/platform.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

CommandRunner &CommandRunner::instance()
{
    static CommandRunner runner;
    return runner;
}

QString CommandRunner::logPath()
{
    return korval_path(QStringLiteral("commands.log"));
}

QString CommandRunner::commandLine(const QString &program, const QStringList &arguments)
{
    QStringList parts{program};
    for (const QString &argument : arguments) {
        // Empty arguments and those with a space are quoted so the logged line shows them, e.g. ls
        // with "a b" and "" logs as ls 'a b' ''.
        if (argument.isEmpty() || argument.contains(QLatin1Char(' ')))
            parts << QLatin1Char('\'') + argument + QLatin1Char('\'');
        else
            parts << argument;
    }
    return parts.join(QLatin1Char(' '));
}

bool CommandRunner::isDataRootProgram(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        return false;
    // Both paths are canonical, so symlinks or ".." cannot slip past the prefix test. The added
    // '/' keeps /korval2/x from matching the root /korval, and a missing root canonicalises to
    // empty and matches nothing.
    const QString root = QDir(data_root()).canonicalPath();
    return !root.isEmpty() && info.canonicalFilePath().startsWith(root + QLatin1Char('/'));
}

bool CommandRunner::runsOffBoard(const QString &program, const QStringList &arguments)
{
    // A script run through /bin/sh is judged by its first argument, which must be a file under the
    // root but need not be executable.
    if (program == QLatin1String("/bin/sh"))
        return !arguments.isEmpty() && isDataRootProgram(arguments.first());
    return isDataRootProgram(program) && QFileInfo(program).isExecutable();
}

void CommandRunner::record(const QString &line)
{
    QFile log(logPath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        LogLine(QtWarningMsg) << "command log not writable:" << log.fileName();
        return;
    }
    log.write(line.toUtf8() + '\n');
}

bool CommandRunner::announce(const QString &program, const QStringList &arguments)
{
    const QString line = commandLine(program, arguments);
    LogLine() << "command:" << line;
    // On the board nothing is recorded and every command runs.
    if (on_board())
        return true;
    record(line);
    return runsOffBoard(program, arguments);
}

int CommandRunner::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    report_command_wait(QStringLiteral("a command is waited for: ") + commandLine(program, arguments));
    // A command that is only recorded counts as a success with code 0.
    if (!announce(program, arguments))
        return 0;
    // timeoutMs serves both as the command's board-time limit and as finish()'s real-time bound on
    // the wait.
    return BackgroundCommand::start(program, arguments, timeoutMs)->finish(timeoutMs);
}

std::unique_ptr<BackgroundCommand> CommandRunner::start(const QString &program, const QStringList &arguments,
                                                        int limitMs)
{
    if (!announce(program, arguments))
        return BackgroundCommand::ended(0);
    return BackgroundCommand::start(program, arguments, limitMs);
}

int CommandRunner::runInJob(const QString &program, const QStringList &arguments, int limitMs,
                            const std::function<bool()> &stopped)
{
    // The command goes through start(), so off the board the same record-only rule holds, and a
    // recorded command returns 0 at once.
    return start(program, arguments, limitMs)->waitForEnd(stopped);
}

std::unique_ptr<BackgroundCommand> CommandRunner::startOnBoardOnly(const QString &program, const QStringList &arguments,
                                                                   int limitMs)
{
    if (on_board())
        return start(program, arguments, limitMs);
    // Unlike start(), off the board even data-root programs are only recorded, never run.
    const QString line = commandLine(program, arguments);
    LogLine() << "command:" << line;
    record(line);
    return BackgroundCommand::ended(0);
}

bool CommandRunner::writeControlFile(const QString &path, const QString &text)
{
    // The echo line is only what gets logged; the text itself is written straight into the file.
    const QString line = QStringLiteral("echo %1 > %2").arg(text, path);
    LogLine() << "command:" << line;
    if (!on_board()) {
        record(line);
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8() + '\n') < 0) {
        qWarning() << "could not write" << path << file.errorString();
        return false;
    }
    return true;
}
