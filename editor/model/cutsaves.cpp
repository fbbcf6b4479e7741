#include "cutsaves.h"

#include "savefile.h"

#include <QFileInfo>

void remove_Cut_Saves()
{
    remove_Leftovers({save_File_Leftovers(QStringLiteral("."), {QStringLiteral("IPinfo\\.ini"), QStringLiteral("Project\\.ini"),
                                                                QStringLiteral("Language\\.ini")})});
}

void remove_Cut_Project_Saves(const QString &projectFile)
{
    const QFileInfo project(projectFile);
    const QString folder = project.absolutePath();
    Save_Leftovers download = save_File_Leftovers(folder + QStringLiteral("/download"), {QStringLiteral(".*\\.(dot2|csv)")});
    // The download file's plain text, written beside it under the name with "temp" appended.
    download.names << QStringLiteral(".*\\.dot2temp");
    remove_Leftovers({save_File_Leftovers(folder, {QRegularExpression::escape(project.fileName())}), download,
                      save_File_Leftovers(folder + QStringLiteral("/xml"), {QStringLiteral(".*\\.(xml|xlsx)")}),
                      save_File_Leftovers(folder + QStringLiteral("/report"), {QStringLiteral(".*\\.xlsx")})});
}
