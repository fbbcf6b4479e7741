#include "app/log_rate.h"

#include <QRegularExpression>

QString LogRate::kind_of(const QString &text)
{
    static const QRegularExpression numbers(QStringLiteral("[0-9]+"));
    return QString(text).replace(numbers, QStringLiteral("#"));
}

void LogRate::add_counts(const Kind &kind, QStringList &lines)
{
    if (kind.more > 0)
        lines << QStringLiteral("... %1 more like this: %2").arg(kind.more).arg(kind.last);
}

QStringList LogRate::flush(qint64 now_ms, bool ending)
{
    QStringList lines;
    if (!ending && now_ms / 1000 == second)
        return lines;
    second = now_ms / 1000;
    for (const Place &place : qAsConst(places)) {
        for (const Kind &kind : place.kinds)
            add_counts(kind, lines);
        add_counts(place.others, lines);
    }
    places.clear();
    return lines;
}

QStringList LogRate::take(const QString &place, const QString &text, qint64 now_ms)
{
    QStringList lines = flush(now_ms);
    Place &from = places[place];
    const QString kind_name = kind_of(text);
    Kind *kind = &from.others;
    if (from.kinds.contains(kind_name) || from.kinds.size() < KindsPerPlace)
        kind = &from.kinds[kind_name];
    if (kind->written < KindLinesPerSecond && from.written < PlaceLinesPerSecond) {
        ++kind->written;
        ++from.written;
        lines << text;
    } else {
        ++kind->more;
        kind->last = text;
    }
    return lines;
}
