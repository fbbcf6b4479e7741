// The stick detection of the USB page beside the 10 ms loop. A slow stick's plug script is plugged
// and pulled while the window's own loop runs on the real clock and the panel simulator reads the
// DMX link: the frames keep coming as they do while nothing is detected, and the page shows the
// stick and its files, then lets them go. A script that never ends is ended at its limit, by its
// PID and with what it started, and no second detection starts while one runs.

#include "usbpagetest.h"

#include "hw/board_clock.h"
#include "hw/serial_link.h"
#include "panellinks.h"
#include "processstate.h"
#include "sim/panel_simulator.h"
#include "waitfor.h"

#include <QElapsedTimer>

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

/** DMX frames the simulator read and the real time that passed, over a stretch of the loop. */
struct Stretch
{
    int frames = 0;
    qint64 ms = 0;
    double perSecond() const { return ms > 0 ? frames * 1000.0 / ms : 0; }
};

} // namespace

class TestUsbDetection : public UsbPageTest
{
    Q_OBJECT

    std::unique_ptr<PanelSimulator> panel;

    /** The window's own loop on the real clock for ms, as the program runs it. */
    Stretch runFor(int ms)
    {
        const int before = panel->dmxFrames().size();
        QElapsedTimer elapsed;
        elapsed.start();
        QTest::qWait(ms);
        return {panel->dmxFrames().size() - before, elapsed.elapsed()};
    }

    /** The window's own loop until done holds, at most 20 s. */
    Stretch runUntil(const std::function<bool()> &done)
    {
        const int before = panel->dmxFrames().size();
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < 20000)
            QTest::qWait(20);
        return {panel->dmxFrames().size() - before, elapsed.elapsed()};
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

    // The loop's own pace on this machine, now: the page open, no stick, the quick plug script.
    const Stretch alone = runFor(3000);
    QVERIFY2(alone.frames > 0, "no DMX frame reached the panel");

    QVERIFY(f.write("usb_disk_plug", kSlowPlugScript));
    f.clearCommands();
    window_log_lines().clear();
    QVERIFY(f.write("mnt/usb/show.dot2", "x"));
    QVERIFY(f.write("mnt/usb/show.wav", "x"));
    QVERIFY(f.write("mnt/usb/dev_USER_a.xml", "x"));
    const QStringList files{"dev_USER_a.xml", "show.dot2", "show.wav"};
    const Stretch detected = runUntil([&] { return stickRows() == files; });
    QCOMPARE(stickRows(), files);
    QVERIFY(f.statusLines().contains("USB in"));
    QVERIFY(f.widget("label_usb")->isVisibleTo(f.window.get()));
    const Stretch mounted = runFor(4000);

    QVERIFY(QDir(stick()).removeRecursively());
    const Stretch pulled = runUntil([&] { return !have_usb_disk; });
    QVERIFY(!have_usb_disk);
    QCOMPARE(f.statusLines().last(), QString("USB out"));
    QCOMPARE(stickRows(), QStringList());
    QVERIFY(!f.widget("label_usb")->isVisibleTo(f.window.get()));
    const QString mount = stick().chopped(1);
    QCOMPARE(f.commands().filter(QRegularExpression("mount")),
             (QStringList{"mount -t vfat -o utf8 /dev/sdb1 " + mount, "umount -l " + mount}));

    // Every tick of the stretch gave its frame as without a stick, the quick script back in place:
    // a loop held by the script once a second would have lost a fifth of them. A tick that came late
    // on a busy machine now and then is allowed for: a tenth of them, and two.
    const Stretch slow{detected.frames + mounted.frames + pulled.frames, detected.ms + mounted.ms + pulled.ms};
    QVERIFY(QFile::remove(f.path("usb_disk_plug")));
    QVERIFY(QFile::copy(sampleRoot + "usb_disk_plug", f.path("usb_disk_plug")));
    const Stretch after = runFor(3000);
    const double expected = (alone.perSecond() + after.perSecond()) / 2 * slow.ms / 1000;
    QVERIFY2(slow.frames >= int(expected * 0.9) - 2,
             qPrintable(QStringLiteral("%1 DMX frames in %2 ms; alone %3 in %4 ms, afterwards %5 in %6 ms")
                            .arg(slow.frames).arg(slow.ms).arg(alone.frames).arg(alone.ms).arg(after.frames).arg(after.ms)));
}

void TestUsbDetection::hungPlugScriptIsEndedAndAskedAgain()
{
    start();
    QVERIFY(f.write("usb_disk_plug", kHungPlugScript));
    QVERIFY(f.write("mnt/usb/show.dot2", "x"));
    f.clearCommands();
    const QString plugScript = "/bin/sh " + f.path("usb_disk_plug");

    // Once-a-second passes go by while the script runs: none starts another, until its limit ends it.
    for (int second = 0; second < 20 && !f.logged("command still running after 5000 ms, ended: pid"); ++second) {
        f.runToNextSecond();
        QTest::qWait(100);
    }
    QVERIFY(f.logged("command still running after 5000 ms, ended: pid"));
    QCOMPARE(f.commands(), QStringList{plugScript});
    WAIT_VERIFY(f.logged("run usb_disk_plug= -1"));
    QVERIFY(!have_usb_disk);
    const QByteArray firstSleeper = f.bytes("sleepers").trimmed();
    WAIT_VERIFY(process_ended(firstSleeper));

    // The next second asks again; once the script answers, the stick is there with its files.
    f.runToNextSecond();
    QCOMPARE(f.commands(), (QStringList{plugScript, plugScript}));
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
