// The controller link from end to end. The editor (its main window in e2e_editor_upload) builds the
// end-to-end show and uploads its music and download file by FTP to a stand-in of the board's FTP
// service that serves <tmp> as "/" (the data root is <tmp>/korval), then asks the controller to
// reload over TCP. The controller, on the simulated board with the panel simulator, lists and loads
// the show, and a peer on the link plays, pauses, repositions, stops it and sets the volume; the
// firing modules hear the show. An upload that fails (FTP service stopped, killed mid-file, disk
// full, half of each file kept while its whole size is owned to) leaves the controller's show as it
// was, sends no reload and says why once. Velmora_Editor keeps its link while three peers keep
// sending commands and a newcomer needs a place. Tessaron2 itself serves the link on a copy of the
// sample data root.

#include "controller_rig.h"
#include "copyfolder.h"
#include "e2e_show.h"
#include "filebytes.h"
#include "ftpstandin.h"
#include "logrecorder.h"

#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "link/command_port.h"
#include "show/showtime.h"
#include "waitfor.h"

#include <QDirIterator>
#include <functional>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

const QString kShow = QStringLiteral("e2e");
const QString kPassword = QStringLiteral("Secret-e2e-41");
constexpr u16 kArms = ControllerRig::kPyroArm | ControllerRig::kDmxArm;

} // namespace

class TestLinkEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir served;        // the board's "/"
    QTemporaryDir editorFolder;  // the editor's working folder
    ControllerRig rig;
    FtpStandIn ftp;
    QTcpSocket peer;
    QByteArray editorOutput;
    QStringList boxes;           // message boxes of the controller
    qint64 showZeroMs = -1;

    QString data_root_file(const QString &name) const { return served.filePath("korval/" + name); }

    /** Runs the editor's upload program to its end, the controller serving and meanwhile() running. */
    int run_editor(const std::function<void()> &meanwhile = [] {})
    {
        QProcess editor;
        editor.start(QStringLiteral(EDITOR_UPLOAD), {editorFolder.path(), kShow, QString::number(ftp.port)});
        QElapsedTimer waited;
        waited.start();
        while (editor.state() != QProcess::NotRunning && waited.elapsed() < 90000) {
            meanwhile();
            QTest::qWait(20);
        }
        if (editor.state() != QProcess::NotRunning) {
            editor.kill();
            editor.waitForFinished(5000);
            return -1;
        }
        editorOutput = editor.readAllStandardOutput() + editor.readAllStandardError();
        return editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : -1;
    }

    /** Sends one message on the link and waits until the controller has read it. The controller
     *  closes a peer that sent nothing for two heartbeats, or that gives its place to a newcomer
     *  (the editor connects anew whenever its heartbeat's answer is late), so a closed peer
     *  connects again first. */
    void send(const QByteArray &message)
    {
        const auto received = [] {
            return std::count_if(logged_lines().cbegin(), logged_lines().cend(),
                                 [](const QString &line) { return line.startsWith(QLatin1String("rev: ")); });
        };
        if (peer.state() != QAbstractSocket::ConnectedState)
            connect_peer();
        const auto before = received();
        peer.write(message);
        QVERIFY(peer.waitForBytesWritten(5000));
        WAIT_COMPARE(received(), before + 1);
    }

    void connect_peer()
    {
        peer.abort();
        peer.connectToHost(QHostAddress::LocalHost, rig.window->findChild<QTcpServer *>()->serverPort());
        QVERIFY(peer.waitForConnected(5000));
    }

    /** One pass; the first that moves the show clock on from startMs tells when it read 0. */
    void pass(int startMs = 0)
    {
        rig.pass();
        if (play_video_flag == 2 && showZeroMs < 0 && show_time().clock() > startMs)
            showZeroMs = rig.board.clock.nowMs() - show_time().clock();
    }

    /** Fire commands module received on channel, as show times (ms) after the first skip ones. */
    QVector<qint64> heard(int module, int channel, int skip = 0) const
    {
        QVector<qint64> times;
        const QVector<ModuleFire> &fires = rig.board.board->air().module(quint8(module))->fires();
        for (int i = skip; i < fires.size(); ++i) {
            if (fires.at(i).channel == channel)
                times << fires.at(i).timeMs - showZeroMs;
        }
        return times;
    }

    int fires_of(int module) const { return rig.board.board->air().module(quint8(module))->fires().size(); }

    FtpStandIn::Setup ftp_setup() const
    {
        FtpStandIn::Setup setup;
        setup.password = kPassword;
        return setup;
    }

    static int reloads_asked() { return status_lines().count("TCP updata file."); }
    static int reloads_finished() { return logged_lines().filter(QRegularExpression("^current_node_fire")).size(); }

    /** Reloads the editor sent: one after each file it uploaded whole. */
    int reloads_sent() const { return QString::fromUtf8(editorOutput).split('\n').filter("box: success|").size(); }
    /** A message is what one read takes: reloads sent close together may be read as one. */
    static int reloads_heard()
    {
        int heard = 0;
        for (const QString &line : logged_lines().filter(QRegularExpression(R"(^rev: "(\\xF4\\xFF)+"$)")))
            heard += line.count(QLatin1String(R"(\xF4\xFF)"));
        return heard;
    }

    /** Waits until every reload the uploads asked for has run: one asked while another runs follows
     *  it, merged with any asked after it. The editor may have ended before the controller read its
     *  last message, so what it sent is counted first. */
    void wait_for_reloads()
    {
        QVERIFY(reloads_sent() >= 1);
        WAIT_COMPARE(reloads_heard(), reloads_sent());
        WAIT_VERIFY(!rig.window->show_reload_under_way());
        QVERIFY(reloads_finished() >= reloads_asked());
    }

    /** Puts the editor's show on the controller through a stand-in of its own, and waits until it is loaded. */
    void upload_show()
    {
        logged_lines().clear();
        QVERIFY(ftp.start(served.path(), ftp_setup()));
        QCOMPARE(run_editor(), 0);
        ftp.stop();
        wait_for_reloads();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(data_root_file("autofire")));
        QVERIFY(QFile::copy(SOURCE_ROOT "/tools/sample_root/autofire/readfilename", data_root_file("autofire/readfilename")));
        QFile::setPermissions(data_root_file("autofire/readfilename"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ControllerRig::use_root(served.filePath("korval"), &boxes);
        // The show plays against the board clock, whose passes outrun the reads beside the loop.
        rig.board.reads_keep_up = true;
        rig.start(served.filePath("played.pcm"), 3);
        rig.open_window();
        forwarded_handler() = qInstallMessageHandler(record_log_forwarding);
        auto *server = rig.window->findChild<QTcpServer *>();
        QVERIFY(server && server->isListening());
        QCOMPARE(server->serverAddress(), QHostAddress(QHostAddress::LocalHost));

        QVERIFY(ftp.start(served.path(), ftp_setup()));
        QFile settings(editorFolder.filePath("IPinfo.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("IP_Addr = 127.0.0.2\nport = %1\nuser = root\npass = %2\nserver_IP = 127.0.0.1\n")
                           .arg(server->serverPort())
                           .arg(kPassword)
                           .toUtf8());
        settings.close();
        connect_peer();
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(forwarded_handler());
        peer.abort();
        rig.stop();
    }

    // Whatever happened, the next test starts with no stand-in running and no reload that would
    // finish among its own.
    void cleanup()
    {
        ftp.stop();
        WAIT_VERIFY(reloads_finished() >= reloads_asked());
    }

    void uploadReachesTheControllersShowFolder()
    {
        logged_lines().clear();
        QCOMPARE(run_editor(), 0);
        QCOMPARE(QString::fromUtf8(editorOutput).split('\n').filter("box: "),
                 QStringList({"box: success|Download successful", "box: success|Download successful"}));
        for (const char *extension : {".wav", ".dot2", ".csv"}) {
            const QByteArray built = file_bytes_or_missing(editorFolder.filePath("download/" + kShow + extension));
            QVERIFY(built.size() > 100);
            QCOMPARE(file_bytes_or_missing(data_root_file("autofire/" + kShow + extension)), built);
        }
        // Each upload asks for a reload; one asked while the other waits is merged into it.
        wait_for_reloads();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(status_lines().count("TCP updata file.") <= 2);
        auto *list = rig.window->findChild<QTreeWidget *>("treeWidget_autofire_list");
        WAIT_COMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), "[W]" + kShow);
        QVERIFY(!editorOutput.contains(kPassword.toUtf8()));
        QVERIFY(!ftp.output().contains(kPassword.toUtf8()));
    }

    void linkPlaysPausesRepositionsAndStops()
    {
        QTest::mouseClick(rig.window->findChild<QPushButton *>("pushButton_main_autofire"), Qt::LeftButton);
        QVERIFY(rig.pass_until_show_loaded());
        QVERIFY(dot_row > 0);
        QVERIFY(!no_wav_file);
        rig.sendStatus(kArms);
        rig.sendStatus(kArms | ControllerRig::kReady);
        rig.sendStatus(kArms);
        QVERIFY(safe_ch_key_flag);

        // Played from the start by the link: every fire reaches its module at its slot.
        send(QByteArray("\xF1\xEA\x00\x00\x00\x00", 6));
        QCOMPARE(play_video_flag, 2);
        for (int i = 0; i < 1000 && play_video_flag == 2; ++i)
            pass();
        QCOMPARE(play_video_flag, 1);
        for (const e2e::Fire &fire : e2e::kFires) {
            const QVector<qint64> times = heard(fire.module, fire.channel);
            QCOMPARE(times.size(), 4);   // twice on both radios
            for (qint64 at : times)
                QVERIFY2(at >= fire.timeMs && at <= fire.timeMs + ControllerRig::kSlotMs, qPrintable(QString::number(at)));
        }

        // Paused at 600 ms, nothing fires; played on from 1220 ms, past the 1000 ms fires' span, only
        // the 1240 ms fire follows.
        showZeroMs = -1;
        send(QByteArray("\xF1\xEA\x00\x00\x00\x00", 6));
        for (int i = 0; i < 200 && show_time().clock() < 600; ++i)
            pass();
        send("\xF2\xEC");
        QCOMPARE(play_video_flag, 3);
        const int firstBefore = fires_of(0), secondBefore = fires_of(2);
        const int pausedAt = show_time().clock();
        for (int i = 0; i < 60; ++i)
            pass();
        QCOMPARE(show_time().clock(), pausedAt);
        send(QByteArray("\xF1\xEA\x00\x00\x04\xC4", 6));
        QCOMPARE(play_video_flag, 2);
        showZeroMs = -1;
        for (int i = 0; i < 100 && show_time().clock() < 1400; ++i)
            pass(1220);
        QCOMPARE(fires_of(2), secondBefore);
        QCOMPARE(heard(0, 3, firstBefore).size(), 0);
        const QVector<qint64> late = heard(0, 0, firstBefore);
        QCOMPARE(late.size(), 4);
        for (qint64 at : late)
            QVERIFY2(at >= 1240 && at <= 1240 + ControllerRig::kSlotMs, qPrintable(QString::number(at)));

        send("\xF0\xEB");
        QCOMPARE(play_video_flag, 1);
        QFile::remove(CommandRunner::logPath());
        send("\xFA\x32");
        QCOMPARE(volume, 50);
        QVERIFY(status_lines().contains("TCP change volume to 50%"));
        // The mixer follows on a pass of the loop within a second (it is set at most once a second).
        const auto mixed = [&] {
            pass();
            return file_bytes_or_missing(CommandRunner::logPath()).contains("amixer -c 0 sset Headphone,0 50% unmute\n");
        };
        WAIT_VERIFY(mixed());
    }

    void stoppedFtpServiceIsToldOncePerUpload()
    {
        ftp.stop();
        logged_lines().clear();
        QCOMPARE(run_editor(), 0);
        const QStringList boxes = QString::fromUtf8(editorOutput).split('\n').filter("box: ");
        const QString kept = QStringLiteral(" The files on the controller were left as they were.");
        QCOMPARE(boxes, QStringList({"box: Err|The controller at 127.0.0.1 does not answer: e2e.wav was not uploaded." + kept,
                                     "box: Err|The controller at 127.0.0.1 does not answer: e2e.dot2 was not uploaded." + kept}));
        QTest::qWait(700);
        QVERIFY(!status_lines().contains("TCP updata file."));
        QVERIFY(!editorOutput.contains(kPassword.toUtf8()));
    }

    void cutUploadLeavesTheControllersShow_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("cause");
        QTest::newRow("FTP service killed mid-file") << "killed" << "The connection was lost during the upload of e2e.wav.";
        QTest::newRow("disk full") << "full" << "The controller's disk is full: e2e.wav did not fit.";
        QTest::newRow("half kept, all owned to") << "half" << "e2e.wav arrived incomplete on the controller.";
    }
    void cutUploadLeavesTheControllersShow()
    {
        QFETCH(QString, failure);
        QFETCH(QString, cause);
        const QString temporary = data_root_file("autofire/.e2e.wav.part");
        upload_show();
        if (QTest::currentTestFailed())
            return;
        QMap<QString, QByteArray> show;
        for (const QString &name : QDir(data_root_file("autofire")).entryList(QDir::Files | QDir::Hidden))
            show[name] = file_bytes_or_missing(data_root_file("autofire/" + name));
        QVERIFY(show.value(kShow + ".wav").size() > 100000);
        FtpStandIn::Setup setup = ftp_setup();
        setup.reportReceived = failure == "killed";
        setup.throttle = failure == "killed" ? 40000 : 0;
        setup.diskFree = failure == "full" ? 100000 : -1;
        setup.keepHalf = failure == "half";
        QVERIFY(ftp.start(served.path(), setup));
        logged_lines().clear();

        QCOMPARE(run_editor([&] {
                     if (failure == "killed" && ftp.uploadedBytes() > 0)
                         ftp.stop();
                 }),
                 0);
        const QStringList boxes = QString::fromUtf8(editorOutput).split('\n').filter("box: ");
        QCOMPARE(boxes.size(), 2);   // the music's, then the download file's
        QVERIFY2(boxes.first().startsWith("box: Err|" + cause), qPrintable(boxes.join('\n')));
        QVERIFY(!boxes.join('\n').contains("success"));
        if (failure == "half") {
            QVERIFY2(boxes.last().startsWith("box: Err|e2e.dot2 arrived incomplete on the controller."), qPrintable(boxes.last()));
            for (const char *file : {"e2e.wav", "e2e.dot2"})
                QVERIFY(editorOutput.contains(QByteArray("the controller holds another ") + file + " than was sent"));
        }
        QTest::qWait(700);
        QVERIFY(!status_lines().contains("TCP updata file."));

        // Told to reload all the same, the controller lists the show with its music: a temporary
        // file that the killed service could not have removed is not a show.
        send("\xF4\xFF");
        WAIT_COMPARE(status_lines().count("TCP updata file."), 1);
        auto *list = rig.window->findChild<QTreeWidget *>("treeWidget_autofire_list");
        WAIT_COMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), "[W]" + kShow);
        if (failure == "killed")
            QVERIFY(QFile::remove(temporary));

        // Byte for byte the show it had.
        QStringList names = QDir(data_root_file("autofire")).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        QCOMPARE(names, QStringList(show.keys()));
        for (const QString &name : names)
            QCOMPARE(file_bytes_or_missing(data_root_file("autofire/" + name)), show.value(name));
    }

    void editorKeepsItsLinkAmongBusyPeers()
    {
        auto *server = rig.window->findChild<CommandServer *>();
        // The four places go to the editor and three busy peers.
        WAIT_COMPARE(server->held_connections(), 1);
        peer.abort();
        WAIT_COMPARE(server->held_connections(), 0);
        logged_lines().clear();
        const auto accepted = [] {
            QStringList names;
            for (const QString &line : logged_lines().filter(QRegularExpression("^info=")))
                names << line.section('"', 1, 1);
            return names;
        };
        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        editor.setProcessEnvironment(environment);
        editor.setWorkingDirectory(editorFolder.path());
        editor.setProcessChannelMode(QProcess::MergedChannels);
        editor.start(QStringLiteral(VELMORA_EDITOR), QStringList());
        WAIT_COMPARE(accepted().size(), 1);
        // Its heartbeat comes on connecting, not a minute later.
        WAIT_COMPARE(logged_lines().count("rev: \"heartbeat\""), 1);

        std::vector<std::unique_ptr<QTcpSocket>> busy;
        QStringList busyNames;
        QTimer volume;
        connect(&volume, &QTimer::timeout, this, [&] {
            for (const auto &other : busy)
                other->write("\xFA\x32");
        });
        volume.start(50);
        for (int i = 0; i < 3; ++i) {
            busy.push_back(std::make_unique<QTcpSocket>());
            busy.back()->connectToHost(QHostAddress::LocalHost, server->serverPort());
            // Named by its own side once that side has seen it connected, which may come after
            // the server took it.
            WAIT_COMPARE(busy.back()->state(), QAbstractSocket::ConnectedState);
            busyNames << "127.0.0.1:" + QString::number(busy.back()->localPort());
            WAIT_VERIFY(accepted().contains(busyNames.last()));
        }
        const auto commands = [] { return logged_lines().filter(QRegularExpression("^rev: \"\\\\xFA")).size(); };
        WAIT_VERIFY(commands() > 10);
        QTcpSocket newcomer;
        newcomer.connectToHost(QHostAddress::LocalHost, server->serverPort());
        const QRegularExpression madeRoom("^closing (\\S+): .* takes its place$");
        WAIT_COMPARE(logged_lines().filter(madeRoom).size(), 1);
        // The busy peers go on a while after the newcomer came in.
        const int commandsBefore = commands();
        WAIT_VERIFY(commands() > commandsBefore + 20);
        volume.stop();

        const QString left = madeRoom.match(logged_lines().filter(madeRoom).first()).captured(1);
        QVERIFY2(busyNames.contains(left), qPrintable(left + " left, the busy peers are " + busyNames.join(", ")
                                                      + ", the server took " + accepted().join(", ")));
        QCOMPARE(newcomer.state(), QAbstractSocket::ConnectedState);
        // The editor connects anew when an answer to its heartbeat takes more than its wait, as a
        // stalled machine may make it: its link is the last connection it made.
        QStringList editorNames = accepted();
        for (const QString &other : busyNames + QStringList{"127.0.0.1:" + QString::number(newcomer.localPort())})
            editorNames.removeAll(other);
        QVERIFY(!editorNames.isEmpty());
        for (const QString &name : editorNames)
            QVERIFY2(logged_lines().filter(QRegularExpression("^closing " + QRegularExpression::escape(name) + ":")).isEmpty(),
                     qPrintable(name));
        // nor did the editor close it
        QVERIFY(!logged_lines().contains(QStringLiteral("客户端断开连接:") + editorNames.last()));
        QCOMPARE(server->held_connections(), TCP_CONNECTIONS_MAX);
        editor.kill();
        editor.waitForFinished(5000);
        connect_peer();
    }

    void tessaronServesTheLink()
    {
        QTemporaryDir root;
        QVERIFY(copy_folder(QStringLiteral(SAMPLE_ROOT), root.path()));
        const int port = unused_Port();
        QByteArray config = file_bytes_or_missing(root.filePath("config"));
        config.replace("server_port=9175", "server_port=" + QByteArray::number(port));
        QFile configFile(root.filePath("config"));
        QVERIFY(configFile.open(QIODevice::WriteOnly) && configFile.write(config) == config.size());
        configFile.close();

        QProcess tessaron;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TESSARON_ROOT", root.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        tessaron.setProcessEnvironment(environment);
        tessaron.setProcessChannelMode(QProcess::MergedChannels);
        tessaron.start(QStringLiteral(TESSARON2), {QStringLiteral("--simulated-board")});
        QVERIFY(tessaron.waitForStarted(10000));
        QTcpSocket link;
        QElapsedTimer waited;
        waited.start();
        do {
            link.abort();
            link.connectToHost(QHostAddress::LocalHost, quint16(port));
        } while (!link.waitForConnected(500) && waited.elapsed() < 20000 && tessaron.state() == QProcess::Running);
        QCOMPARE(link.state(), QAbstractSocket::ConnectedState);

        link.write("heartbeat");
        QByteArray answer;
        for (int i = 0; i < 50 && answer.size() < 9; ++i) {
            link.waitForReadyRead(100);
            answer += link.readAll();
        }
        QCOMPARE(answer, QByteArray("heartbeat"));
        link.write("\xF7\xFF");
        QVERIFY(link.waitForBytesWritten(5000));
        const QString log = root.filePath("commands.log");
        for (int i = 0; i < 100 && !file_bytes_or_missing(log).contains("reboot\n"); ++i)
            QTest::qWait(50);
        QVERIFY(file_bytes_or_missing(log).split('\n').contains("reboot"));
        QTest::qWait(300);
        QCOMPARE(tessaron.state(), QProcess::Running);
        QVERIFY(boxes.isEmpty());
        tessaron.kill();
        tessaron.waitForFinished(5000);
    }
};

QTEST_MAIN(TestLinkEndToEnd)
#include "tst_link_end_to_end.moc"
