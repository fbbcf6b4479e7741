// The playback preview: the 10 ms tick over a clock the test sets, its workers, and the
// follower of received time code.

#include "gui/cuegui.h"
#include "gui/wavefile.h"
#include "model/globals.h"
#include "previewclock.h"
#include "recordingplayer.h"
#include "shell/showbase.h"
#include "shell/showthread.h"
#include "shell/timecodefollower.h"
#include "wavfixture.h"
#include "waitfor.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>
#include <deque>

namespace {

/** A cue of the given type at tc with prefire and length; devices and pyro cells by events. */
Cuedata_t make_Record(int tc, int pre, int len, quint8 type = 3)
{
    // Only type, timecode, prefire and length are set; every other field keeps Cuedata_t's
    // defaults. The default type 3 is the kind that worker_Events treats as a note with no events.
    Cuedata_t cue;
    cue.type = type;
    cue.timecode = tc;
    cue.prefire = pre;
    cue.length = len;
    return cue;
}

/** Parses "tc/pre/len" entries into notes. */
std::deque<Cuedata_t> parse_Cues(const QString &text)
{
    // For example, "1000/200/500" gives a type 3 cue at 1000 ms with a 200 ms prefire and a 500 ms
    // length. An empty text gives no cues.
    std::deque<Cuedata_t> cues;
    for (const QString &entry : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList part = entry.split('/');
        cues.push_back(make_Record(part[0].toInt(), part[1].toInt(), part[2].toInt()));
    }
    return cues;
}

} // namespace

// Drives a Showthread with a ManualClock through the same button, timeline and WaveFile wiring the
// main window uses. Each row is a script of steps, and only the signals the row watches are logged
// as "kind text" for comparison.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tick_data();
    void tick();
    void worker_Events_data();
    void worker_Events();
    void pause_Keeps_Worker_Positions();
    void follower_data();
    void follower();

private:
    /** Runs one step of a script and logs what the kinds in watch report. */
    void run(const QString &step);
    // Appends kind and text to events only when kind is in watch, so each row's expected list
    // names only what that row cares about.
    void log(const QString &kind, const QString &text);
    // Maps a cue pointer the preview reports back to its index in records by address, or -1 if it
    // is not there. This only works while the pointers handed to set_Cues point into records and
    // records is not refilled.
    int row_Of(const Cuedata_t *cue) const;
    // Shifts clock.value by the gap between t and the current show time, so that show_Ms() is
    // brought to t before a tick.
    void set_Show_Time(int t);

    // Holds ten.wav for the whole test case, because initTestCase writes it only once.
    QTemporaryDir dir;
    QString music;
    ManualClock clock;
    ShowClock *show_Clock = nullptr;
    // The preview gets this counter's address in init; the "workers" step prints it next to
    // worker_Count().
    std::atomic<int> running{0};
    Showthread *preview = nullptr;
    RecordingPlayer *player = nullptr;
    WaveFile *track = nullptr;
    CueGui *timeline = nullptr;
    // Passed to WaveFile::init in order. The wiring below uses index 1 as Play, 2 as Pause and 3
    // as Stop.
    QPushButton buttons[5];
    QSlider slider;
    QTimeEdit time_Edit;
    QSpinBox spin_Box;
    // A deque whose elements the preview refers to by pointer; cleanup clears it only after the
    // preview has been deleted.
    std::deque<Cuedata_t> records;
    // Snapshot of the workers taken by the "keep" step, so "delete_kept" can try to end them again
    // after a stop.
    QList<Showbase *> kept;
    QStringList watch;
    QStringList events;
};

void TestPreview::initTestCase()
{
    // Ten seconds of music.
    WavSpec spec;
    music = dir.filePath("ten.wav");
    // 10 × 8000 × 2 = 160000 zero bytes; init checks that WaveFile reads this as 10000 ms.
    QVERIFY(write_Wav(music, spec, QByteArray(10 * 8000 * 2, '\0')));
}

