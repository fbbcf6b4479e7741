#pragma once
// Whole-file writes: a reader sees the old file or the new one, never a part.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class SaveFile;

/**
 * The place of one save among the saves of a file asked one after another, which may run at
 * once (the newest beside an older one at quit): a save replaces the file only when no save asked
 * after it has replaced it already, so that the file ends as the newest left it. A default turn
 * stands alone.
 */
class SaveTurn
{
public:
    SaveTurn() = default;
    /** The next turn after the ones of turns asked before; on the loop's thread. */
    static SaveTurn next(const std::shared_ptr<struct SaveTurns> &turns);

    /** Runs rename unless a newer turn already replaced the file; whether it replaced the file
     *  (SaveFile::commit's replace). */
    bool operator()(const std::function<bool()> &rename) const;

private:
    std::shared_ptr<struct SaveTurns> turns;
    qint64 number = 0;
};

/** What the saves of one file share: the last turn given and the last that replaced the file. */
struct SaveTurns
{
    qint64 given = 0;   // on the loop's thread
    std::mutex mutex;
    qint64 replaced = 0;   // under mutex
};

/** Replaces path with data whole or not at all, in its turn; false (the old file kept, a log
 *  line) when it could not be written or a newer turn replaced it first. */
bool save_whole_file(const QString &path, const QByteArray &data, const SaveTurn &turn = {});

/** save_whole_file for a program: the file is executable before it takes the old one's place. */
bool save_whole_executable(const QString &path, const QByteArray &data);

/** Copies source to target through a temporary file in target's folder, renamed when every byte
 *  was read and written: target is the old file or the whole copy, never a part. source is read
 *  as a file from outside: only a regular file of at most OUTSIDE_COPY_MAX bytes. It runs beside
 *  the loop. False (target kept, why set when given) when source could not be read whole or
 *  target not written. */
bool copy_whole_file(const QString &source, const QString &target, QString *why = nullptr);

/** Streams source, read as a file from outside (only a regular file of at most OUTSIDE_COPY_MAX
 *  bytes), into out (opened here unless it is), without putting it in place; false, why set, when
 *  source could not be read whole, out not written, or the job that copies was told to stop. */
bool copy_outside_file_into(const QString &source, SaveFile &out, QString *why);

/** save_whole_file, then "sync" beside the loop, paced (app/paced_command.h); nothing is synced
 *  after a failed write. On the loop's thread. */
bool save_and_sync(const QString &path, const QByteArray &data);

/** At start-up: completes the sets of files (a show's, a scene's) whose renames a cut left half
 *  made, then removes from the data root's folders the temporary files that this program's
 *  whole-file saves left there when they were cut short, and from the show folder those of cut
 *  uploads (".NAME.part"), and logs the removed ones in one line. */
void remove_interrupted_saves();
