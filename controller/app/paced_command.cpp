#include "app/paced_command.h"

#include "app/loopjobs.h"
#include "hw/commandrunner.h"

void run_paced_command(const JobKey &key, const QString &program, const QStringList &arguments)
{
    loop_jobs().run(key, [program, arguments](const JobStop &stop) {
        CommandRunner::instance().runInJob(program, arguments, CommandRunner::TimeoutMs, stop.as_function());
    }, [] {});
}

void sync_in_job(const JobStop &stop)
{
    CommandRunner::instance().runInJob(QStringLiteral("sync"), {}, CommandRunner::TimeoutMs, stop.as_function());
}

void sync_storage()
{
    run_paced_command(SyncJob, QStringLiteral("sync"));
}

void write_beside_loop(const JobKey &key, const std::function<bool()> &write)
{
    loop_jobs().run(key, [write](const JobStop &stop) {
        if (write())
            sync_in_job(stop);
    }, [] {});
}