void TestPreview::init()
{
    // Globals shared with the code under test are reset here, so no state from one row carries
    // into the next.
    music_Offset = 0;
    play_State = 3;
    cur_Cue_Row = 0;
    running = 0;
    events.clear();
    watch.clear();
    kept.clear();
    // The preview is built over show_Clock, which reads the manual clock; cleanup deletes them in
    // the reverse order.
    show_Clock = new ShowClock(&clock);
    preview = new Showthread(show_Clock);
    preview->init(&running);
    // Every test starts with all five buttons enabled, whatever state the previous one left them
    // in.
    for (QPushButton &button : buttons)
        button.setEnabled(true);
    player = new RecordingPlayer;
    timeline = new CueGui;
    track = new WaveFile(nullptr, player);
    track->init(&buttons[0], &buttons[1], &buttons[2], &buttons[3], &buttons[4], &slider, &time_Edit, &spin_Box,
                timeline);
    music_Path = music;
    // The spy is attached before open_Wave so the drawing signal cannot be missed; it waits up to
    // 10 s.
    QSignalSpy drawn(track, &WaveFile::cue_Show_Sig);
    track->open_Wave();
    QVERIFY(drawn.wait(10000));
    QCOMPARE(track->music_Length(), 10000);
    // Drops the player calls made while opening, so the scripts see only calls caused by their own
    // steps.
    player->calls.clear();

    // The main window's wiring; the preview's own tick is replaced by the test's calls.
    Showthread *show = preview;
    connect(&buttons[1], &QPushButton::clicked, show, [this, show] {
        emit show->play_Sig(timeline->play_Ms());
        // Stops the preview's own QTimer (its first child timer), so that only show_Tick calls
        // from "tick" steps advance it.
        show->findChild<QTimer *>()->stop();
    });
    connect(&buttons[2], &QPushButton::clicked, show, &Showthread::pause_Show);
    connect(&buttons[3], &QPushButton::clicked, show, &Showthread::stop_Show);
    connect(timeline, &CueGui::doubleClick_Sig, show, &Showthread::seek_Show);
    // Both connections are queued, so the track reacts only when the "events" step sends the
    // posted events; that is why scripts insert "events" before checking the player.
    connect(show, &Showthread::set_Play_Sig, track, &WaveFile::start_At, Qt::QueuedConnection);
    connect(show, &Showthread::resync_Sig, track, &WaveFile::resync_Music, Qt::QueuedConnection);

    connect(show, &Showthread::set_Play_Sig, this, [this](int ms) { log("play", QString::number(ms)); });
    connect(show, &Showthread::send_time_ms_sig, this, [this](int ms) { log("line", QString::number(ms)); });
    connect(show, &Showthread::nexlcd_sheet_Sig, this,
            [this](bool yellow) { log("nex", yellow ? "yellow" : "red"); });
    // Only LCD index 3 is logged, under "nex", next to the yellow or red colour signal.
    connect(show, &Showthread::set_Lcd_Sig, this, [this](int index, const QString &text) {
        if (index == 3)
            log("nex", text);
    });
    // Logged as "row index:mode", with "s" added when scroll is true; set_table_state is logged as
    // "row at:ms".
    connect(show, &Showthread::set_table_show_Sig, this, [this](Cuedata_t *cue, int mode, bool scroll) {
        log("row", QStringLiteral("%1:%2%3").arg(row_Of(cue)).arg(mode).arg(scroll ? "s" : ""));
    });
    connect(show, &Showthread::set_table_state_Sig, this,
            [this](int ms, bool) { log("row", QStringLiteral("at:%1").arg(ms)); });
}

void TestPreview::cleanup()
{
    delete preview;
    delete show_Clock;
    delete track;
    delete timeline;
    records.clear();
    music_Path.clear();
}

void TestPreview::log(const QString &kind, const QString &text)
{
    if (watch.contains(kind))
        events << kind + ' ' + text;
}

int TestPreview::row_Of(const Cuedata_t *cue) const
{
    for (size_t i = 0; i < records.size(); ++i) {
        if (&records[i] == cue)
            return int(i);
    }
    return -1;
}

void TestPreview::set_Show_Time(int t)
{
    clock.value += t - show_Clock->show_Ms();
}

