// Peers on the controller's command port while a show plays. The show the editor built plays on the
// simulated board on the real clock, the window's own 10 ms loop running it, with the panel
// simulator on ptys sending status frames and reading the DMX link: once alone, and once for each
// way peers can press on the port: bytes streamed as fast as the system takes them, valid commands
// from four peers, a burst of connections, a shortage of file handles, peers too slow to send a
// whole message. None of it changes what the loop does, judged by its own passes, which a busy
// machine makes late but not different: every fire command leaves in the same order as without the
// peers, within a few passes of the pass that played its slot and never before it, every 40 ms
// step's DMX frame reaches the panel, no handler of the loop's thread waits for what a peer asked
// (the dialog seam reports a dialog or a command waited for there), and no pass works longer on its
// thread's CPU clock than without them. Meanwhile the port keeps its bounds and serves the editor. How late
// the frames and fires come on the real clock is measured by bench_controller_link_flood.

#include "commandflood.h"
#include "controller_rig.h"
#include "e2e_show.h"
#include "filebytes.h"
#include "filehandles.h"
#include "logrecorder.h"
#include "loopmeter.h"
#include "looppasses.h"
#include "memorylimit.h"
#include "signing.h"
#include "waitfor.h"
#include "writtenlog.h"

#include "app/debug_log.h"
#include "app/log_rate.h"
#include "files/program_update.h"

#include "hw/board_clock.h"
#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "link/command_port.h"
#include "link/panel_link.h"
#include "show/showtime.h"

#include <QSet>
#include <QProcess>
#include <QPushButton>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace {

constexpr u16 kArms = ControllerRig::kPyroArm | ControllerRig::kDmxArm;
constexpr int kSlotMs = ControllerRig::kSlotMs;
const QString kShow = QStringLiteral("e2e");
/** The window's heartbeat in these tests: a connection without a whole message for two is closed. */
constexpr int kHeartbeatMs = 500;
/** What a peer's requests may add to the passes' own work, on the thread's CPU clock. */
constexpr qint64 kPassWorkMarginUs = 2000;
/** The loop thread's CPU from one pass to the next that holds the next pass past its slot. */
constexpr int kHeldMs = 5 * kSlotMs / 4;
/** A slot reached this late has missed its fires. */
constexpr int kMissedMs = 1000;

void run_for(int ms)
{
    run_until([] { return false; }, ms);
}

qint64 resident_bytes()
{
    return process_Status_Bytes("VmRSS:");
}

