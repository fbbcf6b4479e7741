#pragma once
// Every shell command of the controller goes through here. On the board it runs. Off the board it
// is written to the command log and only "sync" and programs under the data root (the project's
// own scripts, also as "/bin/sh <script>") run; reboot, killall, cp, mount, ifconfig and the like
// never do.
// Commands are argument lists: nothing is ever handed to a shell. They are spawned, never started
// through QProcess, whose start the ARM emulator refuses (and which then signals nonsense PIDs).
// A command may be started from a job beside the loop (its log lines are then the job's, hw/logline.h).

#include "hw/background_command.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CommandRunner
{
public:
    /** Longest wait for one command, ms; a command still running then is ended. */
    static constexpr int TimeoutMs = 60000;

    /** The runner of the program. */
    static CommandRunner &instance();

    /**
     * Runs program with arguments and waits for it. Returns its exit code, -1 when it could not
     * start, crashed or timed out, 0 for a command the simulated board only records. A command
     * still running after timeoutMs is ended with what it started. Never on the loop's thread
     * once its loop runs, nor inside any other handler of it (hw/loop_handler.h): there the wait
     * is reported.
     */
    int run(const QString &program, const QStringList &arguments = {}, int timeoutMs = TimeoutMs);

    /** Starts program with arguments and returns at once: the main loop takes its end on a later
     *  pass, and ends it once it has run limitMs. A command only recorded has ended with 0. */
    std::unique_ptr<BackgroundCommand> start(const QString &program, const QStringList &arguments, int limitMs);

    /** Runs program with arguments on a job's thread beside the loop and waits for it: spawned as
     *  start() spawns it, ended at limitMs, and ended early with what it started once stopped()
     *  says so. Returns its exit code as BackgroundCommand::waitForEnd gives it. */
    int runInJob(const QString &program, const QStringList &arguments, int limitMs, const std::function<bool()> &stopped);

    /** As start(), only on the board, for programs of the data root that act on the machine itself
     *  (the touch calibration); off the board it is only recorded and has ended with 0. */
    std::unique_ptr<BackgroundCommand> startOnBoardOnly(const QString &program, const QStringList &arguments,
                                                        int limitMs);

    /**
     * Writes text into a kernel control file (sysfs) on the board; off the board only records it
     * as "echo text > path". False when the board's file could not be written.
     */
    bool writeControlFile(const QString &path, const QString &text);

    /** The command log off the board: one command line a line. */
    static QString logPath();
    /** program and arguments as one line, arguments with blanks in single quotes. */
    static QString commandLine(const QString &program, const QStringList &arguments);

private:
    CommandRunner() = default;
    /** Logs the command and, off the board, records it; false when it is only to be recorded. */
    static bool announce(const QString &program, const QStringList &arguments);
    static bool runsOffBoard(const QString &program, const QStringList &arguments);
    static bool isDataRootProgram(const QString &path);
    static void record(const QString &line);
};
