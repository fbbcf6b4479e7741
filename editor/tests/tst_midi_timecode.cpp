// MIDI time code: the quarter-frame generator, the input callback and the watch of
// received time, over a show clock the test sets.

#include "previewclock.h"
#include "shell/midistate.h"
#include "shell/showclock.h"
#include "shell/timethread.h"
#include "threadend.h"
#include "waitfor.h"

#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// Renders each byte as two uppercase hex digits joined by spaces, so {0xF1, 0x0A} gives "F1 0A".
// The generator test passes only the data byte, giving texts such as "21".
QString hex(const std::vector<unsigned char> &bytes)
{
    QStringList text;
    for (unsigned char byte : bytes)
        text << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return text.join(' ');
}

// Reads the same space-separated hex text back into bytes. Empty parts are skipped, so the "empty"
// callback row's "" becomes a message of zero bytes.
std::vector<unsigned char> bytes_Of(const QString &text)
{
    std::vector<unsigned char> bytes;
    for (const QString &byte : text.split(' ', Qt::SkipEmptyParts))
        bytes.push_back(static_cast<unsigned char>(byte.toUInt(nullptr, 16)));
    return bytes;
}

// Marks midi_Get_Ms as never set. Callback rows that expect a message to be refused expect
// midi_Get_Ms to keep this value, and callback() then expects midi_Watch to be 0.
constexpr int untouched = -1;

} // namespace

class TestMidiTimeCode : public QObject
{
    Q_OBJECT

signals:
    // Emitted only by the ticking() helper in rests_Without_Time_Code, whose blocking connection
    // runs the query in the generator's thread.
    void ask_Ticking();

private slots:
    void init();
    void cleanup();

    void generator_data();
    void generator();
    void callback_data();
    void callback();
    void watch_data();
    void watch();
    void rests_Without_Time_Code();
    void rate_Texts();

private:
    // Moves the manual clock by the gap between the wanted and the current show time, so a running
    // show clock then reads t. For example, at show time 1000 and t 1004 the clock advances by 4.
    void set_Show_Time(int t) { clock.value += t - show_Clock->show_Ms(); }

    ManualClock clock;
    ShowClock *show_Clock = nullptr;
    MidiState *state = nullptr;
    TimeThread *generator_Object = nullptr;
};

// Each test gets a fresh clock, state and generator. The generator is built on the show clock and
// the state, so cleanup deletes it before them.
void TestMidiTimeCode::init()
{
    show_Clock = new ShowClock(&clock);
    state = new MidiState;
    generator_Object = new TimeThread(show_Clock, state);
}

void TestMidiTimeCode::cleanup()
{
    // rests_Without_Time_Code hands the generator to its thread and nulls this pointer, and
    // deleting a null pointer does nothing.
    delete generator_Object;
    delete state;
    delete show_Clock;
}

