/*
 * Limits how many log lines each place writes per second. take() first flushes the counts of any
 * second that has ended. It then writes the line while the limits for its kind and its place allow
 * it, and otherwise folds it into a count. kind_of() groups lines that differ only in their
 * digits. fold() keeps the line that came last and, for counting lines, a running sum at each
 * number's position. add_counts() turns these into the summary lines.
 */
#include "app/log_rate.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lines_that_count, "tessaron.counts")

namespace {

const QRegularExpression &numbers()
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    return digits;
}

} // namespace

QString LogRate::kind_of(const QString &text)
{
    // Each run of digits becomes '#', so "lost 12 of 300" and "lost 4 of 7" are both of the kind
    // "lost # of #".
    return QString(text).replace(numbers(), QStringLiteral("#"));
}

void LogRate::add_counts(const Kind &kind, QStringList &lines)
{
    if (kind.more == 0)
        return;
    if (kind.sums.isEmpty()) {
        lines << QStringLiteral("... %1 more like this: %2").arg(kind.more).arg(kind.last);
        return;
    }
    // The last line with each of its numbers replaced by the sum of the lines folded.
    QString summed;
    int from = 0, index = 0;
    QRegularExpressionMatchIterator number = numbers().globalMatch(kind.last);
    while (number.hasNext()) {
        const QRegularExpressionMatch match = number.next();
        // If the last line was "lost 5 of 10" and the sums are {7, 20}, the summary reads "lost 7
        // of 20". A position that has no sum gives 0.
        summed += kind.last.mid(from, match.capturedStart() - from) + QString::number(kind.sums.value(index++));
        from = match.capturedEnd();
    }
    summed += kind.last.mid(from);
    lines << QStringLiteral("... %1 more like this, adding up to: %2").arg(kind.more).arg(summed);
}

void LogRate::fold(Kind &kind, const QString &text, bool counting)
{
    ++kind.more;
    kind.last = text;
    if (!counting)
        return;
    // Lines of one kind hold as many numbers.
    int index = 0;
    QRegularExpressionMatchIterator number = numbers().globalMatch(text);
    while (number.hasNext()) {
        const qint64 value = number.next().capturedRef().toLongLong();
        if (index == kind.sums.size())
            kind.sums << 0;
        // Folding "lost 2 of 3" and then "lost 5 of 10" leaves the sums at {7, 13}.
        kind.sums[index++] += value;
    }
}

QStringList LogRate::flush(qint64 now_ms, bool ending)
{
    QStringList lines;
    // Times within one whole second, for example 1000 to 1999 ms, flush nothing. At 2000 ms the
    // counts are written out and every place starts over.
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

QStringList LogRate::take(const QString &place, const QString &text, qint64 now_ms, bool counting)
{
    QStringList lines = flush(now_ms);
    Place &from = places[place];
    const QString kind_name = kind_of(text);
    // A counting line's words are the program's own, so its kinds are few: each keeps its sums.
    Kind *kind = &from.others;
    // When a place already has 16 kinds, a line of a new kind goes into others, unless it is
    // counting, because a counting line must never lose its sums.
    if (counting || from.kinds.contains(kind_name) || from.kinds.size() < KindsPerPlace)
        kind = &from.kinds[kind_name];
    // Both limits hold together: a fourth line of one kind, or an eleventh line from one place,
    // within a second is folded.
    if (kind->written < KindLinesPerSecond && from.written < PlaceLinesPerSecond) {
        ++kind->written;
        ++from.written;
        lines << text;
    } else {
        fold(*kind, text, counting);
    }
    return lines;
}
