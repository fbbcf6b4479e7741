// The stick detection of the USB page beside the 10 ms loop. A slow stick's plug script is plugged
// and pulled while the window's own loop runs on the real clock and the panel simulator reads the
// DMX link: no pass waits for the script, every 40 ms step's frame reaches the panel, and the page
// shows the stick and its files, then lets them go. A script that never ends is ended at its limit,
// by its PID and with what it started, and no second detection starts while one runs.

#include "usbpagetest.h"

#include "hw/board_clock.h"
#include "hw/serial_link.h"
#include "link/panel_link.h"
#include "looppasses.h"
#include "panellinks.h"
#include "processstate.h"
#include "sim/panel_simulator.h"
#include "waitfor.h"

#include <algorithm>
#include <functional>

#include <unistd.h>

using namespace usbpage;

namespace {

// A stick whose block device needs a while to show, as a slow stick's does.
const QByteArray kSlowPlugScript = "cd \"$(dirname \"$0\")\" || exit 1\n"
                                   "sleep 0.5\n"
                                   "if [ -d mnt/usb ]; then printf 'sdb1\\n' > upan; else : > upan; fi\n";

// A script that never ends: each run notes the sleep it started.
const QByteArray kHungPlugScript = "cd \"$(dirname \"$0\")\" || exit 1\n"
                                   "sleep 600 &\n"
                                   "echo $! >> sleepers\n"
                                   "wait\n";

} // namespace

class TestUsbDetection : public UsbPageTest
{
    Q_OBJECT

    std::unique_ptr<PanelSimulator> panel;

    /** The window's own loop on the real clock for count more of its passes, as the program runs it. */
    void runPasses(const LoopPasses &loop, int count)
    {
        const int until = loop.passes().size() + count;
        WAIT_VERIFY(loop.passes().size() >= until);
    }

    /** The DMX frames the simulator read that a step of the loop wrote. */
    int stepFrames() const
    {
        const QVector<ReceivedDmxFrame> &frames = panel->dmxFrames();
        return int(std::count_if(frames.cbegin(), frames.cend(),
                                 [](const ReceivedDmxFrame &frame) { return frame.command() != kDmxReadPower; }));
    }

    QStringList stickRows()
    {
        QStringList shown;
        for (const char *name : {"tableWidget_usb_usb_xml", "tableWidget_usb_usb_fire", "tableWidget_usb_usb_scene",
                                 "tableWidget_usb_usb_fire_manual"})
            shown << rows(name);
        return shown;
    }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup()
    {
        f.cleanup();
        if (!panel)
            return;
        detach_panel();
        panel.reset();
    }

    void framesKeepComingWhileASlowStickIsDetected();
    void hungPlugScriptIsEndedAndAskedAgain();
};

void TestUsbDetection::framesKeepComingWhileASlowStickIsDetected()
{
    panel = std::make_unique<PanelSimulator>();
    QVERIFY(attach_panel(*panel));
    start();
    set_board_clock(nullptr);   // the real clock, as on the board
    panel->watchDmxLink();

    // The page open, no stick, the quick plug script; then a slow stick, plugged and pulled.
    const int framesBefore = stepFrames();
    const LoopPasses loop;
    runPasses(loop, 300);

    QVERIFY(f.write("usb_disk_plug", kSlowPlugScript));
    f.clearCommands();
    window_log_lines().clear();
    QVERIFY(f.write("mnt/usb/show.dot2", "x"));
    QVERIFY(f.write("mnt/usb/show.wav", "x"));
    QVERIFY(f.write("mnt/usb/dev_USER_a.xml", "x"));
    const QStringList files{"dev_USER_a.xml", "show.dot2", "show.wav"};
    WAIT_COMPARE(stickRows(), files);
    QVERIFY(f.statusLines().contains("USB in"));
    QVERIFY(f.widget("label_usb")->isVisibleTo(f.window.get()));
    runPasses(loop, 400);

    QVERIFY(QDir(stick()).removeRecursively());
    WAIT_VERIFY(!have_usb_disk);
    QCOMPARE(f.statusLines().last(), QString("USB out"));
    WAIT_COMPARE(stickRows(), QStringList());
    QVERIFY(!f.widget("label_usb")->isVisibleTo(f.window.get()));
    const QString mount = stick().chopped(1);
    WAIT_COMPARE(f.commands().filter(QRegularExpression("mount")),
                 (QStringList{"mount -t vfat -o utf8 /dev/sdb1 " + mount, "umount -l " + mount}));

    // The scripts ran beside the loop (no pass waited for one, the seam tells: a loop held by the
    // slow script once a second lost a fifth of its frames), and every step's frame reached the panel.
    const int steps = loop.steps();
    WAIT_VERIFY(stepFrames() - framesBefore >= steps);
}

void TestUsbDetection::hungPlugScriptIsEndedAndAskedAgain()
{
    start();
    // A detection the open page started with the quick script has been taken: its lines are not
    // counted below.
    WAIT_VERIFY((f.run(1), !f.window->usb_command_under_way()));
    QVERIFY(f.write("usb_disk_plug", kHungPlugScript));
    QVERIFY(f.write("mnt/usb/show.dot2", "x"));
    f.clearCommands();
    window_log_lines().clear();
    const QString plugScript = "/bin/sh " + f.path("usb_disk_plug");

    // Once-a-second passes go by while the script runs: none starts another, until its limit ends it.
    for (int second = 0; second < 20 && !f.logged("command still running after 5000 ms, ended: pid"); ++second) {
        f.runToNextSecond();
        QTest::qWait(100);
    }
    QVERIFY(f.logged("command still running after 5000 ms, ended: pid"));
    WAIT_VERIFY(f.logged("run usb_disk_plug= -1"));
    // The script started once until its limit ended it; a second start may follow that end, even
    // before a pass has taken it.
    const QStringList lines = window_log_lines();
    const auto ended = std::find_if(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.contains("command still running after 5000 ms, ended: pid");
    });
    QCOMPARE(std::count_if(lines.cbegin(), ended,
                           [&plugScript](const QString &line) { return line.contains("command:") && line.contains(plugScript); }),
             1);
    QVERIFY(!have_usb_disk);
    const QByteArray firstSleeper = f.bytes("sleepers").split('\n').first();
    WAIT_VERIFY(process_ended(firstSleeper));

    // The next second asks again, if the second that took the end did not; once the script
    // answers, the stick is there with its files.
    WAIT_COMPARE((f.runToNextSecond(), f.commands()), (QStringList{plugScript, plugScript}));
    WAIT_COMPARE(f.bytes("sleepers").count('\n'), 2);
    QVERIFY(QFile::copy(sampleRoot + "usb_disk_plug", f.path("usb_disk_plug.quick")));
    QVERIFY(QFile::remove(f.path("usb_disk_plug")));
    QVERIFY(QFile::rename(f.path("usb_disk_plug.quick"), f.path("usb_disk_plug")));
    waitForDetection(true);
    QCOMPARE(rows("tableWidget_usb_usb_fire"), QStringList{"show.dot2"});
    QCOMPARE(f.statusLines().last(), QString("USB in"));
    const QList<QByteArray> sleepers = f.bytes("sleepers").trimmed().split('\n');
    QCOMPARE(sleepers.size(), 2);
    WAIT_VERIFY(process_ended(sleepers.last()));
}

QTEST_MAIN(TestUsbDetection)
#include "tst_usb_detection.moc"
