#pragma once
// files/: what copying files between the controller and a USB stick came to. The copy runs beside
// the loop (every file the stick brings is read as a regular file of a bounded size, a scene's
// picture archive unpacked there too); the loop's thread shows what came of it.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

struct StickCopy
{
    /** A check refused the whole copy before any file was copied. */
    bool refused = false;
    /** Each file copied, in order, and whether it arrived whole. */
    QVector<QPair<QString, bool>> files;

    /** The names of the files that arrived whole, in order. */
    QStringList copied() const { return named(true); }
    /** The names of the files that did not. */
    QStringList failed() const { return named(false); }
    /** Copies names from the folder from into the folder to, each whole or not at all. */
    static StickCopy of_files(const QStringList &names, const QString &from, const QString &to);

private:
    QStringList named(bool whole) const;
};