void TestMidiTimeCode::generator_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("step");       // ms between ticks
    QTest::addColumn<int>("piece");      // only this piece is kept; -1: all
    QTest::addColumn<QStringList>("sent");  // data bytes

    // Seventeen hours in ms, for the drop-frame row whose piece 7 carries the hour's high bit.
    const int h17 = 17 * 3600000;
    // At rate code 1 (25 fps) a quarter frame falls due every 10 ms. These rows show a piece is
    // sent from 4 ms before to 4 ms after its slot: 1004 and 996 send piece 0, while 1005 and 995
    // send nothing.
    QTest::newRow("25 fps, 4 ms past a second: piece 0") << 1 << true << true << 1004 << 1004 << 1 << -1
                                                      << QStringList{"00"};
    QTest::newRow("5 ms past: nothing") << 1 << true << true << 1005 << 1005 << 1 << -1 << QStringList{};
    // The tick at 1006 is too late for piece 0 and too early for piece 1. The tick at 1009 sends
    // piece 1, the frame's high nibble, which is 0.
    QTest::newRow("6 ms past: skipped to piece 1") << 1 << true << true << 1006 << 1009 << 3 << -1
                                                   << QStringList{"10"};
    // At 1020 the slot due is piece 2, the low nibble of the seconds (1), giving "21". Pieces 0
    // and 1 are not sent late.
    QTest::newRow("20 ms late: on with the piece due now") << 1 << true << true << 1020 << 1021 << 1 << -1
                                                          << QStringList{"21"};
    QTest::newRow("4 ms early, across the second") << 1 << true << true << 996 << 996 << 1 << -1
                                                   << QStringList{"00"};
    QTest::newRow("5 ms early: nothing") << 1 << true << true << 995 << 995 << 1 << -1 << QStringList{};
    // Ticks every 3 ms send pieces 0 to 7 of time 0. Piece 7 reads "72" because rate code 1 sits
    // above the hour bit. At 80 ms frame 2 starts a new cycle ("02"), and 87 is within 4 ms of the
    // 90 ms slot of piece 1.
    QTest::newRow("from 0 on the 3 ms tick") << 1 << true << true << 0 << 87 << 3 << -1
                                             << QStringList{"00", "10", "20", "30", "40", "50", "60", "72", "02", "10"};
    // 3723000 ms is 01:02:03 frame 0, so pieces 2 to 7 carry seconds 3, minutes 2 and hours 1 as
    // low and high nibbles.
    QTest::newRow("time in pieces 2 to 7") << 1 << true << true << 3723000 << 3723080 << 1 << -1
                                           << QStringList{"00", "10", "23", "30", "42", "50", "61", "72", "02"};
    // Only piece 0 is kept. A cycle of eight pieces lasts 80 ms, two frames, so frames 0, 2, ...,
    // 24 start cycles. The cycle after 960 ms starts at 1040 ms, which is second 1 frame 1, hence
    // the final "01".
    QTest::newRow("25 fps: after g 24 comes g 1")
        << 1 << true << true << 0 << 1100 << 1 << 0
        << QStringList{"00", "02", "04", "06", "08", "0A", "0C", "0E", "00", "02", "04", "06", "08", "01"};
    // Rate code 2 fills bits 1 and 2 of piece 7's nibble, and hour 17 (0x11) puts its bit 4 into
    // bit 0, giving 0x75.
    QTest::newRow("df at hours 17: 0x75") << 2 << true << true << h17 << h17 + 60 << 1 << 7 << QStringList{"75"};
    QTest::newRow("24 fps: rate code 0") << 0 << true << true << 0 << 80 << 1 << 7 << QStringList{"70"};
    // With the clock never started, or with midi_Write_On false, no tick sends anything.
    QTest::newRow("clock stopped: nothing") << 1 << false << true << 0 << 100 << 3 << -1 << QStringList{};
    QTest::newRow("no output port: nothing") << 1 << true << false << 0 << 100 << 3 << -1 << QStringList{};
}

void TestMidiTimeCode::generator()
{
    QFETCH(int, rate);
    QFETCH(bool, running);
    QFETCH(bool, write);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, step);
    QFETCH(int, piece);
    QFETCH(QStringList, sent);

    state->midi_Rate = quint8(rate);
    state->midi_Write_On = write;
    if (running)
        show_Clock->start_At(from);
    QStringList seen;
    // Every message must be a two-byte quarter frame with status F1. The piece is the data byte's
    // high nibble; a row keeps only its chosen piece, or all pieces when piece is negative.
    connect(generator_Object, &TimeThread::midiout_Send_Sig, this,
            [&](const std::vector<unsigned char> *message) {
                QCOMPARE(int(message->size()), 2);
                QCOMPARE(int(message->at(0)), 0xF1);
                if (piece < 0 || message->at(1) >> 4 == piece)
                    seen << hex({message->at(1)});
            });
    // Each tick first sets the show time, so the generator sees exactly t, stepping from one row
    // bound to the other.
    for (int t = from; t <= to; t += step) {
        set_Show_Time(t);
        generator_Object->time_Tick();
    }
    QCOMPARE(seen, sent);
}

