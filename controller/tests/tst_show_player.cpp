// Playing the editor-built demo show one 40 ms tick at a time (each tick 40 ms of board time later,
// the stub clock moved by the test): DMX values
// per slot, rising fire bits into the fire queue, cue states and colours, pause, stop, reset,
// offsets and the position slider, the end of the show with its rest values, and the time texts.

#include "bytesread.h"
#include "panellinks.h"
#include "showfixture.h"
#include "show/showplayer.h"
#include "show/showtime.h"
#include "sim/panel_simulator.h"

#include <QtTest>

#include <functional>
#include <utility>

namespace {

// The demo show (tools/show_fixtures): channels 1-6 rest at 5, 6, 7, 0, 0, 0 and carry
// 10, 20, 30, 0, 10, 20 in slots 10-14; module 0 channel 3 and module 2 channel 10 fire in slots
// 25-29, module 0 channel 0 in slots 31-33; 63 slots.
const QVector<int> kRest{5, 6, 7, 0, 0, 0};
const QVector<int> kCue{10, 20, 30, 0, 10, 20};
constexpr int kSlots = 63;

using Command = QPair<int, int>;
// A tick: board ms since the tick before, and the MIDI time code ms of the frames the panel sent
// before it, in their order.
struct Tick
{
    int ms;
    QVector<int> codes;
};

// Frames from after from to to, step ms of code apart.
QVector<int> frames(int from, int to, int step = 40)
{
    QVector<int> codes;
    for (int code = from + step; code <= to; code += step)
        codes << code;
    return codes;
}

// Ticks 40 ms apart with the MIDI time code running from after from to to, step ms a tick.
QVector<Tick> running(int from, int to, int step = 40)
{
    QVector<Tick> ticks;
    for (int code : frames(from, to, step))
        ticks << Tick{40, {code}};
    return ticks;
}

// The panel's status frame with MIDI time code (25 fps) at ms.
QByteArray midiStatusFrame(int ms)
{
    PanelSimulator panel;
    panel.setTimeCode(PanelTimeCode::midiAt(ms, 1));
    return panel.statusFrame();
}

// One main loop pass as the show player saw it: board time at its start, last slot played after it.
struct Pass
{
    qint64 atUs;
    int slot;
};

} // namespace

Q_DECLARE_METATYPE(Tick)

class TestShowPlayer : public QObject
{
    Q_OBJECT
    ShowFixture f;

    void loadDemo(bool pyro = true, bool dmx = true)
    {
        pyroarm_key_flag = pyro;
        dmxarm_key_flag = dmx;
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        f.select(QStringLiteral("demo"));
        QCOMPARE(dot_row, kSlots);
    }

    // One tick, 40 ms of board time after the previous one, and the DMX frame that leaves after it;
    // the commands it queued, taken off the queue.
    QList<Command> tick(int ms = 40)
    {
        f.board.clock.advance(ms);
        f.board.await_show_reads();
        f.window->send_dmx_auto_fire();
        show_dmx_frame_sent();
        QList<Command> queued;
        for (const fire_data &command : qAsConst(fire_queue))
            queued << Command(command.addr, command.channel);
        fire_queue.clear();
        return queued;
    }

    // The demo show playing on LTC whose frame of 920 ms was just read: the commands queued.
    QList<Command> playOnLtcAt920()
    {
        loadDemo();
        auto_fire_mode = 3;
        play_video_flag = 2;
        show_time().moveTo(920);
        show_time().externalFrame(920, 40);
        show_time().takeExternal();
        time_ltc.fresh = true;
        return tick(0);
    }

    // A tick after the panel's frames with MIDI time code at step's times, read in one pass: one
    // reading, the newest frame's; the commands it queued.
    QList<Command> onTimeCode(const Tick &step)
    {
        f.board.clock.advance(step.ms);
        for (int code : step.codes) {
            const QByteArray frame = midiStatusFrame(code);
            f.window->time_code_process(reinterpret_cast<const u8 *>(frame.constData()));
        }
        f.window->take_time_code_reading();
        return tick(0);
    }

    // The demo show played by the main loop's own passes, pass n (from 1) coming lateUs(n) after
    // its point of the 10 ms grid (never before the previous pass has ended); pass 1 is the first
    // 40 ms step. Each pass, then the board times at which the fire commands' first copies left.
    QVector<Pass> playOnPasses(const std::function<qint64(int)> &lateUs, QVector<qint64> &firesMs)
    {
        loadDemo();
        while ((system_tick + 10) % 40 != 0)
            f.run(1);
        f.window->on_pushButton_auto_play_clicked();
        const qint64 gridUs = f.board.clock.nowUs();
        QVector<Pass> passes;
        for (int n = 1; play_video_flag == 2 && n < 4 * kSlots + 40; ++n) {
            f.board.clock.setUs(qMax(f.board.clock.nowUs(), gridUs + 10000 * n + lateUs(n)));
            const qint64 at = f.board.clock.nowUs();
            f.board.await_show_reads();
            f.window->timer_out0();
            passes << Pass{at, show_time().lastPlayedSlot()};
        }
        bool copy = false;   // every command goes out twice in a row
        for (const AirPacket &packet : f.board.board->air().sentBy(QStringLiteral("radio1"))) {
            if (packet.data.startsWith(char(0x04)) && !std::exchange(copy, !copy))
                firesMs << packet.timeMs;
        }
        return passes;
    }

