#include "hw/background_command.h"

#include "hw/board_clock.h"
#include "hw/commandrunner.h"

#include <QDebug>
#include <QProcess>

#include <signal.h>
#include <unistd.h>

namespace {

// The child leads a process group of its own, so that ending the group also ends what a script
// started (a "sleep" of a slow stick's script outlives its shell otherwise).
class GroupLeaderProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::setpgid(0, 0); }
};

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
    command->process = std::make_unique<GroupLeaderProcess>();
    command->process->setProcessChannelMode(QProcess::ForwardedChannels);
    command->process->start(program, arguments);
    return command;
}

BackgroundCommand::~BackgroundCommand()
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    qDebug() << "command ended unfinished:" << line;
    endGroup();
    process->waitForFinished(1000);   // killed: it is gone at once
}

void BackgroundCommand::endGroup()
{
    const qint64 pid = process->processId();
    if (pid <= 0 || ::kill(pid_t(-pid), SIGKILL) != 0)
        process->kill();
}

bool BackgroundCommand::hasEnded(int &exitCode)
{
    if (!process) {
        exitCode = result;
        return true;
    }
    if (process->state() != QProcess::NotRunning) {
        if (!endedAtLimit && board_clock().nowMs() >= deadlineMs) {
            endedAtLimit = true;
            qWarning().noquote() << "command still running after" << limitMs << "ms, ended: pid"
                                 << process->processId() << line;
            endGroup();
        }
        return false;
    }
    if (process->error() == QProcess::FailedToStart) {
        qWarning().noquote() << "command did not start:" << line << process->errorString();
        result = -1;
    } else {
        result = process->exitStatus() == QProcess::NormalExit && !endedAtLimit ? process->exitCode() : -1;
    }
    process.reset();
    exitCode = result;
    return true;
}

void BackgroundCommand::waitForEnd(int &exitCode)
{
    if (process && process->state() != QProcess::NotRunning)
        process->waitForFinished(int(qMax<qint64>(0, deadlineMs - board_clock().nowMs())));
    if (process && process->state() != QProcess::NotRunning) {
        endedAtLimit = true;
        qWarning().noquote() << "command still running after" << limitMs << "ms, ended: pid" << process->processId() << line;
        endGroup();
        process->waitForFinished(1000);
    }
    hasEnded(exitCode);
}
