// The cue keys' rules on the scene's cue grid: the linked range of a key, the panel and USB press
// and release rules over a linked range, the editing of links, and the USB keyboard file.

#include "dmx/cue_keys.h"
#include "dmx/superdmx_scene.h"
#include "linkedrangecases.h"

#include <QtTest>

namespace {

/** Enables keys first..last of page 0 (row 0), momentary or latching, linked as one range. */
void make_range(int first, int last, bool latching)
{
    for (int k = first; k <= last; ++k) {
        cue[k][0].enable = true;
        cue[k][0].key_locked = latching;
        cue[k][0].linkage_left = k > first;
        cue[k][0].linkage_right = k < last;
    }
}

/** "running keys" of keys 0-7 as a string of digits (key numbers, 1-based), e.g. "234". */
QString running_keys()
{
    QString out;
    for (int k = 0; k < 8; ++k) {
        if (key_running(k))
            out += QString::number(k + 1);
    }
    return out;
}

/** Link flags of keys 0-7: for each key "L", "R", "B" (both) or "-". */
QString link_flags()
{
    QString out;
    for (int k = 0; k < 8; ++k) {
        const cue_table &row = cue[k][0];
        out += row.linkage_left && row.linkage_right ? 'B' : row.linkage_left ? 'L' : row.linkage_right ? 'R' : '-';
    }
    return out;
}

} // namespace