qint64 cpu_ms()
{
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    return (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000 + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000;
}

int logged(const QString &pattern)
{
    return logged_lines().filter(QRegularExpression(pattern)).size();
}

/** The program's log file while a test keeps it: fed every line the test records. */
DebugLog *program_log = nullptr;
/** The places (file and line) that wrote the lines recorded while program_log was kept. */
QSet<QString> &places_logged()
{
    static QSet<QString> places;
    return places;
}

void record_and_keep_log(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    record_log_forwarding(type, context, text);
    if (program_log) {
        places_logged() << QString::fromLatin1(context.file ? context.file : "") + QLatin1Char(':') + QString::number(context.line);
        program_log->write(type, context, text);
    }
}

/** The lines of the command log that run program, in order. */
QStringList commands_of(const QString &program)
{
    return QString::fromUtf8(file_bytes_or_missing(CommandRunner::logPath())).split('\n').filter(QRegularExpression("^" + program + "( |$)"));
}

int commands_run(const QString &program)
{
    return commands_of(program).size();
}

/** A fire command as a module heard it: which channel, the pass of the loop that sent it and when
 *  on the board clock. */
struct Heard
{
    int module;
    int channel;
    int pass;
    qint64 atMs;
};

QString describe(const QVector<Heard> &fires)
{
    QStringList texts;
    for (const Heard &heard : fires)
        texts << QStringLiteral("%1/%2 in pass %3").arg(heard.module).arg(heard.channel).arg(heard.pass);
    return texts.join(QStringLiteral(", "));
}

/** Whether pressed has every fire of alone, in the same order. */
bool same_fires(const QVector<Heard> &pressed, const QVector<Heard> &alone)
{
    return std::equal(pressed.cbegin(), pressed.cend(), alone.cbegin(), alone.cend(), [](const Heard &a, const Heard &b) {
        return a.module == b.module && a.channel == b.channel;
    });
}

/** What the air and the panel saw of one play of the show, and the loop's passes meanwhile. */
struct Played
{
    QVector<Heard> fires;   // in the order the modules heard them
    QVector<LoopPasses::Pass> passes;   // every pass of the window
    int steps = 0;          // passes that were 40 ms steps
    int dmxFrames = 0;      // the step frames the panel read of the window's (not its power reading)
};

/** The fires of played that did not leave at their slot by the loop's own count: before the pass
 *  that played the slot of their designed time, or more than two passes a command of the show
 *  after it (a slot's commands leave one a pass, with the 40 ms steps between them; a late pass
 *  that plays several slots queues their commands together). */
QStringList fires_off_their_slots(const Played &played)
{
    QStringList off;
    for (const Heard &heard : played.fires) {
        const e2e::Fire *designed = std::find_if(std::begin(e2e::kFires), std::end(e2e::kFires), [&](const e2e::Fire &fire) {
            return fire.module == heard.module && fire.channel == heard.channel;
        });
        if (designed == std::end(e2e::kFires)) {
            off << QStringLiteral("%1/%2 is no fire of the show").arg(heard.module).arg(heard.channel);
            continue;
        }
        int due = 0;
        while (due < played.passes.size() && played.passes.at(due).slotAfter < designed->timeMs / kSlotMs)
            ++due;
        if (heard.pass < due || heard.pass > due + 2 * played.fires.size())
            off << QStringLiteral("%1/%2 left in pass %3, its slot played in pass %4")
                       .arg(heard.module).arg(heard.channel).arg(heard.pass).arg(due);
    }
    return off;
}

/** What peers do while the show plays: given the port, it runs the event loop as long as it needs,
 *  a few seconds, and checks what the port did. */
using Peers = std::function<void(quint16 port)>;

} // namespace

