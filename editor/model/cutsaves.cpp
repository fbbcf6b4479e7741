#include "cutsaves.h"

#include "savefile.h"

#include <QDir>
#include <QFileInfo>

void remove_Cut_Saves()
{
    remove_Leftovers({save_File_Leftovers(QStringLiteral("."))});
}

void remove_Cut_Project_Saves(const QString &projectFile)
{
    // A project opened through a link is cleaned in its own folder; a folder in it that is a link
    // is not followed.
    const QString folder = QDir(QFileInfo(projectFile).absolutePath()).canonicalPath();
    if (folder.isEmpty())
        return;
    Save_Leftovers download = save_File_Leftovers(folder + QStringLiteral("/download"));
    // The download file's plain text, written beside it under the name with "temp" appended.
    download.names << QStringLiteral(".*\\.dot2temp");
    remove_Leftovers({save_File_Leftovers(folder), download, save_File_Leftovers(folder + QStringLiteral("/xml")),
                      save_File_Leftovers(folder + QStringLiteral("/report"))});
}
