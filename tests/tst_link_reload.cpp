// A reload over the link while the controller runs a show on the simulated board: the window's own
// 10 ms loop runs on the real clock, the panel simulator sends status frames and counts the DMX
// frames, a peer on 127.0.0.1 sends F4 FF. A show that cannot be played raises its box, and the loop
// goes on under the box: EMERGENCY STOP pressed on the panel acts, DMX frames keep coming, a later
// reload starts. READY+FIRE while a reload is under way plays nothing; the new show then loads and
// plays. A ten-hour show is read beside the loop: no pass does more than a pass's own work while it
// loads, nothing plays until the loop took it, and a show selected meanwhile is the one that loads.

#include "controller_rig.h"
#include "e2e_show.h"
#include "filebytes.h"
#include "heldscript.h"
#include "logrecorder.h"
#include "loopmeter.h"
#include "rununtil.h"
#include "waitfor.h"

#include "app/emergency_stop2.h"
#include "hw/board_clock.h"
#include "hw/commandrunner.h"
#include "hw/dataroot.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

#include <stdio.h>

namespace {

constexpr u16 kArms = ControllerRig::kPyroArm | ControllerRig::kDmxArm;
const QString kShow = QStringLiteral("e2e");

/** The message boxes on the screen. */
QList<QMessageBox *> open_boxes()
{
    QList<QMessageBox *> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            open << box;
    }
    return open;
}

/** What the loop did over a stretch of the real clock: its passes (each counts 10 ms on its own
 *  tick) against those due, and the DMX frames the panel read. */
class LoopWatch
{
public:
    explicit LoopWatch(const PanelSimulator &panel)
        : panel(panel), tick(system_tick), fromMs(board_clock().nowMs()), frames(panel.dmxFrames().size())
    {
    }
    qint64 passesRun() const { return (system_tick - tick) / 10; }
    qint64 passesDue() const { return (board_clock().nowMs() - fromMs) / 10; }
    int framesRead() const { return panel.dmxFrames().size() - frames; }
    /** Passes run for each one due. */
    double share() const { return double(passesRun()) / double(qMax<qint64>(1, passesDue())); }
    QString describe() const
    {
        return QStringLiteral("%1 passes of %2 due, %3 DMX frames").arg(passesRun()).arg(passesDue()).arg(framesRead());
    }

private:
    const PanelSimulator &panel;
    qint64 tick;
    qint64 fromMs;
    int frames;
};

} // namespace