void TestMidiTimeCode::callback_data()
{
    QTest::addColumn<int>("rate");             // chosen in the menu
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("get_Ms");
    QTest::addColumn<int>("get_Rate");

    const QStringList quarters{"F1 0A", "F1 10", "F1 23", "F1 30", "F1 42", "F1 50", "F1 61", "F1 76"};
    // 01:02:03 is 3723000 ms, and frame 10 adds 400 ms at 40 ms per frame for the 25 fps chosen in
    // the menu. The hours byte 0x61 holds rate code 3 in bits 5 and 6, which is the rate expected
    // in midi_Get_Rate.
    QTest::newRow("full frame 01:02:03 frame 10, 25 fps")
        << 1 << QStringList{"F0 7F 7F 01 01 61 02 03 0A F7"} << 3723400 << 3;
    // Device id 00 instead of 7F is still taken. At the menu's 30 fps, frame 3 becomes 99 ms (33
    // ms per frame), and hours byte 0x20 gives rate code 1.
    QTest::newRow("full frame of device 0, 30 fps")
        << 3 << QStringList{"F0 7F 00 01 01 20 00 00 03 F7"} << 99 << 1;
    // The eight quarter frames spell the same time: frame 0x0A, seconds 3, minutes 2, and hour 1
    // with rate bits 3 in piece 7.
    QTest::newRow("eight quarter frames") << 1 << quarters << 3723400 << 3;
    QTest::newRow("pieces 0 to 6 only store") << 1 << QStringList(quarters.mid(0, 7)) << untouched << 1;
    // After "reset" clears the received time and the watch, a lone piece 7 completes a time from
    // pieces 0 to 6 stored earlier.
    QTest::newRow("piece 7 alone uses the stored pieces")
        << 1 << quarters + QStringList{"reset", "F1 76"} << 3723400 << 3;
    // Each row from here breaks one rule of the ten-byte full frame: sub-id 01, start F0,
    // real-time 7F, end F7, or the exact length. The expected rate stays 1 in every refused row.
    QTest::newRow("user bits, not a full frame") << 1 << QStringList{"F0 7F 7F 01 02 61 02 03 0A F7"} << untouched
                                                 << 1;
    QTest::newRow("no sysex start") << 1 << QStringList{"00 7F 7F 01 01 61 02 03 0A F7"} << untouched << 1;
    QTest::newRow("not real time") << 1 << QStringList{"F0 7E 7F 01 01 61 02 03 0A F7"} << untouched << 1;
    QTest::newRow("no sysex end") << 1 << QStringList{"F0 7F 7F 01 01 61 02 03 0A 00"} << untouched << 1;
    QTest::newRow("nine bytes") << 1 << QStringList{"F0 7F 7F 01 01 61 02 03 F7"} << untouched << 1;
    QTest::newRow("eleven bytes") << 1 << QStringList{"F0 7F 7F 01 01 61 02 03 0A 00 F7"} << untouched << 1;
    // A two-byte message counts only as a quarter frame with status F1 and a piece from 0 to 7,
    // and a three-byte F1 message is refused.
    QTest::newRow("two bytes, no quarter frame") << 1 << QStringList{"90 76"} << untouched << 1;
    QTest::newRow("quarter frame, piece 8") << 1 << QStringList{"F1 86"} << untouched << 1;
    QTest::newRow("three bytes") << 1 << QStringList{"F1 76 00"} << untouched << 1;
    QTest::newRow("empty") << 1 << QStringList{""} << untouched << 1;
}

void TestMidiTimeCode::callback()
{
    QFETCH(int, rate);
    QFETCH(QStringList, messages);
    QFETCH(int, get_Ms);
    QFETCH(int, get_Rate);

    state->midi_Rate = quint8(rate);
    // Starts from the sentinel so that only this row's messages can set a time.
    state->midi_Get_Ms = untouched;
    for (const QString &text : messages) {
        if (text == "reset") {
            state->midi_Get_Ms = untouched;
            state->midi_Watch = 0;
            continue;
        }
        std::vector<unsigned char> message = bytes_Of(text);
        // The state goes in as the callback's user data, just as a MIDI input port would pass it.
        midi_In_Callback(0.0, &message, state);
    }
    QCOMPARE(state->midi_Get_Ms.load(), get_Ms);
    QCOMPARE(int(state->midi_Get_Rate), get_Rate);
    // A time that is taken sets midi_Watch to 2.
    QCOMPARE(state->midi_Watch.load(), get_Ms == untouched ? 0 : 2);
}

void TestMidiTimeCode::watch_data()
{
    QTest::addColumn<int>("watch");      // at the start
    QTest::addColumn<int>("received");   // ms
    QTest::addColumn<int>("show_Ms");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<int>("show_After");

    // The clock jumps to the received time only when the gap exceeds 150 ms either way: 1151 and
    // 849 jump to 1000, while 1150 and 850 stay. The first tick reports running 1 with the
    // received ms, plus "smpte 30" for rate code 3.
    QTest::newRow("151 ms ahead moves the clock") << 2 << 1000 << 1151 << 1 << QStringList{"1 1000", "smpte 30"}
                                                  << 1000;
    QTest::newRow("150 ms ahead stays") << 2 << 1000 << 1150 << 1 << QStringList{"1 1000", "smpte 30"} << 1150;
    QTest::newRow("151 ms behind moves the clock") << 2 << 1000 << 849 << 1 << QStringList{"1 1000", "smpte 30"}
                                                   << 1000;
    QTest::newRow("150 ms behind stays") << 2 << 1000 << 850 << 1 << QStringList{"1 1000", "smpte 30"} << 850;
    // Starting the watch at 2, 33 ticks end with two reports of 0 with the last received time, and
    // the clock stays put.
    QTest::newRow("gone from the 32nd tick on") << 2 << 1000 << 1000 << 33
                                               << QStringList{"1 1000", "smpte 30", "0 1000", "0 1000"} << 1000;
    // With watch 0 and nothing received, 31 ticks report "0 0" twice and leave the clock at 5000.
    QTest::newRow("a port just opened has received nothing")
        << 0 << 0 << 5000 << 31 << QStringList{"0 0", "0 0"} << 5000;
}

