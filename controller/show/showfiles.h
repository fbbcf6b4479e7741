#pragma once
// The files of a show project in the show folder "autofire/" of the data root.

#include "app/paced_command.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/** True when name can name a project: a plain file name, no folder part. */
bool plain_show_name(const QString &name);
/** The path of name's file with extension (".dot2", ".csv", ".wav") in the show folder. */
QString show_file_path(const QString &name, const QString &extension);
/** The job beside the loop that writes "autofire/current_proj": its one writer. */
inline const JobKey CurrentProjectJob(QStringLiteral("current project"), FileWriterRules);
/** Writes entry into "autofire/current_proj", without the "sync" that puts it on storage; false,
 *  and logged, when it could not. */
bool save_current_proj(const QString &entry, const SaveTurn &turn = {});
/** The project name of a show list entry: the entry without its "[W]" mark. */
QString show_project_name(const QString &entry);
/** The project entries of the show list text ("autofire/namelist"): one per line, trimmed; empty
 *  lines and entries whose project name (without "[W]") is no plain file name are left out (logged). */
QStringList show_list_entries(const QByteArray &text);

/** The show list's files as the list script and the current project's writer left them. */
struct ShowListFiles
{
    std::optional<QStringList> entries;   ///< of "autofire/namelist"; none when it cannot be read
    QString current;                      ///< of "autofire/current_proj", trimmed; empty without it
};
/** Reads the show list's files (also beside the loop), logging what cannot be read. */
ShowListFiles read_show_list_files();

/** Deletes the regular files of the show folder whose name chosen accepts; returns how many. */
int delete_show_files(const std::function<bool(const QString &file)> &chosen);
