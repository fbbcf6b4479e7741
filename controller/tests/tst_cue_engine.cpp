// The super DMX cue engine at ticks the test sets: each direction pattern's start and stop passes
// per device, cycles, chains and key repeats, endless rows, the 10 ms grid, and scene values that
// point nowhere.

#include "dmx/cue_engine.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"

#include <QtTest>

namespace {

constexpr qint64 S = 100000;   // the start tick of the row under test

/** A device type of two channels with two effects. */
device two_channel_type()
{
    device type;
    type.productName = QStringLiteral("Jet");
    type.channelNum = 2;
    for (int e = 0; e < 2; ++e) {
        dev_effect effect;
        effect.channels = {dev_effect_ch{false, 10 + e, 0}, dev_effect_ch{false, 20 + e, 0}};
        type.effects << effect;
    }
    return type;
}

/** count devices of the maker library's first type, two channels apart from address 1. */
void patch_devices(int count)
{
    dev_super.clear();
    for (int i = 0; i < count; ++i) {
        device_super patched;
        patched.addr = 1 + 2 * i;
        dev_super << patched;
    }
}

/** Row r of key k as a cue over devices 1 to n with effect 0, started at S. */
cue_table &start_row(int k, int r, int dir, int n, int time_t, int time_d, int time_p, int time_c)
{
    cue_table &row = cue[k][r];
    row.enable = true;
    row.dir = dir;
    row.dev_id.clear();
    row.effect_select.clear();
    for (int i = 1; i <= n; ++i) {
        row.dev_id << i;
        row.effect_select << 0;
    }
    row.time_t = time_t;
    row.time_d = time_d;
    row.time_p = time_p;
    row.time_c = time_c;
    row.running = true;
    row.start_tick = S;
    if (r == 0)
        row.key_active = true;
    return row;
}

/** Runs passes from S to S + span. Gives, per device number, the passes (relative to S) where its
 *  count of the row's cue number changed, as "d<number> <tick>:<count> ...", and "end <tick>" for
 *  the pass that ended the row; or the pass where a device's running flag left its list. */
QString trace(int k, int r, qint64 span)
{
    const int number = 4 * k + r;
    QVector<int> counts(dev_super.size());
    QVector<QString> changes(dev_super.size());
    QString end;
    for (qint64 tick = S; tick <= S + span; tick += 10) {
        run_cue_engine(tick);
        for (int d = 0; d < dev_super.size(); ++d) {
            const int count = dev_super.at(d).running_cue.count(number);
            if (dev_super.at(d).running == dev_super.at(d).running_cue.isEmpty())
                return QStringLiteral("d%1 running flag wrong at %2").arg(d + 1).arg(tick - S);
            if (count != counts[d])
                changes[d] += QStringLiteral(" %1:%2").arg(tick - S).arg(count);
            counts[d] = count;
        }
        if (!cue[k][r].running && end.isEmpty())
            end = QStringLiteral("end %1").arg(tick - S);
    }
    QStringList lines;
    for (int d = 0; d < changes.size(); ++d) {
        if (!changes.at(d).isEmpty())
            lines << QStringLiteral("d%1%2").arg(d + 1).arg(changes.at(d));
    }
    if (!end.isEmpty())
        lines << end;
    return lines.join(QStringLiteral("; "));
}

} // namespace

