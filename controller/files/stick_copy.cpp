#include "files/stick_copy.h"

#include "files/save_whole_file.h"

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
