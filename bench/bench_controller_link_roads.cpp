// The roads on which what a peer, a file or a box brings could hold the controller's 10 ms loop,
// each measured on the program's window shown and running on its own timer (shownloop.h), with the
// panel simulator on ptys sending status frames every 40 ms and reading the DMX link, on the hour
// show that the editor's builder makes (hour_show_builder), played on the internal clock on 64 simulated
// firing modules:
//
//   alone                  the show playing, nothing else: the floor of every road below
//   install-unsigned       an unsigned 200 MB program uploaded, four peers sending F5 AA
//   install-bad-signature  the same with another file's signature, so that it is read and checked
//   reload-bad-show        the selected show's download file replaced by 10 bytes and reloaded by
//                          F4 FF while the show plays; its error box is left open, and EMERGENCY
//                          STOP is pressed on the panel a second later
//   png-cue-key            a PNG bomb (16 x 16 pixels whose picture data inflate to 3 GB of zeros)
//                          as cue key 1's picture, Super DMX opened from the home page
//   png-wake-up            the bomb as the wake-up button's picture, at start-up
//   png-screensaver        the bomb as the screensaver, at start-up
//   large-pictures         valid large pictures at start-up: a 16-bit PNG of 4096 x 4096 (150 KB,
//                          128 MiB decoded) as the screensaver and the wake-up button, a 100 MB GIF
//                          of 4.3 million one-pixel frames as a home tile's theme picture
//   gif-frames-screensaver the 100 MB GIF as the screensaver, at start-up
//   large-cue-keys         a 16-bit PNG of 512 x 512 as cue key 1's picture and a 3 MB GIF of
//                          130,000 frames as key 2's, Super DMX opened from the home page
//   clear-flood            F6 FA (clear the scenes and the maker libraries) from four peers
//   volume-flood           the volume from four peers, and the log file's growth meanwhile
//   fire-during-reload     READY+FIRE pressed on the panel just after F4 FF
//   busy-workers           the show playing beside eight long jobs of other work, each holding a
//                          worker as a slow disk's install check would, and more waiting for one:
//                          the show's fires leave and its blocks arrive as they do alone
//
// The valid large pictures are made by the tests' script make_large_pictures.py (run with
// /usr/bin/python3) once for the run.
//
// Each road runs in a process of its own (this program, run again with --road=NAME), since two
// of them act at start-up and each leaves the program in its own state; the floor is an "alone"
// process run just before each road, the two taken in turn, so that the machine's load weighs on
// both alike. Every process prints its start-up (the first DMX frame after the window was made,
// the longest pass and DMX gap of its first seconds on the home page) and then the road's seconds:
// passes run against passes due, the longest pass in wall and CPU time, the longest gap between
// two DMX frames the panel read, the bytes the log file grew by, and where the show played, how
// late its fires reached their modules (99th percentile and longest, against the show's own clock
// and the designed time of each fire) and how many of its blocks came after their first slot was
// due. A summary table sets each road beside its floor. Wall-clock figures depend on the machine's
// load: `uptime` and the load average are printed.
//
//   build/bench/bench_controller_link_roads [--seconds=S]   (S seconds a road, 6 by default)

#include "commandflood.h"
#include "controllerbench.h"
#include "hourfires.h"

#include "app/debug_log.h"
#include "app/loopjobs.h"
#include "hw/board_clock.h"
#include "hw/dataroot.h"
#include "show/showtime.h"
#include "sim/sim_board.h"
#include "tests/signing.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstdio>
#include <optional>
#include <thread>

