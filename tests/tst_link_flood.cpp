// A peer floods the controller's command port while a show plays. The show the editor built plays
// on the simulated board on the real clock, the window's own 10 ms loop running it, with the panel
// simulator on ptys sending status frames and reading the DMX link: once alone, and once while a
// thread streams bytes at the port as fast as the system takes them. The flood changes nothing
// the air and the panel see: every fire command leaves in the same order and within its slot of
// the show as it did without the flood, and a DMX frame leaves every tick.

#include "controller_rig.h"
#include "e2e_show.h"
#include "logrecorder.h"

#include "hw/board_clock.h"
#include "show/showtime.h"

#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <limits>
#include <thread>

namespace {

constexpr u16 kArms = ControllerRig::kPyroArm | ControllerRig::kDmxArm;
constexpr int kSlotMs = ControllerRig::kSlotMs;
const QString kShow = QStringLiteral("e2e");

/** Runs the event loop, as the controller's own does, until done() holds or timeoutMs passed. */
bool run_until(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

/** A peer on its own thread streaming bytes that are no command at 127.0.0.1:port. */
class Flood
{
public:
    explicit Flood(quint16 port)
        : thread([this, port] { stream(port); })
    {
    }
    ~Flood() { stop(); }
    void stop()
    {
        streaming = false;
        if (thread.joinable())
            thread.join();
    }
    qint64 sent() const { return bytes; }

private:
    void stream(quint16 port)
    {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // A send the controller does not take within 50 ms returns, so that stop() is heard.
        const timeval wait{0, 50000};
        setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            const QByteArray chunk(64 * 1024, 'f');
            while (streaming) {
                const ssize_t written = ::send(socket, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
                if (written > 0)
                    bytes += written;
                else if (errno != EAGAIN && errno != EWOULDBLOCK)
                    break;
            }
        }
        ::close(socket);
    }

    std::atomic<bool> streaming{true};
    std::atomic<qint64> bytes{0};
    std::thread thread;
};

/** A fire command as a module heard it: which channel, and when in show time. */
struct Heard
{
    int module;
    int channel;
    qint64 atMs;
    qint64 slot() const { return atMs / kSlotMs; }
};

QString describe(const QVector<Heard> &fires)
{
    QStringList texts;
    for (const Heard &heard : fires)
        texts << QStringLiteral("%1/%2 at %3 ms").arg(heard.module).arg(heard.channel).arg(heard.atMs);
    return texts.join(QStringLiteral(", "));
}

/**
 * True when flooded has every fire of alone, in the same order, each in the slot it left in alone
 * or one next to it: a slot's commands leave one a pass after its 40 ms step, and on a busy machine
 * a pass that comes 10 to 20 ms late carries the second or third of them into the next slot in
 * one run and not in the other.
 */
bool same_fires(const QVector<Heard> &flooded, const QVector<Heard> &alone)
{
    if (flooded.size() != alone.size())
        return false;
    for (int i = 0; i < alone.size(); ++i) {
        if (flooded.at(i).module != alone.at(i).module || flooded.at(i).channel != alone.at(i).channel
            || qAbs(flooded.at(i).slot() - alone.at(i).slot()) > 1)
            return false;
    }
    return true;
}

/** What the air and the panel saw of one play of the show. */
struct Played
{
    QVector<Heard> fires;   // in the order the modules heard them
    int dmxFrames = 0;      // while the show played
    int steps = 0;          // 40 ms steps the show's length holds
    qint64 flooded = 0;     // bytes the system took from the peer while the show played
};

} // namespace

class TestLinkFlood : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QStringList boxes;
    ControllerRig rig;

