// The controller's end of the TCP link over real TCP on 127.0.0.1: one table of messages on the
// home and autofire pages with their status texts, replies, shell commands and files; the pause and
// stop rules of the link's own play command; the program install; the listening address; client
// mode against a server of the test.

#include "bytesread.h"
#include "commandflood.h"
#include "filebytes.h"
#include "sidejobs.h"
#include "filehandles.h"
#include "heldscript.h"
#include "showfixture.h"

#include "hw/commandrunner.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"
#include "files/program_update.h"
#include "hw/dataroot.h"
#include "libraryroot.h"
#include "signing.h"
#include "show/audio_output.h"
#include "app/configfile.h"
#include "app/loopjobs.h"
#include "show/showtime.h"

#include "link/command_port.h"
#include "timefactor.h"
#include "waitfor.h"

#include <algorithm>
#include <QRandomGenerator>
#include <QSlider>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kListScript = QStringLiteral(SOURCE_ROOT "/tools/sample_root/autofire/readfilename");
const QByteArray kElf = QByteArray("\x7F" "ELF\x02\x01\x01", 7) + QByteArray(500, '\x5A');

/** Which file the path names: a whole-file save puts a new one in its place. */
ino_t inode_of(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

int received_messages()
{
    return int(std::count_if(logged_lines().cbegin(), logged_lines().cend(),
                             [](const QString &line) { return line.startsWith(QLatin1String("rev: ")); }));
}

} // namespace

class TestTcpLink : public QObject
{
    Q_OBJECT
    ShowFixture f;
    QTcpSocket editor;

    QTcpServer *server() const { return f.window->findChild<QTcpServer *>(); }

    /** Connects the test's socket to the window's server, as the editor does. */
    void connect_editor()
    {
        QVERIFY(server() && server()->isListening());
        connect_peer(editor);
    }

    /** Sends one message and waits until the window has read it. */
    void send(const QByteArray &message)
    {
        const int before = received_messages();
        editor.write(message);
        QVERIFY(editor.waitForBytesWritten(5000));
        WAIT_COMPARE(received_messages(), before + 1);
    }

    /** Connects peer to the window's server and waits until the server has taken it. */
    void connect_peer(QTcpSocket &peer)
    {
        const QRegularExpression handled(QStringLiteral("^info="));
        const auto count = [&] { return logged_lines().filter(handled).size(); };
        const int before = count();
        peer.connectToHost(QHostAddress::LocalHost, server()->serverPort());
        QVERIFY(peer.waitForConnected(5000));
        WAIT_COMPARE(count(), before + 1);
    }

    QStringList commands() const
    {
        const QByteArray log = file_bytes_or_missing(CommandRunner::logPath());
        return log == "<missing>" ? QStringList() : QString::fromUtf8(log).split('\n', Qt::SkipEmptyParts);
    }