namespace {

using namespace controller_bench;

constexpr u16 kPyroArm = 0x0100, kDmxArm = 0x0800, kFire = 0x0400, kStop = 0x1000, kReady = 0x2000;
constexpr u16 kModuleId = 0x0102;   // the simulated modules' customer ID
constexpr double kStartSeconds = 3;
const QString kShowName = QStringLiteral("hour");

struct Road {
    const char *name;
    const char *what;
};

const Road kRoads[] = {
    {"alone", "the show alone (the floor)"},
    {"install-unsigned", "an unsigned 200 MB program, four peers sending F5 AA"},
    {"install-bad-signature", "a 200 MB program with another file's signature, four peers sending F5 AA"},
    {"reload-bad-show", "a 10-byte show reloaded by F4 FF, its error box left open, then EMERGENCY STOP"},
    {"png-cue-key", "a PNG bomb as cue key 1's picture, Super DMX opened"},
    {"png-wake-up", "a PNG bomb as the wake-up button, at start-up"},
    {"png-screensaver", "a PNG bomb as the screensaver, at start-up"},
    {"large-pictures", "a 16-bit PNG of 4096 x 4096 as screensaver and wake-up button, a 100 MB GIF as a tile's picture"},
    {"gif-frames-screensaver", "a 100 MB GIF of 4.3 million frames as the screensaver, at start-up"},
    {"large-cue-keys", "a 16-bit PNG of 512 x 512 and a 3 MB GIF of 130,000 frames as cue keys 1 and 2, Super DMX opened"},
    {"clear-flood", "F6 FA from four peers"},
    {"volume-flood", "the volume from four peers"},
    {"fire-during-reload", "READY+FIRE during a reload"},
    {"busy-workers", "the show beside eight long jobs of other work holding the workers they share"},
};

constexpr int kLongJobs = 8;

QString argument(int argc, char **argv, const char *name)
{
    const QByteArray prefix = QByteArray("--") + name + '=';
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]).startsWith(prefix))
            return QString::fromLocal8Bit(argv[i] + prefix.size());
    }
    return QString();
}

// --- files the roads put in the data root ---------------------------------------------------------