class TestLinkFlood : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QStringList boxes;
    ControllerRig rig;
    std::optional<Played> alone;
    /** The loop of the show playing now, while play() runs. */
    LoopPasses *watching = nullptr;

    CommandServer *server() const { return rig.window->findChild<CommandServer *>(); }

    /** Plays the show from READY and FIRE to its end, peers doing what they do from its start. */
    Played play(const Peers &peers)
    {
        Played played;
        rig.start(root.filePath("played.pcm"), 3);
        set_board_clock(nullptr);   // the real clock, read by the loop, the air and the panel
        const auto air_fires = [this] {
            int count = 0;
            for (int module = 0; module < 3; ++module)
                count += rig.board.board->air().module(quint8(module))->fires().size();
            return count;
        };
        LoopPasses loop(air_fires, [this] { return rig.board.board->air().log().size(); });
        watching = &loop;
        rig.open_window();
        rig.panel->watchDmxLink();
        rig.panel->setStatusPeriodMs(20);
        QTest::mouseClick(rig.window->findChild<QPushButton *>("pushButton_main_autofire"), Qt::LeftButton);
        run_until([this] { return !rig.window->show_load_under_way(); }, 30000);
        if (dot_row <= 0) {
            rig.stop();
            watching = nullptr;
            return played;
        }

        rig.panel->setKeyWord(kArms);
        run_until([] { return safe_ch_key_flag; }, generous_Wait_Ms);
        rig.panel->setKeyWord(kArms | ControllerRig::kReady | ControllerRig::kFire);
        run_until([] { return play_video_flag == 2; }, generous_Wait_Ms);
        rig.panel->setKeyWord(kArms);
        if (peers)
            peers(server()->serverPort());
        run_until([] { return play_video_flag != 2; }, generous_Wait_Ms);

        // The loop stops with its window; the panel then reads what the last passes wrote.
        rig.window.reset();
        played.passes = loop.passes();
        played.steps = loop.steps();
        const auto step_frames = [this] {
            const QVector<ReceivedDmxFrame> &frames = rig.panel->dmxFrames();
            return int(std::count_if(frames.cbegin(), frames.cend(),
                                     [](const ReceivedDmxFrame &frame) { return frame.command() != kDmxReadPower; }));
        };
        run_until([&] { return step_frames() >= played.steps; }, generous_Wait_Ms);
        played.dmxFrames = step_frames();

        for (int module = 0; module < 3; ++module) {
            for (const ModuleFire &fire : rig.board.board->air().module(quint8(module))->fires())
                played.fires << Heard{module, fire.channel, 0, fire.timeMs};
        }
        std::stable_sort(played.fires.begin(), played.fires.end(),
                         [](const Heard &a, const Heard &b) { return a.atMs < b.atMs; });
        for (int i = 0, pass = 0; i < played.fires.size(); ++i) {
            while (pass < played.passes.size() && played.passes.at(pass).airFiresAfter <= i)
                ++pass;
            played.fires[i].pass = pass;
        }
        rig.stop();
        watching = nullptr;
        return played;
    }

    /** The show played once with nothing beside it, for the tests to set beside. */
    void play_alone()
    {
        if (alone)
            return;
        alone = play({});
        QCOMPARE(alone->fires.size(), 4 * int(std::size(e2e::kFires)));   // twice on both radios
    }

    /** Connects like the editor and sends a heartbeat; true when it was answered. */
    static bool heartbeat_answered(QTcpSocket &editor, quint16 port)
    {
        if (editor.state() != QAbstractSocket::ConnectedState)
            editor.connectToHost(QHostAddress::LocalHost, port);
        if (!run_until([&] { return editor.state() == QAbstractSocket::ConnectedState; }, generous_Wait_Ms))
            return false;
        editor.readAll();
        // Two heartbeats the port reads together are one message, and no heartbeat: one that has
        // no answer within a heartbeat's period is sent again. Answers to heartbeats the editor
        // sent before may come with this one's.
        QElapsedTimer sent;
        const auto send = [&] {
            editor.write("heartbeat");
            sent.start();
        };
        send();
        if (!run_until([&] {
                if (editor.bytesAvailable() == 0 && sent.elapsed() > kHeartbeatMs)
                    send();
                return editor.bytesAvailable() >= 9 && editor.bytesAvailable() % 9 == 0;
            }, generous_Wait_Ms))
            return false;
        const QByteArray answers = editor.readAll();
        return answers == QByteArray("heartbeat").repeated(answers.size() / 9);
    }

    // The ways peers press on the port, each with what the port must do meanwhile.

    void bytes_from_one_peer(quint16 port)
    {
        logged_lines().clear();
        Flood flood(port, 1, {QByteArray(64 * 1024, 'f')}, 0);
        run_until([] { return play_video_flag != 2; }, generous_Wait_Ms);
        // The flood went on meanwhile, and none of it was logged or taken as a message.
        QVERIFY(flood.sent() > (256 << 10));
        QCOMPARE(logged("^rev:"), 0);
    }

    void volume_from_four_peers(quint16 port)
    {
        QFile::remove(CommandRunner::logPath());
        logged_lines().clear();
        // The program's log, as it writes it on the board, fed every line of the flood.
        const QString logPath = korval_path(QStringLiteral("Tessaron2.log"));
        QFile::remove(logPath);
        std::optional<DebugLog> log(std::in_place, logPath);
        places_logged().clear();
        program_log = &*log;
        QElapsedTimer flooding;
        flooding.start();
        {
            Flood flood(port, 4, {QByteArray("\xFA\x20"), QByteArray("\xFA\x32")}, 200);
            run_until([] { return play_video_flag != 2; }, generous_Wait_Ms);
        }
        // What the peers' connections still held is read once the port has closed them.
        QVERIFY(run_until([this] { return server()->held_connections() == 0; }, generous_Wait_Ms));
        QVERIFY(logged("^rev: \"\\\\xFA") > 100);
        QVERIFY(volume == 0x20 || volume == 0x32);
        // Shown at once; the mixer set and the file written at most once a second, the last value last.
        const QByteArray last = "volume=" + QByteArray::number(volume) + '\n';
        const QString lastMixer = QStringLiteral("amixer -c 0 sset Headphone,0 %1% unmute").arg(volume);
        QVERIFY(run_until([&] {
            return file_bytes_or_missing(korval_path(QStringLiteral("config"))).contains(last)
                   && commands_of("amixer").value(commands_run("amixer") - 1) == lastMixer;
        }, generous_Wait_Ms));
        const int seconds = int(flooding.elapsed() / 1000) + 2;
        QVERIFY2(logged("^write_config_file$") <= seconds, qPrintable(QString::number(logged("^write_config_file$"))));
        QVERIFY2(commands_run("sync") <= seconds, qPrintable(QString::number(commands_run("sync"))));
        QVERIFY2(commands_run("amixer") <= seconds, qPrintable(QString::number(commands_run("amixer"))));

        // The log: every received message written or counted; a few lines a second from each place.
        program_log = nullptr;
        log.reset();   // as the program ends: the counts still open are written
        const QStringList written = log_texts(logPath);
        QCOMPARE(written_or_counted(written, QRegularExpression("^rev: ")), logged("^rev: "));
        const int bound = places_logged().size() * (LogRate::PlaceLinesPerSecond + LogRate::KindsPerPlace + 1) * seconds;
        QVERIFY2(written.size() <= bound, qPrintable(QStringLiteral("%1 lines of %2 recorded from %3 places in %4 s")
                                                         .arg(written.size()).arg(logged_lines().size())
                                                         .arg(places_logged().size()).arg(seconds)));
        qInfo().noquote() << QStringLiteral("volume flood: %1 bytes of log in %2 ms, %3 lines for %4 recorded")
                                 .arg(QFileInfo(logPath).size()).arg(flooding.elapsed()).arg(written.size())
                                 .arg(logged_lines().size());
    }

    void burst_of_fifty(quint16 port)
    {
        const int handlesBefore = open_file_handles();
        const qint64 residentBefore = resident_bytes();
        logged_lines().clear();
        QVector<int> burst;
        for (int i = 0; i < 50; ++i)
            burst << connect_to_port(port, false);
        QVERIFY(!burst.contains(-1));
        QVERIFY(run_until([] { return logged("^info=") == 50; }, generous_Wait_Ms));
        // Four held, every other one closed: the process holds the burst's ends and four more.
        QCOMPARE(server()->held_connections(), TCP_CONNECTIONS_MAX);
        QVERIFY2(open_file_handles() <= handlesBefore + 50 + TCP_CONNECTIONS_MAX + 1,
                 qPrintable(QStringLiteral("%1 handles, %2 before").arg(open_file_handles()).arg(handlesBefore)));

        // 100 MB offered through the burst's connections once the fires are out (the streams are
        // this process's own work): what a connection takes is bounded.
        QVERIFY(run_until([] { return show_time().clock() > 1300; }, generous_Wait_Ms));
        std::atomic<qint64> offered{0};
        std::atomic<bool> offering{true};
        watching->set_test_busy(true);
        std::thread streams([&] {
            const QByteArray chunk(64 * 1024, 's');
            QElapsedTimer streaming;
            streaming.start();
            for (int round = 0; round < 32 && streaming.elapsed() < 1500; ++round) {
                for (int socket : qAsConst(burst))
                    offered += qMax<ssize_t>(0, ::send(socket, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL | MSG_DONTWAIT));
            }
            offering = false;
        });
        run_until([&] { return !offering; }, generous_Wait_Ms);
        streams.join();
        watching->set_test_busy(false);
        QVERIFY2(resident_bytes() - residentBefore < (32 << 20),
                 qPrintable(QStringLiteral("resident %1 MB, before %2 MB, %3 MB taken")
                                .arg(resident_bytes() >> 20).arg(residentBefore >> 20).arg(offered >> 20)));

        // The editor gets in and is answered; the silent burst is closed after two heartbeats.
        QTcpSocket editor;
        QVERIFY(heartbeat_answered(editor, port));
        QTimer beat;
        connect(&beat, &QTimer::timeout, &editor, [&] { editor.write("heartbeat"); });
        beat.start(kHeartbeatMs / 3);
        QVERIFY(run_until([&] { return server()->held_connections() == 1; }, generous_Wait_Ms));
        beat.stop();
        QVERIFY(heartbeat_answered(editor, port));
        for (int socket : qAsConst(burst))
            ::close(socket);
    }

    void shortage_of_handles(quint16 port)
    {
        logged_lines().clear();
        QVector<int> waiting;
        for (int i = 0; i < 30; ++i)
            waiting << ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        {
            FileHandleShortage shortage(3);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            for (int socket : qAsConst(waiting))
                ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            QVERIFY(run_until([] { return logged("^TCP accept failed") > 0; }, generous_Wait_Ms));
            // The port pauses: the loop goes on and the process takes no more time than that.
            const qint64 cpuBefore = cpu_ms();
            QElapsedTimer paused;
            paused.start();
            run_for(3 * TCP_ACCEPT_RETRY_MS / 2);
            QVERIFY2(cpu_ms() - cpuBefore < paused.elapsed() / 2,
                     qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(cpu_ms() - cpuBefore).arg(paused.elapsed())));
            QVERIFY(logged("^TCP accept failed") <= 2);   // once, and again only after an accept worked
        }
        // Served again without a restart: five new connections are each answered and obeyed.
        for (int peer = 0; peer < 5; ++peer) {
            QTcpSocket editor;
            QVERIFY2(heartbeat_answered(editor, port), qPrintable(QString::number(peer)));
            const int obeyed = logged("^info: TCP change volume to");
            editor.write(QByteArray("\xFA") + char(40 + peer));
            QVERIFY(run_until([&] { return logged("^info: TCP change volume to") > obeyed; }, generous_Wait_Ms));
            QCOMPARE(volume, 40 + peer);
        }
        QVERIFY(logged("^TCP accept works again") >= 1);
        QVERIFY(server()->held_connections() <= TCP_CONNECTIONS_MAX);
        for (int socket : qAsConst(waiting))
            ::close(socket);
    }

    void four_slow_peers(quint16 port)
    {
        logged_lines().clear();
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        for (int i = 0; i < TCP_CONNECTIONS_MAX; ++i) {
            slow.push_back(std::make_unique<QTcpSocket>());
            slow.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        QVERIFY(run_until([] { return logged("^info=") == TCP_CONNECTIONS_MAX; }, generous_Wait_Ms));
        // A byte now and then is no message: it keeps neither the place nor the connection.
        QTimer byte;
        int bytes = 0;
        connect(&byte, &QTimer::timeout, this, [&] {
            for (const auto &peer : slow)
                peer->write("x");
            ++bytes;
        });
        byte.start(kHeartbeatMs / 3);
        QVERIFY(run_until([&] { return bytes > 0; }, generous_Wait_Ms));
        QTcpSocket editor;
        QVERIFY(heartbeat_answered(editor, port));
        QVERIFY(logged("takes its place$") == 1);
        // The editor's heartbeats keep it for more than two heartbeats, while the bytes keep no
        // slow peer.
        QTimer beat;
        connect(&beat, &QTimer::timeout, &editor, [&] { editor.write("heartbeat"); });
        beat.start(kHeartbeatMs / 3);
        const qint64 fromMs = board_clock().nowMs();
        QVERIFY(run_until([&] {
            return board_clock().nowMs() - fromMs > 4 * kHeartbeatMs
                   && std::all_of(slow.cbegin(), slow.cend(), [](const auto &peer) {
                          return peer->state() == QAbstractSocket::UnconnectedState;
                      });
        }, generous_Wait_Ms));
        beat.stop();
        QVERIFY(heartbeat_answered(editor, port));
        QCOMPARE(editor.state(), QAbstractSocket::ConnectedState);
        for (const auto &peer : slow)
            QCOMPARE(peer->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(server()->held_connections(), 1);
    }

    /** The loop's own passes while peers press on it: the loop thread's work between two passes
     *  held the next pass past its slot in a few gaps at most, never for a missed slot's time.
     *  Work done for each message shows in nearly every gap, as the peers send a message a
     *  millisecond; an install's check of a large file takes seconds. How many passes a busy
     *  machine lets run on the real clock, bench_controller_link_flood measures. */
    static void check_loop(const LoopMeter &meter)
    {
        const int held = meter.between_passes_over(kHeldMs);
        const QString words = meter.describe() + QStringLiteral("; %1 times more than %2 ms").arg(held).arg(kHeldMs);
        QVERIFY2(held * 20 <= meter.passes_run(), qPrintable(words));
        QVERIFY2(meter.longest_between_passes_cpu_ms() < kMissedMs, qPrintable(words));
        qInfo().noquote() << words;
    }

    /** Four peers sending message while the show plays on; the loop watched meanwhile. */
    void flood_while_playing(quint16 port, const QByteArray &message)
    {
        logged_lines().clear();
        LoopMeter meter;
        meter.start();
        {
            Flood flood(port, 4, {message}, 1000);
            run_until([] { return play_video_flag != 2; }, generous_Wait_Ms);
        }
        // What the peers' connections still held is read once the port has closed them.
        QVERIFY(run_until([this] { return server()->held_connections() == 0; }, generous_Wait_Ms));
        check_loop(meter);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        ControllerRig::use_root(root.path(), &boxes);
        const QString folder = root.filePath("autofire");
        QVERIFY(QDir().mkpath(folder));
        QProcess builder;
        builder.start(QStringLiteral(SHOW_BUILDER), {folder, kShow});
        QVERIFY(builder.waitForFinished(60000));
        QCOMPARE(builder.exitCode(), 0);
        QVERIFY(QFile::copy(SOURCE_ROOT "/tools/sample_root/autofire/readfilename", folder + "/readfilename"));
        QFile::setPermissions(folder + "/readfilename", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        forwarded_handler() = qInstallMessageHandler(record_and_keep_log);
        tcp_heartbeat_ms = kHeartbeatMs;
    }

    void cleanupTestCase() { qInstallMessageHandler(forwarded_handler()); }

    void peersChangeNothingOnTheAirOrTheDmxLink_data()
    {
        QTest::addColumn<int>("peers");   // in ways()
        QTest::newRow("bytes from one peer") << 0;
        QTest::newRow("volume from four peers") << 1;
        QTest::newRow("burst of fifty") << 2;
        QTest::newRow("shortage of file handles") << 3;
        QTest::newRow("four slow peers") << 4;
    }
    void peersChangeNothingOnTheAirOrTheDmxLink()
    {
        QFETCH(int, peers);
        const std::array<void (TestLinkFlood::*)(quint16), 5> ways{
            &TestLinkFlood::bytes_from_one_peer, &TestLinkFlood::volume_from_four_peers, &TestLinkFlood::burst_of_fifty,
            &TestLinkFlood::shortage_of_handles, &TestLinkFlood::four_slow_peers};
        play_alone();
        bool checked = false;
        const Played pressed = play([&](quint16 port) {
            (this->*ways.at(size_t(peers)))(port);
            checked = !QTest::currentTestFailed();
        });
        QVERIFY(checked);

        QVERIFY2(same_fires(pressed.fires, alone->fires),
                 qPrintable("with the peers: " + describe(pressed.fires) + "\nalone: " + describe(alone->fires)));
        const QStringList late = fires_off_their_slots(pressed);
        QVERIFY2(late.isEmpty(), qPrintable(late.join(QStringLiteral("; "))));
        // Every step's frame, none lost to the peers; the panel reads them all.
        QVERIFY2(pressed.dmxFrames == pressed.steps,
                 qPrintable(QStringLiteral("%1 DMX frames in %2 steps").arg(pressed.dmxFrames).arg(pressed.steps)));
        // A peer's work does not lengthen the passes much past what the loop's own work takes
        // without peers (that none waits for it, the seam tells).
        const qint64 aloneUs = LoopPasses::most_cpu_us(alone->passes);
        const qint64 mostUs = LoopPasses::most_cpu_us(pressed.passes);
        const QString passes = QStringLiteral("most passes within %1 us of CPU (alone %2 us)").arg(mostUs).arg(aloneUs);
        qInfo("%s", qPrintable(passes));
        QVERIFY2(mostUs <= 2 * aloneUs + kPassWorkMarginUs, qPrintable(passes));
        QVERIFY(boxes.isEmpty());
    }

    // The show's reads have a worker of their own: with every worker that the other work beside the
    // loop shares held by a long job, and more jobs waiting for one, the show plays as it did alone
    // and no block of its slots comes after its first slot was due.
    void showReadsKeepUpBesideLongJobs()
    {
        play_alone();
        const int longJobs = std::max(8, QThread::idealThreadCount());
        bool checked = false;
        const Played busy = play([&](quint16) {
            logged_lines().clear();
            for (int job = 0; job < longJobs; ++job) {
                loop_jobs().run(JobKey(QStringLiteral("long job %1").arg(job)), [](const JobStop &stop) {
                    while (!stop.requested())
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }, [] {});
            }
            run_until([] { return play_video_flag != 2; }, generous_Wait_Ms);
            checked = true;
        });
        QVERIFY(checked);
        QCOMPARE(logged_lines().filter(QRegularExpression("show block \\d+ late")), QStringList());
        QVERIFY2(same_fires(busy.fires, alone->fires),
                 qPrintable("beside the jobs: " + describe(busy.fires) + "\nalone: " + describe(alone->fires)));
        const QStringList late = fires_off_their_slots(busy);
        QVERIFY2(late.isEmpty(), qPrintable(late.join(QStringLiteral("; "))));
    }

    // Work that a peer's message brings, a program read and checked, a shell command, runs beside
    // the loop: the loop's passes go on as before, every designed fire leaves, and each message is
    // answered.
    void peersWorkRunsBesideTheLoop_data()
    {
        QTest::addColumn<QString>("program");   // what lies at Tessaron2_ftp: "", or its size and signature
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("status");    // what every F5 AA is answered
        const QString notSigned = QStringLiteral("Update file not signed");
        QTest::newRow("200 MB without a signature, four peers installing") << "200 MB, none" << QByteArray("\xF5\xAA") << notSigned;
        QTest::newRow("200 MB with another file's signature, four peers installing")
            << "200 MB, another file's" << QByteArray("\xF5\xAA") << notSigned;
        QTest::newRow("larger than an install may be, four peers installing")
            << "the bound and a byte, none" << QByteArray("\xF5\xAA") << QStringLiteral("No valid program file, not installed!");
        QTest::newRow("scenes and maker libraries cleared by four peers") << "" << QByteArray("\xF6\xFA") << "";
    }
    void peersWorkRunsBesideTheLoop()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, message);
        QFETCH(QString, status);
        if (!alone)
            alone = play({});
        const QString uploaded = korval_path(QStringLiteral("Tessaron2_ftp"));
        if (!program.isEmpty()) {
            QVERIFY(signing::make_key_pair(root.filePath("maker.pem"), korval_path(QStringLiteral("update_key.pem"))));
            QFile file(uploaded);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(QByteArray("\x7F" "ELF\x02\x01\x01", 7)) == 7);
            // Sparse: its bytes cost the test nothing to write, the controller all to read.
            QVERIFY(file.resize(program.startsWith("200 MB") ? qint64(200) << 20 : UPDATE_SIZE_MAX + 1));
            file.close();
            QFile::remove(uploaded + ".sig");
            if (program.endsWith("another file's")) {
                const QString other = root.filePath("other_program");
                QVERIFY(write_file(other, "another program"));
                QVERIFY(signing::sign(root.filePath("maker.pem"), other));
                QVERIFY(QFile::rename(other + ".sig", uploaded + ".sig"));
            }
        }
        QFile::remove(CommandRunner::logPath());
        // The syncs logged are those of the whole play, before and after the flood too.
        QElapsedTimer logged_since;
        logged_since.start();
        int received = 0;
        const Played pressed = play([&](quint16 port) {
            flood_while_playing(port, message);
            received = logged("^rev: ");
            // The check of a large file may end after the show on a busy machine: its answer is
            // waited for before the window closes.
            if (!status.isEmpty())
                QVERIFY(run_until([&] { return status_lines().contains(status); }, generous_Wait_Ms));
        });
        const int seconds = int(logged_since.elapsed() / 1000) + 2;
        QCOMPARE(pressed.fires.size(), alone->fires.size());
        QVERIFY2(received > 20, qPrintable(QString::number(received)));
        QVERIFY(boxes.isEmpty());
        if (!program.isEmpty()) {
            // Every F5 AA answered; the unchanged file read once, or not at all.
            QVERIFY(status_lines().contains(status));
            QVERIFY(!status_lines().contains(QStringLiteral("TCP updata program,restart later.")));
            QCOMPARE(logged("^program not installed: "), 1);
            QCOMPARE(commands_run("reboot"), 0);
            QVERIFY(!QFile::exists(korval_path(QStringLiteral("Tessaron2"))));
            QFile::remove(uploaded);
            QFile::remove(uploaded + ".sig");
        } else {
            // One sync a second at most, the libraries removed by the program itself.
            QVERIFY2(commands_run("sync") <= seconds, qPrintable(QString::number(commands_run("sync"))));
            QCOMPARE(commands_run("rm"), 0);
            QCOMPARE(QDir(root.path()).entryList({"dev_KORVAL*.xml"}), QStringList());
            QVERIFY(install_device_libraries(root.path()));
        }
    }

    void reloadsFromFourPeersAreMerged()
    {
        rig.start(root.filePath("played.pcm"), 3);
        set_board_clock(nullptr);
        LoopPasses loop([] { return 0; }, [this] { return rig.board.board->air().log().size(); });
        rig.open_window();
        rig.panel->watchDmxLink();
        rig.panel->setStatusPeriodMs(20);
        QTest::mouseClick(rig.window->findChild<QPushButton *>("pushButton_main_autofire"), Qt::LeftButton);
        QVERIFY(run_until([] { return !autofirelist.isEmpty(); }, generous_Wait_Ms));
        // Reloads asked for by four peers, for so many of the loop's passes.
        const auto passes_on = [&](int count) {
            const int until = loop.passes().size() + count;
            QVERIFY(run_until([&] { return loop.passes().size() >= until; }, generous_Wait_Ms));
        };
        const int floodFrom = loop.passes().size();
        const qint64 floodFromMs = board_clock().nowMs();
        logged_lines().clear();
        {
            Flood flood(server()->serverPort(), 4, {QByteArray("\xF4\xFF")}, 1000);
            passes_on(150);
            // A show that arrives while reloads are asked for is in the list after the last of them.
            for (const char *suffix : {".dot2", ".csv", ".wav"})
                QVERIFY(QFile::copy(root.filePath("autofire/" + kShow + suffix), root.filePath(QStringLiteral("autofire/late") + suffix)));
            passes_on(150);
        }
        const int floodTo = loop.passes().size();
        const qint64 floodToMs = board_clock().nowMs();
        QVERIFY2(run_until([] { return autofirelist.contains(QStringLiteral("[W]late")); }, generous_Wait_Ms),
                 qPrintable(autofirelist.join(QStringLiteral(", "))));
        const int reloads = logged("^current_node_fire");   // each reload that ran to its end
        const int asked = logged("^rev: \"\\\\xF4\\\\xFF");
        rig.stop();
        for (const char *suffix : {".dot2", ".csv", ".wav"})
            QFile::remove(root.filePath(QStringLiteral("autofire/late") + suffix));

        // The list scripts run beside the loop (no handler of the loop's thread waits for them: the
        // seam tells).
        qInfo("most passes within %lld us of CPU during the reloads",
              LoopPasses::most_cpu_us(loop.passes().mid(floodFrom, floodTo - floodFrom)));
        // At most one reload a second, however many are asked for.
        const int seconds = int((floodToMs - floodFromMs) / 1000) + 2;
        QVERIFY2(asked > 10 * seconds && reloads >= 2 && reloads <= seconds && status_lines().count(QStringLiteral("TCP updata file.")) >= 1,
                 qPrintable(QStringLiteral("%1 reloads for %2 asked").arg(reloads).arg(asked)));
    }
};

QTEST_MAIN(TestLinkFlood)
#include "tst_link_flood.moc"