    /** The sample root's show list script in the show folder. */
    static void install_list_script()
    {
        QFile::remove(korval_path("autofire/readfilename"));
        QVERIFY(QFile::copy(kListScript, korval_path("autofire/readfilename")));
        QFile::setPermissions(korval_path("autofire/readfilename"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void load_demo(bool ready)
    {
        pyroarm_key_flag = dmxarm_key_flag = ready;
        f.install(QStringLiteral("demo"), QStringLiteral("demo"));
        f.select(QStringLiteral("demo"));
        QCOMPARE(safe_ch_key_flag, ready);
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void init()
    {
        tcp_mode = QStringLiteral("server");
        volume = 50;
        QFile::remove(korval_path("config"));
        f.init();
        QFile::remove(CommandRunner::logPath());
        connect_editor();
        logged_lines().clear();
    }
    void cleanup()
    {
        editor.abort();
        f.cleanup();
        tcp_heartbeat_ms = tcp_watchdog_ms = 60000;
    }

    void messages_data()
    {
        QTest::addColumn<bool>("autofirePage");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("source");          // auto_fire_mode
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("status");      // empty: no status line
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("playState");       // play_video_flag afterwards
        QTest::addColumn<int>("volumeAfter");

        const QStringList none;
        const QStringList amixer{"amixer -c 0 sset Headphone,0 100% unmute", "sync"};
        QTest::newRow("heartbeat echoed") << false << false << 1 << QByteArray("heartbeat") << "" << QByteArray("heartbeat") << none << 1 << 50;
        QTest::newRow("heartbeat with line feed") << false << false << 1 << QByteArray("heartbeat\n") << "" << QByteArray() << none << 1 << 50;
        QTest::newRow("heartbeat in capitals") << false << false << 1 << QByteArray("HEARTBEAT") << "" << QByteArray() << none << 1 << 50;
        QTest::newRow("ok") << true << true << 1 << QByteArray("ok") << "" << QByteArray() << none << 1 << 50;
        QTest::newRow("respond") << true << true << 1 << QByteArray("respond") << "" << QByteArray() << none << 1 << 50;
        QTest::newRow("close") << true << true << 1 << QByteArray("close") << "" << QByteArray() << none << 1 << 50;
        QTest::newRow("heartbeat and reload in one read") << false << false << 1 << QByteArray("heartbeat\xF4\xFF") << "" << QByteArray() << none << 1 << 50;
        QTest::newRow("text that is no command") << true << true << 1 << QByteArray("hello") << "" << QByteArray() << none << 1 << 50;
        QTest::newRow("reboot on the home page") << false << false << 1 << QByteArray("\xF7\xFF") << "TCP reboot system." << QByteArray() << QStringList{"reboot"} << 1 << 50;
        QTest::newRow("reboot with a tail") << true << true << 1 << QByteArray("\xF7\xFF\x01") << "TCP reboot system." << QByteArray() << QStringList{"reboot"} << 1 << 50;
        QTest::newRow("F7 alone on the home page") << false << false << 1 << QByteArray("\xF7") << "Open Auto Fire first!" << QByteArray() << none << 1 << 50;
        QTest::newRow("F4 alone on the home page") << false << false << 1 << QByteArray("\xF4") << "Open Auto Fire first!" << QByteArray() << none << 1 << 50;
        QTest::newRow("F4 01 on the home page") << false << true << 1 << QByteArray("\xF4\x01") << "Open Auto Fire first!" << QByteArray() << none << 1 << 50;
        QTest::newRow("F4 01 on the autofire page") << true << true << 1 << QByteArray("\xF4\x01") << "Unsupported directive!" << QByteArray() << none << 1 << 50;
        QTest::newRow("F3 on the home page") << false << true << 1 << QByteArray("\xF3\x00") << "Open Auto Fire first!" << QByteArray() << none << 1 << 50;
        QTest::newRow("F3 on the autofire page, not ready") << true << false << 1 << QByteArray("\xF3\x00") << "" << QByteArray() << none << 1 << 50;
        QTest::newRow("stop on the home page") << false << true << 1 << QByteArray("\xF0\xEB") << "Open Auto Fire first!" << QByteArray() << none << 1 << 50;
        QTest::newRow("stop, not ready") << true << false << 1 << QByteArray("\xF0\xEB") << "Not ready" << QByteArray() << none << 1 << 50;
        QTest::newRow("play under MIDI time code") << true << true << 2 << QByteArray("\xF1\xEA\x00\x00\x00\x00", 6) << "MIDI and LTC mode not need pressed!" << QByteArray() << none << 1 << 50;
        QTest::newRow("play under LTC") << true << true << 3 << QByteArray("\xF2\xEC") << "MIDI and LTC mode not need pressed!" << QByteArray() << none << 1 << 50;
        QTest::newRow("play from 1000 ms") << true << true << 1 << QByteArray("\xF1\xEA\x00\x00\x03\xE8", 6) << "" << QByteArray() << none << 2 << 50;
        QTest::newRow("play without its position") << true << true << 1 << QByteArray("\xF1\xEA\x00\x00", 4) << "Unsupported directive!" << QByteArray() << none << 1 << 50;
        QTest::newRow("pause before any play") << true << true << 1 << QByteArray("\xF2\xEC") << "" << QByteArray() << none << 1 << 50;
        QTest::newRow("volume 100") << true << true << 1 << QByteArray("\xFA\x64") << "TCP change volume to 100%" << QByteArray() << amixer << 1 << 100;
        QTest::newRow("volume 101") << true << true << 1 << QByteArray("\xFA\x65") << "Volume:[0,100]" << QByteArray() << none << 1 << 50;
        QTest::newRow("volume on the home page") << false << true << 1 << QByteArray("\xFA\x10") << "Open Auto Fire first!" << QByteArray() << none << 1 << 50;
        QTest::newRow("unknown byte command") << true << true << 1 << QByteArray("\xFF\xFF\xFF") << "Unsupported directive!" << QByteArray() << none << 1 << 50;
        QTest::newRow("bytes below F0") << true << true << 1 << QByteArray("\xEF\xFF\x01") << "" << QByteArray() << none << 1 << 50;
    }
    void messages()
    {
        QFETCH(bool, autofirePage);
        QFETCH(bool, ready);
        QFETCH(int, source);
        QFETCH(QByteArray, message);
        QFETCH(QString, status);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, commands);
        QFETCH(int, playState);
        QFETCH(int, volumeAfter);
        load_demo(ready);
        auto_fire_mode = source;
        f.window->show_page(autofirePage ? MainWindow::PageAutoFire : MainWindow::PageHome);
        WAIT_VERIFY(writes_settled());
        QFile::remove(CommandRunner::logPath());
        logged_lines().clear();

        send(message);
        QCOMPARE(f.statusLines(), status.isEmpty() ? QStringList() : QStringList{status});
        WAIT_VERIFY(editor.bytesAvailable() >= reply.size());
        QCOMPARE(editor.readAll(), reply);
        // The mixer and the settings file's sync follow beside the loop, each in its own time.
        const auto sorted = [](QStringList lines) {
            lines.sort();
            return lines;
        };
        WAIT_COMPARE(sorted(this->commands()), sorted(commands));
        QCOMPARE(play_video_flag, playState);
        QCOMPARE(volume, volumeAfter);
        if (playState == 2)   // from 1000 ms on, the main loop running meanwhile
            QVERIFY2(show_time().clock() >= 1000 && show_time().clock() < 1500, qPrintable(QString::number(show_time().clock())));
        if (volumeAfter != 50)
            QVERIFY(file_bytes_or_missing(korval_path("config")).contains("volume=100\n"));
        QCOMPARE(editor.state(), QAbstractSocket::ConnectedState);
    }

    // Four peers set the volume over the link, then the operator changes a setting by touch before
    // the link's last write is due: the file, which one writer writes beside the loop, ends as the
    // settings stand in memory, the touch's change and the link's volume both in it.
    void settingsFileEndsAsTheSettingsStand()
    {
        load_demo(true);
        auto_fire_mode = 1;
        f.window->show_page(MainWindow::PageAutoFire);
        del_confirm = false;
        const QRegularExpression obeyed(QStringLiteral("^info: TCP change volume to 80%"));
        {
            Flood flood(server()->serverPort(), 4, {QByteArray("\xFA\x50")}, 1000);
            WAIT_VERIFY(logged_lines().filter(obeyed).size() >= 20);
        }
        // What the peers sent is read once the port has closed their connections; the editor's stays.
        WAIT_COMPARE(qobject_cast<CommandServer *>(server())->held_connections(), 1);
        QCOMPARE(volume, 0x50);

        f.click("pushButton_back");
        f.click("pushButton_main_settings");
        QCOMPARE(f.window->findChild<QStackedWidget *>("stackedWidget")->currentIndex(), int(MainWindow::PageSettings));
        f.click("checkBox_del_confirm");
        QVERIFY(del_confirm);
        WAIT_VERIFY(!loop_jobs().busy(ConfigJob));
        const QByteArray written = file_bytes_or_missing(korval_path("config"));
        QCOMPARE(written, config_text());
        QVERIFY(written.contains("\ndel_confirm=true\n") && written.contains("\nvolume=80\n"));
    }

    // One peer floods the link with volume changes and clears of the scenes, each a file written
    // (the libraries are left, which the later tests read): whoever wrote them, the files go to the
    // disk by "sync" at most once a second in all, so no more of them fit in the time it took.
    void syncAtMostOnceASecondUnderAFlood()
    {
        load_demo(true);
        auto_fire_mode = 1;
        f.window->show_page(MainWindow::PageAutoFire);
        settle_writes();
        QFile::remove(CommandRunner::logPath());
        QElapsedTimer took;
        took.start();
        {
            const QVector<QByteArray> messages{QByteArray("\xFA\x50"), QByteArray("\xF6\x00", 2), QByteArray("\xFA\x40")};
            Flood flood(server()->serverPort(), 1, messages, 1000);
            WAIT_VERIFY(took.elapsed() >= 3000 && logged_lines().filter("TCP change volume").size() >= 20);
        }
        settle_writes();
        const qint64 tookMs = took.elapsed();
        const int syncs = commands().count(QStringLiteral("sync"));
        QVERIFY2(syncs >= 1 && syncs <= tookMs / 1000 + 1, qPrintable(QStringLiteral("%1 syncs in %2 ms").arg(syncs).arg(tookMs)));
    }

    void quitClosesTheConnectionAndFreesIt()
    {
        const int before = server()->findChildren<QTcpSocket *>().size();
        QCOMPARE(before, 1);
        send("quit");
        WAIT_COMPARE(editor.state(), QAbstractSocket::UnconnectedState);
        WAIT_COMPARE(server()->findChildren<QTcpSocket *>().size(), 0);

        // A peer that closes its end is freed as well.
        connect_editor();
        QCOMPARE(server()->findChildren<QTcpSocket *>().size(), 1);
        editor.disconnectFromHost();
        WAIT_COMPARE(server()->findChildren<QTcpSocket *>().size(), 0);
        QVERIFY(f.wasLogged(QStringLiteral("onServerDisconnected")));
    }

    void peersAreBounded_data()
    {
        QTest::addColumn<int>("others");          // connections held beside the editor's before the peer's
        QTest::addColumn<QByteArray>("message");  // what the peer sends; empty: it stays silent
        QTest::addColumn<int>("heartbeatMs");     // the window's heartbeat: a connection silent for two is closed
        QTest::addColumn<QString>("logged");      // the log line that follows (a regular expression)
        QTest::addColumn<QString>("status");      // the status line that follows; empty: none
        QTest::addColumn<bool>("closed");         // the controller closes the peer's connection

        const QByteArray reboot("\xF7\xFF");
        const QString peer = QStringLiteral(R"(127\.0\.0\.1:\d+)");
        QTest::newRow("fourth connection held") << 2 << QByteArray("heartbeat") << 60000 << R"(^rev: "heartbeat"$)" << "" << false;
        QTest::newRow("fifth connection takes the place of the longest without a message")
            << 3 << QByteArray("heartbeat") << 60000 << R"(^rev: "heartbeat"$)" << "" << false;
        QTest::newRow("1024 bytes are a command, logged by their head") << 0 << reboot + QByteArray(1022, 'x') << 60000
                                                         << R"(^rev: "\\xF7\\xFFx{30}" \.\.\. 1024 bytes$)" << "TCP reboot system." << false;
        QTest::newRow("1025 bytes are none") << 0 << reboot + QByteArray(1023, 'x') << 60000
                                             << "^dropped a message of 1025 bytes from " + peer + ": longer than 1024$" << "" << false;
        QTest::newRow("60000 bytes are none") << 0 << reboot + QByteArray(59998, 'x') << 60000
                                              << "^dropped a message of 60000 bytes from " + peer + ": longer than 1024$" << "" << false;
        QTest::newRow("silent connection closed") << 0 << QByteArray() << 500
                                                  << "^closing " + peer + ": no message for 1000 ms$" << "" << true;
    }
    void peersAreBounded()
    {
        QFETCH(int, others);
        QFETCH(QByteArray, message);
        QFETCH(int, heartbeatMs);
        QFETCH(QString, logged);
        QFETCH(QString, status);
        QFETCH(bool, closed);
        if (heartbeatMs != tcp_heartbeat_ms) {
            editor.abort();
            f.cleanup();
            tcp_heartbeat_ms = heartbeatMs;
            f.init();
            connect_editor();
        }
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < others; ++i) {
            held.push_back(std::make_unique<QTcpSocket>());
            connect_peer(*held.back());
        }
        send("ok");   // the editor's connection has a message, the others none
        logged_lines().clear();
        QFile::remove(CommandRunner::logPath());
        QTcpSocket peer;
        connect_peer(peer);

        peer.write(message);
        const QRegularExpression expected(logged);
        const auto followed = [&] { return logged_lines().indexOf(expected) >= 0; };
        // The editor talks meanwhile: its connection is never silent for long.
        QTimer talk;
        connect(&talk, &QTimer::timeout, &editor, [this] { editor.write("ok"); });
        talk.start(100);
        WAIT_VERIFY(followed());
        talk.stop();
        QVERIFY2(followed(), qPrintable(logged_lines().join('\n')));
        if (others + 2 > TCP_CONNECTIONS_MAX) {   // one of the others, which sent no message, makes room
            const QString address = QStringLiteral(R"(127\.0\.0\.1:\d+)");
            QCOMPARE(logged_lines().filter(QRegularExpression("^closing " + address + ": no message for \\d+ ms, 4 connections held, "
                                                             + address + " takes its place$")).size(), 1);
            const auto closed_others = [&] {
                return std::count_if(held.cbegin(), held.cend(), [](const std::unique_ptr<QTcpSocket> &other) {
                    return other->state() == QAbstractSocket::UnconnectedState;
                });
            };
            WAIT_COMPARE(closed_others(), 1L);
        }
        QCOMPARE(f.statusLines(), status.isEmpty() ? QStringList() : QStringList{status});
        QCOMPARE(commands().contains("reboot"), !status.isEmpty());
        QCOMPARE(editor.state(), QAbstractSocket::ConnectedState);
        for (const QString &line : qAsConst(logged_lines()))
            QVERIFY2(line.size() < 200, qPrintable(line.left(200)));
        if (closed) {
            WAIT_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
            if (held.empty())
                return;
            // A place set free is taken again.
            held.front()->disconnectFromHost();
            WAIT_VERIFY(f.wasLogged("onServerDisconnected"));
            connect_peer(peer);
        }
        // The connection reads the peer's next message as a command.
        editor.readAll();
        peer.readAll();
        peer.write("heartbeat");
        WAIT_COMPARE(peer.bytesAvailable(), qint64(9));
        QCOMPARE(peer.readAll(), QByteArray("heartbeat"));
    }

    void acceptWithoutFileHandlesPausesAndRecovers()
    {
        QTcpSocket peer;
        {
            settle_side_jobs();
            settle_file_handles();
            FileHandleShortage shortage(1);   // the one for the peer's end; none for the controller's
            peer.connectToHost(QHostAddress::LocalHost, server()->serverPort());
            QVERIFY(peer.waitForConnected(5000));
            const FreedHandleTaker taker;
            WAIT_VERIFY(f.wasLogged("TCP accept failed: Too many open files"));
            QTest::qWait(3 * TCP_ACCEPT_RETRY_MS);   // tried again meanwhile, not logged again
            QCOMPARE(logged_lines().filter("TCP accept failed").size(), 1);
            QVERIFY(!f.wasLogged("info="));
        }
        WAIT_VERIFY(f.wasLogged("TCP accept works again"));
        peer.write("heartbeat");
        WAIT_COMPARE(peer.bytesAvailable(), qint64(9));
    }

    void pauseFollowsOnlyTheLinksOwnPlay()
    {
        load_demo(true);
        send(QByteArray("\xF1\xEA\x00\x00\x00\x00", 6));
        QCOMPARE(play_video_flag, 2);
        QVERIFY(fire_key_flag);
        send("\xF2\xEC");
        QCOMPARE(play_video_flag, 3);
        QVERIFY(!fire_key_flag);
        send("\xF2\xEC");   // pauses again, never resumes
        QCOMPARE(play_video_flag, 3);
        send(QByteArray("\xF1\xEA\x00\x00\x00\x50", 6));
        QCOMPARE(play_video_flag, 2);
        QVERIFY(show_time().clock() >= 80 && show_time().clock() < 500);
        send("\xF0\xEB");
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(show_time().clock(), 0);
        send("\xF2\xEC");   // after the link's stop: nothing
        QCOMPARE(play_video_flag, 1);

        // The player's stop clears only the flag while the show is stopped.
        send("\xF0\xEB");
        QCOMPARE(play_video_flag, 1);
    }

    void positionPastTheEndEndsTheShow()
    {
        load_demo(true);
        logged_lines().clear();
        send(QByteArray("\xF1\xEA\xFF\xFF\xFF\xFF", 6));
        // The show starts at its end, and the next step of the player ends it.
        WAIT_COMPARE(play_video_flag, 1);
        QVERIFY(f.wasLogged(QStringLiteral("play_video_finished")));
        QVERIFY(!f.wasLogged(QStringLiteral("Unsupported")));
    }

    void reloadRefillsListsAndLoadsTheShow()
    {
        install_list_script();
        load_demo(true);
        f.install(QStringLiteral("demo"), QStringLiteral("show2"));
        for (const QString &scene : QDir(f.root.path()).entryList({"sys_*.lib"}))
            QFile::remove(korval_path(scene));
        for (const char *scene : {"sys_dev0.lib", "sys_cue0.lib"})
            QVERIFY(write_file(korval_path(scene), ""));
        f.window->on_pushButton_auto_play_clicked();
        QCOMPARE(play_video_flag, 2);
        f.window->show_page(MainWindow::PageHome);
        logged_lines().clear();
        QFile::remove(CommandRunner::logPath());

        send("\xF4\xFF\x00");
        WAIT_COMPARE(f.statusLines().value(0), QStringLiteral("TCP updata file."));
        QCOMPARE(play_video_flag, 1);   // the server stops a running show first
        // The list scripts run beside the loop; the show is loaded after the second has ended.
        WAIT_VERIFY(f.wasLogged(QStringLiteral("current_node_fire")));
        // Other commands paced beside the loop (a sync) may come among them.
        const QStringList listScripts{korval_path("read_local_sh"), korval_path("autofire/readfilename")};
        QStringList scriptsRun = commands();
        scriptsRun.erase(std::remove_if(scriptsRun.begin(), scriptsRun.end(),
                                        [&](const QString &command) { return !listScripts.contains(command); }),
                         scriptsRun.end());
        QCOMPARE(scriptsRun, listScripts);
        const auto rows = [this](const char *table) {
            QStringList names;
            auto *widget = f.window->findChild<QTableWidget *>(QLatin1String(table));
            for (int row = 0; row < widget->rowCount(); ++row)
                names << widget->item(row, 0)->text();
            return names;
        };
        // The list script of the data root wrote what the tables show.
        QCOMPARE(rows("tableWidget_usb_local_xml"), QStringList({"dev_KORVAL_manufactor.xml", "dev_USER_manufactor.xml"}));
        QCOMPARE(rows("tableWidget_usb_local_scene"), QStringList({"sys_dev0.lib", "sys_cue0.lib"}));
        QCOMPARE(rows("tableWidget_usb_local_fire"), QStringList({"demo.csv", "demo.dot2", "show2.csv", "show2.dot2"}));
        QCOMPARE(autofirelist, (QStringList{"demo", "show2"}));
        QVERIFY(f.wasLogged(QStringLiteral("current_node_fire")));
        QCOMPARE(dot_row > 0, true);
        QVERIFY(autofirelist.contains(f.text("label_play_name")));
    }

    // A reload whose show cannot be played says so in a box that waits for no one, and on the status
    // line and in the log: the loop's passes go on under the box, a later reload starts and says its
    // word in the same box, and OK closes it.
    void reloadErrorBoxWaitsForNoOne()
    {
        install_list_script();
        load_demo(true);
        QVERIFY(write_file(f.show_path("demo", ".dot2"), QByteArray(10, '\x5A')));
        f.leaveBoxesOpen = true;
        const QString error = QStringLiteral("Dot file start error!");

        send("\xF4\xFF");
        WAIT_COMPARE(f.openBoxes().size(), 1);
        QMessageBox *box = f.openBoxes().first();
        QCOMPARE(box->text(), error);
        QVERIFY(box->isModal());
        QCOMPARE(f.statusLines().count(error), 1);
        QVERIFY(f.wasLogged("box: " + error));
        QCOMPARE(dot_row, 0);
        // Each pass counts 10 ms on the loop's own tick.
        const qint64 tickBefore = system_tick;
        WAIT_VERIFY(system_tick >= tickBefore + 100 * 10);

        send("\xF4\xFF");
        WAIT_COMPARE(f.statusLines().count(error), 2);
        QCOMPARE(f.statusLines().count("TCP updata file."), 2);
        QCOMPARE(f.openBoxes(), QList<QMessageBox *>{box});
        QCOMPARE(f.messages, QStringList{error});   // one box was opened

        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QVERIFY(f.openBoxes().isEmpty());
        QVERIFY(f.wasLogged("Ok"));
    }

    // From the reload's arrival until its new list is read and a show selected, the link's play does
    // not play the show the upload replaced; the new one then loads and plays.
    void playWaitsForTheReloadedShow()
    {
        HeldScript listing(korval_path("autofire/readfilename"), kListScript);
        QVERIFY(listing.isPlaced());
        load_demo(true);
        f.install(QStringLiteral("pyroonly"), QStringLiteral("demo"));
        const int newCues = QString::fromUtf8(file_bytes(f.show_path("demo", ".csv"))).trimmed().count('\n');
        QVERIFY(newCues != autofire_cue_list.size());
        const QString refusal = QStringLiteral("Show list reloading, wait");

        send(QByteArray("\xF1\xEA\x00\x00\x00\x00", 6));
        QCOMPARE(play_video_flag, 2);
        // The operator holds the position slider's handle (at the start) when the reload comes.
        auto *slider = f.window->findChild<QSlider *>("horizontalSlider");
        const QPoint handle(slider->height() / 2 + 4, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        QCOMPARE(play_video_flag, 3);
        send("\xF4\xFF");
        QCOMPARE(play_video_flag, 1);   // the server stops the old show at once
        QTest::mouseRelease(slider, Qt::LeftButton, {}, handle);
        WAIT_VERIFY(commands().contains(korval_path("autofire/readfilename")));
        send("\xF2\xEC");   // the link's own play was stopped: nothing to pause
        send(QByteArray("\xF1\xEA\x00\x00\x00\x00", 6));
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(f.statusLines().count(refusal), 1);
        QVERIFY(fire_queue.isEmpty());
        QCOMPARE(autofire_cue_list.size(), 4);   // still the old show's list, not played

        listing.release();
        WAIT_VERIFY(f.wasLogged(QStringLiteral("current_node_fire")));
        QVERIFY(!f.statusLines().contains("Reset first!"));
        // The show is read beside the loop, and a later pass takes it.
        WAIT_COMPARE(autofire_cue_list.size(), newCues);
        send(QByteArray("\xF1\xEA\x00\x00\x00\x00", 6));
        QCOMPARE(play_video_flag, 2);
    }

    void clearEmptiesTheScenes_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QStringList>("librariesLeft");
        QTest::newRow("scenes only") << QByteArray("\xF6\x00") << QStringList{"dev_KORVAL_manufactor.xml", "dev_KORVAL_more.xml", "dev_USER_manufactor.xml"};
        QTest::newRow("F6 alone") << QByteArray("\xF6") << QStringList{"dev_KORVAL_manufactor.xml", "dev_KORVAL_more.xml", "dev_USER_manufactor.xml"};
        QTest::newRow("and the maker libraries") << QByteArray("\xF6\xFA") << QStringList{"dev_USER_manufactor.xml"};
        QTest::newRow("and the user libraries") << QByteArray("\xF6\xFB") << QStringList{"dev_KORVAL_manufactor.xml", "dev_KORVAL_more.xml"};
    }
    void clearEmptiesTheScenes()
    {
        QFETCH(QByteArray, message);
        QFETCH(QStringList, librariesLeft);
        QVERIFY(write_file(korval_path("dev_KORVAL_more.xml"), file_bytes_or_missing(korval_path("dev_KORVAL_manufactor.xml"))));
        QVERIFY(QDir().mkpath(korval_path("dev_USER_folder.xml")));   // a folder is no library file
        const int makerTypes = dev[0].size(), userTypes = dev[1].size();
        QVERIFY(makerTypes > 0 && userTypes > 0);
        dev_super.append(device_super());
        cue[3][1].enable = true;
        cue[3][1].dev_id = {1};
        current_sys_dev_cue_index = 2;
        for (int scene = 0; scene < 4; ++scene)
            QVERIFY(write_file(current_sys_dev_path[scene], "dev_number \t\t\t= 1\n"));
        QFile::remove(CommandRunner::logPath());
        f.window->show_page(MainWindow::PageHome);

        send(message);
        QVERIFY(f.statusLines().isEmpty());
        QVERIFY(dev_super.isEmpty());
        QVERIFY(!cue[3][1].enable);
        QCOMPARE(current_sys_dev_cue_index, 0);
        for (int scene = 0; scene < 4; ++scene) {
            QCOMPARE(file_bytes_or_missing(current_sys_dev_path[scene]), QByteArray("dev_number \t\t\t= 0\n"));
            QCOMPARE(file_bytes_or_missing(current_sys_cue_path[scene]), QByteArray());
        }
        QCOMPARE(QDir(f.root.path()).entryList({"dev_*.xml"}, QDir::Files, QDir::Name), librariesLeft);
        QVERIFY(QFileInfo(korval_path("dev_USER_folder.xml")).isDir());
        QCOMPARE(dev[0].isEmpty(), message == "\xF6\xFA");
        QCOMPARE(dev[1].isEmpty(), message == "\xF6\xFB");
        WAIT_VERIFY(writes_settled());
        QStringList ran = commands();   // the writers' and the removal's, no shell
        ran.removeDuplicates();
        QCOMPARE(ran, QStringList{"sync"});

        // Cleared again, the empty scenes are not written again (a save puts a new file in place).
        QStringList sceneFiles;
        for (int scene = 0; scene < 4; ++scene)
            sceneFiles << current_sys_dev_path[scene] << current_sys_cue_path[scene];
        QVector<ino_t> before;
        for (const QString &path : qAsConst(sceneFiles))
            before << inode_of(path);
        send(message);
        QVERIFY(f.statusLines().isEmpty());
        for (int i = 0; i < sceneFiles.size(); ++i)
            QVERIFY2(inode_of(sceneFiles.at(i)) == before.at(i), qPrintable(sceneFiles.at(i)));

        QFile::remove(korval_path("dev_KORVAL_more.xml"));
        QDir(korval_path("dev_USER_folder.xml")).removeRecursively();
        QVERIFY(install_device_libraries(f.root.path()));
    }

    /** A program as large as an install may be, sparse (its bytes cost the test nothing to write,
     *  the controller all to read), signed with the update key; the old program at Tessaron2. */
    void upload_large_signed_program()
    {
        const QString uploaded = korval_path("Tessaron2_ftp");
        QVERIFY(write_file(korval_path("Tessaron2"), "old program"));
        QVERIFY(signing::make_key_pair(f.root.filePath("maker.pem"), korval_path("update_key.pem")));
        QFile file(uploaded);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(kElf) == kElf.size());
        QVERIFY(file.resize(UPDATE_SIZE_MAX - 1));
        file.close();
        QVERIFY(signing::sign(f.root.filePath("maker.pem"), uploaded));
        f.window->show_page(MainWindow::PageHome);
        WAIT_VERIFY(writes_settled());
        QFile::remove(CommandRunner::logPath());
    }

    /** F5 AA, and until the install has begun to read the program beside the loop. */
    void start_install()
    {
        const qint64 before = bytes_read_by_this_process();
        send("\xF5\xAA");
        WAIT_VERIFY(bytes_read_by_this_process() - before >= (16 << 20));
    }

    // The window closes while the program is read and checked: the install is told to stop and
    // ends within the quit's bound, having written nothing, and no reboot follows.
    void quittingStopsAnInstallUnderWay()
    {
        upload_large_signed_program();
        start_install();
        f.window.reset();
        QCOMPARE(logged_lines().filter(QRegularExpression("^jobs beside the loop still running")), QStringList());
        QCOMPARE(file_bytes_or_missing(korval_path("Tessaron2")), QByteArray("old program"));
        QVERIFY(f.statusLines().isEmpty());
        QVERIFY(!commands().contains("reboot"));
    }

    // F5 AA again while the program is read and checked: the install asked meanwhile follows the
    // one that installs (its files unchanged, it reads nothing), and the board reboots once, after
    // it. A later F5 AA is answered once.
    void installAskedDuringAnInstallFollowsIt()
    {
        upload_large_signed_program();
        start_install();
        send("\xF5\xAA");
        const QString installed = QStringLiteral("TCP updata program,restart later.");
        WAIT_COMPARE(f.statusLines().count(installed), 2);
        WAIT_COMPARE(commands(), (QStringList{"sync", "reboot"}));
        QCOMPARE(logged_lines().filter(QRegularExpression("^program not installed")), QStringList());

        QVERIFY(write_file(korval_path("Tessaron2_ftp"), kElf + "unsigned"));
        send("\xF5\xAA");
        WAIT_VERIFY(f.statusLines().contains("Update file not signed") && !loop_jobs().busy(ProgramInstallJob));
        QCOMPARE(f.statusLines().count("Update file not signed"), 1);
        QCOMPARE(logged_lines().filter(QRegularExpression("^program not installed")).size(), 1);
        QCOMPARE(commands(), (QStringList{"sync", "reboot"}));
    }

    void programInstall_data()
    {
        QTest::addColumn<QString>("upload");      // what lies at Tessaron2_ftp
        QTest::addColumn<QString>("signature");   // beside it: "update key", "other key", "none"
        QTest::addColumn<QString>("status");      // empty: installed
        QTest::addColumn<bool>("linked");         // the old program's name links to a file outside the root
        const QString notSigned = QStringLiteral("Update file not signed");
        const QString noProgram = QStringLiteral("No valid program file, not installed!");
        QTest::newRow("signed program") << "elf" << "update key" << "" << false;
        QTest::newRow("unsigned program") << "elf" << "none" << notSigned << false;
        QTest::newRow("signed with another key") << "elf" << "other key" << notSigned << false;
        QTest::newRow("changed after signing") << "changed elf" << "update key" << notSigned << false;
        QTest::newRow("no update key") << "elf" << "update key, no key on the controller" << notSigned << false;
        QTest::newRow("no file") << "none" << "none" << noProgram << false;
        QTest::newRow("empty file") << "empty" << "none" << noProgram << false;
        QTest::newRow("signed script") << "script" << "update key" << noProgram << false;
        QTest::newRow("folder") << "folder" << "none" << noProgram << false;
        QTest::newRow("link to a signed program") << "link" << "update key" << noProgram << false;
        QTest::newRow("signed program, old one a link out of the root") << "elf" << "update key" << "" << true;
    }
    void programInstall()
    {
        QFETCH(QString, upload);
        QFETCH(QString, signature);
        QFETCH(QString, status);
        QFETCH(bool, linked);
        const QString uploaded = korval_path("Tessaron2_ftp");
        const QString program = korval_path("Tessaron2");
        const QString elsewhere = korval_path("other_program");
        const QString updateKey = korval_path("update_key.pem");
        for (const QString &path : {uploaded, uploaded + ".sig", elsewhere, elsewhere + ".sig", updateKey})
            QFile::remove(path);
        QDir(uploaded).removeRecursively();
        QFile::remove(program);
        QTemporaryDir outside;
        const QString outsideFile = outside.filePath("system_file");
        if (linked) {
            QVERIFY(write_file(outsideFile, "old program"));
            QVERIFY(QFile::link(outsideFile, program));
        } else {
            QVERIFY(write_file(program, "old program"));
        }
        QVERIFY(signing::make_key_pair(f.root.filePath("maker.pem"), updateKey));
        QVERIFY(signing::make_key_pair(f.root.filePath("other.pem"), f.root.filePath("other_public.pem")));
        const QString signer = f.root.filePath(signature == "other key" ? "other.pem" : "maker.pem");
        QString signedFile = uploaded;
        if (upload == "elf" || upload == "changed elf")
            QVERIFY(write_file(uploaded, kElf));
        else if (upload == "empty")
            QVERIFY(write_file(uploaded, ""));
        else if (upload == "script")
            QVERIFY(write_file(uploaded, "#!/bin/sh\nrm -rf /\n"));
        else if (upload == "folder")
            QVERIFY(QDir().mkpath(uploaded));
        else if (upload == "link") {
            QVERIFY(write_file(elsewhere, kElf));
            QVERIFY(QFile::link(elsewhere, uploaded));
            signedFile = elsewhere;
            QVERIFY(signing::sign(signer, elsewhere));
            QVERIFY(QFile::copy(elsewhere + ".sig", uploaded + ".sig"));
        }
        if (signature != "none" && upload != "link")
            QVERIFY(signing::sign(signer, signedFile));
        if (upload == "changed elf") {
            QFile program(uploaded);
            QVERIFY(program.open(QIODevice::Append));
            program.write("!");
        }
        if (signature.endsWith("no key on the controller"))
            QVERIFY(QFile::remove(updateKey));
        f.window->show_page(MainWindow::PageHome);
        WAIT_VERIFY(writes_settled());
        QFile::remove(CommandRunner::logPath());
        send("\xF5\xAA");
        // Read and checked beside the loop; the outcome follows on a later pass.
        WAIT_COMPARE(f.statusLines().size(), 1);
        if (status.isEmpty()) {
            QCOMPARE(f.statusLines(), QStringList{"TCP updata program,restart later."});
            QCOMPARE(file_bytes_or_missing(program), kElf);
            QVERIFY(QFileInfo(program).isExecutable());
            QVERIFY(!QFileInfo(program).isSymLink());   // the link was replaced, not written through
            QCOMPARE(commands(), (QStringList{"sync", "reboot"}));
        } else {
            QCOMPARE(f.statusLines(), QStringList{status});
            QCOMPARE(file_bytes_or_missing(program), QByteArray("old program"));
            QVERIFY(commands().isEmpty());
        }
        if (linked)
            QCOMPARE(file_bytes_or_missing(outsideFile), QByteArray("old program"));
        // No temporary copy is left beside the program.
        QStringList beside = QDir(f.root.path()).entryList({"*Tessaron2*"}, QDir::AllEntries | QDir::Hidden);
        beside.removeAll("Tessaron2");
        beside.removeAll("Tessaron2_ftp");
        beside.removeAll("Tessaron2_ftp.sig");
        QCOMPARE(beside, QStringList());
    }

    void randomBytesChangeNothingUnsafe()
    {
        load_demo(true);
        QRandomGenerator random(18);
        for (int i = 0; i < 100; ++i) {
            QByteArray message(1 + int(random.bounded(12)), Qt::Uninitialized);
            for (char &byte : message)
                byte = char(random.bounded(256));
            // Reboot, reload, install and clear have rows of their own.
            const u8 first = u8(message.at(0));
            if (first == 0xF7 || first == 0xF4 || first == 0xF5 || first == 0xF6)
                message[0] = char(0xF9);
            send(message);
        }
        QCOMPARE(editor.state(), QAbstractSocket::ConnectedState);
        QVERIFY(!commands().contains("reboot"));
    }

    void clientMode()
    {
        // The controller connects to a server on the PC and keeps it alive with its own heartbeat,
        // which this server echoes while echo is set.
        QTcpServer pc;
        QVERIFY(pc.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> links;
        QByteArray heard;
        bool echo = true;
        int echoes = 0;
        connect(&pc, &QTcpServer::newConnection, &pc, [&] {
            QTcpSocket *link = pc.nextPendingConnection();
            links << link;
            connect(link, &QTcpSocket::readyRead, link, [&, link] {
                const QByteArray bytes = link->readAll();
                heard += bytes;
                if (echo && bytes.contains("heartbeat")) {
                    link->write("heartbeat");
                    ++echoes;
                }
            });
        });
        const auto heardHeartbeats = [&] { return int(heard.count("heartbeat")); };
        const auto readMessages = [] { return logged_lines().filter(QRegularExpression(QStringLiteral("^rev: "))); };
        const auto readHeartbeats = [&] { return int(readMessages().join(QString()).count(QLatin1String("heartbeat"))); };
        const auto broken = [this] { return int(f.statusLines().count("Connect broken!")); };
        editor.abort();
        f.cleanup();
        f.board.setUp();
        tcp_mode = QStringLiteral("client");
        server_ip = QStringLiteral("127.0.0.1");
        server_port = pc.serverPort();
        // The heartbeat and the watchdog count the program's own time.
        const int heartbeatMs = 300 * test_time_factor();
        tcp_heartbeat_ms = tcp_watchdog_ms = heartbeatMs;
        logged_lines().clear();
        f.window = std::make_unique<MainWindow>();
        f.window->show_page(MainWindow::PageAutoFire);
        QVERIFY(!server());
        // A start that held the loop past the watchdog may have connected again; an echo read
        // stopped the watchdog on the link of the last connection.
        WAIT_VERIFY(readHeartbeats() >= 1);
        QVERIFY(heard.startsWith("heartbeat"));
        QVERIFY(network_flag);
        QVERIFY(f.statusLines().contains("Connected!"));

        // Echoed heartbeats keep the connection; silence breaks it and the controller connects anew.
        const int connections = links.size();
        const int brokenBefore = broken();
        const int heardBefore = heardHeartbeats();
        WAIT_VERIFY(heardHeartbeats() >= heardBefore + 3);
        QCOMPARE(links.size(), connections);
        QVERIFY(network_flag);
        echo = false;
        WAIT_COMPARE(links.size(), connections + 1);
        QCOMPARE(broken(), brokenBefore + 1);
        QVERIFY(f.wasLogged("tcp overtime"));
        echo = true;
        WAIT_VERIFY(network_flag);

        // From here the watchdog outlasts any wait, once an echo stopped the one running: a show's
        // load here runs passes without the event loop.
        tcp_watchdog_ms = generous_Wait_Ms;
        const int readBefore = readHeartbeats();
        WAIT_VERIFY(readHeartbeats() > readBefore);

        // Heard, not echoed; "quit" closes nothing; a reload leaves the running show alone.
        load_demo(true);
        f.window->on_pushButton_auto_play_clicked();
        QCOMPARE(play_video_flag, 2);
        // One message at a time, each read before the next is sent; no echo comes among them, as
        // bytes that arrive together are read as one message.
        echo = false;
        WAIT_COMPARE(readHeartbeats(), echoes);
        const int readFirst = readMessages().size();
        QTcpSocket *link = links.last();
        for (const QByteArray &message : {QByteArray("heartbeat"), QByteArray("quit"), QByteArray("\xF4\xFF")}) {
            const int read = readMessages().size();
            link->write(message);
            WAIT_VERIFY(readMessages().size() > read);
        }
        QCOMPARE(readMessages().mid(readFirst), (QStringList{"rev: \"heartbeat\"", "rev: \"quit\"", "rev: \"\\xF4\\xFF\""}));
        WAIT_VERIFY(f.statusLines().contains("TCP updata file."));
        QCOMPARE(links.size(), connections + 1);
        QCOMPARE(link->state(), QAbstractSocket::ConnectedState);
        QVERIFY(!f.wasLogged("send heartbeat"));
        QCOMPARE(play_video_flag, 2);
    }

    void listeningAddress_data()
    {
        QTest::addColumn<QString>("rndisIp");
        QTest::addColumn<QString>("listensOn");   // empty: listening fails
        QTest::newRow("USB network address") << "127.0.0.1" << "127.0.0.1";
        QTest::newRow("no address") << "" << "0.0.0.0";
        QTest::newRow("no IPv4 address") << "usb0" << "0.0.0.0";
        QTest::newRow("address of no interface") << "192.0.2.1" << "";
    }
    void listeningAddress()
    {
        QFETCH(QString, rndisIp);
        QFETCH(QString, listensOn);
        f.cleanup();
        f.board.setUp();
        rndis_ip = rndisIp;
        logged_lines().clear();
        f.window = std::make_unique<MainWindow>();
        if (listensOn.isEmpty()) {
            QVERIFY(!server()->isListening());
            QCOMPARE(f.statusLines(), QStringList{"TCP server start faild!"});
        } else {
            QVERIFY(server()->isListening());
            QCOMPARE(server()->serverAddress().toString(), listensOn);
            QVERIFY(f.wasLogged("TCP server start success!"));
        }
    }
};

QTEST_MAIN(TestTcpLink)
#include "tst_tcp_link.moc"
