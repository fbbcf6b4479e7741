#pragma once
// Shell commands that what peers and the operator ask for would run far more often than they are
// needed ("sync" after each setting or scene written, "amixer" for each volume): each runs beside
// the loop as the job of its key, at most once a pace, one at a time: a command asked while one
// runs follows it with the newest arguments asked for, and at quit the newest still runs. The files
// of the program's own state are written the same way, each by its one writer, and flushed by the
// one paced "sync".

#include "app/loopjobs.h"
#include "files/save_whole_file.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

/** The rules of a paced command's key: at most once a second, one after another, the newest still
 *  at quit. */
inline const JobRules PacedCommandRules = JobRules().paced(1000).one_after_another().kept_at_quit();
/** The rules of a file's one writer: one write after another, the newest still at quit. */
inline const JobRules FileWriterRules = JobRules().one_after_another().kept_at_quit();
/** The rules of the commands that set the board as the operator asked: a newer asking waits for
 *  the one that runs and takes the place of one that waits; at quit the newest still runs. */
inline const JobRules SettingCommandRules = JobRules().one_after_another().kept_at_quit();

/** The job of "sync" after files written for peers and the operator. */
inline const JobKey SyncJob(QStringLiteral("sync"), PacedCommandRules);

/** Runs program with arguments beside the loop as the job of key (of PacedCommandRules). */
void run_paced_command(const JobKey &key, const QString &program, const QStringList &arguments = {});

/** A command: the program and its arguments. */
struct BoardCommand
{
    QString program;
    QStringList arguments;
};

/** Runs commands one after the other beside the loop as the job of key (of SettingCommandRules:
 *  the operator's clock or network settings, say). */
void run_commands_beside_loop(const JobKey &key, const QVector<BoardCommand> &commands);

/** "sync", which flushes the files just written to storage, paced: every "sync" of the program is
 *  this one, at most once a second. A job that wrote files leaves it to its taker to ask for it. */
void sync_storage();

/** Writes a file beside the loop as the job of key (of FileWriterRules, paced as it says), its one
 *  writer: write(turn) runs on the job's thread, saves the file whole or not at all in its turn
 *  (save_whole_file) and says whether it did; a later pass then asks for "sync". A write asked
 *  while one runs follows it, only the newest. At quit the newest still runs, at once: an older
 *  one that still runs (a slow disk) never replaces what it wrote. */
void write_beside_loop(const JobKey &key, const std::function<bool(const SaveTurn &turn)> &write);