    // The index of the pass in which slot was played; the pass that ran at ms.
    static int passPlaying(const QVector<Pass> &passes, int slot)
    {
        for (int i = 0; i < passes.size(); ++i) {
            if (passes.at(i).slot >= slot)
                return i;
        }
        return -1;
    }
    static int passAt(const QVector<Pass> &passes, qint64 ms)
    {
        int i = 0;
        while (i + 1 < passes.size() && passes.at(i + 1).atUs / 1000 <= ms)
            ++i;
        return i;
    }

    // The fire commands of slot 25 leave in the two passes after the one that played it, the one
    // of slot 31 in the pass after its own.
    static void checkFiresLeaveRightAfterTheirSlot(const QVector<Pass> &passes, const QVector<qint64> &firesMs)
    {
        QCOMPARE(firesMs.size(), 3);
        QCOMPARE(passAt(passes, firesMs.at(0)), passPlaying(passes, 25) + 1);
        QCOMPARE(passAt(passes, firesMs.at(1)), passPlaying(passes, 25) + 2);
        QCOMPARE(passAt(passes, firesMs.at(2)), passPlaying(passes, 31) + 1);
    }

    QString stateCell(int row) const { return f.cueWindow()->item(row, 3)->text(); }
    QColor stateColour(int row) const { return f.cueWindow()->item(row, 3)->background().color(); }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void init() { f.init(); }
    void cleanup() { f.cleanup(); }

    void playsEverySlotOnItsTick()
    {
        loadDemo();
        QVERIFY(safe_ch_key_flag);
        f.window->on_pushButton_auto_play_clicked();
        QCOMPARE(play_video_flag, 2);
        QCOMPARE(f.text("label_auto_play"), QStringLiteral("Play"));
        QMap<int, QList<Command>> fired;
        for (int slot = 0; slot < kSlots; ++slot) {
            const QList<Command> queued = tick();
            QCOMPARE(show_time().clock(), slot * 40);
            if (!queued.isEmpty())
                fired[slot] = queued;
            const bool cueRuns = slot >= 10 && slot <= 14;
            QCOMPARE(f.channels(1, 6), cueRuns ? kCue : kRest);
            if (slot == 10) {
                QCOMPARE(autofire_cue_list.at(0).state, 2);
                QCOMPARE(stateCell(0), QStringLiteral("Active"));
                QCOMPARE(stateColour(0), QColor(Qt::red));
                QCOMPARE(p_expect, (QList<int>{1, 2}));
                QCOMPARE(stateCell(1), QStringLiteral("Queued"));
                QCOMPARE(stateColour(2), QColor(Qt::darkGray));
            }
            if (slot == 25) {
                QCOMPARE(stateCell(1), QStringLiteral("Active"));
                QCOMPARE(stateCell(2), QStringLiteral("Active"));
                QCOMPARE(p_expect, QList<int>{3});
                QCOMPARE(autofire_cue_list.at(0).state, 3);
                QCOMPARE(stateCell(0), QStringLiteral("Done"));
            }
        }
        QCOMPARE(fired.keys(), (QList<int>{25, 31}));
        QCOMPARE(fired.value(25), (QList<Command>{{0, 3}, {2, 10}}));
        QCOMPARE(fired.value(31), (QList<Command>{{0, 0}}));   // across a block boundary, once
        QCOMPARE(play_video_flag, 2);
        QCOMPARE(f.text("label_time_cur"), QStringLiteral("00:00:02:480"));

        // Past the last slot without music: the show stops and the channels rest.
        data_dmx[3] = 99;
        tick();
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(f.channels(1, 6), kRest);
        QCOMPARE(f.text("label_auto_play"), QStringLiteral("Stop"));
        QCOMPARE(show_time().clock(), 0);
        QCOMPARE(int(have[0]), 2);
        QCOMPARE(autofire_cue_list.at(0).state, 1);
        QCOMPARE(autofire_cue_list.at(3).state, 0);
        QCOMPARE(stateCell(0), QStringLiteral("Queued"));
    }

    // The show's slots are read beside the loop: playing the whole show through its four blocks,
    // the loop's thread reads nothing more than looking at what it has read does.
    void slotsAreReadBesideTheLoop()
    {
        loadDemo();
        const qint64 atStart = bytes_read_by_this_thread();
        const qint64 looking = bytes_read_by_this_thread() - atStart;
        QVERIFY(atStart >= 0);
        const qint64 beforePlay = bytes_read_by_this_thread();
        f.window->on_pushButton_auto_play_clicked();
        QList<Command> fired;
        while (play_video_flag == 2)
            fired += tick();
        QCOMPARE(bytes_read_by_this_thread() - beforePlay, looking);
        QCOMPARE(fired.count(Command{0, 3}), 1);
        QCOMPARE(fired.count(Command{0, 0}), 1);
    }

