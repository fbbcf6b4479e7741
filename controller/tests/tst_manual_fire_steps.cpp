// Manual fire sequencing: the fire commands each pattern queues on each 10 ms pass of a run, both
// directions, equal and different points, intervals that are no multiple of 10; and the check's
// channel map of every row equals what the row fires.

#include "app/globals.h"
#include "manualfirerows.h"
#include "show/manual_fire_rows.h"

#include <QSet>
#include <QtTest>

// Checks the manual fire row functions against one another. For each row, trace() asks
// manual_fire_due_step which step falls due on each pass 10 ms apart, and manual_fire_step what
// that step fires, and writes the run as text. patterns() compares that text with the expected
// run, then compares the channels fired with those manual_fire_mark_channels sets and with
// manual_fire_position_count. The other two tests look only at the due steps of the first ten
// passes, and at the problem text and interval a row holds once it is checked. The metatype lets a
// row serve as a test data column.
Q_DECLARE_METATYPE(Manual_fire_scene)

namespace {

/** The row's run pass by pass, as the loop's passes 10 ms apart meet it: "e:module/channel ..."
 *  for each pass that queued, then "done@e". */
QString trace(const Manual_fire_scene &entry, QSet<QPair<int, int>> *fired)
{
    QStringList passes;
    // The scan stops at 200 s even if no step reports done, so a row that never finishes gives a
    // trace with no done@ entry instead of a hang.
    for (int e = 0; e <= 200000; e += 10) {
        const int k = manual_fire_due_step(entry, e);
        // A negative step means nothing falls due on this pass, and the pass leaves no entry.
        if (k < 0)
            continue;
        const ManualFireStep step = manual_fire_step(entry, k);
        // A step may both fire and be done, as pattern 0 is on its only pass at 0 ms. A done step
        // with nothing to fire adds only its done@ entry.
        if (!step.fires.isEmpty()) {
            QStringList fires;
            for (const fire_data &fire : step.fires) {
                fires << QStringLiteral("%1/%2").arg(fire.addr).arg(fire.channel);
                // Every channel fired is also gathered, so patterns() can compare it with the
                // check's channel map.
                fired->insert({fire.addr, fire.channel});
            }
            passes << QStringLiteral("%1:%2").arg(e).arg(fires.join(QLatin1Char(' ')));
        }
        if (step.done) {
            passes << QStringLiteral("done@%1").arg(e);
            break;
        }
    }
    return passes.join(QStringLiteral(", "));
}

/** "m/c m/c ..." over every module from a0 towards a1 and, within it, every point from p0 towards p1. */
QString rectangle(int a0, int a1, int p0, int p1)
{
    QStringList fires;
    // The ±1 step follows the direction of each range, and the break after the last value makes
    // both ends inclusive; equal ends give one value. For example, rectangle(3, 1, 2, 0) gives 3/2
    // 3/1 3/0 2/2 2/1 2/0 1/2 1/1 1/0.
    for (int m = a0;; m += a1 < a0 ? -1 : 1) {
        for (int p = p0;; p += p1 < p0 ? -1 : 1) {
            fires << QStringLiteral("%1/%2").arg(m).arg(p);
            if (p == p1)
                break;
        }
        if (m == a1)
            break;
    }
    return fires.join(QLatin1Char(' '));
}

} // namespace

class TestManualFireSteps : public QObject
{
    Q_OBJECT

private slots:
    void patterns_data();
    void patterns();
    void stepsDueOnThePasses_data();
    void stepsDueOnThePasses();
    void outOfRangeRowsAreNamed_data();
    void outOfRangeRowsAreNamed();
};