void TestPreview::run(const QString &step)
{
    // value is the second word, or 0 when the step has none.
    const QStringList word = step.split(' ');
    const int value = word.size() > 1 ? word[1].toInt() : 0;
    if (word[0] == "play") {
        // The play line is set first because the Play handler emits play_Sig with
        // timeline->play_Ms().
        timeline->set_Play_Line(value);
        buttons[1].click();
    } else if (word[0] == "pause") {
        buttons[2].click();
    } else if (word[0] == "stop") {
        buttons[3].click();
    } else if (word[0] == "seek") {
        emit timeline->doubleClick_Sig(value);
    } else if (word[0] == "tick") {
        // "tick T" or "tick FROM TO": every 10 ms from FROM to TO.
        const int last = word.size() > 2 ? word[2].toInt() : value;
        // For example, "tick 5010 5090" runs nine ticks at 5010, 5020, up to 5090, while "tick
        // 4001" runs just one.
        for (int t = value; t <= last; t += 10) {
            set_Show_Time(t);
            preview->show_Tick();
        }
    } else if (word[0] == "events") {
        // Delivers the queued signals to the track, then logs the player's calls joined by commas.
        // No calls logs "player " with a trailing space.
        QCoreApplication::sendPostedEvents();
        log("player", player->calls.join(','));
        player->calls.clear();
    } else if (word[0] == "music_at") {
        // Sets the position the fake player reports, which the resync rows compare against show
        // time.
        player->at = value;
    } else if (word[0] == "row") {
        cur_Cue_Row = value;
    } else if (word[0] == "wait") {
        QTest::qWait(value);
    } else if (word[0] == "workers") {
        // With more than one worker: each one's time since its cue's start, in whole seconds.
        QStringList elapsed;
        // Logged as "workers N running R", with "elapsed a,b" added only when more than one worker
        // exists. Elapsed is in whole seconds, so 1001 ms gives 1.
        for (const Showbase *worker : preview->workers())
            elapsed << QString::number(worker->elapsed() / 1000);
        log("workers", QStringLiteral("%1 running %2").arg(preview->worker_Count()).arg(running) +
                           (elapsed.size() > 1 ? " elapsed " + elapsed.join(',') : QString()));
    } else if (word[0] == "keep") {
        kept = preview->workers().toList();
    } else if (word[0] == "delete_kept") {
        for (Showbase *worker : qAsConst(kept))
            preview->delete_Showbase(worker);
    } else {
        // Any misspelt step fails the test instead of being ignored.
        QFAIL(qPrintable("unknown step " + step));
    }
}