    // A pass that comes late: the show time is the board clock's, and the slots that came due
    // meanwhile play in order, each rising fire bit queued once, but those of a slot reached more
    // than a second after its time, which are named missed: the slots that came due more than a
    // second ago are passed whole, their blocks unread. The rest is caught up over several ticks,
    // each going as far as the blocks read beside the loop: the block after the next is asked for
    // when the next one starts to play, so a tick stops where it begins.
    void latePassesCatchUpWithTheClock_data()
    {
        QTest::addColumn<int>("stallMs");
        QTest::addColumn<QList<int>>("lastSlots");   // the last slot played by each tick from the stall on
        QTest::addColumn<QList<Command>>("fired");
        QTest::addColumn<QStringList>("missed");     // log lines
        const QList<Command> all{{0, 3}, {2, 10}, {0, 0}};
        QTest::newRow("300 ms at 920 ms") << 300 << QList<int>{31, 32} << all << QStringList{};
        // At 2 160 ms slots 24-28 are passed, slot 25's fires (1 000 ms) missed; slot 31 (1 240 ms)
        // is reached 920 ms after its time.
        QTest::newRow("1.2 s: the fires of 1 s are missed")
            << 1200 << QList<int>{3 * kBlockSlots - 1, 2200 / 40} << all.mid(2)
            << QStringList{"fire missed: cue 2, module 00, channel 3, 1160 ms late",
                           "fire missed: cue 3, module 02, channel 10, 1160 ms late"};
        // At 2 960 ms slots 24-48 are passed; slot 49 plays once its block has arrived.
        QTest::newRow("2 s: every fire missed")
            << 2000 << QList<int>{23, kSlots - 1} << QList<Command>{}
            << QStringList{"fire missed: cue 2, module 00, channel 3, 1960 ms late",
                           "fire missed: cue 3, module 02, channel 10, 1960 ms late",
                           "fire missed: cue 4, module 00, channel 0, 1720 ms late"};
    }
    void latePassesCatchUpWithTheClock()
    {
        QFETCH(int, stallMs);
        QFETCH(QList<int>, lastSlots);
        QFETCH(QList<Command>, fired);
        QFETCH(QStringList, missed);
        loadDemo();
        f.window->on_pushButton_auto_play_clicked();
        QList<Command> all;
        for (int slot = 0; slot <= 23; ++slot)
            all += tick();
        QCOMPARE(show_time().clock(), 920);
        QVERIFY(all.isEmpty());
        const qint64 zero = f.board.clock.nowMs() - 920;
        QList<Command> fromStall = tick(40 + stallMs);
        QCOMPARE(show_time().lastPlayedSlot(), qMin(lastSlots.at(0), kSlots - 1));
        QCOMPARE(qint64(show_time().clock()), f.board.clock.nowMs() - zero);
        for (int i = 1; i < lastSlots.size() && play_video_flag == 2; ++i) {
            fromStall += tick();
            QCOMPARE(show_time().lastPlayedSlot(), qMin(lastSlots.at(i), kSlots - 1));
            QCOMPARE(qint64(show_time().clock()), f.board.clock.nowMs() - zero);
        }
        QCOMPARE(fromStall, fired);
        QCOMPARE(logged_lines().filter(QRegularExpression("^fire missed: ")), missed);
        if (!missed.isEmpty()) {
            QCOMPARE(f.statusLines().filter(QRegularExpression("^Missed")).first(),
                     missed.size() == 1 ? QStringLiteral("Missed: ") + missed.first().mid(13)
                                        : QStringLiteral("Missed %1 fires: %2, ...").arg(missed.size()).arg(missed.first().mid(13)));
        }
        for (int row = 1; row <= 3; ++row)
            QVERIFY(autofire_cue_list.at(row).state >= 2);   // Active, or Done once past its end
    }

    // A pass that comes after the whole of the beams' cue (slots 10-14) has passed: the DMX frame
    // after it carries the cue's last values, the next one the rest values.
    void dmxCuePassedOverReachesTheFrame()
    {
        loadDemo();
        f.window->on_pushButton_auto_play_clicked();
        for (int slot = 0; slot <= 9; ++slot)
            tick();
        QCOMPARE(f.channels(1, 6), kRest);
        tick(40 + 240);
        QCOMPARE(show_time().lastPlayedSlot(), 16);
        QCOMPARE(f.channels(1, 6), kCue);
        tick();
        QCOMPARE(f.channels(1, 6), kRest);
    }

