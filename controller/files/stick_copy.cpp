/*
 * Records how a copy to or from the stick went. of_files copies each name on its own through
 * copy_whole_file. of_sets groups the names by set_of and hands each group to replace_file_set, so
 * every member takes its group's outcome. copied() and failed() read the per-file flag back
 * through named().
 */
#include "files/stick_copy.h"

#include "files/file_set.h"
#include "files/save_whole_file.h"
#include "hw/logline.h"

#include <QFileInfo>

// Keeps the order in which files were appended, so copied() and failed() list names in copying
// order.
QStringList StickCopy::named(bool whole) const
{
    QStringList names;
    for (const auto &file : files) {
        if (file.second == whole)
            names << file.first;
    }
    return names;
}

StickCopy StickCopy::of_files(const QStringList &names, const QString &from, const QString &to)
{
    StickCopy copy;
    for (const QString &name : names)
        copy.files.append({name, copy_whole_file(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)});
    return copy;
}

StickCopy StickCopy::of_sets(const QStringList &names, const QString &from, const QString &to,
                             const std::function<QString(const QString &)> &set_of)
{
    // Distinct sets in the order of their first name. set_of is called again for each name below,
    // so it must give the same answer each time for one name.
    QStringList sets;
    for (const QString &name : names) {
        if (!sets.contains(set_of(name)))
            sets << set_of(name);
    }
    QVector<bool> replaced;
    for (const QString &set : qAsConst(sets)) {
        QStringList members;
        for (const QString &name : names) {
            if (set_of(name) == set)
                members << name;
        }
        // Members keep the order of names, and each set gets one replacement, whose flag stands
        // for every member.
        const FileSetReplacement made = replace_file_set(set, members, from, to);
        if (!made.replaced)
            LogLine().noquote() << "copy of" << members.join(QStringLiteral(", ")) << "to" << to << "failed, the old files kept:"
                                << made.failed << made.why;
        replaced << made.replaced;
    }
    StickCopy copy;
    for (const QString &name : names)
        copy.files.append({name, replaced.at(sets.indexOf(set_of(name)))});
    return copy;
}

QString show_set_of(const QString &name)
{
    // Only the last suffix goes: "a.b.dot2" gives "a.b", so "show.csv" and "show.wav" share one
    // set.
    return QFileInfo(name).completeBaseName();
}

QString scene_set_of(const QString &name)
{
    // The eighth character is taken: "sys_cue3.lib" gives "scene3", and a name shorter than eight
    // characters gives plain "scene".
    return QStringLiteral("scene") + name.mid(7, 1);
}
