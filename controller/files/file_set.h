#pragma once
// files/: the files that make one thing together (a show's download file, cue list and music; a
// scene's device list, cue file and picture archive) are replaced as a whole or not at all. The new
// files are copied whole beside the old ones under temporary names that only this program makes;
// once every one of them is on the disk they are renamed in, one after the other, while no reader
// opens the files of a set (FileSetsHeld). A record of the renames lies beside them meanwhile, so
// that a start after a cut (a power cut between two renames) completes them before anything reads
// the folder.

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

/** While it lives, no set is renamed in: the files a reader opens meanwhile are all of one set. */
class FileSetsHeld
{
public:
    FileSetsHeld();
    Q_DISABLE_COPY(FileSetsHeld)

private:
    std::unique_lock<std::mutex> held;
};

/** What replacing a set came to: every file of it, or none. */
struct FileSetReplacement
{
    bool replaced = false;
    QString failed;   ///< the file that could not be copied (none when replaced)
    QString why;      ///< why, for the log
};

/**
 * Replaces the files names of the folder to with those of the folder from, all or none: each is
 * read as a file from outside (a regular file of at most OUTSIDE_COPY_MAX bytes), and a copy that
 * could not read or write one of them whole (the stick pulled) leaves every old file as it was. A
 * copy whose job was told to stop is not put in place either. Runs beside the loop.
 */
FileSetReplacement replace_file_set(const QString &set_name, const QStringList &names, const QString &from,
                                    const QString &to);

/** True while the renames of set_name in folder are not all made (cut short and not completed):
 *  its files may belong to two sets. */
bool file_set_cut(const QString &folder, const QString &set_name);

/** At start-up, before anything reads the folders: makes the renames of the sets that a cut left
 *  half made, and logs them. */
void complete_cut_file_sets(const QStringList &folders);
