// Quitting while work runs beside the loop, by the window closed and by SIGTERM, each quit in a
// child process of its own as a quit ends a process: the work stops within the quit's bound, by the
// program's own count from the quit's ask to its end (the emulator's slowness factored in); no job outlives the window; and the settings
// file holds the settings as they stand, the newest change written at the quit. A settings write
// that a slow disk holds past the bound keeps the newest settings from the file no longer than
// that, and never replaces them once the disk lets it go.

#include "childtest.h"
#include "outsidepictures.h"
#include "signaturecheckways.h"
#include "signing.h"
#include "timefactor.h"
#include "usbpagetest.h"

#include "app/loopjobs.h"
#include "app/quitting.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>

#include <dlfcn.h>
#include <unistd.h>

namespace {

enum Way { WindowClosed, Sigterm };
enum Work { ScreensaverPicture, CopyFromStick, ShowListScript, LibraryRead, UpdateCheck };

/** A disk as slow as a board's can be: once held, the next save of the settings file waits in its
 *  flush to the disk until the test lets it go. */
struct SlowDisk
{
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;   // the next save of the settings file waits
    bool held = false;      // one waits now
    bool let_go = false;
};

SlowDisk &slow_disk()
{
    static SlowDisk disk;
    return disk;
}

void let_the_disk_go()
{
    const std::lock_guard<std::mutex> lock(slow_disk().mutex);
    slow_disk().let_go = true;
    slow_disk().changed.notify_all();
}

/** Whatever the test came to, a save held by the disk is let go before the process ends. */
struct SlowDiskLetGo
{
    ~SlowDiskLetGo() { let_the_disk_go(); }
};

bool disk_holds_a_save()
{
    const std::lock_guard<std::mutex> lock(slow_disk().mutex);
    return slow_disk().held;
}

bool is_settings_save(int fd)
{
    char name[1024];
    const ssize_t length = readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), name, sizeof name);
    return length > 0 && QByteArray(name, int(length)).contains("/.config.");
}

/** The settings file's value of key, as a reader of the file sees it. */
QString settings_value(const QString &path, const QString &key)
{
    for (const QString &line : QString::fromUtf8(file_bytes(path)).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QStringLiteral("<none>");
}

QString written(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    SlowDisk &disk = slow_disk();
    std::unique_lock<std::mutex> lock(disk.mutex);
    if (disk.holding && is_settings_save(fd)) {
        disk.holding = false;
        disk.held = true;
        disk.changed.notify_all();
        disk.changed.wait(lock, [&disk] { return disk.let_go; });
    }
    lock.unlock();
    return real(fd);
}

namespace {

/** Counts the paints of any widget once a quit was asked. */
class DrawnAfterQuit : public QObject
{
public:
    DrawnAfterQuit() { qApp->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && quit_was_asked())
            ++paints;
        return false;
    }
};

} // namespace

class TestQuitting : public UsbPageTest
{
    Q_OBJECT

    std::unique_ptr<QuitSignals> quitSignals;

    /** The window as main() makes it, SIGTERM and SIGINT handled; the work its start asked for runs
     *  on. */
    void startWindow()
    {
        f.board.setUp();
        load_language();
        f.window = std::make_unique<MainWindow>();
        quitSignals = quit_on_signals();
        f.window->show();
    }

    /** The files and the start of work, and passes until it runs beside the loop. */
    void prepare(Work work);
    void begin(Work work);
    void copyFromStick(const char *table, const QString &name, const char *button);

    /** A settings check box clicked on the settings page: the settings file is written beside the
     *  loop, at most once a second. */
    void changeSetting(const char *checkBox)
    {
        if (f.page() != MainWindow::PageSettings) {
            f.click("pushButton_back");
            f.click("pushButton_main_settings");
            QCOMPARE(f.page(), int(MainWindow::PageSettings));
        }
        f.click(checkBox);
    }

    /** The quit asked by way, then the window's end as main() has it once its event loop ended. */
    void quit(Way way)
    {
        if (way == WindowClosed) {
            f.window->close();
        } else {
            // main()'s event loop, which the quit ends at once (a wait for a condition would
            // take every pass and paint that comes meanwhile before it looks again); a repaint a
            // touch asked for still waits, and is drawn no more.
            const DrawnAfterQuit drawn;
            f.window->update();
            QCOMPARE(::kill(::getpid(), SIGTERM), 0);
            QEventLoop mainLoop;
            QTimer::singleShot(generous_Wait_Ms, &mainLoop, &QEventLoop::quit);
            mainLoop.exec();
            QCOMPARE(drawn.paints, 0);
        }
        QVERIFY(quit_was_asked());
        f.window.reset();
        quitSignals.reset();
    }

