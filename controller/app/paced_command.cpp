#include "app/paced_command.h"

#include "app/loopjobs.h"
#include "hw/commandrunner.h"

namespace {

/** The least time between the starts of two commands of a key, ms. */
constexpr qint64 kPaceMs = 1000;

} // namespace

void run_paced_command(const QString &key, const QString &program, const QStringList &arguments)
{
    JobRules paced;
    paced.pace_ms = kPaceMs;
    paced.newer_stops_running = false;
    paced.runs_at_quit = true;
    loop_jobs().run(key, paced, [program, arguments](const JobStop &stop) {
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

void write_beside_loop(const QString &key, const std::function<bool()> &write, qint64 pace_ms)
{
    JobRules rules;
    rules.pace_ms = pace_ms;
    rules.newer_stops_running = false;
    rules.runs_at_quit = true;
    loop_jobs().run(key, rules, [write](const JobStop &stop) {
        if (write())
            sync_in_job(stop);
    }, [] {});
}
