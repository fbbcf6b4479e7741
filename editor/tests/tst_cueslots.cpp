// The cue table's numbers by cue: what it keeps after many insertions, changes and removals is
// what a reference map keeps.

#include "gui/cueslots.h"

#include <QRandomGenerator>
#include <QTest>

#include <unordered_map>
#include <vector>

class TestCueSlots : public QObject
{
    Q_OBJECT

private slots:
    void keeps_What_A_Map_Keeps_data();
    void keeps_What_A_Map_Keeps();
};

void TestCueSlots::keeps_What_A_Map_Keeps_data()
{
    QTest::addColumn<int>("count");        // of cues
    QTest::addColumn<int>("check_Every");  // steps, every cue's number looked up
    // Through the table's growth, and where few entries often reach round its end.
    QTest::newRow("thousands") << 6000 << 997;
    QTest::newRow("a few") << 30 << 1;
}

void TestCueSlots::keeps_What_A_Map_Keeps()
{
    QFETCH(int, count);
    QFETCH(int, check_Every);
    // Addresses as cues have them, apart in memory and aligned.
    QRandomGenerator random(5);
    std::vector<const Cuedata_t *> cues;
    for (int i = 0; i < count; ++i)
        cues.push_back(reinterpret_cast<const Cuedata_t *>(quintptr(0x10000) + random.bounded(1u << 24) * 16));
    CueSlots numbers;
    std::unordered_map<const Cuedata_t *, int> kept;
    for (int step = 0; step < 200000; ++step) {
        // Mostly insertions at first, mostly removals towards the end.
        const bool removing = int(random.bounded(200000)) < step;
        const Cuedata_t *cue = cues[random.bounded(quint32(cues.size()))];
        if (removing) {
            numbers.remove(cue);
            kept.erase(cue);
        } else {
            numbers.insert(cue, step);
            kept[cue] = step;
        }
        if (step % check_Every == 0)
            for (const Cuedata_t *each : cues) {
                const auto found = kept.find(each);
                QCOMPARE(numbers.value(each, -1), found == kept.end() ? -1 : found->second);
            }
    }
}

QTEST_APPLESS_MAIN(TestCueSlots)
#include "tst_cueslots.moc"
