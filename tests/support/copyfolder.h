#pragma once
// Copying a folder's files, hidden ones included, with their sub-folders: a data root or show
// folder laid out afresh for a test or a benchmark.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

/** Copies every file below from to the same place below to; false at the first that fails. */
inline bool copy_folder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}