    // The loop's passes come a fraction of a millisecond after their points of the 10 ms grid,
    // by more or less than the pass that started the show, and a busy machine moves the grid
    // later: each slot plays in the first pass at or after its time on the board clock, never
    // before it and never a 40 ms step after it; every slot once, in order, and the fire
    // commands leave in the passes right after their slot's.
    void eachSlotPlaysInThePassItComesDue_data()
    {
        QTest::addColumn<QVector<int>>("lateUs");   // per pass, repeated
        QTest::addColumn<QVector<int>>("slips");    // pass, then ms the grid moves there, ...
        QTest::newRow("every pass on its point") << QVector<int>{0} << QVector<int>{};
        QTest::newRow("every pass 0.4 ms late") << QVector<int>{400} << QVector<int>{};
        QTest::newRow("the first step 0.9 ms late, the next ones 0.1 ms")
            << QVector<int>{900, 100, 100, 100, 100, 100, 100, 100} << QVector<int>{};
        QTest::newRow("0 to 0.9 ms late, changing")
            << QVector<int>{300, 0, 900, 100, 0, 500, 900, 100, 0} << QVector<int>{};
        QTest::newRow("25 ms at pass 30") << QVector<int>{0} << QVector<int>{30, 25};
        QTest::newRow("12 ms at pass 30, 31 ms more at pass 90") << QVector<int>{0} << QVector<int>{30, 12, 90, 31};
        QTest::newRow("17 ms at passes 30, 50 and 101, each pass 0 to 0.9 ms late")
            << QVector<int>{600, 0, 900, 200} << QVector<int>{30, 17, 50, 17, 101, 17};
    }
    void eachSlotPlaysInThePassItComesDue()
    {
        QFETCH(QVector<int>, lateUs);
        QFETCH(QVector<int>, slips);
        QVector<qint64> firesMs;
        const QVector<Pass> passes = playOnPasses([&](int n) {
            qint64 late = lateUs.at((n - 1) % lateUs.size());
            for (int i = 0; i < slips.size(); i += 2)
                late += n >= slips.at(i) ? slips.at(i + 1) * 1000 : 0;
            return late;
        }, firesMs);
        const qint64 zeroUs = passes.first().atUs;
        for (int n = 0; n < passes.size() - 1; ++n)
            QCOMPARE(passes.at(n).slot, qMin(int((passes.at(n).atUs - zeroUs) / 40000), kSlots - 1));
        QCOMPARE(passes.at(passes.size() - 2).slot, kSlots - 1);
        checkFiresLeaveRightAfterTheirSlot(passes, firesMs);
    }

    // Past the last slot the show waits for its queued fire commands to leave under PYRO ARM; with
    // PYRO ARM off it stops at once and drops them.
    void showEndsOnceItsFiresHaveLeft_data()
    {
        QTest::addColumn<bool>("pyro");
        QTest::newRow("PYRO ARM on") << true;
        QTest::newRow("PYRO ARM off") << false;
    }
    void showEndsOnceItsFiresHaveLeft()
    {
        QFETCH(bool, pyro);
        loadDemo(pyro);
        f.window->on_pushButton_auto_play_clicked();
        for (int slot = 0; slot < kSlots; ++slot)
            tick();
        fire_queue.append(fire_data{0, 3});
        f.board.clock.advance(40);
        f.window->send_dmx_auto_fire();
        QCOMPARE(play_video_flag, pyro ? 2 : 1);
        QCOMPARE(f.channels(1, 6), kRest);
        if (!pyro) {
            QVERIFY(fire_queue.isEmpty());
            QVERIFY(f.wasLogged(QStringLiteral("fire queue emptied (show stopped): 1 fire commands dropped")));
            return;
        }
        QCOMPARE(fire_queue.size(), 1);
        fire_queue.clear();   // the main loop sent it
        tick();
        QCOMPARE(play_video_flag, 1);
    }

    void musicThatOutlastsTheSlotsHoldsTheRestValues()
    {
        loadDemo();
        no_wav_file = false;
        dot_wav_delay = 0;
        wav_time_max = 2800;
        f.window->on_pushButton_auto_play_clicked();
        while (show_time().clock() < 2760)
            tick();
        QCOMPARE(play_video_flag, 2);
        QCOMPARE(f.channels(1, 6), kRest);
        tick();
        QCOMPARE(play_video_flag, 1);
        no_wav_file = true;
    }

    void disarmedOutputs_data()
    {
        QTest::addColumn<bool>("pyro");
        QTest::addColumn<bool>("dmx");
        QTest::newRow("DMX disarmed") << true << false;
        QTest::newRow("pyro disarmed") << false << true;
    }
    void disarmedOutputs()
    {
        QFETCH(bool, pyro);
        QFETCH(bool, dmx);
        loadDemo(pyro, dmx);
        QVERIFY(!safe_ch_key_flag);
        f.window->on_pushButton_auto_play_clicked();
        QList<Command> all;
        for (int slot = 0; slot <= 11; ++slot)
            all += tick();
        QCOMPARE(f.channels(1, 6), dmx ? kCue : QVector<int>(6, 0));
        QCOMPARE(stateColour(0), QColor(dmx ? Qt::red : Qt::darkGray));   // the row is a DMX cue

        // Arming DMX puts the rest values out at once, the slot's values on the next slot.
        if (!dmx) {
            dmxarm_key_flag = true;
            all += tick(0);
            QCOMPARE(f.channels(1, 6), kRest);
        }
        data_dmx[3] = 0;
        all += tick();
        QCOMPARE(f.channels(1, 6), kCue);
        while (show_time().clock() < 26 * 40)
            all += tick();
        // The queue fills whatever the switches: the sender holds the commands back while disarmed.
        QCOMPARE(all, (QList<Command>{{0, 3}, {2, 10}}));
    }