class TestCueKeys : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        cue_clean_all();
        for (auto &key : cue) {
            key[0].linkage_left = key[0].linkage_right = false;
            key[0].group_count = 0;
        }
        current_cue_page = 0;
    }

    void linkedRange_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("middle of 2-4") << 0 << 2 << 1 << 3;
        QTest::newRow("left end") << 0 << 1 << 1 << 3;
        QTest::newRow("unlinked") << 0 << 6 << 6 << 6;
        QTest::newRow("other page") << 1 << 2 << -6 << -6;
        QTest::newRow("page 2 key") << 2 << 17 << 1 << 2;
    }
    void linkedRange()
    {
        QFETCH(int, page);
        QFETCH(int, key);
        QFETCH(int, left);
        QFETCH(int, right);
        make_range(1, 3, false);
        // On page 2 the same shape: keys 17 and 18 linked.
        cue[17][0].linkage_right = true;
        cue[18][0].linkage_left = true;
        current_cue_page = page;
        int l = 99;
        int r = 99;
        find_linkage_cue(key, &l, &r);
        QCOMPARE(l, left);
        QCOMPARE(r, right);
    }

    // Keys 2 to 4 linked, key 3 already running: the USB rule decides key by key, the panel rule
    // for the range; a release stops the momentary keys its press acted on.
    void rangePressAndRelease_data()
    {
        add_linked_range_rows();
    }
    void rangePressAndRelease()
    {
        QFETCH(bool, latching);
        QFETCH(bool, usb);
        QFETCH(QString, afterPress);
        QFETCH(QString, afterRelease);
        make_range(1, 3, latching);
        start_cue_key(2, 100);
        const QVector<int> keys = usb ? usb_key_press(2, 510) : panel_key_press(2, 500);
        QCOMPARE(keys, (QVector<int>{1, 2, 3}));
        QCOMPARE(running_keys(), afterPress);
        for (int k : {1, 3}) {
            if (key_running(k))
                QCOMPARE(cue[k][0].start_tick, usb ? 510 : 500);
        }
        QCOMPARE(cue[2][0].start_tick, 100);   // a running key is not restarted
        cue_keys_release(keys);
        QCOMPARE(running_keys(), afterRelease);
    }

    // A latching key's press starts the whole chain at row 0 from nothing running.
    void startResetsTheChain()
    {
        make_range(4, 4, true);
        cue[4][0].group_count = 3;
        cue[4][2].running = false;
        panel_key_press(4, 70);
        QVERIFY(cue[4][0].running && cue[4][0].key_active);
        QCOMPARE(cue[4][0].group_count, 0);
        QCOMPARE(cue[4][0].start_tick, 70);
        cue[4][0].running = false;
        cue[4][1].running = true;   // the chain has moved on to row 1
        panel_key_press(4, 90);
        QVERIFY(!key_running(4));
        QVERIFY(!cue[4][0].key_active);
    }

    // Press sequences while editing, from the range of columns 1..3 (keys 2 to 4).
    void linkageEditing_data()
    {
        QTest::addColumn<QVector<int>>("columns");   // presses on row 0; -1: a press on row 1
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("results");        // C continue, E end, per press
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("split in the middle") << QVector<int>{2} << "--------" << "E" << 1 << 3;
        QTest::newRow("cut the left end") << QVector<int>{1} << "--RL----" << "C" << 2 << 3;
        QTest::newRow("cut both ends") << QVector<int>{1, 3} << "--------" << "CE" << 2 << 2;
        QTest::newRow("cut the right end") << QVector<int>{3} << "-RL-----" << "C" << 1 << 2;
        QTest::newRow("extend left") << QVector<int>{0} << "RBBL----" << "C" << 0 << 3;
        QTest::newRow("extend right twice") << QVector<int>{4, 5} << "-RBBBL--" << "CC" << 1 << 5;
        QTest::newRow("too far") << QVector<int>{6} << "-RBL----" << "E" << 1 << 3;
        QTest::newRow("row 1") << QVector<int>{-1} << "-RBL----" << "E" << 1 << 3;
    }
    void linkageEditing()
    {
        QFETCH(QVector<int>, columns);
        QFETCH(QString, flags);
        QFETCH(QString, results);
        QFETCH(int, left);
        QFETCH(int, right);
        for (int k = 0; k < 7; ++k)
            cue[k][0].enable = true;
        make_range(1, 3, false);
        int l = 1;
        int r = 3;
        QString seen;
        for (int column : columns) {
            const LinkageEdit edit = column < 0 ? edit_linkage(1, 2, &l, &r) : edit_linkage(0, column, &l, &r);
            seen += edit == LinkageEdit::Continue ? 'C' : 'E';
        }
        QCOMPARE(seen, results);
        QCOMPARE(link_flags(), flags);
        QCOMPARE(l, left);
        QCOMPARE(r, right);
    }

    // A key already joined on its outer side is not taken in; editing goes on.
    void extendStopsAtAJoinedKey()
    {
        for (int k = 0; k < 6; ++k)
            cue[k][0].enable = true;
        make_range(1, 2, false);
        cue[3][0].linkage_right = true;
        cue[4][0].linkage_left = true;
        int l = 1;
        int r = 2;
        QCOMPARE(edit_linkage(0, 3, &l, &r), LinkageEdit::Continue);
        QCOMPARE(r, 2);
        QCOMPARE(link_flags(), QString("-RLRL---"));
    }

    void disabledKeyEndsEditing()
    {
        for (int k = 0; k < 4; ++k)
            cue[k][0].enable = true;
        make_range(1, 3, false);
        int l = 1;
        int r = 3;
        QCOMPARE(edit_linkage(0, 4, &l, &r), LinkageEdit::End);
        QCOMPARE(link_flags(), QString("-RBL----"));
        QCOMPARE(r, 3);
    }

    void keyboardFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVector<int>>("first");   // codes of cue keys 0..size-1
        QTest::addColumn<int>("key65");            // cue key of code 65
        QTest::newRow("example") << QByteArray("65,66\n") << QVector<int>{65, 66, 0, 0} << 0;
        QTest::newRow("blanks") << QByteArray(" 6 5 ,, 66 ,\n67") << QVector<int>{65, 0, 66, 0, 67} << 0;
        QTest::newRow("lines") << QByteArray("1\n2\n65") << QVector<int>{1, 2, 65, 0} << 2;
        QTest::newRow("not numbers") << QByteArray("A,0x41,65.0,-,66") << QVector<int>{0, 0, 0, 0, 66} << -1;
        QTest::newRow("empty") << QByteArray() << QVector<int>{0, 0} << -1;
        QTest::newRow("twice") << QByteArray("7,65,65") << QVector<int>{7, 65, 65} << 1;
        QByteArray seventy;
        for (int i = 1; i <= 70; ++i)
            seventy += QByteArray::number(i) + ',';
        QTest::newRow("70 codes") << seventy << QVector<int>{1, 2, 3} << -1;
    }
    void keyboardFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QVector<int>, first);
        QFETCH(int, key65);
        const auto values = parse_usb_keyboard_values(text);
        for (int i = 0; i < first.size(); ++i)
            QCOMPARE(values[i], first.at(i));
        QCOMPARE(usb_cue_key(values, 65), key65);
        QCOMPARE(usb_cue_key(values, 0), -1);
        if (QTest::currentDataTag() == QByteArray("70 codes")) {
            QCOMPARE(values[63], 64);
            for (int code = 65; code <= 70; ++code)
                QCOMPARE(usb_cue_key(values, code), -1);
        }
    }
};

QTEST_GUILESS_MAIN(TestCueKeys)
#include "tst_cue_keys.moc"
