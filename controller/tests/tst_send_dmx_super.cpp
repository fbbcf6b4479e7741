// The super DMX output: the decision between zero, safe values, effect values and custom values
// per channel, the order of overlapping cues, the global safe channel and the frame's edges.

#include "app/globals.h"
#include "dmx/send_dmx_super.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"

#include <QtTest>

#include <algorithm>

namespace {

constexpr int kSafeValue = 77;

/** Three channels; channel 2 is the safe channel. Effect e gives the values of values[e]. */
device three_channel_type(const QVector<QVector<int>> &values)
{
    device type;
    type.channelNum = 3;
    type.safe_ch[0] = 2;
    type.safe_ch_value[0] = kSafeValue;
    for (const QVector<int> &effectValues : values) {
        dev_effect effect;
        for (int k = 0; k < 3; ++k)
            effect.channels << dev_effect_ch{k == 1, effectValues.at(k), k == 1 ? kSafeValue : 0};
        type.effects << effect;
    }
    return type;
}

/** Lists cue number n (row n % 4 of key n / 4) with effect on the device, as the engine does. */
void run_cue(device_super &patched, int n, int effect)
{
    patched.running_cue << n;
    patched.running_effect << effect;
    patched.running = true;
}

/** A device at addr running cue number n with effect. */
device_super running_device(int addr, int n, int effect)
{
    device_super patched;
    patched.addr = addr;
    run_cue(patched, n, effect);
    return patched;
}

int channel(int c)
{
    return data_dmx[2 + c];
}

QString channels(int first, int count)
{
    QStringList values;
    for (int c = first; c < first + count; ++c)
        values << QString::number(channel(c));
    return values.join(',');
}

} // namespace

