// Pictures from outside at start-up, read and decoded beside the loop: the wake-up button's, a home
// tile's theme picture and the screensaver, each of 30000 x 30000 pixels, of 20,000 JPEG scans, a
// PNG or GIF bomb, or a valid large picture (a 16-bit PNG of 4096 x 4096, a 100 MB GIF of 4.3
// million frames, a 16-bit key picture), also while no thread can be made for Qt's own thread
// pool. The window runs its own loop on the real clock with the panel simulator on its links, in a
// child process whose address space is bounded: its first DMX frame costs the loop's thread what
// a plain start costs it, each place shows its place-holder until its picture arrives (or for
// good, the refused file named once), and the loop is held no longer than its own work takes and
// every 40 ms step of it sends its DMX frame.

#include "app/screensaver.h"
#include "memorylimit.h"
#include "outsidepictures.h"
#include "realclockloop.h"
#include "shownpicture.h"
#include "usbpagetest.h"

#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QThreadPool>

using namespace outsidepictures;

namespace {

// The lines logged while the window starts: the fixture keeps only those after it.
QStringList &start_lines()
{
    static QStringList lines;
    return lines;
}

/** The pixel at of a 16-bit picture of make_large_pictures.py (red 16 x, green 65535 - 16 x, blue
 *  32 in 8 bits for each eighth of the height) of side x side, scaled to the 1280 x 800 screen:
 *  red and green at the centre of the source's part the pixel takes, blue of the eighth it lies
 *  in (at lies well inside one). */
QRgb ramp_on_screen(const QSize &side, const QPoint &at)
{
    const double x = (at.x() + 0.5) * side.width() / 1280 - 0.5;
    const double y = (at.y() + 0.5) * side.height() / 800 - 0.5;
    const int red = int(std::lround(16 * x / 257));
    return qRgb(red, int(std::lround((65535 - 16 * x) / 257)), 32 * int(y / (side.height() / 8)));
}

} // namespace

class TestPicturesAtStart : public UsbPageTest
{
    Q_OBJECT

    RealClockLoop loop;

    QPushButton *key(const char *name) const { return f.widget<QPushButton>(name); }
    QStringList lines(const QString &part) const { return window_log_lines().filter(part); }

    struct Start
    {
        qint64 wallMs = -1;
        double cpuMs = -1;   ///< of the loop's thread
    };
    /** Starts the window as main() does, on the loop of the real clock: the time from its making
     *  to the first DMX frame the panel read, -1 when none came. */
    Start startToFirstFrame();
    /** The start of a window on a root without pictures, as the program measured it first. */
    static Start plain_start()
    {
        const QStringList measured = qEnvironmentVariable(kPlainStart).split(' ');
        return {measured.value(0, "-1").toLongLong(), measured.value(1, "-1").toDouble()};
    }
    static constexpr const char *kPlainStart = "VELMORA_PLAIN_START";

private slots:
    void initTestCase()
    {
        f.initTestCase();
        QVERIFY(!made_large("frames.gif").isEmpty());
        // The floor, measured once for the program and the children it runs its rows in.
        if (!qEnvironmentVariableIsSet(kPlainStart)) {
            f.makeRoot();
            const Start plain = startToFirstFrame();
            QVERIFY(plain.wallMs >= 0);
            qputenv(kPlainStart, QStringLiteral("%1 %2").arg(plain.wallMs).arg(plain.cpuMs).toUtf8());
            cleanup();
        }
    }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup()
    {
        f.cleanup();
        loop.detach();
    }

    void windowPicturesAtStart_data();
    void windowPicturesAtStart();
};