void TestManualFireSteps::patterns_data()
{
    QTest::addColumn<Manual_fire_scene>("entry");
    QTest::addColumn<QString>("expected");

    // 0, all at once: every module a0..a1 times every point p0..p1 on the first pass.
    QTest::newRow("0: modules 3 to 1, points 2 to 0") << manual_row(3, 1, 2, 0, 0, 10) << "0:" + rectangle(3, 1, 2, 0) + ", done@0";
    QTest::newRow("0: equal points, one a module") << manual_row(1, 3, 5, 5, 0, 10) << "0:1/5 2/5 3/5, done@0";
    // Two modules times points 14 down to 1 is 2 × 14 = 28 fires, all on the first pass.
    QTest::newRow("0: modules 1 to 2, points 14 to 1 fire 28") << manual_row(1, 2, 14, 1, 0, 500)
                                                               << "0:" + rectangle(1, 2, 14, 1) + ", done@0";
    QTest::newRow("0: one channel") << manual_row(255, 255, 15, 15, 0, 0) << "0:255/15, done@0";

    // 1, from the start.
    QTest::newRow("1: modules 1 to 3, point 5, 500 ms") << manual_row(1, 3, 5, 5, 1, 500)
                                                        << "0:1/5, 500:2/5, 1000:3/5, done@1500";
    QTest::newRow("1: downwards") << manual_row(3, 1, 5, 5, 1, 500) << "0:3/5, 500:2/5, 1000:1/5, done@1500";
    // The walk carries on from point 15 of module 1 to point 0 of module 2: four positions 10 ms
    // apart, then done one interval after the last.
    QTest::newRow("1: module 1 point 14 to module 2 point 1") << manual_row(1, 2, 14, 1, 1, 10)
                                                              << "0:1/14, 10:1/15, 20:2/0, 30:2/1, done@40";
    // At 15 ms the steps fall due at 0, 15, 30, 45 and 60, and done at 75. Each is taken on the
    // first pass at or after it: 0, 20, 30, 50, 60, and done at 80.
    QTest::newRow("1: odd interval takes every step") << manual_row(0, 4, 0, 0, 1, 15)
                                                      << "0:0/0, 20:1/0, 30:2/0, 50:3/0, 60:4/0, done@80";
    QTest::newRow("1: interval 0 steps every pass") << manual_row(0, 2, 3, 3, 1, 0) << "0:0/3, 10:1/3, 20:2/3, done@30";

    // 2, from the end.
    QTest::newRow("2: modules 5 to 2, point 0") << manual_row(5, 2, 0, 0, 2, 100)
                                                << "0:2/0, 100:3/0, 200:4/0, 300:5/0, done@400";
    QTest::newRow("2: modules 2 to 5") << manual_row(2, 5, 0, 0, 2, 100) << "0:5/0, 100:4/0, 200:3/0, 300:2/0, done@400";
    // From the end starts at module a1 point p1 and walks back to a0 p0, here crossing from 1/15
    // to 2/0.
    QTest::newRow("2: module 2 point 1 to module 1 point 14") << manual_row(2, 1, 1, 14, 2, 20)
                                                              << "0:1/14, 20:1/15, 40:2/0, 60:2/1, done@80";

    // 3, from both ends to the middle.
    QTest::newRow("3: modules 0 to 4") << manual_row(0, 4, 0, 0, 3, 10) << "0:0/0 4/0, 10:1/0 3/0, 20:2/0, done@30";
    QTest::newRow("3: modules 0 to 3") << manual_row(0, 3, 0, 0, 3, 10) << "0:0/0 3/0, 10:1/0 2/0, done@20";
    QTest::newRow("3: modules 4 to 0") << manual_row(4, 0, 7, 7, 3, 10) << "0:4/7 0/7, 10:3/7 1/7, 20:2/7, done@30";
    QTest::newRow("3: one module") << manual_row(7, 7, 0, 0, 3, 10000) << "0:7/0, done@10000";
    // Steps fall due at 0, 25 and 50, and done at 75, so they are taken on the passes at 0, 30, 50
    // and 80.
    QTest::newRow("3: odd interval") << manual_row(0, 5, 1, 1, 3, 25) << "0:0/1 5/1, 30:1/1 4/1, 50:2/1 3/1, done@80";

    // 4, from the middle outwards.
    QTest::newRow("4: modules 0 to 4") << manual_row(0, 4, 0, 0, 4, 10) << "0:2/0, 10:3/0 1/0, 20:4/0 0/0, done@30";
    QTest::newRow("4: modules 0 to 3") << manual_row(0, 3, 0, 0, 4, 10) << "0:2/0 1/0, 10:3/0 0/0, done@20";
    QTest::newRow("4: modules 3 to 0") << manual_row(3, 0, 0, 0, 4, 10) << "0:2/0 1/0, 10:3/0 0/0, done@20";
    // The positions 0/14, 0/15, 1/0, 1/1 and 1/2 are five. The middle one, 1/0, fires alone, then
    // each step fires the next pair outwards, the later position first.
    QTest::newRow("4: module 0 point 14 to module 1 point 2") << manual_row(0, 1, 14, 2, 4, 1000)
                                                              << "0:1/0, 1000:1/1 0/15, 2000:1/2 0/14, done@3000";
}

void TestManualFireSteps::patterns()
{
    QFETCH(Manual_fire_scene, entry);
    QFETCH(QString, expected);
    QSet<QPair<int, int>> fired;
    QCOMPARE(trace(entry, &fired), expected);

    // The check marks exactly what the run fires.
    u16 map[256] = {};
    manual_fire_mark_channels(entry, map);
    QSet<QPair<int, int>> marked;
    for (int module = 0; module < 256; ++module)
        for (int channel = 0; channel < 16; ++channel)
            if (map[module] & (1u << channel))
                marked.insert({module, channel});
    // Compared as sets, so the order of firing does not matter here. The position count must equal
    // the number of distinct channels fired.
    QCOMPARE(marked, fired);
    QCOMPARE(manual_fire_position_count(entry), fired.size());
}