class TestSendDmxSuper : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Effect 0 marks the safe channel; effects 1-3 are the cues' effects.
        dev[0] = {three_channel_type({{0, 0, 0}, {21, 22, 0}, {31, 32, 0}, {0, 0, 0}})};
        dev[1].clear();
        dev_super.clear();
        cue_clean_all();
        for (auto &key : cue) {
            for (cue_table &row : key)
                row.custom_value.clear();
        }
        std::fill(std::begin(data_dmx), std::end(data_dmx), u8(0xEE));
        data_dmx[2] = 0xAF;
        safe_ch_key_flag = false;
        safe_ch_key_flag_ready = false;
        global_safe_channel = 0;
        global_safe_channel_value = 0;
    }

    void decisionTable_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("disable");
        QTest::addColumn<bool>("output");
        QTest::addColumn<bool>("readyFunction");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("expected");   // channels 1, 2 (safe), 3

        QTest::newRow("idle, disabled") << false << true << true << true << true << "0,0,0";
        QTest::newRow("idle, output on") << false << false << true << false << false << "0,77,0";
        QTest::newRow("idle, output off, ready") << false << false << false << true << true << "0,77,0";
        QTest::newRow("idle, output off, ready function off") << false << false << false << false << true << "0,0,0";
        QTest::newRow("idle, output off, device not ready") << false << false << false << true << false << "0,0,0";
        QTest::newRow("running, output off") << true << false << false << true << true << "0,0,0";
        QTest::newRow("running, output on") << true << false << true << false << false << "21,22,0";
        QTest::newRow("running, disabled (not looked at)") << true << true << true << false << false << "21,22,0";
    }
    void decisionTable()
    {
        QFETCH(bool, running);
        QFETCH(bool, disable);
        QFETCH(bool, output);
        QFETCH(bool, readyFunction);
        QFETCH(bool, ready);
        QFETCH(QString, expected);
        device_super patched;
        patched.addr = 40;
        patched.disable = disable;
        patched.ready = ready;
        if (running)
            run_cue(patched, 0, 1);
        dev_super << patched;
        safe_ch_key_flag = output;
        safe_ch_key_flag_ready = readyFunction;
        send_dmx_super();
        QCOMPARE(channels(40, 3), expected);
        QCOMPARE(channel(39), 0xEE);   // not the device's
        QCOMPARE(channel(43), 0xEE);
    }

    void overlappingCues_data()
    {
        QTest::addColumn<QVector<int>>("effects");   // oldest first
        QTest::addColumn<QString>("expected");

        QTest::newRow("newest decides, safe channel the oldest") << QVector<int>{1, 2} << "31,22,0";
        QTest::newRow("the other way round") << QVector<int>{2, 1} << "21,32,0";
        QTest::newRow("a newer 0 lets the older show") << QVector<int>{1, 3} << "21,22,0";
        QTest::newRow("all 0: 0, and the safe value") << QVector<int>{3, 3} << "0,77,0";
        QTest::newRow("an effect outside the type gives 0") << QVector<int>{9, -1} << "0,77,0";
    }
    void overlappingCues()
    {
        QFETCH(QVector<int>, effects);
        QFETCH(QString, expected);
        device_super patched;
        patched.addr = 1;
        for (int i = 0; i < effects.size(); ++i)
            run_cue(patched, i, effects.at(i));
        dev_super << patched;
        safe_ch_key_flag = true;
        send_dmx_super();
        QCOMPARE(channels(1, 3), expected);
    }

    void customValues()
    {
        // Cue 5 (key 1, row 1) has custom values; they apply to every device it runs.
        cue[1][1].custom_value_used = true;
        cue[1][1].custom_value = {5, 6, 7};
        cue[2][0].custom_value_used = true;
        cue[2][0].custom_value = {8};   // shorter than the type: 0 for the rest
        // Devices at 1 and 4 run cue 5, the one at 7 cue 8, the one at 10 a number past the grid.
        dev_super << running_device(1, 5, 1) << running_device(4, 5, 2) << running_device(7, 8, 1)
                  << running_device(10, 512, 1);
        safe_ch_key_flag = true;
        send_dmx_super();
        QCOMPARE(channels(1, 12), QString("5,6,7,5,6,7,8,77,0,0,77,0"));
    }

    void globalSafeChannel()
    {
        global_safe_channel = 100;
        global_safe_channel_value = 55;
        safe_ch_key_flag = true;
        send_dmx_super();
        QCOMPARE(channel(100), 55);

        // With the output off it is 0, unless a ready device's safe channel lies on it.
        safe_ch_key_flag = false;
        send_dmx_super();
        QCOMPARE(channel(100), 0);
        device_super ready;
        ready.addr = 99;
        ready.ready = true;
        dev_super << ready;
        safe_ch_key_flag_ready = true;
        send_dmx_super();
        QCOMPARE(channel(100), kSafeValue);
        safe_ch_key_flag = true;
        send_dmx_super();
        QCOMPARE(channel(100), 55);

        global_safe_channel = 600;   // none: nothing past the frame is written
        send_dmx_super();
        QCOMPARE(channel(100), kSafeValue);
    }

    void frameEdges()
    {
        device type;
        type.channelNum = 8;
        dev_effect effect;
        for (int k = 0; k < 8; ++k)
            effect.channels << dev_effect_ch{false, 100 + k, 0};
        type.effects << effect;
        dev[1] = {type};
        device_super high = running_device(510, 0, 0);   // channels 510 to 517: only 510 to 512 exist
        high.lib = 1;
        device_super low = running_device(-3, 0, 0);    // a damaged file: channels 1 to 4, never the command byte
        low.lib = 1;
        device_super unknown;
        unknown.lib = 2;   // no such library: nothing written
        unknown.addr = 300;
        dev_super << high << low << unknown;
        safe_ch_key_flag = true;
        send_dmx_super();
        QCOMPARE(channels(510, 3), QString("100,101,102"));
        QCOMPARE(channels(1, 5), QString("104,105,106,107,238"));
        QCOMPARE(int(data_dmx[2]), 0xAF);
        QCOMPARE(channel(300), 0xEE);
    }
};

QTEST_GUILESS_MAIN(TestSendDmxSuper)
#include "tst_send_dmx_super.moc"
