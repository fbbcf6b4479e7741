#pragma once
// files/: what copying files between the controller and a USB stick came to. The copy runs beside
// the loop (every file the stick brings is read as a regular file of a bounded size, a scene's
// picture archive unpacked there too); the loop's thread shows what came of it. The files of one
// show or one scene travel as a set: the old set stays whole unless the new one arrived whole.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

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
    /** Copies names from the folder from into the folder to a set at a time (set_of names the set
     *  of a file): a set replaces the old files of its names whole or not at all, and every file
     *  of a set that did not is failed. */
    static StickCopy of_sets(const QStringList &names, const QString &from, const QString &to,
                             const std::function<QString(const QString &name)> &set_of);

private:
    QStringList named(bool whole) const;
};

/** The set of a show's file: its name without the kind (".dot2", ".csv", ".wav"). */
QString show_set_of(const QString &name);
/** The set of a scene's file: "scene" and the scene's number (sys_dev2.lib: scene2). */
QString scene_set_of(const QString &name);