void TestPicturesAtStart::windowPicturesAtStart_data()
{
    // Why each place refuses the picture, empty where it shows it: %1 the place's bound, %3 the
    // picture's bytes, %4 the bytes the place's largest picture takes.
    QTest::addColumn<QString>("picture");   // a file of the scripts
    QTest::addColumn<QString>("saverWhy");
    QTest::addColumn<QString>("wakeWhy");
    QTest::addColumn<QString>("tileWhy");
    QTest::addColumn<bool>("noPoolThread");   // no thread can be made for Qt's own thread pool

    const auto everywhere = [](const char *name, const QString &why) {
        QTest::newRow(name) << QString(name) << why << why << why << false;
    };
    everywhere("big.png", "30000 x 30000 pixels, above %1");
    everywhere("scans.jpg", "more than 32 scans");
    everywhere("bomb.png", "data inflating beyond the 272 bytes of its 16 x 16 pixels");
    everywhere("gif_bomb.gif", "a frame's data decoding beyond its 16 x 16 pixels");
    const QString tooLarge = QStringLiteral("%3 bytes, above %4");
    QTest::newRow("16-bit PNG of 4096 x 4096") << "large_16bit.png" << "" << "4096 x 4096 pixels, above 512 x 512"
                                               << "4096 x 4096 pixels, above 1280 x 800" << false;
    QTest::newRow("100 MB GIF of 4.3 million frames") << "frames.gif" << "more than 1024 frames" << tooLarge << tooLarge
                                                      << false;
    QTest::newRow("16-bit PNG of 512 x 512") << "key_large.png" << "" << "" << "" << false;
    QTest::newRow("16-bit PNG of 4096 x 4096, no thread for Qt's pool") << "large_16bit.png" << ""
                                                                        << "4096 x 4096 pixels, above 512 x 512"
                                                                        << "4096 x 4096 pixels, above 1280 x 800" << true;
}

TestPicturesAtStart::Start TestPicturesAtStart::startToFirstFrame()
{
    loop.attach();
    start_lines().clear();
    const QtMessageHandler fixtureLog = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        start_lines() << text;
    });
    QElapsedTimer made;
    made.start();
    const double cpuBefore = LoopMeter::thread_cpu_ms();
    loop.beginStretch();
    f.startWindow();
    qInstallMessageHandler(fixtureLog);
    loop.start();
    f.window->show();
    const LoopRun first = loop.runUntil([&] { return loop.framesSince() > 0; }, 0);
    if (first.frames == 0)
        return {-1, -1};
    return {made.elapsed(), LoopMeter::thread_cpu_ms() - cpuBefore};
}

