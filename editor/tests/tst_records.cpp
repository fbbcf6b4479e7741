/*
 * Unit tests for the model's plain records and helpers: default cue values, copying a cue, the
 * ordering predicates for addresses, cues and devices, the tail sort and merge helpers checked
 * against std::stable_sort, the global tables, the project folder helper and the time formatter.
 * Each slot builds its own values. The one exception is projectFolderIsProjectFileWithoutName,
 * which sets the global project_Dir and clears it again so later slots see it empty. Data-driven
 * slots take their rows from the matching _data slot through QFETCH and QTEST. QTEST_APPLESS_MAIN
 * creates no application object, so nothing here may need one.
 */
#include "model/globals.h"
#include "model/records.h"
#include "model/timeformat.h"

#include <QtTest>
#include <algorithm>
#include <limits>

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void newCueIsEmpty();
    void copiedCueSharesPointersOnly();
    void compAddrSorts();
    void compAddrIsStrict_data();
    void compAddrIsStrict();
    void cueAndDeviceOrders();
    void stableSortTail_data();
    void stableSortTail();
    void mergeTail_data();
    void mergeTail();
    void globalsTables();
    void projectFolderIsProjectFileWithoutName();
    void timeFormat_data();
    void timeFormat();
};

void TestRecords::newCueIsEmpty()
{
    const Cuedata_t cue;
    QVERIFY(!cue.mark);
    QCOMPARE(cue.type, quint8(0));
    // The integer fields go into one initializer list of int, so each must convert to int without
    // narrowing. QCOMPARE inside the loop stops at the first nonzero value, but it reports only
    // the value, not which field held it.
    for (int value : {cue.mode, cue.effindex, cue.timecode, cue.prefire, cue.durf, cue.inter, cue.cycf,
                      cue.times, cue.length, cue.pyro.quantity, cue.pyro.prefire, cue.pyro.dura})
        QCOMPARE(value, 0);
    QCOMPARE(cue.x, 0.0);
    QCOMPARE(cue.y, 0.0);
    QVERIFY(cue.devices.isEmpty() && cue.addrs.isEmpty() && !cue.mark);
    QVERIFY(cue.dmx_Events.isEmpty() && cue.fire_Events.isEmpty());
    QVERIFY(cue.angle.isEmpty() && cue.position.isEmpty() && cue.pyro.art.isEmpty() && cue.pyro.note2.isEmpty());
}

// The copy constructor must share device pointers but give the copy its own strings and event
// lists. Changing and deleting the copy must leave the original's angle and events as they were,
// and must not touch the placed device, which lives on this slot's stack.
void TestRecords::copiedCueSharesPointersOnly()
{
    DmxDev_t device;
    device.devdata = new Devdata_t;
    device.devdata->name = QStringLiteral("Spark");
    device.address = 17;

    auto *original = new Cuedata_t;
    original->type = 1;
    original->devices = {&device};
    original->angle = QStringLiteral("45");
    original->dmx_Events = {{17, 0, 500}};

    auto *copy = new Cuedata_t(*original);
    copy->angle = QStringLiteral("90");
    copy->dmx_Events.append({17, 100, 600});
    // Pointer equality shows that the device list holds the same device, not a copy of it.
    QCOMPARE(copy->devices.at(0), &device);
    delete copy;

    // The first cue keeps its own values, and the placed device lives on.
    QCOMPARE(original->angle, QStringLiteral("45"));
    QCOMPARE(original->dmx_Events.size(), 1);
    QCOMPARE(original->devices.at(0)->address, 17);
    QCOMPARE(original->devices.at(0)->devdata->name, QStringLiteral("Spark"));
    delete original;
}

// Addresses order by the first byte, then the second: {2,5},{1,7},{2,1} becomes {1,7},{2,1},{2,5}.
void TestRecords::compAddrSorts()
{
    QVector<Addr_t> addrs = {{2, 5}, {1, 7}, {2, 1}};
    std::sort(addrs.begin(), addrs.end(), comp_Addr);
    QCOMPARE(addrs, (QVector<Addr_t>{{1, 7}, {2, 1}, {2, 5}}));
}

void TestRecords::compAddrIsStrict_data()
{
    QTest::addColumn<int>("aEx");
    QTest::addColumn<int>("aCh");
    QTest::addColumn<int>("bEx");
    QTest::addColumn<int>("bCh");
    QTest::addColumn<bool>("before");
    // Equal addresses must give false, since std::sort needs a strict weak order.
    QTest::newRow("equal") << 3 << 4 << 3 << 4 << false;
    QTest::newRow("lower module wins over channel") << 1 << 255 << 2 << 0 << true;
    QTest::newRow("same module, lower channel") << 2 << 0 << 2 << 1 << true;
    QTest::newRow("same module, higher channel") << 2 << 1 << 2 << 0 << false;
    // 254 against 255 in the second byte checks the top of the quint8 range, where a signed
    // comparison would go wrong.
    QTest::newRow("highest bytes") << 255 << 254 << 255 << 255 << true;
}