class TestCueEngine : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dev[0] = {two_channel_type()};
        dev[1].clear();
        cue_clean_all();
        for (auto &key : cue) {
            for (cue_table &row : key) {
                row.group_count = 0;
                row.start_tick = 0;
            }
        }
        current_cue_page = 0;
    }

    void patterns_data()
    {
        QTest::addColumn<int>("dir");
        QTest::addColumn<int>("devices");
        QTest::addColumn<int>("time_t");
        QTest::addColumn<int>("time_d");
        QTest::addColumn<int>("time_p");
        QTest::addColumn<int>("time_c");
        QTest::addColumn<QString>("expected");

        // Cycle 1 starts each device on the pass its cycle-0 stop falls on: it stays on.
        QTest::newRow("right, 3 devices, 2 cycles") << 1 << 3 << 100 << 1000 << 1000 << 2
            << "d1 0:1 2000:0; d2 100:1 2100:0; d3 200:1 2200:0; end 2200";
        QTest::newRow("right, 4 devices") << 1 << 4 << 100 << 300 << 1000 << 1
            << "d1 0:1 300:0; d2 100:1 400:0; d3 200:1 500:0; d4 300:1 600:0; end 600";
        QTest::newRow("left, 4 devices") << 2 << 4 << 100 << 300 << 1000 << 1
            << "d1 300:1 600:0; d2 200:1 500:0; d3 100:1 400:0; d4 0:1 300:0; end 600";
        QTest::newRow("together, 3 devices, 2 cycles") << 0 << 3 << 100 << 500 << 1000 << 2
            << "d1 0:1 500:0 1000:1 1500:0; d2 0:1 500:0 1000:1 1500:0; d3 0:1 500:0 1000:1 1500:0; end 1500";
        QTest::newRow("center, 4 devices") << 3 << 4 << 100 << 300 << 1000 << 1
            << "d1 0:1 300:0; d2 100:1 400:0; d3 100:1 400:0; d4 0:1 300:0; end 400";
        QTest::newRow("center, 5 devices: the middle one listed twice") << 3 << 5 << 100 << 300 << 1000 << 1
            << "d1 0:1 300:0; d2 100:1 400:0; d3 200:2 500:0; d4 100:1 400:0; d5 0:1 300:0; end 500";
        QTest::newRow("side, 4 devices") << 4 << 4 << 100 << 300 << 1000 << 1
            << "d1 100:1 400:0; d2 0:1 300:0; d3 0:1 300:0; d4 100:1 400:0; end 400";
        QTest::newRow("side, 5 devices") << 4 << 5 << 100 << 300 << 1000 << 1
            << "d1 200:1 500:0; d2 100:1 400:0; d3 0:2 300:0; d4 100:1 400:0; d5 200:1 500:0; end 500";
        QTest::newRow("no pattern (dir 7): nothing starts, the row never ends") << 7 << 3 << 100 << 300 << 1000 << 1
            << "";
        // Off the 10 ms grid: 16299 ms acts as 16300, a step of 95 ms as 100, 4 ms as 10.
        QTest::newRow("duration 16299 ms ends") << 0 << 1 << 100 << 16299 << 20000 << 1 << "d1 0:1 16300:0; end 16300";
        QTest::newRow("step 95 ms") << 1 << 2 << 95 << 300 << 1000 << 1 << "d1 0:1 300:0; d2 100:1 400:0; end 400";
        QTest::newRow("step 4 ms") << 1 << 2 << 4 << 300 << 1000 << 1 << "d1 0:1 300:0; d2 10:1 310:0; end 310";
    }
    void patterns()
    {
        QFETCH(int, dir);
        QFETCH(int, devices);
        QFETCH(int, time_t);
        QFETCH(int, time_d);
        QFETCH(int, time_p);
        QFETCH(int, time_c);
        QFETCH(QString, expected);
        patch_devices(devices);
        start_row(9, 1, dir, devices, time_t, time_d, time_p, time_c);
        QCOMPARE(trace(9, 1, 20000), expected);
    }

    void disabledDeviceIsSkipped()
    {
        patch_devices(3);
        dev_super[1].disable = true;
        start_row(0, 0, 1, 3, 100, 1000, 1000, 1);
        QCOMPARE(trace(0, 0, 3000), QString("d1 0:1 1000:0; d3 200:1 1200:0; end 1200"));
    }

    void chainRunsRowsAndKeyRepeats()
    {
        patch_devices(1);
        cue_table &first = start_row(5, 0, 0, 1, 100, 100, 1000, 1);
        first.time_cg = 3;
        cue_table &second = start_row(5, 1, 0, 1, 100, 100, 1000, 1);
        second.running = false;
        current_cue_page = 0;

        QStringList runs;
        int lampReports = 0;
        quint8 columns = 0;
        int runningBefore = -1;
        for (qint64 tick = S; tick <= S + 1000; tick += 10) {
            const CuePassReport report = run_cue_engine(tick);
            lampReports += report.key_went_dark;
            columns |= report.changed_columns;
            const int running = first.running ? 0 : second.running ? 1 : -1;
            if (running != runningBefore)
                runs << QStringLiteral("%1@%2").arg(running).arg(tick - S);
            runningBefore = running;
        }
        // Row 0 ends at +100, row 1 starts 10 ms later, and so on; the third run of the chain ends it.
        QCOMPARE(runs.join(' '), QString("0@0 1@100 0@210 1@320 0@430 1@540 -1@650"));
        QCOMPARE(first.group_count, 3);
        QVERIFY(!first.key_active);
        QCOMPARE(lampReports, 1);
        QCOMPARE(columns, quint8(1u << 5));
        QVERIFY(dev_super.at(0).running_cue.isEmpty());
    }

    void reportsRunningRows()
    {
        patch_devices(1);
        QVERIFY(!run_cue_engine(S).any_running);
        cue_table &row = start_row(130 / 4, 0, 7, 1, 100, 100, 1000, 1);
        QVERIFY(run_cue_engine(S).any_running);
        row.running = false;
        QVERIFY(!run_cue_engine(S + 10).any_running);
    }

    // Together with overlapping cycles: one entry per device for ten minutes, off a pass after
    // the row is stopped.
    void endlessTogetherKeepsOneEntry()
    {
        patch_devices(2);
        cue_table &row = start_row(3, 0, 0, 2, 100, 1000, 100, 11);
        const int number = 12;
        for (qint64 tick = S; tick < S + 600000; tick += 10) {
            run_cue_engine(tick);
            for (const device_super &patched : qAsConst(dev_super)) {
                QCOMPARE(patched.running_cue.count(number), 1);
                QCOMPARE(patched.running_effect.size(), 1);
                QVERIFY(patched.running);
            }
        }
        QVERIFY(row.running);
        row.running = false;
        run_cue_engine(S + 600000);
        for (const device_super &patched : qAsConst(dev_super)) {
            QVERIFY(patched.running_cue.isEmpty());
            QVERIFY(!patched.running);
        }
    }

    // Together with a gap: 500 ms on in every 2000, the period kept over the restarts.
    void endlessTogetherKeepsItsPeriod()
    {
        patch_devices(1);
        start_row(0, 0, 0, 1, 100, 500, 2000, 11);
        QString on;
        bool was = false;
        for (qint64 tick = S; tick <= S + 26000; tick += 10) {
            run_cue_engine(tick);
            if (dev_super.at(0).running != was)
                on += QStringLiteral("%1%2 ").arg(was ? '-' : '+').arg(tick - S);
            was = dev_super.at(0).running;
        }
        QVERIFY2(on.startsWith("+0 -500 +2000 -2500 "), qPrintable(on));
        QVERIFY2(on.contains("+22000 -22500 +24000 -24500 "), qPrintable(on));
    }

    void stoppedRowReleasesAtOnce()
    {
        patch_devices(5);
        cue_table &row = start_row(2, 0, 3, 5, 100, 1000, 1000, 1);
        for (qint64 tick = S; tick <= S + 200; tick += 10)
            run_cue_engine(tick);
        QCOMPARE(dev_super.at(2).running_cue.count(8), 2);
        row.running = false;
        run_cue_engine(S + 210);
        for (const device_super &patched : qAsConst(dev_super)) {
            QVERIFY(patched.running_cue.isEmpty());
            QVERIFY(!patched.running);
        }
    }

    void valuesThatPointNowhere()
    {
        patch_devices(3);
        dev_super[2].lib = 7;   // a library that does not exist
        cue_table &row = start_row(0, 0, 0, 0, 100, 300, 1000, 1);
        // Device numbers 0, 99 and -3 are outside the scene; effect 5 is outside the type; the
        // second list is one short.
        row.dev_id = {0, 1, 99, -3, 2, 3, 1};
        row.effect_select = {0, 1, 0, 0, 5, 0};
        QCOMPARE(trace(0, 0, 1000), QString("d1 0:1 300:0; end 300"));

        dev[0].clear();   // the type went away while the scene stays
        row.running = true;
        row.start_tick = S;
        QCOMPARE(trace(0, 0, 1000), QString("end 300"));
    }

    void zeroCyclesAndZeroStepTimeNothing()
    {
        patch_devices(1);
        cue_table &row = start_row(0, 0, 0, 1, 0, 100, 1000, 0);
        QCOMPARE(trace(0, 0, 1000), QString());
        QVERIFY(row.running);
        row.time_c = 1;   // a step of 0 ms acts as 10 ms
        QCOMPARE(trace(0, 0, 1000), QString("d1 0:1 100:0; end 100"));
    }
};

QTEST_GUILESS_MAIN(TestCueEngine)
#include "tst_cue_engine.moc"
