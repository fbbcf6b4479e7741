/*
 * Reads and rewrites the recent-projects list file. load keeps only lines that still name a
 * regular file and writes them back; add reads the list, prepends a new path and writes it. write
 * reports success only when the stream has no error and SaveFile::commit returns true.
 */
#include "recentlist.h"

#include "errorlog.h"
#include "savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

RecentList::RecentList(const QString &file)
    : list_File(file)
{
}

bool RecentList::read(QStringList &paths) const
{
    QFile file(list_File);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    QString line;
    // Reading stops at the first empty line, so anything after it is ignored and then dropped by
    // load's rewrite.
    while (in.readLineInto(&line) && !line.isEmpty())
        paths << line;
    return true;
}

bool RecentList::write(const QStringList &paths) const
{
    SaveFile file(list_File);
    if (file.open(QIODevice::WriteOnly)) {  // "\n" line ends on every platform
        QTextStream out(&file);
        for (const QString &path : paths)
            out << path << '\n';
        out.flush();
        if (out.status() == QTextStream::Ok && file.commit())
            return true;
    }
    LOG_ERR(QStringLiteral("%1: %2").arg(list_File, file.errorString()));
    return false;
}

QStringList RecentList::load() const
{
    QStringList listed;
    if (!read(listed))
        return {};
    QStringList kept;
    for (const QString &path : qAsConst(listed)) {
        if (QFileInfo(path).isFile())
            kept << path;
    }
    write(kept);
    return kept;
}

bool RecentList::add(const QString &path) const
{
    QStringList listed;
    // A missing list file is no error: add starts from an empty list and the write creates the
    // file.
    if (QFileInfo(list_File).isFile() && !read(listed))
        return false;
    if (listed.contains(path))
        return true;
    listed.prepend(path);
    return write(listed);
}
