#pragma once
// The recent-projects file: one project file path a line, the most recently added first.

#include <QString>
#include <QStringList>

class RecentList
{
public:
    /** file: the list's path, "./Project.ini" in the editor. */
    explicit RecentList(const QString &file = QStringLiteral("./Project.ini"));

    /** The listed paths up to the first empty line that still name regular files, in file order;
     *  the file is rewritten with them. Empty (file untouched) when it cannot be read. */
    QStringList load() const;
    /** Puts path first unless it is listed already (then it keeps its place). False when the file
     *  could not be read or written. */
    bool add(const QString &path) const;

private:
    bool read(QStringList &paths) const;
    bool write(const QStringList &paths) const;

    QString list_File;
};