    void pauseHoldsTheClockAndRests()
    {
        loadDemo();
        f.window->on_pushButton_auto_play_clicked();
        for (int i = 0; i <= 11; ++i)
            tick();
        QCOMPARE(f.channels(1, 6), kCue);
        QCOMPARE(show_time().clock(), 440);
        f.window->on_pushButton_auto_play_clicked();
        QCOMPARE(play_video_flag, 3);
        QCOMPARE(f.text("label_auto_play"), QStringLiteral("Pause"));
        QCOMPARE(f.channels(1, 6), kRest);
        for (int i = 0; i < 5; ++i)
            tick();
        QCOMPARE(show_time().clock(), 440);
        // Played on from where it paused: the paused time is left out of the show time.
        f.window->on_pushButton_auto_play_clicked();
        QCOMPARE(play_video_flag, 2);
        tick();
        QCOMPARE(show_time().clock(), 440);
        tick();
        QCOMPARE(show_time().clock(), 480);
        QCOMPARE(f.channels(1, 6), kCue);
    }

    void resetAndStop()
    {
        loadDemo();
        f.window->on_pushButton_auto_play_clicked();
        for (int i = 0; i < 26; ++i)
            tick();
        fire_queue.append(fire_data{1, 1});
        f.window->on_pushButton_auto_reset_clicked();
        QCOMPARE(f.statusLines().last(), QStringLiteral("Stop first!"));
        QCOMPARE(play_video_flag, 2);

        f.window->on_pushButton_auto_play_clicked();
        f.window->on_pushButton_auto_reset_clicked();
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(show_time().clock(), 0);
        QVERIFY(fire_queue.isEmpty());
        QCOMPARE(f.channels(1, 6), kRest);
        QCOMPARE(f.text("label_time_cur"), QStringLiteral("00:00:00:000"));

        // From the start again: the fire bits rise again.
        f.window->on_pushButton_auto_play_clicked();
        QList<Command> all;
        for (int i = 0; i < 26; ++i)
            all += tick();
        QCOMPARE(all, (QList<Command>{{0, 3}, {2, 10}}));
    }

    void backButtonLeavesAPausedShowAtItsStart()
    {
        loadDemo(false, false);
        f.window->on_pushButton_auto_play_clicked();
        for (int i = 0; i < 26; ++i)
            tick();
        f.window->on_pushButton_auto_play_clicked();
        QCOMPARE(play_video_flag, 3);
        QMetaObject::invokeMethod(f.window.get(), "on_pushButton_back_clicked");
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(show_time().clock(), 0);
        QVERIFY(fire_queue.isEmpty());
        QVERIFY(autofire_cue_list.isEmpty());
        QCOMPARE(f.text("label_auto_play"), QStringLiteral("Stop"));
    }

    void resetLockedForThreeSeconds()
    {
        loadDemo();
        logged_lines().clear();
        autofire_pushbutton_lock_3sec_flag = 2;
        f.window->on_pushButton_auto_reset_clicked();
        f.window->on_pushButton_auto_forward_clicked();
        QCOMPARE(f.statusLines(), (QStringList{QStringLiteral("Wait 2 sec"), QStringLiteral("Wait 2 sec")}));
        QCOMPARE(time_offset, 0);
    }

    void playsFromAnOffset()
    {
        loadDemo();
        for (int i = 0; i < 24; ++i)
            f.window->on_pushButton_auto_forward_clicked();
        QCOMPARE(time_offset, 960);
        QCOMPARE(f.text("label_time_offset"), QStringLiteral("960"));
        f.window->on_pushButton_auto_play_clicked();
        QCOMPARE(tick(), QList<Command>{});   // slot 24 on the first tick
        QCOMPARE(f.text("label_time_cur"), QStringLiteral("00:00:00:960"));
        QCOMPARE(tick(), (QList<Command>{{0, 3}, {2, 10}}));
        QCOMPARE(f.text("label_time_cur"), QStringLiteral("00:00:01:000"));
    }