void TestPreview::tick_data()
{
    // The music starts at show time offset; cues are "tc/prefire/length" entries; only the kinds
    // listed in watch are logged; the script's events must equal expected, in order.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("cues");      // "tc/prefire/length" per cue
    QTest::addColumn<QStringList>("watch");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("expected");

    // The music (10 s) starts at show time 4 s.
    QTest::newRow("play before the music starts it once")
        << 4000 << "" << QStringList{"play", "player"}
        << QStringList{"play 3000", "events", "tick 3990", "tick 4000", "tick 4001", "tick 4011", "events",
                       "tick 4021", "events"}
        << QStringList{"player stop", "play 4001", "play 4011", "player position:1,play", "player "};
    // A gap of 50 ms between the player and show time is tolerated. At 51 ms, behind or ahead, the
    // player is moved to show time plus 20, here 1020.
    QTest::newRow("music 50 ms behind is left alone")
        << 0 << "" << QStringList{"player"}
        << QStringList{"play 1000", "events", "music_at 950", "tick 1000", "events"}
        << QStringList{"player position:1000,play", "player "};
    QTest::newRow("music 51 ms behind moves 20 ms ahead")
        << 0 << "" << QStringList{"player"}
        << QStringList{"play 1000", "events", "music_at 949", "tick 1000", "events"}
        << QStringList{"player position:1000,play", "player position:1020"};
    QTest::newRow("music 51 ms ahead moves back")
        << 0 << "" << QStringList{"player"}
        << QStringList{"play 1000", "events", "music_at 1051", "tick 1000", "events"}
        << QStringList{"player position:1000,play", "player position:1020"};
    // With the music starting at 4000, repeated stops alternate the line between 4000 and 0. After
    // any play, a stop goes back to 4000.
    QTest::newRow("stop, stop, stop")
        << 4000 << "" << QStringList{"line"} << QStringList{"stop", "stop", "stop"}
        << QStringList{"line 4000", "line 0", "line 4000"};
    QTest::newRow("stop after playing goes to the music again")
        << 4000 << "" << QStringList{"line"} << QStringList{"stop", "play 0", "stop", "play 0", "pause", "stop"}
        << QStringList{"line 4000", "line 4000", "line 4000"};
    // The cue is at 5000: nex turns red at the tick at 4900, 100 ms before it, and yellow at 5100.
    // At 4899 (next row), which is 101 ms before, it never turns red.
    QTest::newRow("nex red at 100 ms for 100 ms, then yellow")
        << 100000 << "5000/0/1000" << QStringList{"nex"}
        << QStringList{"play 0", "tick 4900", "tick 5010 5090", "tick 5100"}
        << QStringList{"nex 00:00:00:10", "nex red", "nex yellow"};
    QTest::newRow("nex not red at 101 ms")
        << 100000 << "5000/0/1000" << QStringList{"nex"} << QStringList{"play 0", "tick 4899", "tick 5010 5200"}
        << QStringList{"nex 00:00:00:10"};
    QTest::newRow("stop shows the next cue")
        << 0 << "3000/0/100 3050/0/100" << QStringList{"nex"} << QStringList{"seek 2950", "stop"}
        << QStringList{"nex 00:00:00:05", "nex red", "nex 00:00:03:00", "nex yellow"};
    // Cue 0 starts at 1001 with mode 3. The two cues at 2000 with a 300 ms prefire are reported as
    // mode 2 with scrolling, and the one at 2000 with no prefire is not reported.
    QTest::newRow("queued group behind a started cue")
        << 100000 << "1000/0/500 2000/300/500 2000/300/500 2000/0/500" << QStringList{"row"}
        << QStringList{"play 0", "tick 1001"} << QStringList{"row 0:3", "row 1:2s", "row 2:2s"};
    // The ticks at 700, 801 and 1000 each report mode 5; 1001 reports mode 3, and 1011 reports
    // nothing more.
    QTest::newRow("prefire each tick, active once")
        << 100000 << "1000/200/500" << QStringList{"row"}
        << QStringList{"play 0", "tick 700", "tick 801", "tick 1000", "tick 1001", "tick 1011"}
        << QStringList{"row 0:5", "row 0:5", "row 0:5", "row 0:3"};
    // Setting cur_Cue_Row back to 0 makes the tick at 2001 report cue 0 again, without a second
    // worker for it. Cue 1 gets its own worker; the elapsed times are 1001 ms and 1 ms, printed as
    // 1,0.
    QTest::newRow("a revisited cue is resynchronised, a new one gets its worker")
        << 100000 << "1000/0/5000 2000/0/5000" << QStringList{"row", "workers"}
        << QStringList{"play 0", "tick 1001", "workers", "row 0", "tick 2001", "workers"}
        << QStringList{"row 0:3", "row 1:2s", "workers 1 running 1", "row 0:3", "row 1:3",
                       "workers 2 running 2 elapsed 1,0"};
    // Stop reports cue 0 with mode 1 and the row state at 100000, the music offset. Ending the
    // kept workers again afterwards leaves both counts at 0.
    QTest::newRow("stop ends each worker once")
        << 100000 << "1000/0/5000" << QStringList{"row", "workers"}
        << QStringList{"play 0", "tick 1001", "keep", "stop", "workers", "delete_kept", "workers"}
        << QStringList{"row 0:3", "row 0:1", "row at:100000", "workers 0 running 0", "workers 0 running 0"};
    // A cue 20 ms long has its worker end on its own within the 300 ms wait, with no stop.
    QTest::newRow("a worker ends itself at its length")
        << 100000 << "1000/0/20" << QStringList{"row", "workers"}
        << QStringList{"play 0", "tick 1001", "wait 300", "workers"}
        << QStringList{"row 0:3", "row 0:1", "workers 0 running 0"};
    QTest::newRow("seek ends the workers and keeps the clock")
        << 100000 << "1000/0/5000 3000/0/100" << QStringList{"row", "workers", "line"}
        << QStringList{"play 0", "tick 1001", "seek 2500", "workers", "tick 2600"}
        << QStringList{"line 1001", "row 0:3", "row 1:2s", "row 0:1", "row at:2500", "workers 0 running 0",
                       "line 2600", "row 0:3", "row 1:2s"};
    // No row or line is logged at all once paused.
    QTest::newRow("paused or stopped, the tick does nothing")
        << 100000 << "1000/0/500" << QStringList{"row", "line"} << QStringList{"play 0", "pause", "tick 1001"}
        << QStringList{};
}

void TestPreview::tick()
{
    QFETCH(int, offset);
    QFETCH(QString, cues);
    QFETCH(QStringList, script);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, watch);
    // The fetched local shadows the member, so it is copied in explicitly for log() to see.
    this->watch = watch;

    music_Offset = offset;
    records = parse_Cues(cues);
    QVector<Cuedata_t *> list;
    for (Cuedata_t &cue : records)
        list << &cue;
    // Pointers into records go to the preview, so row_Of can map the cues it reports back to their
    // indices.
    preview->set_Cues(show_Copy(list));
    for (const QString &step : qAsConst(script))
        run(step);
    QCOMPARE(events, expected);
}

