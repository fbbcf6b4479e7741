/*
 * Handles the show list's files under the data root's "autofire/" folder. read_show_list_files
 * reads "namelist" and "current_proj" through the outside-file reader, and keeps only entries
 * whose project name passes plain_show_name. save_current_proj writes the current entry through a
 * SaveFile committed on the given turn, and delete_show_files removes the files a caller chooses.
 */
#include "show/showfiles.h"

#include "files/outside_file.h"
#include "hw/dataroot.h"
#include "app/globals.h"
#include "savefile.h"
#include "hw/logline.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool plain_show_name(const QString &name)
{
    // A name with a folder part differs from its own fileName(); a backslash is refused by a check
    // of its own.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && QFileInfo(name).fileName() == name && !name.contains(QLatin1Char('\\'));
}

QString show_project_name(const QString &entry)
{
    // "[W]Show1" gives "Show1"; an entry without the mark is its own project name.
    return entry.startsWith(QLatin1String("[W]")) ? entry.mid(3) : entry;
}

QStringList show_list_entries(const QByteArray &text)
{
    QStringList entries;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString entry = line.trimmed();
        if (entry.isEmpty())
            continue;
        // The entry is kept with its "[W]" mark; only the project name is checked.
        if (plain_show_name(show_project_name(entry)))
            entries.append(entry);
        else
            LogLine() << "project name is no plain file name, left out:" << entry;
    }
    return entries;
}

ShowListFiles read_show_list_files()
{
    ShowListFiles files;
    QByteArray text;
    QString why;
    const QString list = korval_path(QStringLiteral("autofire/namelist"));
    // text and why are reused for the second read, which overwrites them.
    if (read_outside_file(list, OUTSIDE_DATA_MAX, &text, &why) == OutsideFile::Read)
        files.entries = show_list_entries(text);
    else
        LogLine().noquote() << "no autofire project file!" << list << why;
    const QString current = korval_path(QStringLiteral("autofire/current_proj"));
    // When the read fails, current stays empty.
    if (read_outside_file(current, OUTSIDE_DATA_MAX, &text, &why) == OutsideFile::Read)
        files.current = QString::fromUtf8(text).trimmed();
    else
        LogLine().noquote() << "no autofire current project file!" << current << why;
    return files;
}

QString show_file_path(const QString &name, const QString &extension)
{
    return korval_path(QStringLiteral("autofire/") + name + extension);
}

bool save_current_proj(const QString &entry, const SaveTurn &turn)
{
    SaveFile file(korval_path(QStringLiteral("autofire/current_proj")));
    if (!file.open(QIODevice::WriteOnly)) {
        LogLine() << "no current_proj file!";
        return false;
    }
    file.write(entry.toUtf8());
    // commit on the turn decides the result, and a failure is logged with the file's error string.
    if (!file.commit(turn)) {
        LogLine() << "no current_proj file!" << file.errorString();
        return false;
    }
    return true;
}

int delete_show_files(const std::function<bool(const QString &file)> &chosen)
{
    QDir folder(korval_path(QStringLiteral("autofire")));
    int deleted = 0;
    // Hidden and system entries are listed too; only files actually removed are counted.
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (chosen(file) && folder.remove(file))
            ++deleted;
    }
    return deleted;
}
