/*
 * Checks the two cue expansions, dmx_Cue_Expand and pyro_Cue_Expand, against a table of cases.
 * Each case builds a cue with a count of devices and firing addresses, its timing fields, and
 * leftover events of both kinds. It then expands the cue as devices or as pyro. The events that
 * come out are mapped back to the entry index they came from, sorted, and compared as text with
 * the expected events. Both sides are sorted, so the order the expansion emits equal start times
 * in does not matter.
 */
#include "model/cueexpand.h"

#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

// Expected events are written "entry@on" separated by blanks, for example "2@0 1@100 3@100";
// entry is the index in the cue's device or address list; every event ends durf after it starts.

namespace {

// One event as entry index, start and end in ms. Expected events are parsed into this shape and
// actual events are converted into it, so both compare field by field.
struct Event {
    int entry;
    int on;
    int off;
    bool operator==(const Event &o) const { return entry == o.entry && on == o.on && off == o.off; }
    // Orders by start time, then by entry index. Repeats that coincide stay as equal pairs, so
    // "0@0 1@100 0@0 1@100" sorts to 0@0 0@0 1@100 1@100 on both sides.
    bool operator<(const Event &o) const { return on != o.on ? on < o.on : entry < o.entry; }
};

// Spaces device addresses 8 apart from 1, so entry 2 gets 17. The test recovers the entry as
// (address - 1) / 8 and first checks the remainder is 0.
int device_Address(int entry) { return 1 + 8 * entry; }
// Puts the entry in ch and derives ex from it, so entry 4 gets {2, 4}. The pyro check recomputes
// ex from ch to see that each event kept its address's pair together.
Addr_t firing_Address(int entry) { return {quint8(1 + entry % 3), quint8(entry)}; }

// Each "entry@on" item becomes an event ending durf after it starts; for example "1@100" with durf
// 500 gives 1, 100, 600. An empty text yields no events because empty parts are skipped.
QVector<Event> parse(const QString &text, int durf)
{
    QVector<Event> events;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('@'));
        const int on = parts.at(1).toInt();
        events.append({parts.at(0).toInt(), on, on + durf});
    }
    std::sort(events.begin(), events.end());
    return events;
}

// Renders events as "entry@on-off" joined by blanks, so a failing QCOMPARE prints both lists
// readably.
QString describe(const QVector<Event> &events)
{
    QStringList items;
    for (const Event &e : events)
        items << QStringLiteral("%1@%2-%3").arg(e.entry).arg(e.on).arg(e.off);
    return items.join(QLatin1Char(' '));
}

// Leftovers of an earlier expansion of the other kind, which every expansion must drop.
void fill_Stale_Events(Cuedata_t &cue)
{
    cue.dmx_Events = {{99, 5, 6}};
    cue.fire_Events = {{9, 9, 5, 6}};
}

} // namespace

class TestCueExpand : public QObject
{
    Q_OBJECT

private slots:
    void expand_data();
    void expand();
};