    /** Plays the show from READY and FIRE to its end, a peer flooding the port when flooded. */
    Played play(bool flooded)
    {
        Played played;
        rig.start(root.filePath("played.pcm"), 3);
        set_board_clock(nullptr);   // the real clock, read by the loop, the air and the panel
        rig.open_window();
        rig.panel->watchDmxLink();
        rig.panel->setStatusPeriodMs(20);
        QTest::mouseClick(rig.window->findChild<QPushButton *>("pushButton_main_autofire"), Qt::LeftButton);
        if (dot_row <= 0) {
            rig.stop();
            return played;
        }

        std::unique_ptr<Flood> flood;
        if (flooded) {
            auto *server = rig.window->findChild<QTcpServer *>();
            flood = std::make_unique<Flood>(server->serverPort());
            run_until([&] { return flood->sent() > (1 << 20); }, 30000);
        }

        const qint64 sentBeforeTheShow = flood ? flood->sent() : 0;
        rig.panel->setKeyWord(kArms);
        run_until([] { return safe_ch_key_flag; }, 5000);
        rig.panel->setKeyWord(kArms | ControllerRig::kReady | ControllerRig::kFire);
        run_until([] { return play_video_flag == 2; }, 5000);
        rig.panel->setKeyWord(kArms);
        // Board time at which the show started: each look after a step gives it plus the time since
        // that step, the smallest the closest.
        qint64 showZeroMs = std::numeric_limits<qint64>::max();
        run_until([&] {
            if (play_video_flag == 2 && show_time().clock() > 0)
                showZeroMs = qMin(showZeroMs, board_clock().nowMs() - show_time().clock());
            return play_video_flag != 2;
        }, 30000);
        const qint64 showEndMs = board_clock().nowMs();
        played.steps = int((showEndMs - showZeroMs) / 40);
        if (flood)
            played.flooded = flood->sent() - sentBeforeTheShow;

        for (int module = 0; module < 3; ++module) {
            for (const ModuleFire &fire : rig.board.board->air().module(quint8(module))->fires())
                played.fires << Heard{module, fire.channel, fire.timeMs - showZeroMs};
        }
        std::stable_sort(played.fires.begin(), played.fires.end(),
                         [](const Heard &a, const Heard &b) { return a.atMs < b.atMs; });
        for (const ReceivedDmxFrame &frame : rig.panel->dmxFrames())
            played.dmxFrames += frame.timeMs >= showZeroMs && frame.timeMs <= showEndMs;
        if (flood)
            flood->stop();
        rig.stop();
        return played;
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
        forwarded_handler() = qInstallMessageHandler(record_log_forwarding);
    }

    void cleanupTestCase() { qInstallMessageHandler(forwarded_handler()); }

    void floodChangesNothingOnTheAirOrTheDmxLink()
    {
        const Played alone = play(false);
        QCOMPARE(alone.fires.size(), 4 * int(std::size(e2e::kFires)));   // twice on both radios
        logged_lines().clear();
        const Played flooded = play(true);

        QVERIFY2(same_fires(flooded.fires, alone.fires),
                 qPrintable("flooded: " + describe(flooded.fires) + "\nalone: " + describe(alone.fires)));
        // A pass the flood held up would have lost its frame. A step that had to catch up with a
        // slot sends a frame of its own, so the run alone may have a few more than one a step.
        const int framesDue = qMin(alone.dmxFrames, flooded.steps);
        QVERIFY2(flooded.dmxFrames >= framesDue - 2,
                 qPrintable(QStringLiteral("%1 DMX frames in %2 steps, alone %3")
                                .arg(flooded.dmxFrames).arg(flooded.steps).arg(alone.dmxFrames)));
        QVERIFY(boxes.isEmpty());

        // The flood went on meanwhile, and none of it was logged or taken as a message.
        QVERIFY(flooded.flooded > (256 << 10));
        QVERIFY(logged_lines().filter(QRegularExpression(QStringLiteral("^rev:"))).isEmpty());
        QVERIFY(logged_lines().filter(QRegularExpression(QStringLiteral("^dropped"))).size() <= 1);
    }
};

QTEST_MAIN(TestLinkFlood)
#include "tst_link_flood.moc"