void put_be32(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

QByteArray png_chunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    put_be32(chunk, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    chunk += typed;
    put_be32(chunk, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
    return chunk;
}

/** A 16 x 16 RGBA PNG whose picture data inflate to inflated bytes of zeros (a few MB on disk). */
QByteArray png_bomb(qint64 inflated)
{
    QByteArray header;
    put_be32(header, 16);
    put_be32(header, 16);
    header += QByteArray("\x08\x06\x00\x00\x00", 5);   // 8 bits, RGBA, deflate, no filter, no interlace
    z_stream stream{};
    deflateInit(&stream, 9);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray compressed;
    char out[1 << 16];
    for (qint64 left = inflated; left > 0;) {
        const qint64 piece = std::min<qint64>(left, zeros.size());
        left -= piece;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(piece);
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, left > 0 ? Z_NO_FLUSH : Z_FINISH);
            compressed.append(out, int(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + png_chunk("IHDR", header) + png_chunk("IDAT", compressed)
           + png_chunk("IEND", QByteArray());
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/** A sparse program file of size bytes that starts as a program does. */
bool write_program(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray("\x7F" "ELF\x02\x01\x01", 7)) == 7 && file.resize(size);
}

int unused_port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

/** The scene of the sample root with cue keys 1 and 2 showing the pictures picture0/p0 and p1. */
bool scene_with_key_pictures(const QString &root)
{
    return write_file(root + QStringLiteral("/sys_dev0.lib"), "dev_number \t\t\t= 0\n")
           && write_file(root + QStringLiteral("/sys_cue0.lib"),
                         "cue[0][0]:enable\t= yes\ncue[0][0]:picture_path       = " + root.toUtf8()
                             + "/picture0/p0\ncue[1][0]:enable\t= yes\ncue[1][0]:picture_path       = " + root.toUtf8()
                             + "/picture0/p1\n");
}

/** Links the picture made of name at place below root. */
bool place_picture(const QString &pictures, const QString &name, const QString &root, const QString &place)
{
    const QString path = root + QLatin1Char('/') + place;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFile::link(pictures + QLatin1Char('/') + name, path);
}

/** The show, its list script, a settings file with a port of its own, and what the road needs. */
bool prepare_root(const QString &root, const QString &show_folder, const QString &pictures, const QString &road)
{
    const QString shows = root + QStringLiteral("/autofire");
    QDir().mkpath(shows);
    for (const char *extension : {".dot2", ".csv", ".wav"}) {
        const QString name = kShowName + QLatin1String(extension);
        if (!QFile::link(show_folder + QLatin1Char('/') + name, shows + QLatin1Char('/') + name))
            return false;
    }
    if (!install_list_script(shows))
        return false;
    if (!write_file(root + QStringLiteral("/config"), "server_port=" + QByteArray::number(unused_port()) + '\n'))
        return false;

    const QByteArray bomb = road.startsWith(QLatin1String("png-")) ? png_bomb(qint64(3) << 30) : QByteArray();
    if (road == QLatin1String("install-unsigned"))
        return write_program(root + QStringLiteral("/Tessaron2_ftp"), qint64(200) << 20);
    if (road == QLatin1String("install-bad-signature")) {
        const QString other = root + QStringLiteral("/other_program");
        return write_program(root + QStringLiteral("/Tessaron2_ftp"), qint64(200) << 20)
               && signing::make_key_pair(root + QStringLiteral("/maker.pem"), root + QStringLiteral("/update_key.pem"))
               && write_file(other, "another program") && signing::sign(root + QStringLiteral("/maker.pem"), other)
               && QFile::rename(other + QStringLiteral(".sig"), root + QStringLiteral("/Tessaron2_ftp.sig"));
    }
    if (road == QLatin1String("png-cue-key")) {
        return write_file(root + QStringLiteral("/picture0/p0"), bomb)
               && write_file(root + QStringLiteral("/sys_dev0.lib"), "dev_number \t\t\t= 0\n")
               && write_file(root + QStringLiteral("/sys_cue0.lib"),
                             "cue[0][0]:enable\t= yes\ncue[0][0]:picture_path       = " + root.toUtf8() + "/picture0/p0\n");
    }
    if (road == QLatin1String("png-wake-up"))
        return write_file(root + QStringLiteral("/picture/icon/nc3.png"), bomb);
    if (road == QLatin1String("png-screensaver"))
        return write_file(root + QStringLiteral("/screensaver.png"), bomb);
    if (road == QLatin1String("large-pictures")) {
        const QString tile = root + QStringLiteral("/picture/tile");
        return place_picture(pictures, QStringLiteral("large_16bit.png"), root, QStringLiteral("screensaver.png"))
               && place_picture(pictures, QStringLiteral("large_16bit.png"), root, QStringLiteral("picture/icon/nc3.png"))
               && place_picture(pictures, QStringLiteral("frames.gif"), root, QStringLiteral("picture/tile"))
               && write_file(root + QStringLiteral("/config_color"),
                             "pushButton_main_autofire=QPushButton{border-image: url(" + tile.toUtf8() + ");}\n");
    }
    if (road == QLatin1String("gif-frames-screensaver"))
        return place_picture(pictures, QStringLiteral("frames.gif"), root, QStringLiteral("screensaver.png"));
    if (road == QLatin1String("large-cue-keys")) {
        return scene_with_key_pictures(root)
               && place_picture(pictures, QStringLiteral("key_large.png"), root, QStringLiteral("picture0/p0"))
               && place_picture(pictures, QStringLiteral("key_frames.gif"), root, QStringLiteral("picture0/p1"));
    }
    return true;
}

// --- one road, in a process of its own ---------------------------------------------------------------

/** What the panel and the log saw of a stretch of the run, beside the loop's own figures. */
struct Stretch {
    ShownRun run;
    qint64 from_ms = 0, to_ms = 0;   // board clock
    qint64 dmx_gap_ms = 0;
    qint64 log_bytes = 0;
    QByteArray log;                  // what the log file grew by
};

/** How the show played over a stretch: its fires' lateness, and its blocks that came late. */
struct ShowPlayed {
    Spread late;
    size_t fires = 0;
    int designed = 0;
    int blocks_late = 0;
};

class RoadRun
{
public:
    RoadRun(const QString &road, double seconds, qint64 made_ms)
        : road(road)
        , seconds(seconds)
        , made_ms(made_ms)
    {
    }

    int run()
    {
        TimedApplication &app = *timed_app();
        simulator->watchDmxLink();
        for (QSocketNotifier *notifier : simulator->findChildren<QSocketNotifier *>())
            app.ignore(notifier);
        Air &air = SimBoard::instance().air();
        for (int address = 0; address < hour_Modules; ++address) {
            if (!air.module(quint8(address)))
                air.addModule(quint8(address), kModuleId);
            air.module(quint8(address))->setRecording(true);
        }

        const Stretch start = measure(kStartSeconds);
        qint64 first_frame_ms = -1;
        for (const ReceivedDmxFrame &frame : simulator->dmxFrames()) {
            if (frame.timeMs >= made_ms) {
                first_frame_ms = frame.timeMs - made_ms;
                break;
            }
        }
        const qint64 start_gap =
            first_frame_ms < 0 ? -1 : longest_dmx_gap(simulator->dmxFrames(), made_ms + first_frame_ms, start.to_ms);
        std::printf("%s: %s\n", qPrintable(road), qPrintable(what()));
        std::printf("  start-up: first DMX frame %lld ms after the window was made, then a longest DMX gap of %lld ms; "
                    "longest pass %.1f ms (CPU %.1f ms) in the first %.0f s\n",
                    first_frame_ms, start_gap, spread_of(start.run.pass_wall_us).max / 1000,
                    spread_of(start.run.pass_cpu_us).max / 1000, kStartSeconds);

        const std::optional<Stretch> stretch = run_road();
        if (!stretch)
            return 1;
        print(*stretch);
        const ShowPlayed show = show_played(*stretch);
        if (show.designed > 0)
            std::printf("  the show: %zu fires of %d designed reached their modules, late by p99 %.0f ms, at most %.0f ms "
                        "(median %.0f ms); %d blocks came after their first slot was due\n",
                        show.fires, show.designed, show.late.p99, show.late.max, show.late.median, show.blocks_late);
        std::printf("result %s %.1f %.1f %lld %lld %lld %.0f %.0f %.0f %d\n", qPrintable(road),
                    spread_of(stretch->run.pass_wall_us).max / 1000, spread_of(stretch->run.pass_cpu_us).max / 1000,
                    stretch->dmx_gap_ms, first_frame_ms, start_gap,
                    double(stretch->log_bytes) / std::max(0.001, stretch->run.seconds),
                    show.designed > 0 ? show.late.p99 : -1, show.designed > 0 ? show.late.max : -1,
                    show.designed > 0 ? show.blocks_late : -1);
        std::fflush(stdout);
        return 0;
    }

private:
    QString what() const
    {
        for (const Road &known : kRoads) {
            if (road == QLatin1String(known.name))
                return QLatin1String(known.what);
        }
        return road;
    }

    quint16 port() const { return window->findChild<QTcpServer *>()->serverPort(); }

    /** A peer that sends message once; its connection stays open until the road's end. */
    int send_once(const QByteArray &message) const
    {
        const int peer = connect_to_port(port(), true);
        if (peer < 0 || ::send(peer, message.constData(), size_t(message.size()), MSG_NOSIGNAL) != message.size())
            std::fprintf(stderr, "%s: the message was not sent\n", qPrintable(road));
        return peer;
    }

    /** Runs the shown window for seconds with the panel's frames; what the loop, the DMX link and
     *  the log did meanwhile. */
    Stretch measure(double seconds, const std::function<void()> &meanwhile = {})
    {
        Stretch stretch;
        const QString log = korval_path(QStringLiteral("Tessaron2.log"));
        const qint64 log_before = QFileInfo(log).size();
        stretch.from_ms = board_clock().nowMs();
        stretch.run = timed_app()->run_shown(*window, seconds, [&] {
            simulator->sendStatusFrame();
            if (meanwhile)
                meanwhile();
        }, [this] { return note(); });
        stretch.to_ms = board_clock().nowMs();
        stretch.dmx_gap_ms = longest_dmx_gap(simulator->dmxFrames(), stretch.from_ms, stretch.to_ms);
        stretch.log_bytes = QFileInfo(log).size() - log_before;
        QFile grown(log);
        if (grown.open(QIODevice::ReadOnly) && grown.seek(log_before))
            stretch.log = grown.readAll();
        return stretch;
    }

    /** The show's fires up to the stretch's end against the show's own clock, and its late blocks
     *  in the stretch; none designed when it did not play. */
    ShowPlayed show_played(const Stretch &stretch) const
    {
        ShowPlayed show;
        if (show_zero_ms < 0)
            return show;
        std::vector<double> late, floors;
        std::vector<Hour_Fire_Key> missing;
        show.designed = hour_Fire_Latency(SimBoard::instance().air(), show_zero_ms, stretch.to_ms - show_zero_ms, late, floors,
                                          missing);
        show.fires = late.size();
        show.late = spread_of(late);
        show.blocks_late = int(QString::fromUtf8(stretch.log).count(QRegularExpression(QStringLiteral("show block \\d+ late"))));
        return show;
    }

    QString note() const
    {
        return QStringLiteral("page %1, %2, tick %3, %4 fire commands queued")
            .arg(window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex())
            .arg(play_video_flag == 2 ? QStringLiteral("playing") : QStringLiteral("not playing"))
            .arg(system_tick)
            .arg(fire_queue.size());
    }

    QString status_text() const { return window->findChild<QLabel *>(QStringLiteral("label_info"))->text(); }

    /** Waits on the shown window, the panel's frames going on, until done() or seconds passed. */
    bool wait_for(const std::function<bool()> &done, double seconds)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < seconds * 1000)
            measure(0.1);
        return done();
    }

    /** The automatic firing page with the show loaded and armed, ready; playing when play. */
    bool show_ready(bool play)
    {
        click("pushButton_main_autofire");
        click("pushButton_auto_manual");   // on the internal clock: no time code comes
        simulator->setKeyWord(kPyroArm | kDmxArm);
        if (!wait_for([] { return safe_ch_key_flag; }, 10)) {
            std::fprintf(stderr, "%s: the show was not ready\n", qPrintable(road));
            return false;
        }
        if (!play)
            return true;
        simulator->setKeyWord(kPyroArm | kDmxArm | kReady | kFire);
        const bool playing = wait_for([] { return play_video_flag == 2; }, 10);
        simulator->setKeyWord(kPyroArm | kDmxArm);
        if (!playing) {
            std::fprintf(stderr, "%s: the show did not play\n", qPrintable(road));
            return false;
        }
        show_zero_ms = board_clock().nowMs() - show_time().internalClockNow();
        return true;
    }

    std::optional<Stretch> flood_while_playing(const QVector<QByteArray> &messages)
    {
        if (!show_ready(true))
            return std::nullopt;
        Flood flood(port(), 4, messages, 1000);
        return measure(seconds);
    }

    std::optional<Stretch> run_road()
    {
        if (road == QLatin1String("alone")) {
            if (!show_ready(true))
                return std::nullopt;
            return measure(seconds);
        }
        if (road.startsWith(QLatin1String("install-")))
            return flood_while_playing({QByteArray("\xF5\xAA")});
        if (road == QLatin1String("clear-flood"))
            return flood_while_playing({QByteArray("\xF6\xFA")});
        if (road == QLatin1String("volume-flood"))
            return flood_while_playing({QByteArray("\xFA\x20"), QByteArray("\xFA\x32")});
        if (road == QLatin1String("reload-bad-show"))
            return reload_bad_show();
        if (road == QLatin1String("fire-during-reload"))
            return fire_during_reload();
        if (road == QLatin1String("busy-workers"))
            return beside_long_jobs();
        if (road == QLatin1String("png-cue-key") || road == QLatin1String("large-cue-keys")) {
            Stretch stretch = measure(seconds, [this, clicked = false]() mutable {
                if (!clicked) {
                    clicked = true;
                    click("pushButton_main_superdmx");
                }
            });
            return stretch;
        }
        // The start-up roads: the home page on.
        return measure(seconds);
    }

    /** Closes the box that is open, when one is, at the end of the stretch, so that the run goes on. */
    static void close_box_at(double seconds)
    {
        QTimer::singleShot(int(seconds * 1000) - 100, [] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                std::printf("  a box was still open at the end: \"%s\"\n",
                            qPrintable(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))
                                           ? box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text()
                                           : box->windowTitle()));
                box->close();
            }
        });
    }

    std::optional<Stretch> reload_bad_show()
    {
        if (!show_ready(true))
            return std::nullopt;
        // The editor uploads a new download file whole, then sends the reload.
        const QString show = korval_path(QStringLiteral("autofire/") + kShowName + QStringLiteral(".dot2"));
        QFile::remove(show);
        if (!write_file(show, QByteArray(10, '\x11')))
            return std::nullopt;
        QElapsedTimer since;
        since.start();
        qint64 stopped_ms = -1;
        close_box_at(seconds);
        int peer = -1;
        Stretch stretch = measure(seconds, [&, pressed = false]() mutable {
            if (peer < 0)
                peer = send_once(QByteArray("\xF4\xFF"));
            if (!pressed && since.elapsed() >= 1000) {
                pressed = true;
                simulator->setKeyWord(kPyroArm | kDmxArm | kStop);
            }
            if (pressed && stopped_ms < 0 && Emergency_stop)
                stopped_ms = since.elapsed() - 1000;
        });
        ::close(peer);
        std::printf("  EMERGENCY STOP pressed 1 s after F4 FF: %s\n",
                    stopped_ms >= 0 ? qPrintable(QStringLiteral("acted %1 ms later").arg(stopped_ms))
                                    : "did not act before the end");
        return stretch;
    }

    std::optional<Stretch> fire_during_reload()
    {
        if (!show_ready(false))
            return std::nullopt;
        bool played = false, reloading = false;
        int peer = -1;
        Stretch stretch = measure(seconds, [&]() {
            if (peer < 0) {
                peer = send_once(QByteArray("\xF4\xFF"));
            } else if (!reloading && status_text().contains(QLatin1String("TCP updata file."))) {
                reloading = true;   // the reload has begun: the panel's READY+FIRE now
                simulator->setKeyWord(kPyroArm | kDmxArm | kReady | kFire);
            }
            played |= play_video_flag == 2;
        });
        ::close(peer);
        std::printf("  READY+FIRE just after the reload began (%s): %s\n", reloading ? "seen" : "not seen",
                    played ? "a show played" : "no show played");
        return stretch;
    }

    /** The show playing beside long jobs of other keys, each holding its worker until the road's end. */
    std::optional<Stretch> beside_long_jobs()
    {
        if (!show_ready(true))
            return std::nullopt;
        std::vector<JobKey> keys;
        for (int job = 0; job < kLongJobs; ++job) {
            keys.emplace_back(QStringLiteral("long job %1").arg(job));
            loop_jobs().run(keys.back(), [](const JobStop &stop) {
                while (!stop.requested())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }, [] {});
        }
        Stretch stretch = measure(seconds);
        for (const JobKey &key : keys)
            loop_jobs().drop(key);
        return stretch;
    }

    void print(const Stretch &stretch) const
    {
        const Spread wall = spread_of(stretch.run.pass_wall_us);
        const Spread cpu = spread_of(stretch.run.pass_cpu_us);
        const Spread period = spread_of(stretch.run.period_busy_us);
        std::printf("  %.1f s: %zu passes of %.0f due; longest pass %.1f ms (CPU %.1f ms), median %.2f ms; longest "
                    "paint %.1f ms; most work in a 10 ms period %.1f ms; longest DMX gap %lld ms; log grew by %lld bytes "
                    "(%.0f bytes/s)\n",
                    stretch.run.seconds, stretch.run.pass_wall_us.size(), stretch.run.seconds * 100, wall.max / 1000,
                    cpu.max / 1000, wall.median / 1000, spread_of(stretch.run.paint_wall_us).max / 1000,
                    period.max / 1000, stretch.dmx_gap_ms, stretch.log_bytes,
                    double(stretch.log_bytes) / std::max(0.001, stretch.run.seconds));
        for (size_t i = 0; i < std::min<size_t>(3, stretch.run.longest.size()); ++i) {
            const LongPass &pass = stretch.run.longest.at(i);
            std::printf("    long pass %.1f ms (CPU %.1f ms) at %.1f s: %s\n", pass.wall_us / 1000, pass.cpu_us / 1000,
                        pass.at_s, qPrintable(pass.note));
            for (const QString &line : pass.log.mid(0, 3))
                std::printf("      log: %s\n", qPrintable(line.left(160)));
        }
    }

    QString road;
    double seconds;
    qint64 made_ms;
    qint64 show_zero_ms = -1;   // board clock at the show's 0, once it plays
};

