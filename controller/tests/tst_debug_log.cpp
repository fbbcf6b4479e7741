// The program's log: lines that one place writes again and again collapse into a count with the
// last of them, within a second, and the file is rotated at its size, so that floods cost little
// storage and nothing that tells a fault is lost: every line is written or counted.

#include "app/debug_log.h"
#include "app/globals.h"
#include "app/log_rate.h"
#include "link/radio_messages.h"
#include "writtenlog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

namespace {

/** A line written by place at atMs. */
struct Line {
    qint64 atMs;
    QString place;
    QString text;
};

/** The lines repeats times from place at ms, their texts numbered from first. */
QVector<Line> numbered(qint64 atMs, const QString &place, const QString &text, int first, int repeats)
{
    QVector<Line> lines;
    for (int i = 0; i < repeats; ++i)
        lines << Line{atMs, place, text.arg(first + i)};
    return lines;
}

/** A fire queue emptied for a reason, with so many commands in it. */
struct Drop {
    const char *reason;
    int fires;
};

/** The fire commands each reason dropped as texts tells them: written lines and the sums of the
 *  lines that tell the rest. */
QHash<QString, int> fires_dropped(const QStringList &texts)
{
    static const QRegularExpression line(
        QStringLiteral("^(?:warning |info )?(?:\\.\\.\\. (\\d+) more like this, adding up to: )?"
                       "fire queue emptied \\((.*)\\): (\\d+) fire commands dropped$"));
    QHash<QString, int> dropped;
    for (const QString &text : texts) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            dropped[match.captured(2)] += match.captured(3).toInt();
    }
    return dropped;
}

} // namespace

Q_DECLARE_METATYPE(QVector<Line>)
Q_DECLARE_METATYPE(QVector<Drop>)

class TestDebugLog : public QObject
{
    Q_OBJECT

private slots:
    void repeatedLinesCollapse_data()
    {
        QTest::addColumn<QVector<Line>>("lines");
        QTest::addColumn<QStringList>("written");   // what take() gives, in order
        QTest::addColumn<QStringList>("counted");   // what the last flush gives, in any order
        const QStringList none;
        QTest::newRow("a few lines are written") << numbered(0, "a:1", "volume %1", 1, 3)
                                                 << QStringList{"volume 1", "volume 2", "volume 3"} << none;
        QTest::newRow("the rest of the second is counted, the last kept")
            << numbered(0, "a:1", "volume %1", 1, 10) + numbered(1000, "a:1", "volume %1", 11, 1)
            << QStringList{"volume 1", "volume 2", "volume 3", "... 7 more like this: volume 10", "volume 11"} << none;
        QTest::newRow("each second anew")
            << numbered(100, "a:1", "x %1", 1, 4) + numbered(1100, "a:1", "x %1", 5, 4)
            << QStringList{"x 1", "x 2", "x 3", "... 1 more like this: x 4", "x 5", "x 6", "x 7"}
            << QStringList{"... 1 more like this: x 8"};
        QTest::newRow("other words are another kind")
            << numbered(0, "a:1", "volume %1", 1, 4) + QVector<Line>{{5, "a:1", "reboot"}}
            << QStringList{"volume 1", "volume 2", "volume 3", "reboot"} << QStringList{"... 1 more like this: volume 4"};
        QTest::newRow("another place counts apart")
            << numbered(0, "a:1", "x %1", 1, 4) + numbered(0, "b:2", "x %1", 1, 4)
            << QStringList{"x 1", "x 2", "x 3", "x 1", "x 2", "x 3"}
            << QStringList{"... 1 more like this: x 4", "... 1 more like this: x 4"};
        QTest::newRow("lines without a place are one place")
            << numbered(0, "", "Qt says %1", 1, 5) << QStringList{"Qt says 1", "Qt says 2", "Qt says 3"}
            << QStringList{"... 2 more like this: Qt says 5"};
        // Bytes that vary make a kind of each line: a place still writes its lines a second, tells
        // its first kinds one by one and the rest together.
        QVector<Line> varied;
        QStringList variedWritten, variedCounted;
        constexpr int kVaried = 30;
        for (int i = 0; i < kVaried; ++i) {
            const QString text = QStringLiteral("rev: \"\\xF9%1\"").arg(QChar('a' + i % 26)) + QString(i / 26, 'z');
            varied << Line{0, "r:7", text};
            if (i < LogRate::PlaceLinesPerSecond)
                variedWritten << text;
            else if (i < LogRate::KindsPerPlace)
                variedCounted << "... 1 more like this: " + text;
        }
        variedCounted << QStringLiteral("... %1 more like this: ").arg(kVaried - LogRate::KindsPerPlace) + varied.last().text;
        QTest::newRow("a place's lines a second are bounded") << varied << variedWritten << variedCounted;
    }
    void repeatedLinesCollapse()
    {
        QFETCH(QVector<Line>, lines);
        QFETCH(QStringList, written);
        QFETCH(QStringList, counted);
        LogRate rate;
        QStringList out;
        for (const Line &line : lines)
            out << rate.take(line.place, line.text, line.atMs);
        QCOMPARE(out, written);
        QStringList last = rate.flush(lines.last().atMs, true);
        last.sort();
        counted.sort();
        QCOMPARE(last, counted);
        QVERIFY(rate.flush(lines.last().atMs, true).isEmpty());
    }