void TestRecords::compAddrIsStrict()
{
    QFETCH(int, aEx);
    QFETCH(int, aCh);
    QFETCH(int, bEx);
    QFETCH(int, bCh);
    const Addr_t a{quint8(aEx), quint8(aCh)};
    const Addr_t b{quint8(bEx), quint8(bCh)};
    QTEST(comp_Addr(a, b), "before");
    // Asymmetry: when a sorts before b, b must not also sort before a.
    if (comp_Addr(a, b))
        QVERIFY(!comp_Addr(b, a));
}

void TestRecords::cueAndDeviceOrders()
{
    Cuedata_t early;
    early.timecode = 1000;
    early.prefire = 0;
    Cuedata_t late;
    late.timecode = 2000;
    late.prefire = 1500;
    // By time code the first comes first; by firing start the second does.
    QVERIFY(comp_Cue_Time(&early, &late));
    QVERIFY(!comp_Cue_Time(&late, &early));
    QVERIFY(comp_Cue_Start(&late, &early));
    QVERIFY(!comp_Cue_Start(&early, &late));
    // Irreflexive: a cue never sorts before itself, which std::sort relies on.
    QVERIFY(!comp_Cue_Time(&early, &early));

    DmxDev_t low;
    low.address = 1;
    DmxDev_t high;
    high.address = 512;
    // Devices compare by address alone; 1 and 512 are the two ends of a DMX universe.
    QVERIFY(comp_Dev_Addr(&low, &high));
    QVERIFY(!comp_Dev_Addr(&high, &low));
    QVERIFY(!comp_Dev_Addr(&low, &low));
}

void TestRecords::globalsTables()
{
    // Each table is compared whole, so adding, removing or reordering an entry fails here.
    QCOMPARE(file_Folder, (QStringList{"download", "xml", "xml", "xml"}));
    QCOMPARE(file_Filter, (QStringList{"(*.wav)", "(dev_KORVAL*.xml)", "(dev_USER*.xml)", "(pyro_KORVAL*.xlsx)"}));
    QCOMPARE(midi_Fps_Table, (QList<int>{24, 25, 30, 30}));
    QCOMPARE(midi_Quarter_Ms_Table, (QList<double>{10.4, 10.0, 8.34, 8.33}));
    // is_always_lock_free is a static constant of the atomic type, so these lines check the type
    // on this platform, not any stored value.
    QVERIFY(music_Offset.is_always_lock_free);
    QVERIFY(play_State.is_always_lock_free);
}

void TestRecords::stableSortTail_data()
{
    QTest::addColumn<QVector<int>>("keys");

    // The rows cover an empty range, a range already in order, a sorted head with an unsorted
    // tail, ties between kept and appended items, and a fully reversed run.
    QTest::newRow("none") << QVector<int>{};
    QTest::newRow("in order") << QVector<int>{1, 2, 2, 3};
    QTest::newRow("some added at the end") << QVector<int>{1, 3, 5, 7, 2, 6, 3, 0, 9};
    QTest::newRow("equal keys, added after kept") << QVector<int>{1, 2, 2, 2, 1, 2};
    QTest::newRow("all out of order") << QVector<int>{5, 4, 3, 2, 1, 1};
}

void TestRecords::stableSortTail()
{
    QFETCH(QVector<int>, keys);
    // Each key with its place, so that the order of equal keys shows.
    QVector<QPair<int, int>> items;
    for (int i = 0; i < keys.size(); ++i)
        items.append({keys.at(i), i});
    // Only the key is compared, so the index in second shows whether equal keys kept their order.
    const auto by_Key = [](const QPair<int, int> &a, const QPair<int, int> &b) { return a.first < b.first; };
    QVector<QPair<int, int>> expected = items;
    std::stable_sort(expected.begin(), expected.end(), by_Key);
    // stable_Sort_Tail must give exactly std::stable_sort's result on every row, including the
    // order of ties.
    stable_Sort_Tail(items.begin(), items.end(), by_Key);
    QCOMPARE(items, expected);
}