/** The log as the program keeps it (main() installs it first), the benchmark's own handler after it. */
std::optional<DebugLog> program_log;

int run_road(int argc, char **argv, const QString &road, const QString &show_folder, const QString &pictures,
             double seconds)
{
    qint64 made_ms = 0;
    return with_window(
        argc, argv, "03,80",   // modules on the air, as the loop benchmark has them: the show's fires reach theirs
        [&](const QString &root) {
            program_log.emplace(root + QStringLiteral("/Tessaron2.log"));
            program_log->install();
            if (!prepare_root(root, show_folder, pictures, road))
                return false;
            made_ms = board_clock().nowMs();
            return true;
        },
        [&] {
            custom_id = kModuleId;
            const int result = RoadRun(road, seconds, made_ms).run();
            return result;
        });
}

// --- the whole run ------------------------------------------------------------------------------------

struct Result {
    QString road;
    double pass_ms = 0, cpu_ms = 0;
    qint64 gap_ms = 0, first_frame_ms = 0, start_gap_ms = 0;
    double log_bytes_per_s = 0;
    double fire_late_p99_ms = -1, fire_late_max_ms = -1;   // -1: the show did not play
    int blocks_late = -1;
};

std::optional<Result> parse_result(const QByteArray &output)
{
    for (const QByteArray &line : output.split('\n')) {
        if (!line.startsWith("result "))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 11)
            return std::nullopt;
        return Result{QString::fromUtf8(fields.at(1)), fields.at(2).toDouble(), fields.at(3).toDouble(),
                      fields.at(4).toLongLong(), fields.at(5).toLongLong(), fields.at(6).toLongLong(),
                      fields.at(7).toDouble(), fields.at(8).toDouble(), fields.at(9).toDouble(), fields.at(10).toInt()};
    }
    return std::nullopt;
}