    void fileIsRotatedAtItsSize()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("Tessaron2.log");
        constexpr qint64 kMax = 4096;
        {
            DebugLog log(path, nullptr, kMax);
            // Lines of many places, each written: 20 KB in all.
            for (int line = 0; line < 400; ++line) {
                const QMessageLogContext place("debug_log_test.cpp", line, "test", "default");
                log.write(QtDebugMsg, place, QStringLiteral("line %1 of its own place").arg(line));
            }
        }
        QVERIFY(QFileInfo(path).size() <= kMax);
        QVERIFY(QFileInfo(path + ".1").size() <= kMax);
        QVERIFY(QFileInfo(path + ".1").size() > kMax / 2);
        QVERIFY(!QFile::exists(path + ".2"));
        QVERIFY(log_texts(path).last().endsWith(QLatin1String("line 399 of its own place")));
        // Taken up where it ended at the next start.
        {
            DebugLog log(path, nullptr, kMax);
            log.write(QtWarningMsg, QMessageLogContext("debug_log_test.cpp", 1000, "test", "default"), "next start");
        }
        QCOMPARE(log_texts(path).last(), QStringLiteral("warning next start"));
    }

    void floodsFromThreadsAreCountedWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("Tessaron2.log");
        constexpr int kThreads = 4, kLines = 5000;
        {
            DebugLog log(path);
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&log, t] {
                    const QMessageLogContext place("link.cpp", 40 + t % 2, "flood", "default");
                    for (int i = 0; i < kLines; ++i)
                        log.write(QtDebugMsg, place, QStringLiteral("rev: \"\\xFA\\x%1\"").arg(i % 100));
                });
            }
            for (std::thread &thread : threads)
                thread.join();
            log.flush();
        }
        const QStringList texts = log_texts(path);
        QCOMPARE(written_or_counted(texts, QRegularExpression("^rev: ")), kThreads * kLines);
        // Two places, a few seconds at most: a few lines each a second.
        QVERIFY2(texts.size() < 100, qPrintable(QString::number(texts.size())));
    }

    // The program's own lines through the installed log, within a second: however many fold, the
    // fire commands each reason dropped add up to what the queues held.
    void foldedCountsAddUp_data()
    {
        QTest::addColumn<QVector<Drop>>("drops");
        QTest::newRow("six of six") << QVector<Drop>(6, Drop{"PYRO ARM off", 6});
        QVector<Drop> growing, mixed;
        for (int fires = 1; fires <= 12; ++fires) {
            growing << Drop{"emergency stop", fires};
            mixed << Drop{fires % 3 ? "PYRO ARM off" : "autofire page left", fires * 7};
        }
        QTest::newRow("growing") << growing;
        QTest::newRow("two reasons in turn") << mixed;
    }
    void foldedCountsAddUp()
    {
        QFETCH(QVector<Drop>, drops);
        QTemporaryDir folder;
        const QString path = folder.filePath("Tessaron2.log");
        QHash<QString, int> queued;
        {
            DebugLog log(path);
            log.install();
            for (const Drop &drop : drops) {
                for (int fire = 0; fire < drop.fires; ++fire)
                    fire_queue.append(fire_data{1, 2});
                drop_fire_queue(drop.reason);
                queued[drop.reason] += drop.fires;
            }
        }
        const QStringList texts = log_texts(path);
        QCOMPARE(fires_dropped(texts), queued);
        QVERIFY2(texts.size() < drops.size(), "no line was folded");
    }

    void installedItTakesTheProgramsLines()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("Tessaron2.log");
        {
            DebugLog log(path);
            log.install();
            for (int i = 0; i < 50; ++i)
                qDebug() << "TCP change volume to" << i;
        }
        qDebug() << "after the log";
        const QStringList texts = log_texts(path);
        QCOMPARE(texts.mid(0, 3), (QStringList{"TCP change volume to 0", "TCP change volume to 1", "TCP change volume to 2"}));
        QCOMPARE(written_or_counted(texts, QRegularExpression("^TCP change volume to \\d+$")), 50);
        QVERIFY(texts.last().endsWith(QLatin1String("TCP change volume to 49")));
        QVERIFY(!texts.join('\n').contains(QLatin1String("after the log")));
    }
};

QTEST_MAIN(TestDebugLog)
#include "tst_debug_log.moc"