    QStringList leftToEnd() const { return window_log_lines().filter(QStringLiteral("left to end")); }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.cleanup(); }

    void workStopsWithinTheBound_data();
    void workStopsWithinTheBound();
    void newestSettingsWinOverASlowDisk_data();
    void newestSettingsWinOverASlowDisk();
};

void TestQuitting::prepare(Work work)
{
    switch (work) {
    case ScreensaverPicture: {
        // Decoded and scaled to the screen from the window's start: seconds of work.
        const QString picture = outsidepictures::made_large("large_16bit.png");
        QVERIFY(!picture.isEmpty());
        QVERIFY(QFile::copy(picture, f.path("screensaver.png")));
        break;
    }
    case CopyFromStick: {
        QVERIFY(QDir().mkpath(stick()));
        putShow(stick(), "big");
        QFile music(stick("big.wav"));
        QVERIFY(music.resize(qint64(1) << 30));
        break;
    }
    case ShowListScript:
        // The start's show list waits for a list script that takes a minute.
        QVERIFY(f.write("autofire/readfilename", "#!/bin/sh\nsleep 60\n"));
        QVERIFY(QFile::setPermissions(f.path("autofire/readfilename"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        break;
    case UpdateCheck: {
        // A large installer on the stick, signed with the controller's key, whose check on a slow
        // board begins once it has been read.
        QVERIFY(f.write("mnt/usb/update/update", "#!/bin/sh\n"));
        QVERIFY(QFile(stick("update/update")).resize(qint64(64) << 20));
        QVERIFY(signing::make_key_pair(f.path("signer.pem"), f.path("update_key.pem")));
        QVERIFY(signing::sign(f.path("signer.pem"), stick("update/update")));
        const QByteArray began = QFile::encodeName(f.path("check began"));
        QVERIFY(size_t(began.size()) < sizeof signaturecheck::began);
        std::strcpy(signaturecheck::began, began.constData());
        signaturecheck::way = signaturecheck::Way::Slow;
        break;
    }
    case LibraryRead: {
        // A user library of 300,000 device types: seconds to check and to read.
        const QByteArray product = "    <Product productName=\"Smoke %1\" manufactor=\"Stage Works\" channelNum=\"2\" "
                                   "safeChannel=\"[1,0,0,0,0,0]\">\n        <Effect effectName=\"Puff\" duration=\"1.50\" "
                                   "description=\"Short smoke puff\" content=\"[200,128]\"/>\n    </Product>\n";
        QByteArray library = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Root>\n";
        for (int type = 0; type < 300000; ++type)
            library += QString::fromLatin1(product).arg(type).toLatin1();
        library += "</Root>\n";
        QVERIFY(QFile::copy(usbpage::sampleRoot + "autofire/readfilename", f.path("autofire/readfilename")));
        QVERIFY(QDir().mkpath(stick()));
        QVERIFY(f.write("mnt/usb/dev_USER_big.xml", library));
        break;
    }
    }
}

/** The stick's page opened, the stick found, and a copy of one of its files started. */
void TestQuitting::copyFromStick(const char *table, const QString &name, const char *button)
{
    openPage();
    waitForDetection(true);
    touch(table, name);
    f.click(button);
    QVERIFY(f.window->stick_copy_under_way());
}

void TestQuitting::begin(Work work)
{
    switch (work) {
    case ScreensaverPicture:
    case ShowListScript:
        break;   // the window's start began it
    case CopyFromStick:
        QVERIFY(QFile::copy(usbpage::sampleRoot + "autofire/readfilename", f.path("autofire/readfilename")));
        copyFromStick("tableWidget_usb_usb_fire", "big.dot2", "pushButton_usb_fire_U2L");
        break;
    case LibraryRead:
        copyFromStick("tableWidget_usb_usb_xml", "dev_USER_big.xml", "pushButton_usb_xml_U2L");
        break;
    case UpdateCheck:
        openPage();
        waitForDetection(true);
        f.click("pushButton_usb_update");
        WAIT_VERIFY((f.run(1), QFile::exists(f.path("check began"))));
        break;
    }
    f.run(1);   // a pass starts what was asked
}

void TestQuitting::workStopsWithinTheBound_data()
{
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("by");   // what the program says asked for the quit

    const struct {
        const char *name;
        Work work;
    } works[] = {{"screensaver picture decoded", ScreensaverPicture},
                 {"1 GB copied from the stick", CopyFromStick},
                 {"show list script", ShowListScript},
                 {"300,000 device types read", LibraryRead},
                 {"signature of a large update checked", UpdateCheck}};
    for (const auto &work : works) {
        QTest::addRow("%s, window closed", work.name) << int(work.work) << int(WindowClosed) << "the window closed";
        QTest::addRow("%s, SIGTERM", work.name) << int(work.work) << int(Sigterm) << "SIGTERM";
    }
}

void TestQuitting::workStopsWithinTheBound()
{
    TEST_IN_CHILD();
    QFETCH(int, work);
    QFETCH(int, way);
    QFETCH(QString, by);
    f.makeRoot();
    prepare(Work(work));
    startWindow();
    begin(Work(work));
    // The newest settings: a change just before the quit, whose write follows the settings page's
    // own a second later.
    changeSetting("checkBox_del_confirm");
    QVERIFY(del_confirm);
    QVERIFY2(!loop_jobs().idle(), "no work runs beside the loop at the quit");

    quit(Way(way));
    QVERIFY2(loop_jobs().idle(), "a job beside the loop outlived the window");
    QCOMPARE(leftToEnd(), QStringList());
    QVERIFY2(!QFile::exists(f.path("update")), "an update was installed");
    end_program(0);
    const QStringList ended = window_log_lines().filter(QRegularExpression("^quit asked by .* ended in \\d+ ms$"));
    QCOMPARE(ended.size(), 1);
    const QRegularExpressionMatch said = QRegularExpression("^quit asked by (.*) ended in (\\d+) ms$").match(ended.first());
    QCOMPARE(said.captured(1), by);
    // The board's bound; the emulator runs the same steps that many times slower.
    QVERIFY2(said.captured(2).toInt() <= LoopJobs::QuitBoundMs * test_time_factor(), qPrintable(ended.first()));
    QCOMPARE(settings_value(f.path("config"), "del_confirm"), written(del_confirm));
}

void TestQuitting::newestSettingsWinOverASlowDisk_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("window closed") << int(WindowClosed);
    QTest::newRow("SIGTERM") << int(Sigterm);
}

void TestQuitting::newestSettingsWinOverASlowDisk()
{
    TEST_IN_CHILD();
    QFETCH(int, way);
    f.makeRoot();
    startWindow();
    changeSetting("checkBox_del_confirm");
    settle_writes();
    const QString settings = f.path("config");
    QCOMPARE(settings_value(settings, "del_confirm"), QStringLiteral("true"));
    const bool stopOnLostCode = timecode_stop_firing_stop;
    QCOMPARE(settings_value(settings, "timecode_stop_firing_stop"), written(stopOnLostCode));

    // The next write waits for the disk; the newest waits for it, and for its pace.
    const SlowDiskLetGo letGoAtTheEnd;
    {
        const std::lock_guard<std::mutex> lock(slow_disk().mutex);
        slow_disk().holding = true;
    }
    changeSetting("checkBox_del_confirm");
    WAIT_VERIFY(disk_holds_a_save());
    changeSetting("checkBox_setup_autofire_timecode_stop_firing_stop");
    QVERIFY(!del_confirm);
    QCOMPARE(timecode_stop_firing_stop, !stopOnLostCode);

    quit(Way(way));
    QCOMPARE(leftToEnd().size(), 1);   // the held write, past the bound
    QCOMPARE(settings_value(settings, "del_confirm"), written(del_confirm));
    QCOMPARE(settings_value(settings, "timecode_stop_firing_stop"), written(timecode_stop_firing_stop));

    // Let go, the older write replaces nothing, and leaves nothing behind.
    let_the_disk_go();
    WAIT_VERIFY((loop_jobs().take(), loop_jobs().idle()));
    QCOMPARE(settings_value(settings, "del_confirm"), written(del_confirm));
    QCOMPARE(settings_value(settings, "timecode_stop_firing_stop"), written(timecode_stop_firing_stop));
    QCOMPARE(QDir(f.path("")).entryList({".config.*"}, QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestQuitting)
#include "tst_quitting.moc"