void TestMidiTimeCode::watch()
{
    QFETCH(int, watch);
    QFETCH(int, received);
    QFETCH(int, show_Ms);
    QFETCH(int, ticks);
    QFETCH(QStringList, reported);
    QFETCH(int, show_After);

    // Reading is turned on so that the watch reports. Rate code 3 yields the "30" text.
    state->midi_Read_On = true;
    state->midi_Watch = watch;
    state->midi_Get_Ms = received;
    state->midi_Get_Rate = 3;
    show_Clock->move_To(show_Ms);
    QStringList seen;
    connect(generator_Object, &TimeThread::midi_read_Sig, this,
            [&seen](int running, int ms) { seen << QStringLiteral("%1 %2").arg(running).arg(ms); });
    connect(generator_Object, &TimeThread::set_midi_smpte_Sig, this,
            [&seen](const QString &text) { seen << "smpte " + text; });
    for (int i = 0; i < ticks; ++i)
        generator_Object->time_Tick();
    QCOMPARE(seen, reported);
    QCOMPARE(show_Clock->show_Ms(), show_After);
}

// In a thread of its own, as the editor runs it, the generator ticks only while it has time code
// to send or to watch; what starts the clock, opens a port or receives a time wakes it.
void TestMidiTimeCode::rests_Without_Time_Code()
{
    QThread thread;
    generator_Object->moveToThread(&thread);
    connect(&thread, &QThread::started, generator_Object, &TimeThread::start);
    end_with_thread(&thread, generator_Object);
    TimeThread *generator = generator_Object;
    // cleanup deletes generator_Object, so nulling it keeps this thread from deleting the
    // generator a second time.
    generator_Object = nullptr;  // deleted in its thread
    // Starting the clock and receiving a time both wake the generator, alongside the explicit
    // wake() calls below.
    show_Clock->on_Start([generator] { generator->wake(); });
    state->time_Received = [generator] { generator->wake(); };
    QList<int> told;  // the received states told, in order
    connect(generator, &TimeThread::midi_read_Sig, this, [&told](int running, int) { told << running; });
    // Asked in the generator's thread through a connection made before it started.
    std::atomic<bool> on{false};
    connect(this, &TestMidiTimeCode::ask_Ticking, generator, [generator, &on] { on = generator->ticking(); },
            Qt::BlockingQueuedConnection);
    // emit returns only after the lambda has run in the generator's thread, so on holds the
    // current answer. The thread must already be running for this.
    const auto ticking = [this, &on] {
        emit ask_Ticking();
        return on.load();
    };
    thread.start();

    QVERIFY(!ticking());
    show_Clock->start_At(0);
    // Starting the clock alone does not start ticking, because midi_Write_On is still false.
    QVERIFY(!ticking());  // nothing goes out
    state->midi_Write_On = true;
    generator->wake();  // as the output port opens
    // WAIT_VERIFY polls, since the generator notices each change on its own thread.
    WAIT_VERIFY(ticking());
    show_Clock->halt();
    WAIT_VERIFY(!ticking());
    show_Clock->start_At(0);
    WAIT_VERIFY(ticking());
    // No wake() follows here; the generator stops by itself once output is off.
    state->midi_Write_On = false;
    WAIT_VERIFY(!ticking());

    // An input port just opened: its absence is told once, then the generator rests.
    state->midi_Watch = 0;
    state->midi_Read_On = true;
    generator->wake();
    WAIT_COMPARE(told, QList<int>{0});
    QVERIFY(!ticking());
    // A received time (a full-frame message) wakes it: it is told, and so is its end.
    std::vector<unsigned char> frame = bytes_Of("F0 7F 7F 01 01 00 00 05 00 F7");
    // The callback runs on the test thread and calls time_Received, which wakes the generator. The
    // frame is 00:00:05 frame 0.
    midi_In_Callback(0, &frame, state);
    WAIT_COMPARE(told, (QList<int>{0, 1, 0}));
    QVERIFY(!ticking());

    quit_thread(&thread);
    // Waits at most generous_Wait_Ms for the thread to end after quitting.
    QVERIFY(wait_thread_ended(&thread, generous_Wait_Ms));
}

void TestMidiTimeCode::rate_Texts()
{
    // Rate codes 0 to 3 name 24, 25, 29.97 and 30 fps, the same codes that the generator puts into
    // piece 7.
    QCOMPARE(midi_Rate_Text(0), QStringLiteral("24"));
    QCOMPARE(midi_Rate_Text(1), QStringLiteral("25"));
    QCOMPARE(midi_Rate_Text(2), QStringLiteral("29.97"));
    QCOMPARE(midi_Rate_Text(3), QStringLiteral("30"));
}

QTEST_GUILESS_MAIN(TestMidiTimeCode)
#include "tst_midi_timecode.moc"
