/*
 * Hands each kind of work to loop_jobs() under its key. The first callable runs on the job's
 * thread with its stop. The second takes that callable's result afterwards.
 */
#include "app/paced_command.h"

#include "app/loopjobs.h"
#include "hw/commandrunner.h"

#include <QHash>

void run_paced_command(const JobKey &key, const QString &program, const QStringList &arguments)
{
    // Program and arguments are captured by copy, so the job owns them. stop.as_function() lets
    // the runner end the command when the job is stopped.
    loop_jobs().run(key, [program, arguments](const JobStop &stop) {
        CommandRunner::instance().runInJob(program, arguments, CommandRunner::TimeoutMs, stop.as_function());
    }, [] {});
}

void run_commands_beside_loop(const JobKey &key, const QVector<BoardCommand> &commands)
{
    loop_jobs().run(key, [commands](const JobStop &stop) {
        // In order, and each command gets its own TimeoutMs, so n commands may take up to n times
        // that.
        for (const BoardCommand &command : commands)
            CommandRunner::instance().runInJob(command.program, command.arguments, CommandRunner::TimeoutMs, stop.as_function());
    }, [] {});
}

void sync_storage()
{
    run_paced_command(SyncJob, QStringLiteral("sync"));
}

void write_beside_loop(const JobKey &key, const std::function<bool(const SaveTurn &)> &write)
{
    // The turns of each file's saves, by its key; the jobs hold what they share.
    static QHash<QString, std::shared_ptr<SaveTurns>> files;
    // operator[] inserts a null pointer the first time a name is seen. Every write under that name
    // then shares one SaveTurns.
    std::shared_ptr<SaveTurns> &turns = files[key.name()];
    if (!turns)
        turns = std::make_shared<SaveTurns>();
    // The turn is drawn now, on the asking thread and in asking order, not when the job runs.
    // "sync" is asked only after a write that succeeded.
    loop_jobs().run(key, [write, turn = SaveTurn::next(turns)](const JobStop &) { return write(turn); },
                    [](bool written) {
                        if (written)
                            sync_storage();
                    });
}
