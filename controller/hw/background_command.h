#pragma once
// A command of the runner that goes on while the main loop does: the loop starts it and asks on
// later passes whether it has ended, never waiting for it. A command that outlives its limit is
// ended, with everything it started, through its process group (whose id is the command's PID)
// and logged; its end is then taken like any other.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <sys/types.h>

/** Made by CommandRunner::start. */
class BackgroundCommand
{
public:
    /** A command still running is ended with what it started. */
    ~BackgroundCommand();

    /**
     * Asked once a pass: false while the command runs (ending it once past its limit); true when
     * it has ended, with its exit code in exitCode: -1 when it could not start, crashed or was
     * ended at its limit. Once true, it stays true with the same code.
     */
    bool hasEnded(int &exitCode);

    /** Waits, on a job's thread beside the loop, until the command has ended (at its limit at
     *  most) or stopped() says so; its exit code as hasEnded gives it, -1 when stopped (the
     *  command is then ended with what it started as it goes). */
    int waitForEnd(const std::function<bool()> &stopped);

    /** Waits until the command has ended, at most timeoutMs of real time (then it is ended with
     *  what it started, and logged); its exit code as hasEnded gives it. */
    int finish(int timeoutMs);

private:
    friend class CommandRunner;
    BackgroundCommand() = default;
    /** A command already over (one the simulated board only records): ends with exitCode. */
    static std::unique_ptr<BackgroundCommand> ended(int exitCode);
    /** Starts program with arguments; past limitMs of board time it is ended. */
    static std::unique_ptr<BackgroundCommand> start(const QString &program, const QStringList &arguments,
                                                     int limitMs);
    void endGroup();

    pid_t pid = 0;  ///< our child while it runs and is not yet taken; 0 once ended
    QString line;
    int result = 0;
    qint64 deadlineMs = 0;
    int limitMs = 0;
    bool endedAtLimit = false;
};