void TestPreview::worker_Events_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("events");  // "on-off@address" (device) or "fire-end@module.channel" (pyro)
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("elapsed");     // at the worker's start
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QStringList>("expected");

    // Each label is the worker's elapsed() plus 5, read before its tick; signals emitted from the
    // destructor are labelled "end".
    QTest::newRow("device on and off") << 1 << "10-30@7" << 100 << 0 << 8
                                       << QStringList{"10 dev 7 on", "30 dev 7 off"};
    QTest::newRow("on = off in one tick") << 1 << "10-10@7" << 100 << 0 << 3
                                          << QStringList{"10 dev 7 on", "10 dev 7 off"};
    // Starting at 600, the event at address 7 (100 to 500) is already over and is never switched.
    // Address 9 goes on at the first tick, labelled 605, and off only in the destructor.
    QTest::newRow("started late: a passed event is never switched")
        << 1 << "100-500@7 100-900@9" << 1000 << 600 << 1 << QStringList{"605 dev 9 on", "end dev 9 off"};
    QTest::newRow("pyro in order") << 2 << "0-20@2.3 10-30@2.4" << 100 << 0 << 6
                                   << QStringList{"5 fire 2.3 on", "10 fire 2.4 on", "20 fire 2.3 off",
                                                  "30 fire 2.4 off"};
    // "20 done" comes from destroy_thread_Sig when the length is reached; the switching off
    // happens only when the worker is deleted.
    QTest::newRow("ends at its length, the destructor switches off")
        << 1 << "0-20@7" << 20 << 0 << 6 << QStringList{"5 dev 7 on", "20 done", "end dev 7 off"};
    // A cell counts the events that lit it: each goes off once, whenever the worker ends.
    QTest::newRow("overlapping events of one device, ended while both are on")
        << 1 << "0-1000@7 300-1300@7" << 1300 << 0 << 61
        << QStringList{"5 dev 7 on", "300 dev 7 on", "end dev 7 off", "end dev 7 off"};
    QTest::newRow("two addresses, ended while one is on")
        << 2 << "0-20@2.3 30-80@2.4" << 100 << 0 << 8
        << QStringList{"5 fire 2.3 on", "20 fire 2.3 off", "30 fire 2.4 on", "end fire 2.4 off"};
    // A type 3 cue with no events only reports itself done at its length.
    QTest::newRow("a note has no events") << 3 << "" << 10 << 0 << 3 << QStringList{"10 done"};
}

void TestPreview::worker_Events()
{
    QFETCH(int, type);
    QFETCH(QString, events);
    QFETCH(int, length);
    QFETCH(int, elapsed);
    QFETCH(int, ticks);
    QFETCH(QStringList, expected);

    ShowCue cue;
    cue.type = quint8(type);
    cue.length = length;
    for (const QString &event : events.split(' ', Qt::SkipEmptyParts)) {
        const QStringList times = event.section('@', 0, 0).split('-');
        const QString where = event.section('@', 1);
        if (type == 1) {
            cue.dmx_Events.append({where.toInt(), times[0].toInt(), times[1].toInt()});
        } else {
            const int ex = where.section('.', 0, 0).toInt();
            const int ch = where.section('.', 1).toInt();
            cue.fire_Events.append({ex, ch, times[0].toInt(), times[1].toInt()});
        }
    }
    QStringList seen;
    auto *worker = new Showbase(cue, elapsed);
    // Set before the connections; it is reset to "end" before the delete, so the destructor's
    // signals are labelled "end".
    QString now = QStringLiteral("end");
    // The lambdas capture seen and now by reference; the worker is deleted below, before both go
    // out of scope.
    connect(worker, &Showbase::set_cue_Sig, this,
            [&](int address, bool on) { seen << QStringLiteral("%1 dev %2 %3").arg(now).arg(address).arg(on ? "on" : "off"); });
    connect(worker, &Showbase::set_fire_Sig, this, [&](int ex, int ch, bool on) {
        seen << QStringLiteral("%1 fire %2.%3 %4").arg(now).arg(ex).arg(ch).arg(on ? "on" : "off");
    });
    connect(worker, &Showbase::destroy_thread_Sig, this, [&] { seen << now + " done"; });
    for (int i = 0; i < ticks; ++i) {
        now = QString::number(worker->elapsed() + 5);
        worker->base_Tick();
    }
    now = QStringLiteral("end");
    // Deleting the worker is what turns off everything it had switched on, as the "end" entries in
    // expected show.
    delete worker;
    QCOMPARE(seen, expected);
}