/** The road run in a process of its own; its result, none when it gave none. */
std::optional<Result> run_road_process(const Road &road, const QString &show_folder, const QString &pictures, double seconds)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setReadChannel(QProcess::StandardOutput);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--road=") + QLatin1String(road.name), QStringLiteral("--show=") + show_folder,
                 QStringLiteral("--pictures=") + pictures, QStringLiteral("--seconds=") + QString::number(seconds)});
    if (!child.waitForFinished(int(seconds * 1000) + 300000))
        child.kill();
    const QByteArray output = child.readAllStandardOutput();
    std::fputs(output.constData(), stdout);
    const std::optional<Result> result = parse_result(output);
    if (!result)
        std::printf("%s: no result (exit %d)\n%s\n", road.name, child.exitCode(),
                    child.readAllStandardError().right(2000).constData());
    std::printf("\n");
    std::fflush(stdout);
    return result;
}

QByteArray load_average()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("unknown");
}

void print_result(const char *name, const Result &r)
{
    std::printf("%-22s %9.1f ms %9.1f ms %11lld ms %11lld ms %13lld ms %12.0f", name, r.pass_ms, r.cpu_ms, r.gap_ms,
                r.first_frame_ms, r.start_gap_ms, r.log_bytes_per_s);
    if (r.blocks_late >= 0)
        std::printf(" %9.0f ms %9.0f ms %11d", r.fire_late_p99_ms, r.fire_late_max_ms, r.blocks_late);
    std::printf("\n");
}