// Columns: pyro picks the expansion, count the number of entries, and mode the order of entries.
// inter is the step between entries, durf each event's length, cycf the gap between repeats, and
// times the number of repeats.
void TestCueExpand::expand_data()
{
    QTest::addColumn<bool>("pyro");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("inter");
    QTest::addColumn<int>("durf");
    QTest::addColumn<int>("cycf");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("expected");

    // Devices: the five orders with odd and even counts.
    QTest::newRow("dev all together, 3 repeats") << false << 3 << 0 << 100 << 500 << 2000 << 3
        << "0@0 1@0 2@0 0@2000 1@2000 2@2000 0@4000 1@4000 2@4000";
    QTest::newRow("dev forward, 2 repeats") << false << 3 << 1 << 100 << 500 << 1000 << 2
        << "0@0 1@100 2@200 0@1000 1@1100 2@1200";
    QTest::newRow("dev backward") << false << 3 << 2 << 100 << 500 << 0 << 1 << "2@0 1@100 0@200";
    // Backward with 4 entries, inter 100 and cycf 50. A pass spans 300 ms, so the second pass
    // starting at 50 interleaves with the first: 3@50 falls between 3@0 and 2@100.
    QTest::newRow("dev backward, even, overlapping repeats") << false << 4 << 2 << 100 << 80 << 50 << 2
        << "3@0 2@100 1@200 0@300 3@50 2@150 1@250 0@350";
    QTest::newRow("dev outside in, odd") << false << 5 << 3 << 100 << 500 << 0 << 1
        << "0@0 4@0 1@100 3@100 2@200";
    QTest::newRow("dev outside in, even") << false << 4 << 3 << 100 << 500 << 0 << 1 << "0@0 3@0 1@100 2@100";
    QTest::newRow("dev outside in, 6") << false << 6 << 3 << 100 << 500 << 0 << 1
        << "0@0 5@0 1@100 4@100 2@200 3@200";
    QTest::newRow("dev inside out, odd") << false << 5 << 4 << 100 << 500 << 0 << 1
        << "2@0 1@100 3@100 0@200 4@200";
    QTest::newRow("dev inside out, even") << false << 4 << 4 << 100 << 500 << 0 << 1 << "1@0 2@0 0@100 3@100";
    QTest::newRow("dev inside out, 6, 2 repeats") << false << 6 << 4 << 10 << 5 << 1000 << 2
        << "2@0 3@0 1@10 4@10 0@20 5@20 2@1000 3@1000 1@1010 4@1010 0@1020 5@1020";
    QTest::newRow("dev single, outside in") << false << 1 << 3 << 100 << 500 << 700 << 2 << "0@0 0@700";
    QTest::newRow("dev single, inside out") << false << 1 << 4 << 100 << 500 << 700 << 2 << "0@0 0@700";
    QTest::newRow("dev repeats on top of each other") << false << 2 << 1 << 100 << 50 << 0 << 2
        << "0@0 1@100 0@0 1@100";
    // A negative step is passed through, so start times fall before zero: entry 2 starts at 2 *
    // -100 = -200.
    QTest::newRow("dev negative step is not clamped") << false << 3 << 1 << -100 << 500 << 0 << 1
        << "0@0 1@-100 2@-200";

    // Devices: refused inputs give no events.
    QTest::newRow("dev times 0") << false << 3 << 1 << 100 << 500 << 1000 << 0 << "";
    QTest::newRow("dev times negative") << false << 3 << 1 << 100 << 500 << 1000 << -2 << "";
    QTest::newRow("dev no devices") << false << 0 << 1 << 100 << 500 << 1000 << 1 << "";
    QTest::newRow("dev mode 7") << false << 3 << 7 << 100 << 500 << 1000 << 1 << "";
    QTest::newRow("dev mode -1") << false << 3 << -1 << 100 << 500 << 1000 << 1 << "";

    // Pyro: one shot whatever times and cycf say.
    QTest::newRow("pyro all together") << true << 3 << 0 << 100 << 500 << 1000 << 3 << "0@0 1@0 2@0";
    QTest::newRow("pyro forward") << true << 4 << 1 << 50 << 200 << 0 << 1 << "0@0 1@50 2@100 3@150";
    QTest::newRow("pyro backward") << true << 3 << 2 << 100 << 500 << 0 << 1 << "2@0 1@100 0@200";
    QTest::newRow("pyro outside in, odd") << true << 5 << 3 << 100 << 500 << 0 << 1
        << "0@0 4@0 1@100 3@100 2@200";
    QTest::newRow("pyro inside out, even") << true << 4 << 4 << 100 << 500 << 0 << 1 << "1@0 2@0 0@100 3@100";
    QTest::newRow("pyro inside out, odd") << true << 5 << 4 << 100 << 500 << 0 << 1
        << "2@0 1@100 3@100 0@200 4@200";
    // Pyro ignores times: even times 0 yields one forward pass.
    QTest::newRow("pyro times 0 still fires") << true << 2 << 1 << 100 << 500 << 1000 << 0 << "0@0 1@100";
    QTest::newRow("pyro single, inside out") << true << 1 << 4 << 100 << 500 << 0 << 1 << "0@0";
    QTest::newRow("pyro no addresses") << true << 0 << 1 << 100 << 500 << 0 << 1 << "";
    QTest::newRow("pyro mode 7") << true << 3 << 7 << 100 << 500 << 0 << 1 << "";
}

void TestCueExpand::expand()
{
    QFETCH(bool, pyro);
    QFETCH(int, count);
    QFETCH(int, mode);
    QFETCH(int, inter);
    QFETCH(int, durf);
    QFETCH(int, cycf);
    QFETCH(int, times);
    QFETCH(QString, expected);

    std::vector<std::unique_ptr<DmxDev_t>> devices;
    Cuedata_t cue;
    cue.type = pyro ? 2 : 1;
    cue.mode = mode;
    cue.inter = inter;
    cue.durf = durf;
    cue.cycf = cycf;
    cue.times = times;
    // Expansion counts from the firing start and never looks at these.
    cue.timecode = 123456;
    cue.prefire = 789;
    // The vector owns the devices for the whole test, while the cue holds only raw pointers to
    // them. Every entry gets both a device and a firing address.
    for (int i = 0; i < count; ++i) {
        devices.push_back(std::make_unique<DmxDev_t>());
        devices.back()->address = device_Address(i);
        cue.devices.append(devices.back().get());
        cue.addrs.append(firing_Address(i));
    }
    fill_Stale_Events(cue);

    QVector<Event> actual;
    // Each branch also checks that the other kind's stale events were dropped and that the
    // expansion's own list is already ordered by start time.
    if (pyro) {
        pyro_Cue_Expand(&cue);
        QVERIFY(cue.dmx_Events.isEmpty());
        for (const FireEvent_t &e : cue.fire_Events) {
            QCOMPARE(e.ex, int(firing_Address(e.ch).ex));
            actual.append({e.ch, e.fire, e.end});
        }
        QVERIFY(std::is_sorted(cue.fire_Events.begin(), cue.fire_Events.end(),
                               [](const FireEvent_t &a, const FireEvent_t &b) { return a.fire < b.fire; }));
    } else {
        dmx_Cue_Expand(&cue);
        QVERIFY(cue.fire_Events.isEmpty());
        for (const DmxEvent_t &e : cue.dmx_Events) {
            QCOMPARE((e.address - 1) % 8, 0);
            actual.append({(e.address - 1) / 8, e.on, e.off});
        }
        QVERIFY(std::is_sorted(cue.dmx_Events.begin(), cue.dmx_Events.end(),
                               [](const DmxEvent_t &a, const DmxEvent_t &b) { return a.on < b.on; }));
    }
    // Sorting by (on, entry) removes the expansion's order among equal start times before the text
    // comparison.
    std::sort(actual.begin(), actual.end());
    QCOMPARE(describe(actual), describe(parse(expected, durf)));
}

QTEST_APPLESS_MAIN(TestCueExpand)
#include "tst_cueexpand.moc"