void TestPreview::pause_Keeps_Worker_Positions()
{
    music_Offset = 100000;
    // A cue 600000 ms long keeps its worker running for the whole test.
    records = parse_Cues("1000/0/600000");
    Cuedata_t *cue = &records.front();
    preview->set_Cues(show_Copy({cue}));
    run("play 0");
    run("tick 1001");
    QCOMPARE(preview->worker_Count(), 1);
    const Showbase *worker = preview->workers().first();
    // The worker's elapsed time grows on its own thread without any test tick.
    WAIT_VERIFY(worker->elapsed() > 30);

    run("pause");
    QTest::qWait(50);  // the worker's thread has stopped its tick
    const int paused_At = worker->elapsed();
    QTest::qWait(100);
    // While paused, elapsed stays frozen over 100 ms, and the worker is neither ended nor
    // uncounted.
    QCOMPARE(worker->elapsed(), paused_At);
    QCOMPARE(preview->worker_Count(), 1);
    QCOMPARE(running.load(), 1);

    run("play 0");
    // After Play again, the same worker's elapsed time moves beyond where it was paused.
    WAIT_VERIFY(worker->elapsed() > paused_At + 20);
}

void TestPreview::follower_data()
{
    QTest::addColumn<bool>("play_Enabled");
    // Each entry is "state ms", which is passed to follow(), or "forget".
    QTest::addColumn<QStringList>("received");  // "state ms", or "forget"
    QTest::addColumn<int>("plays");
    QTest::addColumn<int>("pauses");
    QTest::addColumn<QList<int>>("jumps");

    // The play line stands at 1000 ms.
    QTest::newRow("151 ms ahead jumps") << false << QStringList{"1 1151"} << 1 << 0 << QList<int>{1151};
    QTest::newRow("150 ms ahead stays") << false << QStringList{"1 1150"} << 1 << 0 << QList<int>{};
    QTest::newRow("151 ms behind jumps") << false << QStringList{"1 849"} << 1 << 0 << QList<int>{849};
    QTest::newRow("150 ms behind stays") << false << QStringList{"1 850"} << 1 << 0 << QList<int>{};
    // With Play enabled, these two running messages give three Play clicks.
    QTest::newRow("running: Play again while it is enabled")
        << true << QStringList{"1 1000", "1 1000"} << 3 << 0 << QList<int>{};
    // After running, the repeated stopped messages press Pause only once.
    QTest::newRow("stopping presses Pause once")
        << false << QStringList{"1 1000", "0 1000", "0 1000", "0 1000"} << 1 << 1 << QList<int>{};
    // Stopped messages with no earlier running message press neither button.
    QTest::newRow("nothing ever received presses nothing")
        << false << QStringList{"0 0", "0 0"} << 0 << 0 << QList<int>{};
    // forget() drops the running state, so the stop that follows presses no Pause.
    QTest::newRow("a new port forgets the old time code")
        << false << QStringList{"1 1000", "forget", "0 1000"} << 1 << 0 << QList<int>{};
}

void TestPreview::follower()
{
    QFETCH(bool, play_Enabled);
    QFETCH(QStringList, received);
    QFETCH(int, plays);
    QFETCH(int, pauses);
    QFETCH(QList<int>, jumps);

    CueGui line;
    line.set_Play_Line(1000);
    QPushButton play;
    QPushButton pause;
    play.setEnabled(play_Enabled);
    TimeCodeFollower follower(&line, &play, &pause);
    QSignalSpy played(&play, &QPushButton::clicked);
    QSignalSpy paused(&pause, &QPushButton::clicked);
    QList<int> moved;
    // Jumps are captured from the timeline's double click, the same signal the main window wires
    // to seek_Show.
    connect(&line, &CueGui::doubleClick_Sig, this, [&moved](int ms) { moved << ms; });
    for (const QString &entry : received) {
        if (entry == "forget")
            follower.forget();
        else
            follower.follow(entry.section(' ', 0, 0).toInt(), entry.section(' ', 1).toInt());
    }
    QCOMPARE(played.count(), plays);
    QCOMPARE(paused.count(), pauses);
    QCOMPARE(moved, jumps);
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
