#pragma once
// Committing a whole-file write made through QSaveFile, and clearing away what cut saves left, for
// both programs.

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QVector>

#include <algorithm>

/**
 * Puts the written file in place only when every byte reached the disk. Qt 5.15's
 * QSaveFile::commit() misses a failed flush of its last buffered bytes (a full disk leaves an
 * empty or cut file and commit() says true), so the buffer is flushed and the device's error
 * checked first. On failure nothing is committed, the old file stays and errorString() says why.
 */
inline bool commit_Whole_File(QSaveFile &file)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

/** Where cut saves may have left temporary files: a folder and the whole names of such files there
 *  (regular expressions). */
struct Save_Leftovers
{
    QString folder;
    QStringList names;
};

/**
 * The temporary files that QSaveFile writes in folder beside the saved files whose names match
 * savedNames (regular expressions): the name, a dot and six letters. A save cut short after its
 * temporary file got its name leaves it behind.
 */
inline Save_Leftovers save_File_Leftovers(const QString &folder, const QStringList &savedNames)
{
    Save_Leftovers place{folder, {}};
    for (const QString &name : savedNames)
        place.names << QStringLiteral("(%1)\\.[A-Za-z]{6}").arg(name);
    return place;
}

/**
 * Removes the regular files whose names match in their folder; links, folders, devices and every
 * other name stay. The removed files are logged in one line.
 */
inline void remove_Leftovers(const QVector<Save_Leftovers> &places)
{
    QStringList removed;
    for (const Save_Leftovers &place : places) {
        QVector<QRegularExpression> patterns;
        for (const QString &name : place.names)
            patterns << QRegularExpression(QRegularExpression::anchoredPattern(name));
        const QFileInfoList entries = QDir(place.folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const bool matches = std::any_of(patterns.cbegin(), patterns.cend(), [&entry](const QRegularExpression &p) {
                return p.match(entry.fileName()).hasMatch();
            });
            if (matches && QFile::remove(entry.filePath()))
                removed << entry.absoluteFilePath();
        }
    }
    if (!removed.isEmpty())
        qInfo().noquote() << "removed the temporary files of cut saves:" << removed.join(QStringLiteral(", "));
}