void TestManualFireSteps::stepsDueOnThePasses_data()
{
    QTest::addColumn<int>("dir");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QList<int>>("steps");   // the step due on the passes at 0, 10, ..., 90 ms; -1 none
    QTest::newRow("pattern 0: the first pass only") << 0 << 500 << QList<int>{0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    QTest::newRow("20 ms") << 1 << 20 << QList<int>{0, -1, 1, -1, 2, -1, 3, -1, 4, -1};
    // Steps fall due at 0, 15, 30, 45, 60, 75 and 90 ms. The passes at 20, 30, 50, 60, 80 and 90
    // take steps 1 to 6, and the passes at 10, 40 and 70 find nothing new.
    QTest::newRow("15 ms") << 2 << 15 << QList<int>{0, -1, 1, 2, -1, 3, 4, -1, 5, 6};
    // Steps fall due at 0, 35 and 70, and are taken on the passes at 0, 40 and 70.
    QTest::newRow("35 ms") << 3 << 35 << QList<int>{0, -1, -1, -1, 1, -1, -1, 2, -1, -1};
    QTest::newRow("below 10 ms counts as 10") << 4 << 3 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

void TestManualFireSteps::stepsDueOnThePasses()
{
    QFETCH(int, dir);
    QFETCH(int, interval);
    QFETCH(QList<int>, steps);
    // For pattern 4 the list runs to step 9, though ten modules make only five pairs. The due step
    // comes from the pattern, interval and time alone, and which step is done is left to
    // manual_fire_step.
    const Manual_fire_scene entry = manual_row(0, 9, 0, 0, dir, interval);
    QList<int> due;
    for (int e = 0; e < 100; e += 10)
        due << manual_fire_due_step(entry, e);
    QCOMPARE(due, steps);
}

void TestManualFireSteps::outOfRangeRowsAreNamed_data()
{
    QTest::addColumn<Manual_fire_scene>("entry");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("interval");   // as kept
    // The widest row that fits: modules 0x00 to 0xFF, points 0 to 0x0F, interval 10000. An empty
    // text means no problem.
    QTest::newRow("fit") << manual_row(0, 255, 0, 15, 1, 10000) << "" << 10000;
    QTest::newRow("module 256") << manual_row(0, 256, 0, 0, 1, 100) << "Addr range:[00,FF]" << 100;
    QTest::newRow("module -1") << manual_row(-1, 3, 0, 0, 0, 100) << "Addr range:[00,FF]" << 100;
    QTest::newRow("point 16") << manual_row(0, 1, 16, 0, 1, 100) << "Point range:[0,0F]" << 100;
    QTest::newRow("pattern 5") << manual_row(0, 1, 0, 0, 5, 100) << "Effect must be ↑↑↑, →, ←, → ←, ← →, " << 100;
    // The range check refuses 0 for a walk, while the stepping in patterns() runs a walk at
    // interval 0 on every pass.
    QTest::newRow("interval 0 on a walk") << manual_row(0, 1, 0, 0, 2, 0) << "Interval time range:[10,10000]ms" << 0;
    // Inside the range an interval is cut down to a multiple of 10, so 15 becomes 10 and 10005
    // becomes 10000. 10010 is out of range, so it is named and kept.
    QTest::newRow("interval 15 cut to 10") << manual_row(0, 1, 0, 0, 3, 15) << "" << 10;
    QTest::newRow("interval 10005 cut to 10000") << manual_row(0, 1, 0, 0, 4, 10005) << "" << 10000;
    QTest::newRow("interval 10010") << manual_row(0, 1, 0, 0, 4, 10010) << "Interval time range:[10,10000]ms" << 10010;
    // Pattern 0 takes interval 0 with no problem and keeps it.
    QTest::newRow("pattern 0 does not use its interval") << manual_row(0, 1, 0, 0, 0, 0) << "" << 0;
}

void TestManualFireSteps::outOfRangeRowsAreNamed()
{
    QFETCH(Manual_fire_scene, entry);
    QFETCH(QString, problem);
    QFETCH(int, interval);
    QCOMPARE(manual_fire_row_problem(entry), problem);
    // The interval as the row holds it once built and checked.
    QCOMPARE(entry.interval_time, interval);
}

QTEST_MAIN(TestManualFireSteps)
#include "tst_manual_fire_steps.moc"