void TestRecords::mergeTail_data()
{
    QTest::addColumn<QVector<int>>("head");
    QTest::addColumn<QVector<int>>("tail");

    QTest::newRow("none added") << QVector<int>{1, 2, 3} << QVector<int>{};
    QTest::newRow("into none") << QVector<int>{} << QVector<int>{3, 1, 2};
    QTest::newRow("all before") << QVector<int>{5, 6, 7} << QVector<int>{1, 2};
    QTest::newRow("all after") << QVector<int>{1, 2} << QVector<int>{5, 3};
    // The 8, 9, 9 after the merged keys check that items past the last added key end up where they
    // were.
    QTest::newRow("between, items after untouched") << QVector<int>{1, 2, 4, 6, 8, 9, 9} << QVector<int>{3, 5, 7};
    QTest::newRow("equal to the span's ends") << QVector<int>{1, 3, 3, 5, 7, 7, 8} << QVector<int>{3, 4, 7};
    QTest::newRow("out of order, equal among them") << QVector<int>{2, 4, 6} << QVector<int>{6, 2, 4, 2, 6};
}

void TestRecords::mergeTail()
{
    QFETCH(QVector<int>, head);
    QFETCH(QVector<int>, tail);
    // Each key with its place, so that the order of equal keys shows.
    QVector<QPair<int, int>> items;
    // Indices run through head and then tail, so in expected a head item tied with a tail item
    // stays ahead of it.
    for (int key : head + tail)
        items.append({key, items.size()});
    const auto by_Key = [](const QPair<int, int> &a, const QPair<int, int> &b) { return a.first < b.first; };
    QVector<QPair<int, int>> expected = items;
    std::stable_sort(expected.begin(), expected.end(), by_Key);
    // merge_Tail takes begin, the start of the tail, and end. Every row's head is already sorted,
    // while the tails, such as {3,1,2} or {5,3}, come in any order.
    merge_Tail(items.begin(), items.begin() + head.size(), items.end(), by_Key);
    QCOMPARE(items, expected);
}

void TestRecords::projectFolderIsProjectFileWithoutName()
{
    // project_Dir holds the path of the project file; project_Folder drops its last component.
    project_Dir = QStringLiteral("/home/designer/show/show.pro");
    QCOMPARE(project_Folder(), QStringLiteral("/home/designer/show"));
    // Cleared because project_Dir is global and later slots must not see this path.
    project_Dir.clear();
}

void TestRecords::timeFormat_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // Kind 2 gives hundredths and kind 3 milliseconds. Kinds 0, 1 and 4 give an empty text, as the
    // last rows show.
    QTest::newRow("zero, hundredths") << qint64(0) << 2 << "00:00:00:00";
    QTest::newRow("zero, milliseconds") << qint64(0) << 3 << "00:00:00:000";
    QTest::newRow("59.999 s") << qint64(59999) << 3 << "00:00:59:999";
    // Hundredths truncate: 999 ms gives 99, not a rounded-up 100.
    QTest::newRow("hundredths truncate") << qint64(59999) << 2 << "00:00:59:99";
    // 3723456 ms is 3600000 (1 h) plus 120000 (2 min) plus 3000 (3 s) plus 456 ms.
    QTest::newRow("1 h 2 min 3.456 s, hundredths") << qint64(3723456) << 2 << "01:02:03:45";
    QTest::newRow("1 h 2 min 3.456 s, milliseconds") << qint64(3723456) << 3 << "01:02:03:456";
    QTest::newRow("last ms of the day") << qint64(86399999) << 3 << "23:59:59:999";
    // Hours never wrap at 24; at 100 h the hour field simply grows to three digits.
    QTest::newRow("24 h keeps counting hours") << qint64(86400000) << 3 << "24:00:00:000";
    QTest::newRow("100 h") << qint64(360000000) << 2 << "100:00:00:00";
    // The sign goes in front of the formatted magnitude: 1505 ms is 1 s and 50 hundredths, with
    // the 5 ms truncated.
    QTest::newRow("negative") << qint64(-1505) << 2 << "-00:00:01:50";
    QTest::newRow("negative hour") << qint64(-3600000) << 3 << "-01:00:00:000";
    // 2147483648 ms is 596 h, 31 min, 23 s and 648 ms, so negating the lowest int must not
    // overflow.
    QTest::newRow("lowest int") << qint64(std::numeric_limits<int>::min()) << 3 << "-596:31:23:648";
    // The lowest qint64 has no positive qint64 counterpart, so this row checks that its magnitude
    // is still formatted digit for digit.
    QTest::newRow("lowest qint64") << std::numeric_limits<qint64>::min() << 3 << "-2562047788015:12:55:808";
    QTest::newRow("kind 1") << qint64(3723456) << 1 << "";
    QTest::newRow("kind 0") << qint64(0) << 0 << "";
    QTest::newRow("kind 4") << qint64(1000) << 4 << "";
}

void TestRecords::timeFormat()
{
    QFETCH(qint64, ms);
    QFETCH(int, kind);
    // QTEST compares the formatted text with the row's text column.
    QTEST(time_Format(ms, kind), "text");
}

QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