/** x of a road beside y of its floor, as a ratio. */
double ratio(double x, double y)
{
    return x / std::max(1.0, y);
}

int run_all(int argc, char **argv, double seconds)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir show_folder;
    if (!run_show_builder(QStringLiteral(HOUR_SHOW_BUILDER), show_folder.path(), {kShowName}))
        return 1;
    QTemporaryDir pictures;
    QProcess script;
    script.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(SOURCE_ROOT "/controller/tests/fixtures/archives/make_large_pictures.py"), pictures.path()});
    if (!script.waitForFinished(120000) || script.exitCode() != 0) {
        std::fprintf(stderr, "the large pictures were not made\n");
        return 1;
    }
    QProcess uptime;
    uptime.start(QStringLiteral("uptime"), QStringList());
    uptime.waitForFinished(5000);
    std::printf("%sload average at the start: %s\n%.0f s a road, each in a process of its own after a floor of its own\n\n",
                uptime.readAllStandardOutput().constData(), load_average().constData(), seconds);
    std::fflush(stdout);

    // Each road beside the floor run just before it.
    std::vector<std::pair<Result, Result>> pairs;
    for (const Road &road : kRoads) {
        if (qstrcmp(road.name, "alone") == 0)
            continue;
        const std::optional<Result> floor = run_road_process(kRoads[0], show_folder.path(), pictures.path(), seconds);
        const std::optional<Result> result = run_road_process(road, show_folder.path(), pictures.path(), seconds);
        if (floor && result)
            pairs.emplace_back(*floor, *result);
    }
    if (pairs.empty())
        return 1;
    std::printf("load average at the end: %s\n", load_average().constData());
    std::printf("%-22s %12s %12s %14s %14s %16s %12s %12s %12s %11s\n", "road", "longest pass", "(CPU)",
                "longest DMX gap", "first DMX at", "then a DMX gap", "log bytes/s", "fire p99", "fire max", "late blocks");
    for (const auto &[floor, r] : pairs) {
        print_result("  its floor (alone)", floor);
        print_result(qPrintable(r.road), r);
        std::printf("%-22s %11.1fx %11.1fx %13.1fx %13.1fx %15.1fx %11.1fx", "  against the floor", ratio(r.pass_ms, floor.pass_ms),
                    r.cpu_ms / std::max(0.01, floor.cpu_ms), ratio(r.gap_ms, floor.gap_ms),
                    ratio(r.first_frame_ms, floor.first_frame_ms), ratio(r.start_gap_ms, floor.start_gap_ms),
                    ratio(r.log_bytes_per_s, floor.log_bytes_per_s));
        if (r.blocks_late >= 0 && floor.blocks_late >= 0)
            std::printf(" %11.1fx %11.1fx %+11d", ratio(r.fire_late_p99_ms, floor.fire_late_p99_ms),
                        ratio(r.fire_late_max_ms, floor.fire_late_max_ms), r.blocks_late - floor.blocks_late);
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(keep_log_lines);
    const QString seconds_text = argument(argc, argv, "seconds");
    const double seconds = seconds_text.isEmpty() ? 6 : std::max(1.0, seconds_text.toDouble());
    const QString road = argument(argc, argv, "road");
    if (road.isEmpty())
        return run_all(argc, argv, seconds);
    return run_road(argc, argv, road, argument(argc, argv, "show"), argument(argc, argv, "pictures"), seconds);
}