// A screensaver picture, a wake-up button picture and a home tile's theme picture, each too large or
// too costly or a valid picture that takes seconds to decode: the window's first DMX frame costs
// the loop's thread what it costs on a plain start; each place shows its place-holder (the built-in
// screensaver, the built-in wake-up picture, the tile without the picture) until its picture
// arrives, or for good when the picture is refused, each refused file named once; the loop's
// every step meanwhile sends its DMX frame. Qt's own thread pool, unable to make a thread, is
// never waited for.
void TestPicturesAtStart::windowPicturesAtStart()
{
    MEMORY_LIMIT_TEST(1024);
    QFETCH(QString, picture);
    QFETCH(QString, saverWhy);
    QFETCH(QString, wakeWhy);
    QFETCH(QString, tileWhy);
    QFETCH(bool, noPoolThread);
    const Start plainStart = plain_start();
    if (noPoolThread) {
        // The program's own pictures loaded while threads could be had (Qt keeps them), the pool's
        // threads then go, and no new one fits in the address space.
        f.makeRoot();
        QVERIFY(startToFirstFrame().wallMs >= 0);
        cleanup();
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setStackSize(uint(3) << 30);
    }
    f.makeRoot();
    QVERIFY(make_pictures(f.path("made")));
    const QString file = QFile::exists(made_large(picture)) ? made_large(picture) : f.path("made/" + picture);
    const QString wake = f.path("picture/icon/nc3.png");
    const QString saver = f.path("screensaver.png");
    const QString tile = f.path("picture/tile");
    QVERIFY(QDir().mkpath(f.path("picture/icon")));
    for (const QString &place : {wake, saver, tile})
        QVERIFY(QFile::link(file, place));
    QVERIFY(f.write("config_color", QStringLiteral("pushButton_main_autofire=QPushButton{background-image: url(%1);}\n")
                                        .arg(tile).toUtf8()));
    // Judged by the loop's thread's own work up to the frame, which a busy machine does not change.
    const Start picturesStart = startToFirstFrame();
    QVERIFY2(picturesStart.wallMs >= 0 && picturesStart.cpuMs <= plainStart.cpuMs + 1000,
             qPrintable(QStringLiteral("first DMX frame %1 ms (%2 ms of the loop thread's CPU) after the window was "
                                       "made; on a plain start %3 ms (%4 ms of CPU)")
                            .arg(picturesStart.wallMs).arg(picturesStart.cpuMs).arg(plainStart.wallMs).arg(plainStart.cpuMs)));

    QPushButton *tileButton = key("pushButton_main_autofire");
    QVERIFY2(!tileButton->styleSheet().contains(tile), qPrintable(tileButton->styleSheet()));
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    const auto saverWindow = std::find_if(windows.begin(), windows.end(),
                                          [](QWidget *window) { return qobject_cast<screensaver *>(window); });
    QVERIFY(saverWindow != windows.end());
    QLabel *saverPicture = (*saverWindow)->findChild<QLabel *>("label");
    const QImage logo = QPixmap(":/logo1.bmp").toImage();

    struct Place
    {
        QString path, why, bound, bytes;
        std::function<bool()> arrived;   // no longer the place-holder
        std::function<QVariant()> shown;
    };
    const QList<Place> places{
        {saver, saverWhy, "4096 x 4096", "135266304", [&] { return saverPicture->pixmap(Qt::ReturnByValue).toImage() != logo; },
         [&] { return QVariant(saverPicture->pixmap(Qt::ReturnByValue).toImage()); }},
        {wake, wakeWhy, "512 x 512", "3145728", [&] { return !shown_in(f.window->style_wake_button).isNull(); },
         [&] { return QVariant(f.window->wake_picture); }},
        {tile, tileWhy, "1280 x 800", "9240576", [&] { return !shown_in(tileButton->styleSheet()).isNull(); },
         [&] { return QVariant(tileButton->styleSheet()); }},
    };
    // Until its picture arrives, in a later pass, a place shows its place-holder: by the first
    // frame a small picture may have come.
    QList<QVariant> shownAtFirstFrame;
    QList<bool> arrivedAtFirstFrame;
    for (const Place &place : places) {
        shownAtFirstFrame << place.shown();
        arrivedAtFirstFrame << place.arrived();
    }
    const auto line = [&](const Place &place) {
        return "picture refused: " + place.path + ' '
               + QString(place.why).replace("%1", place.bound).replace("%3", QString::number(QFileInfo(file).size()))
                     .replace("%4", place.bytes);
    };
    const auto settled = [&] {
        return std::all_of(places.begin(), places.end(), [&](const Place &place) {
            return place.why.isEmpty() ? place.arrived() : (start_lines() + window_log_lines()).contains(line(place));
        });
    };
    loop.beginStretch();
    const LoopRun road = loop.runUntil(settled, 100);
    loop.checkKept(road, kHeldMsMax);

    for (int at = 0; at < places.size(); ++at) {
        const Place &place = places.at(at);
        if (!place.why.isEmpty())
            QVERIFY2((start_lines() + window_log_lines()).count(line(place)) == 1, qPrintable(line(place)));
        else
            QVERIFY2(place.arrived(), qPrintable(place.path + "\n" + (start_lines() + window_log_lines()).join('\n')));
        QVERIFY2(!arrivedAtFirstFrame.at(at) || shownAtFirstFrame.at(at) == place.shown(), qPrintable(place.path));
    }
    const QImage shownSaver = as_shown(saverPicture->pixmap(Qt::ReturnByValue).toImage());
    if (saverWhy.isEmpty()) {
        QCOMPARE(shownSaver.size(), QSize(1280, 800));
        const QSize side = QImageReader(file).size();
        for (const QPoint &at : {QPoint(10, 10), QPoint(640, 380), QPoint(1200, 790)}) {
            const QRgb expected = ramp_on_screen(side, at);
            const QRgb shown = shownSaver.pixel(at);
            QVERIFY2(std::abs(qRed(shown) - qRed(expected)) <= 2 && std::abs(qGreen(shown) - qGreen(expected)) <= 2
                         && std::abs(qBlue(shown) - qBlue(expected)) <= 2,
                     qPrintable(QStringLiteral("at %1, %2: %3 for %4").arg(at.x()).arg(at.y())
                                    .arg(shown, 8, 16).arg(expected, 8, 16)));
        }
    } else {
        QCOMPARE(shownSaver, as_shown(logo));
    }
    QCOMPARE(f.window->style_wake_button.contains(":/nc3.png"), !wakeWhy.isEmpty());
    if (wakeWhy.isEmpty())
        QCOMPARE(as_shown(shown_in(f.window->style_wake_button)), as_shown(QImage(file)));
    if (tileWhy.isEmpty())
        QCOMPARE(as_shown(shown_in(tileButton->styleSheet())), as_shown(QImage(file)));
    QCOMPARE(lines("out of memory"), QStringList());
}

SKIPPABLE_TEST_MAIN(TestPicturesAtStart, QApplication)
#include "tst_pictures_at_start.moc"