    void offsetStaysWithinThirtySeconds_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("after");
        QTest::newRow("lowest stays") << -30000 << false << -30000;
        QTest::newRow("highest stays") << 30000 << true << 30000;
        QTest::newRow("to the lowest") << -29960 << false << -30000;
        QTest::newRow("back from the highest") << 30000 << false << 29960;
    }
    void offsetStaysWithinThirtySeconds()
    {
        QFETCH(int, start);
        QFETCH(bool, forward);
        QFETCH(int, after);
        loadDemo();
        time_offset = start;
        if (forward)
            f.window->on_pushButton_auto_forward_clicked();
        else
            f.window->on_pushButton_auto_rewind_clicked();
        QCOMPARE(time_offset, after);
    }

    void offsetOnlyByTheInternalClock()
    {
        loadDemo();
        auto_fire_mode = 2;
        f.window->on_pushButton_auto_forward_clicked();
        QCOMPARE(time_offset, 0);
        QCOMPARE(f.statusLines().last(), QStringLiteral("Only for manual mode"));
    }

    void sliderMovesThePosition()
    {
        loadDemo();
        f.window->on_pushButton_auto_play_clicked();
        tick();
        f.window->on_horizontalSlider_sliderPressed();
        QCOMPARE(play_video_flag, 3);
        f.window->on_horizontalSlider_valueChanged(50);   // (50 x 2520 / 4000) x 40 = 31 x 40
        QCOMPARE(show_time().clock(), 1240);
        QCOMPARE(f.text("label_time_cur"), QStringLiteral("00:00:01:240"));
        QCOMPARE(autofire_cue_list.at(0).state, 3);
        QCOMPARE(autofire_cue_list.at(1).state, 3);
        QCOMPARE(p_expect, QList<int>{3});
        QCOMPARE(stateCell(3), QStringLiteral("Queued"));
        f.window->on_horizontalSlider_sliderReleased();
        QCOMPARE(play_video_flag, 2);
        // The fire bit of slot 32 has not been seen before the jump: it rises now.
        QCOMPARE(tick(), (QList<Command>{{0, 0}}));
    }

    void timeSourceChangesOnlyWhenReady()
    {
        loadDemo();
        time_offset = 400;
        f.window->on_pushButton_auto_midi_clicked();
        QCOMPARE(auto_fire_mode, 2);
        QCOMPARE(time_offset, 0);
        f.window->on_pushButton_auto_manual_clicked();
        QCOMPARE(auto_fire_mode, 1);
        f.window->on_pushButton_auto_play_clicked();
        f.window->on_pushButton_auto_ltc_clicked();
        QCOMPARE(auto_fire_mode, 1);
        QCOMPARE(f.statusLines().last(), QStringLiteral("Reset first!"));
    }

    // Time code 200 ms away from the clock is logged as a sync, 120 ms away is not; the clock
    // takes the time code's time either way.
    // The code read at 400 ms, then in its next frame at a time 200 or 120 ms from the 440 ms it
    // would have reached running on.
    void externalTimeCodeSyncs_data()
    {
        QTest::addColumn<int>("external");
        QTest::addColumn<bool>("sync");
        QTest::newRow("200 ms away syncs") << 640 << true;
        QTest::newRow("200 ms back syncs") << 240 << true;
        QTest::newRow("120 ms away follows") << 560 << false;
    }
    void externalTimeCodeSyncs()
    {
        QFETCH(int, external);
        QFETCH(bool, sync);
        loadDemo();
        auto_fire_mode = 2;
        play_video_flag = 2;
        show_time().moveTo(400);
        show_time().externalFrame(400, 40);
        show_time().takeExternal();
        f.board.clock.advance(40);
        show_time().externalFrame(external, 40);
        show_time().takeExternal();
        time_midi.fresh = true;
        tick(0);
        QCOMPARE(show_time().clock(), sync ? external : qMax(400, external));
        QCOMPARE(f.wasLogged(QStringLiteral("sync %1 400").arg(external)), sync);
    }

    // LTC read at 920 ms, then, 40 or 80 ms later, a frame that is not read (out of sequence) and
    // no frame more: the code is lost 120 ms after that frame. A frame that runs on from the
    // reading (a half-speed code missing one frame) is where the show runs on from; a jump 1 s
    // ahead, waiting for the frame that confirms it, holds the show until the code was silent
    // twice as long, then the show moves there: the fires of slots 25-33 (1 000-1 359 ms) it
    // passed over never leave.
    void lostCodeRunsOnFromItsLastFrame_data()
    {
        QTest::addColumn<int>("frameAfterMs");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("clock");   // 400 ms after the reading
        QTest::addColumn<QList<Command>>("fired");
        QTest::newRow("half speed, a frame missing") << 80 << 940 << 940 + 320 << QList<Command>{{0, 3}, {2, 10}, {0, 0}};
        QTest::newRow("a jump waiting for its next frame") << 40 << 1920 << 1920 + 360 << QList<Command>{};
    }
    void lostCodeRunsOnFromItsLastFrame()
    {
        QFETCH(int, frameAfterMs);
        QFETCH(int, frame);
        QFETCH(int, clock);
        QFETCH(QList<Command>, fired);
        QList<Command> queued = playOnLtcAt920();
        f.board.clock.advance(frameAfterMs);
        show_time().externalFrame(frame, 40, 0, false);
        show_time().takeFrames();
        queued += tick(0);
        for (int ms = frameAfterMs; ms < 400; ms += 40)
            queued += tick(ms + 40 <= 400 ? 40 : 400 - ms);
        QCOMPARE(show_time().clock(), clock);
        QCOMPARE(queued, fired);
    }

    // LTC jumps ahead from 920 ms over the fires of slots 25-33 to 1 400 ms, its next frame in
    // sequence confirms it in a pass that ends on a frame out of sequence (the next but one), and
    // the code is lost: the show runs on from the landing, none of the fires passed over leaves.
    void lostCodeRunsOnFromAJumpsLanding()
    {
        QList<Command> queued = playOnLtcAt920();
        f.board.clock.advance(40);
        show_time().externalFrame(1400, 40, 0, false);
        show_time().takeFrames();
        queued += tick(0);
        f.board.clock.advance(40);
        show_time().externalFrame(1440, 40);
        show_time().externalFrame(1520, 40, 0, false);
        show_time().takeFrames();
        time_ltc.fresh = true;
        queued += tick(0);
        for (int ms = 80; ms < 400; ms += 40)
            queued += tick();
        QCOMPARE(queued, QList<Command>{});
        QCOMPARE(show_time().clock(), 1440 + 320);
    }

    // The show under MIDI time code started at 0 and run to 920 ms (slot 23), then the ticks of
    // the row: the clock never runs ahead of the time code it has had; a stall, late frames or a
    // faster or slower code play every slot the time code passed; a code that breaks from where
    // its last reading and the board time since put it by more than 159 ms jumped: the landing
    // fires only what begins in its slot, a cue passed over stays unused until play reaches it
    // (after a jump back), a cue that left leaves no more; a code a little behind the clock is
    // waited for rather than followed back. fired: the commands queued from the start on; syncs:
    // the player's synchronisations after the start.
    void timeCodeMovesTheShow_data()
    {
        QTest::addColumn<QVector<Tick>>("ticks");
        QTest::addColumn<int>("clock");   // after the last tick
        QTest::addColumn<QList<Command>>("fired");
        QTest::addColumn<int>("syncs");
        const QList<Command> all{{0, 3}, {2, 10}, {0, 0}};
        QTest::newRow("a 300 ms stall, its frames waiting on the link: the slots in between play")
            << QVector<Tick>{{340, frames(920, 1240)}} << 1240 << all << 0;
        QTest::newRow("a 300 ms stall, its frames lost on the way: the code ran on, the slots in between play")
            << QVector<Tick>{{340, {1240}}} << 1240 << all << 0;
        QTest::newRow("frames two ticks late: the clock waits for them")
            << QVector<Tick>{{40, {}}, {40, {}}, {40, {1040}}} << 1040 << all.mid(0, 2) << 0;
        QTest::newRow("a jump ahead: the landing slot's new bits fire") << QVector<Tick>{{40, {1240}}} << 1240 << all.mid(2) << 1;
        QTest::newRow("a jump ahead into fires lit from before the landing: they are passed over")
            << QVector<Tick>{{40, {1120}}} + running(1120, 1360) << 1360 << all.mid(2) << 1;
        QTest::newRow("back over fired slots and on: each fire once")
            << running(920, 1080) + QVector<Tick>{{40, {800}}} + running(800, 1360) << 1360 << all << 1;
        QTest::newRow("back between fires and on") << running(920, 1160) + QVector<Tick>{{40, {1000}}} + running(1000, 1360)
                                                   << 1360 << all << 1;
        QTest::newRow("80 ms back: the clock waits for the code") << running(920, 1160) + QVector<Tick>{{40, {1080}}}
            + running(1080, 1360) << 1360 << all << 0;
        QTest::newRow("the code at 1.5 times its speed") << running(920, 1400, 60) << 1400 << all << 0;
        QTest::newRow("the code at half its speed") << running(920, 1360, 20) << 1360 << all << 0;
        // Its frames 40 ms apart, the half-speed code's last reading 980 ms: 1 200 ms lies 180 ms
        // beyond the 1 020 ms it would have reached.
        QTest::newRow("at half its speed, then 200 ms ahead: a jump over fires")
            << running(920, 980, 20) + QVector<Tick>{{40, {1200}}} + running(1200, 1360) << 1360 << all.mid(2) << 1;
        // Ahead over slots 25-29 onto slot 31, back to 800 ms and on through both.
        QTest::newRow("ahead over fires, back and on: the fires passed over leave when reached, each once")
            << QVector<Tick>{{40, {1240}}, {40, {800}}} + running(800, 1400) << 1400
            << QList<Command>{{0, 0}, {0, 3}, {2, 10}} << 2;
    }
    void timeCodeMovesTheShow()
    {
        QFETCH(QVector<Tick>, ticks);
        QFETCH(int, clock);
        QFETCH(QList<Command>, fired);
        QFETCH(int, syncs);
        loadDemo();
        f.window->on_pushButton_auto_midi_clicked();
        QCOMPARE(auto_fire_mode, 2);
        QList<Command> queued;
        int furthest = -1;
        for (const Tick &step : running(-40, 920) + ticks) {
            // Back beyond the limit the show goes back with the code.
            for (int code : step.codes)
                furthest = code < furthest - 159 ? code : qMax(furthest, code);
            queued += onTimeCode(step);
            QVERIFY2(show_time().clock() <= furthest, qPrintable(QString::number(show_time().clock())));
            QCOMPARE(play_video_flag, 2);
        }
        QCOMPARE(show_time().clock(), clock);
        QCOMPARE(queued, fired);
        QCOMPARE(logged_lines().filter(QRegularExpression("^sync ")).size(), 1 + syncs);
    }

    // The show ends on the code's run while the code is lost: the frames of that run start it no
    // more; a code that goes back beyond the sync limit starts it anew, and that start fires only
    // what begins at or after its position: module 0 channel 3 and module 2 channel 10 are lit in
    // slots 25-29 (1 000-1 199 ms), module 0 channel 0 in slots 31-33.
    void codeRunThatEndedTheShowStartsItNoMore()
    {
        loadDemo();
        f.window->on_pushButton_auto_midi_clicked();
        QList<Command> queued;
        for (const Tick &step : running(-40, 2400))
            queued += onTimeCode(step);
        for (int i = 0; i < 10 && play_video_flag == 2; ++i)
            queued += tick();
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(queued, (QList<Command>{{0, 3}, {2, 10}, {0, 0}}));

        for (const Tick &step : running(2400, 2480))
            onTimeCode(step);
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(logged_lines().filter(QRegularExpression("^Midi_start ")).size(), 1);

        queued.clear();
        for (const Tick &step : QVector<Tick>{{40, {1040}}} + running(1040, 1400))
            queued += onTimeCode(step);
        QCOMPARE(play_video_flag, 2);
        QCOMPARE(logged_lines().filter(QRegularExpression("^Midi_start ")).size(), 2);
        QCOMPARE(queued, (QList<Command>{{0, 0}}));
    }

    void timeCodeThatStopsPauses_data()
    {
        QTest::addColumn<bool>("stopFiring");
        QTest::newRow("pause when it stops") << true;
        QTest::newRow("run on by the board clock") << false;
    }
    void timeCodeThatStopsPauses()
    {
        QFETCH(bool, stopFiring);
        loadDemo();
        timecode_stop_firing_stop = stopFiring;
        auto_fire_mode = 3;
        play_video_flag = 2;
        fire_key_flag = true;
        show_time().moveTo(400);
        show_time().externalFrame(400, 40);   // the code's last time, arriving now
        show_time().takeExternal();
        time_ltc.fresh = false;
        tick();
        tick();
        QCOMPARE(play_video_flag, 2);
        tick();
        QCOMPARE(play_video_flag, stopFiring ? 3 : 2);
        if (stopFiring) {
            QCOMPARE(f.text("label_auto_play"), QStringLiteral("Paused"));
            QVERIFY(!fire_key_flag);
        } else {
            // Running on by itself the clock keeps the board's time from the code's last time on,
            // however late the ticks come.
            QCOMPARE(show_time().clock(), 400 + 3 * 40);
            for (int i = 0; i < 5; ++i)
                tick(70);
            QCOMPARE(show_time().clock(), 400 + 3 * 40 + 5 * 70);
        }
        timecode_stop_firing_stop = false;
    }

    void timeTexts()
    {
        QCOMPARE(time_process_ms(3723004), QStringLiteral("01:02:03:004"));
        QCOMPARE(time_process(3723), QStringLiteral("01:02:03"));
        QCOMPARE(ext_time_process(1019), 1000);
        QCOMPARE(ext_time_process(1020), 1000);
        QCOMPARE(ext_time_process(1021), 1040);
    }

    void restValuesWithTheGlobalSafeChannel_data()
    {
        QTest::addColumn<int>("safeChannel");
        QTest::addColumn<bool>("dmx");
        QTest::addColumn<int>("expected");
        QTest::newRow("beyond the show's channels") << 10 << true << 77;
        QTest::newRow("inside: the rest value wins") << 2 << true << 6;
        QTest::newRow("disarmed") << 10 << false << 0;
    }
    void restValuesWithTheGlobalSafeChannel()
    {
        QFETCH(int, safeChannel);
        QFETCH(bool, dmx);
        QFETCH(int, expected);
        loadDemo(true, dmx);
        global_safe_channel = safeChannel;
        global_safe_channel_value = 77;
        data_dmx[2 + safeChannel] = 1;
        auto_fire_init_dmx_data();
        QCOMPARE(int(data_dmx[2 + safeChannel]), expected);
    }

    // The panel reads the DMX link late, after more frames than the link holds have left: every
    // frame it reads is whole, and carries the show's values on its channels (1-6), the global
    // safe channel's on channel 10 and 0 on every other channel (and 0 on all before the show's
    // first step puts the channels at rest).
    void dmxFramesLeaveWholeWhenThePanelReadsLate()
    {
        PanelSimulator panel;
        QVERIFY(attach_panel(panel));
        global_safe_channel = 10;
        global_safe_channel_value = 77;
        loadDemo();
        f.window->on_pushButton_auto_play_clicked();
        // The first value a frame the panel read carries that the show and the settings do not
        // set; the frames read are counted into frames.
        const auto strayValue = [&panel](int &frames) {
            panel.readDmxLink();
            frames = int(panel.dmxFrames().size());
            for (const ReceivedDmxFrame &frame : panel.dmxFrames()) {
                for (int channel = 1; channel <= 512; ++channel) {
                    const int value = quint8(frame.bytes.at(2 + channel));
                    const bool set = value == 0 || (channel == 10 && value == 77)
                                     || (channel <= kRest.size() && (value == kRest.at(channel - 1) || value == kCue.at(channel - 1)));
                    if (!set)
                        return QStringLiteral("frame of %1 ms, channel %2: %3").arg(frame.timeMs).arg(channel).arg(value);
                }
            }
            panel.clearDmxFrames();
            return QString();
        };
        int frames = 0;
        f.run(4 * 60);   // 60 frames of 515 bytes, more than the link holds
        QString stray = strayValue(frames);
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
        QVERIFY(frames > 20);
        f.run(4 * 10);
        stray = strayValue(frames);
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
        QVERIFY(frames > 5);
        detach_panel();
        global_safe_channel = 0;
    }
};

QTEST_MAIN(TestShowPlayer)
#include "tst_show_player.moc"
