#pragma once
// Shell commands that what peers and the operator ask for would run far more often than they are
// needed ("sync" after each setting or scene written, "amixer" for each volume): each runs beside
// the loop as the job of its key, at most once a pace, one at a time: a command asked while one
// runs follows it with the newest arguments asked for, and at quit the newest still runs. The files
// of the program's own state are written the same way, each by its one writer.

#include "app/loopjobs.h"

#include <QString>
#include <QStringList>

#include <functional>

/** The rules of a paced command's key: at most once a second, one after another, the newest still
 *  at quit. */
inline const JobRules PacedCommandRules = JobRules().paced(1000).one_after_another().kept_at_quit();
/** The rules of a file's one writer: one write after another, the newest still at quit. */
inline const JobRules FileWriterRules = JobRules().one_after_another().kept_at_quit();

/** The job of "sync" after files written for peers and the operator. */
inline const JobKey SyncJob(QStringLiteral("sync"), PacedCommandRules);

/** Runs program with arguments beside the loop as the job of key (of PacedCommandRules). */
void run_paced_command(const JobKey &key, const QString &program, const QStringList &arguments = {});

/** "sync", which flushes the files just written to storage, paced. */
void sync_storage();

/** "sync" on a job's thread beside the loop, after the job wrote its files; ended when the job is
 *  told to stop. */
void sync_in_job(const JobStop &stop);

/** Writes a file beside the loop as the job of key (of FileWriterRules, paced as it says), its one
 *  writer: write() (the file whole or not at all, false when it could not) runs on the job's
 *  thread, then "sync". A write asked while one runs follows it, only the newest; at quit the
 *  newest still runs. */
void write_beside_loop(const JobKey &key, const std::function<bool()> &write);