class TestLinkReload : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QStringList boxes;   // texts of the controller's boxes, left open for the test to answer
    ControllerRig rig;
    QTcpSocket peer;

    QString show_file(const QString &suffix) const { return root.filePath("autofire/" + kShow + suffix); }

    /** The files of the built show uploaded as project (the listed show by default), as the
     *  editor's upload puts them: each whole under a name of its own, then renamed over the old one. */
    bool upload(const QString &show, const QString &project = kShow) const
    {
        for (const QString suffix : {".dot2", ".csv", ".wav"}) {
            const QString arriving = root.filePath("autofire/.arriving" + suffix);
            const QString target = root.filePath("autofire/" + project + suffix);
            QFile::remove(arriving);
            if (!QFile::copy(root.filePath("built/" + show + suffix), arriving)
                || ::rename(QFile::encodeName(arriving).constData(), QFile::encodeName(target).constData()) != 0)
                return false;
        }
        return true;
    }

    bool loading() const { return rig.window->show_load_under_way(); }

    /** The controller on the autofire page with the show loaded, armed, and a peer on its link. */
    void start()
    {
        rig.start(root.filePath("played.pcm"), 3);
        set_board_clock(nullptr);   // the real clock, read by the loop, the air and the panel
        rig.open_window();
        rig.panel->watchDmxLink();
        rig.panel->setStatusPeriodMs(20);
        QTest::mouseClick(rig.window->findChild<QPushButton *>("pushButton_main_autofire"), Qt::LeftButton);
        QVERIFY(run_until([this] { return !rig.window->show_load_under_way(); }, generous_Wait_Ms));
        QVERIFY(dot_row > 0);
        rig.panel->setKeyWord(kArms);
        QVERIFY(run_until([] { return safe_ch_key_flag; }, generous_Wait_Ms));
        peer.connectToHost(QHostAddress::LocalHost, rig.window->findChild<QTcpServer *>()->serverPort());
        QVERIFY(peer.waitForConnected(5000));
    }

    void stop()
    {
        peer.abort();
        rig.stop();
    }

    /** READY and FIRE pressed on the panel, then let go, FIRE pressed until the loop took it. */
    bool ready_and_fire(const std::function<bool()> &taken)
    {
        rig.panel->setKeyWord(kArms | ControllerRig::kReady | ControllerRig::kFire);
        const bool took = run_until(taken, generous_Wait_Ms);
        rig.panel->setKeyWord(kArms);
        return took;
    }

    static int reloads_finished() { return logged_lines().filter(QRegularExpression("^current_node_fire")).size(); }

    QString cue_cell(int row, int column) const
    {
        const QTableWidgetItem *item = rig.window->findChild<QTableWidget *>("tableWidget_auto_dot")->item(row, column);
        return item ? item->text() : QString();
    }

    int fires_heard() const
    {
        int heard = 0;
        for (int module = 0; module < 3; ++module)
            heard += rig.board.board->air().module(quint8(module))->fires().size();
        return heard;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        ControllerRig::use_root(root.path(), &boxes);
        answer_dialogs_with([this](QDialog &dialog) {
            boxes << static_cast<QMessageBox &>(dialog).text();
            return DialogLeftOpen;
        });
        QVERIFY(QDir().mkpath(root.filePath("autofire")) && QDir().mkpath(root.filePath("built")));
        for (const QString &show : {kShow, QStringLiteral("long")}) {
            QProcess builder;
            builder.start(QStringLiteral(SHOW_BUILDER), {root.filePath("built"), show});
            QVERIFY(builder.waitForFinished(60000));
            QCOMPARE(builder.exitCode(), 0);
        }
        QVERIFY(upload(kShow));
        forwarded_handler() = qInstallMessageHandler(record_log_forwarding);
    }

    void cleanupTestCase() { qInstallMessageHandler(forwarded_handler()); }

    void cleanup()
    {
        if (rig.window)
            stop();
        QVERIFY(upload(kShow));
        for (const QString suffix : {".dot2", ".csv", ".wav"})
            QFile::remove(root.filePath("autofire/other" + suffix));
        QFile::remove(root.filePath("autofire/current_proj"));
    }

    void init()
    {
        boxes.clear();
        logged_lines().clear();
        QFile::remove(root.filePath("autofire/readfilename"));
        QVERIFY(QFile::copy(SOURCE_ROOT "/tools/sample_root/autofire/readfilename", root.filePath("autofire/readfilename")));
        QFile::setPermissions(root.filePath("autofire/readfilename"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A 10-byte download file uploaded over the playing show and F4 FF: the box says what is wrong
    // and waits for no one. Under it EMERGENCY STOP acts, the loop runs its passes and the panel
    // reads its DMX frames as before the box, and a later reload starts and ends.
    void badShowsBoxLeavesTheLoopRunning()
    {
        start();
        QVERIFY(ready_and_fire([] { return play_video_flag == 2; }));
        const LoopWatch playing(*rig.panel);
        QVERIFY(run_until([&] { return playing.passesDue() >= 100; }, generous_Wait_Ms));
        const double playingShare = playing.share();
        const int playingFrames = playing.framesRead();

        QVERIFY(write_file(show_file(".dot2"), QByteArray(10, '\x5A')));
        const QString error = QStringLiteral("Dot file start error!");
        peer.write("\xF4\xFF");
        QVERIFY(run_until([] { return open_boxes().size() == 1; }, generous_Wait_Ms));
        QMessageBox *box = open_boxes().first();
        QCOMPARE(box->text(), error);
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(status_lines().count(error), 1);
        // The refused show lists no rows: none of the show it replaced stands as "Ready".
        QVERIFY(autofire_cue_list.isEmpty());
        QCOMPARE(cue_cell(0, 3), QString());

        // The box stays; the panel's emergency stop is read and acts, and the frames go on.
        const LoopWatch underTheBox(*rig.panel);
        rig.panel->setKeyWord(kArms | ControllerRig::kStop);
        QVERIFY(run_until([] { return Emergency_stop; }, generous_Wait_Ms));
        QVERIFY(rig.window->panic_notice().isVisible());
        QVERIFY(run_until([&] { return underTheBox.passesDue() >= 100; }, generous_Wait_Ms));
        QVERIFY(box->isVisible());
        qInfo().noquote() << "playing:" << playing.describe() << "| under the box:" << underTheBox.describe();
        QVERIFY2(underTheBox.share() >= playingShare / 2,
                 qPrintable("under the box " + underTheBox.describe() + QStringLiteral(", playing %1 passes a pass due").arg(playingShare)));
        QVERIFY2(underTheBox.framesRead() >= underTheBox.passesRun() / 4 / 2 && underTheBox.framesRead() > 0,
                 qPrintable("under the box " + underTheBox.describe() + QStringLiteral(", playing %1 frames").arg(playingFrames)));
        // The stop put every channel the show drives at 0.
        const QByteArray last = rig.panel->dmxFrames().last().bytes;
        for (int channel : {1, 2, 3, 5, 6, 7})
            QCOMPARE(int(u8(last.at(2 + channel))), 0);

        // A later reload starts and ends under the box, and says its word in it.
        peer.write("\xF4\xFF");
        QVERIFY(run_until([this] { return reloads_finished() == 2 && !rig.window->show_load_under_way(); }, generous_Wait_Ms));
        QCOMPARE(status_lines().count("TCP updata file."), 2);
        QCOMPARE(status_lines().count(error), 2);
        QCOMPARE(open_boxes(), QList<QMessageBox *>{box});
        QCOMPARE(boxes, QStringList{error});

        rig.panel->setKeyWord(kArms);
        QVERIFY(run_until([] { return !Emergency_stop; }, generous_Wait_Ms));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QVERIFY(open_boxes().isEmpty());
    }

    // A peer deletes the loaded show's files and sends F4 FF: the reload finds no show and unloads
    // it, its cue table, its music and its file version with it. READY+FIRE on the panel and the
    // link's play then play nothing and say so, and nothing reaches the air.
    void deletedShowIsNeverPlayed()
    {
        start();
        QVERIFY(!autofire_cue_list.isEmpty());
        QVERIFY(p_dsp >= 0);
        for (const QString suffix : {".dot2", ".csv", ".wav"})
            QVERIFY(QFile::remove(show_file(suffix)));
        peer.write("\xF4\xFF");
        QVERIFY(run_until([this] { return reloads_finished() == 1 && !rig.window->show_reload_under_way(); }, generous_Wait_Ms));
        QCOMPARE(rig.window->findChild<QLabel *>("label_play_name")->text(), QStringLiteral("No project"));
        QCOMPARE(rig.window->findChild<QLabel *>("label_dot_file_ver")->text(), QStringLiteral("File Ver : "));
        QVERIFY(autofire_cue_list.isEmpty());
        QCOMPARE(cue_cell(0, 1), QString());
        QCOMPARE(dot_row, 0);
        QVERIFY(p_dsp < 0);

        QVERIFY(ready_and_fire([] { return status_lines().contains(QStringLiteral("No autofire project!")); }));
        peer.write(QByteArray("\xF1\xEA\x00\x00\x00\x00", 6));
        QVERIFY(run_until([] { return status_lines().contains(QStringLiteral("Not ready")); }, generous_Wait_Ms));
        const LoopWatch after(*rig.panel);
        QVERIFY(run_until([&] { return after.passesRun() >= 100; }, generous_Wait_Ms));
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(fires_heard(), 0);
        QVERIFY(boxes.isEmpty());
    }

    // From F4 FF until the new list is read and a show selected, READY+FIRE plays nothing and the
    // status line says so; the new show then loads without "Reset first!" and plays.
    void readyAndFireWaitForTheReload()
    {
        start();
        HeldScript listing(root.filePath("autofire/readfilename"), SOURCE_ROOT "/tools/sample_root/autofire/readfilename");
        QVERIFY(listing.isPlaced());
        // The start's own reload ran the list script already: this reload's run is the next one.
        const QByteArray listScript = korval_path(QStringLiteral("autofire/readfilename")).toUtf8();
        const int listedBefore = file_bytes(CommandRunner::logPath()).count(listScript);
        peer.write("\xF4\xFF");
        QVERIFY(run_until([&] { return file_bytes(CommandRunner::logPath()).count(listScript) > listedBefore; }, generous_Wait_Ms));

        const QString refusal = QStringLiteral("Show list reloading, wait");
        QVERIFY(ready_and_fire([&] { return play_video_flag != 1 || status_lines().contains(refusal); }));
        const LoopWatch refused(*rig.panel);
        QVERIFY(run_until([&] { return refused.passesRun() >= 50; }, generous_Wait_Ms));
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(fires_heard(), 0);
        QCOMPARE(status_lines().count(refusal), 1);

        // Nor does LTC from the panel start it.
        QTest::mouseClick(rig.window->findChild<QPushButton *>("pushButton_auto_ltc"), Qt::LeftButton);
        QCOMPARE(auto_fire_mode, 3);
        QElapsedTimer coding;
        coding.start();
        QTimer code;
        connect(&code, &QTimer::timeout, this, [&] { rig.panel->setTimeCode(PanelTimeCode::ltcAt(coding.elapsed(), 25)); });
        code.start(20);
        const LoopWatch coded(*rig.panel);
        QVERIFY(run_until([&] { return coded.passesRun() >= 100 && time_ltc.present; }, generous_Wait_Ms));
        QCOMPARE(play_video_flag, 1);
        QCOMPARE(fires_heard(), 0);
        code.stop();
        rig.panel->setTimeCode({});
        QTest::mouseClick(rig.window->findChild<QPushButton *>("pushButton_auto_manual"), Qt::LeftButton);
        QCOMPARE(auto_fire_mode, 1);

        listing.release();
        QVERIFY(run_until([this] { return reloads_finished() == 1 && !rig.window->show_load_under_way(); }, generous_Wait_Ms));
        QVERIFY(!status_lines().contains(QStringLiteral("Reset first!")));
        QVERIFY(dot_row > 0);
        QVERIFY(run_until([] { return safe_ch_key_flag; }, generous_Wait_Ms));
        QVERIFY(ready_and_fire([] { return play_video_flag == 2; }));
        QVERIFY(run_until([] { return play_video_flag != 2; }, generous_Wait_Ms));
        QCOMPARE(fires_heard(), 4 * int(std::size(e2e::kFires)));   // twice on both radios
        QVERIFY(boxes.isEmpty());
    }

    // The ten-hour show uploaded over the playing one and reloaded: its 900,000 slots are read
    // beside the loop. Meanwhile every pass is a pass's own work, the passes keep up with the clock,
    // and READY+FIRE plays neither the old show nor the new one until the loop has taken it.
    void longShowLoadsBesideTheLoop()
    {
        start();
        LoopMeter meter;
        QVERIFY(ready_and_fire([] { return play_video_flag == 2; }));
        meter.start();
        const LoopWatch playing(*rig.panel);
        QVERIFY(run_until([&] { return playing.passesDue() >= 100; }, generous_Wait_Ms));
        const double playingLongestUs = meter.longest_pass_cpu_ms() * 1000;
        const double playingMostMs = meter.pass_cpu_ms_of_most(0.99);
        const double playingShare = playing.share();

        QVERIFY(upload(QStringLiteral("long")));
        const QString refusal = QStringLiteral("Show list reloading, wait");
        meter.start();
        const LoopWatch loadingWatch(*rig.panel);
        peer.write("\xF4\xFF");
        QVERIFY(run_until([this] { return reloads_finished() == 1; }, generous_Wait_Ms));
        QVERIFY(loading());
        const int firesBefore = fires_heard();
        rig.panel->setKeyWord(kArms | ControllerRig::kReady | ControllerRig::kFire);
        QVERIFY(run_until([&] { return status_lines().contains(refusal) || play_video_flag != 1; }, generous_Wait_Ms));
        rig.panel->setKeyWord(kArms);
        QVERIFY(run_until([this] { return !loading(); }, generous_Wait_Ms));
        const double loadingLongestUs = meter.longest_pass_cpu_ms() * 1000;
        const double passBoundMs = std::max(4 * playingMostMs, 10.0);
        const int longPasses = meter.passes_over(passBoundMs);
        const int loadingPasses = meter.passes_run();
        const QString loaded = loadingWatch.describe();

        // The refusal came after the new list was read: while the show loaded.
        const QStringList lines = logged_lines();
        QVERIFY(lines.indexOf(QRegularExpression("^current_node_fire")) < lines.indexOf("info: " + refusal));
        QCOMPARE(status_lines().count(refusal), 1);
        QCOMPARE(play_video_flag, 1);
        QVERIFY(dot_len_max >= e2e::kLongShowMs);
        QVERIFY(run_until([&] { return loadingWatch.passesDue() >= 100; }, generous_Wait_Ms));
        QCOMPARE(fires_heard(), firesBefore);
        qInfo().noquote() << QStringLiteral("longest pass playing %1 us, loading %2 us; playing %3, loading %4")
                                 .arg(playingLongestUs).arg(loadingLongestUs).arg(playing.describe(), loaded);
        // A lone long pass is a stop of the machine itself (LoopMeter::between_passes_over); work
        // the load puts in the passes lengthens many.
        QVERIFY2(longPasses * 20 <= loadingPasses,
                 qPrintable(QStringLiteral("%1 of %2 passes longer than %3 ms while the show loaded")
                                .arg(longPasses).arg(loadingPasses).arg(passBoundMs)));
        QVERIFY2(loadingWatch.share() >= playingShare / 2,
                 qPrintable("loading " + loadingWatch.describe() + QStringLiteral(", playing %1 passes a pass due").arg(playingShare)));
        QVERIFY(boxes.isEmpty());
    }

    // A show the operator selects while a reload's ten-hour show loads supersedes it: the selected
    // show is the one that loads and plays, and the ten-hour one is never taken, not even for a pass.
    void selectionWhileAReloadLoadsGivesTheSelectedShow()
    {
        QVERIFY(upload(kShow, QStringLiteral("other")));
        start();
        bool longTaken = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] { longTaken = longTaken || dot_len_max >= e2e::kLongShowMs; });
        watch.start(1);

        QVERIFY(upload(QStringLiteral("long")));
        peer.write("\xF4\xFF");
        QVERIFY(run_until([this] { return reloads_finished() == 1; }, generous_Wait_Ms));
        QVERIFY(loading());
        auto *list = rig.window->findChild<QTreeWidget *>("treeWidget_autofire_list");
        const QList<QTreeWidgetItem *> other = list->findItems("[W]other", Qt::MatchExactly);
        QCOMPARE(other.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(other.first()).center());
        QCOMPARE(list->currentItem(), other.first());
        QVERIFY(run_until([this] { return !loading(); }, generous_Wait_Ms));
        watch.stop();

        // Nor was the reading it stopped taken for a show that is not whole.
        QVERIFY(!longTaken);
        QVERIFY(!status_lines().contains(QStringLiteral("Dot file not complete")));
        QCOMPARE(logged_lines().filter(QRegularExpression("^show load superseded:")).size(), 1);
        QCOMPARE(rig.window->findChild<QLabel *>("label_play_name")->text(), QStringLiteral("other"));
        // The selection's name is written beside the loop.
        WAIT_COMPARE(file_bytes(root.filePath("autofire/current_proj")), QByteArray("[W]other"));
        QVERIFY(dot_len_max < e2e::kLongShowMs);
        QVERIFY(run_until([] { return safe_ch_key_flag; }, generous_Wait_Ms));
        QVERIFY(ready_and_fire([] { return play_video_flag == 2; }));
        QVERIFY(run_until([] { return play_video_flag != 2; }, generous_Wait_Ms));
        QCOMPARE(fires_heard(), 4 * int(std::size(e2e::kFires)));   // twice on both radios
        QVERIFY(boxes.isEmpty());
    }
};

QTEST_MAIN(TestLinkReload)
#include "tst_link_reload.moc"
