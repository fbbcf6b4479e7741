#pragma once
// The log's rate: a line that one place of the program writes again and again (each message of a
// flood, each status text) is written a few times a second, and the rest of that second is told in
// one line with their count and the last of them, "... N more like this: <last>". Lines are of one
// kind when they differ only in their numbers; the first lines of each kind are kept, and what a
// place writes in a second is bounded whatever the lines hold. A line that counts what matters
// (fires dropped, packets lost) is written to the lines_that_count() category: folded, its numbers
// add up in the line that tells the rest, "... N more like this, adding up to: <their sums>".

#include <QHash>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QVector>

/** The category of lines whose numbers are counts: none of them is lost when lines fold. */
Q_DECLARE_LOGGING_CATEGORY(lines_that_count)

class LogRate
{
public:
    /** Lines of one kind from one place written in a second; more are counted. */
    static constexpr int KindLinesPerSecond = 3;
    /** Lines of all kinds from one place written in a second; more are counted. */
    static constexpr int PlaceLinesPerSecond = 10;
    /** Kinds told apart per place and second; lines of further kinds count as one kind. */
    static constexpr int KindsPerPlace = 16;

    /** The lines to write for text, written by place at now_ms (a monotonic clock): the counts of
     *  the second before when it has ended, then text unless it is counted. A text whose numbers
     *  are counts (counting) keeps their sums when it is folded. */
    QStringList take(const QString &place, const QString &text, qint64 now_ms, bool counting = false);

    /** The counts of the second before once it has ended (all counts when ending is set). */
    QStringList flush(qint64 now_ms, bool ending = false);

private:
    struct Kind {
        int written = 0;
        int more = 0;
        QString last;
        QVector<qint64> sums;   // of the counting numbers of the lines folded, in their order
    };
    struct Place {
        int written = 0;
        QHash<QString, Kind> kinds;
        Kind others;   // of kinds beyond KindsPerPlace
    };

    static QString kind_of(const QString &text);
    static void add_counts(const Kind &kind, QStringList &lines);
    static void fold(Kind &kind, const QString &text, bool counting);

    qint64 second = -1;
    QHash<QString, Place> places;
};
