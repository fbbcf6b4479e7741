// Pictures from outside are measured before anything decodes them, by their header, their size
// and their data, and read and decoded beside the loop: the checked loader on pictures of every
// kind, size and cost, then pictures of 30000 x 30000 pixels, of 20,000 JPEG scans, PNG and GIF
// bombs (16 x 16 pixels whose data inflate to 3000 MiB or decode to a billion pixels) and valid
// large pictures (a 16-bit PNG of 4096 x 4096, a 100 MB GIF of 4.3 million frames) on each road a
// picture takes in the window: a cue key's brought by a stick's scene archive or already in the
// picture folder, the keys drawn again after the picture editor, and at start-up the wake-up
// button, a home tile's theme picture and the screensaver. The window runs its own loop on the
// real clock with the panel simulator on its links, in a child process whose address space is
// bounded: a refused picture is named in the log, each place shows its place-holder until its
// picture arrives, the loop is held no longer than its own work takes and keeps its pace and its
// DMX frames, and a start with pictures sends its first DMX frame as soon as a plain start does.

#include "app/screensaver.h"
#include "filebytes.h"
#include "files/picture_file.h"
#include "memorylimit.h"
#include "pictureeditortouch.h"
#include "realclockloop.h"
#include "shownpicture.h"
#include "usbpagetest.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QThreadPool>

#include <sys/stat.h>

using namespace usbpage;

namespace {

/** A key's picture read as its job reads it and taken as the loop takes it. */
QImage key_picture(const QString &path)
{
    return take_picture(path, read_picture(path, BUTTON_PICTURE_MAX));
}

QByteArray encoded(const QSize &size, const char *format, QImage::Format pixels = QImage::Format_RGB32)
{
    QImage picture(size, pixels);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray progressive(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    writer.write(picture);
    return bytes;
}

// The lines logged while the window starts: the fixture keeps only those after it.
QStringList &start_lines()
{
    static QStringList lines;
    return lines;
}

QByteArray big_endian(quint32 value)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << value;
    return bytes;
}

quint32 png_crc(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/** A PNG header that announces width x height pixels, and its picture data cut off at the start. */
QByteArray png_header(quint32 width, quint32 height)
{
    const QByteArray chunk = "IHDR" + big_endian(width) + big_endian(height) + QByteArray("\x01\0\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + big_endian(13) + chunk + big_endian(png_crc(chunk))
        + big_endian(150000) + "IDAT";
}

/** The pictures of make_picture_archives.py and make_picture_bombs.py, written to folder. */
bool make_pictures(const QString &folder)
{
    return QDir().mkpath(folder)
        && runTool("/usr/bin/python3", {FIXTURES_DIR "/archives/make_picture_archives.py", folder, folder + "/escape"})
        && runTool("/usr/bin/python3", {FIXTURES_DIR "/archives/make_picture_bombs.py", folder});
}

/** A picture of make_picture_bombs.py, made once for the test program. */
QByteArray made(const QString &name)
{
    static QTemporaryDir folder;
    static const bool written = make_pictures(folder.path());
    return written ? file_bytes(folder.filePath(name)) : QByteArray();
}

/** The file of make_large_pictures.py named name, made once in the test's working folder for the
 *  test program and the children it runs its functions in (its largest is 100 MB: places link to
 *  it). */
QString made_large(const QString &name)
{
    static const QString folder = QDir::current().absoluteFilePath("large_pictures");
    static const bool written = QFile::exists(folder + "/made")
                                || (QDir().mkpath(folder)
                                    && runTool("/usr/bin/python3", {FIXTURES_DIR "/archives/make_large_pictures.py", folder})
                                    && write_file(folder + "/made", "made"));
    return written ? folder + '/' + name : QString();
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


/** The bytes a cue key's picture may take: 8 a pixel of 512 x 512, and 1 MiB beside. */
const QString kButtonBytes = QStringLiteral("3145728");

/** Thread CPU time that one period of the loop may take on these roads: the pass, a page drawn, a
 *  scene's files or an archive read. Decoding a bomb takes seconds. */
constexpr double kHeldMsMax = 1000;

} // namespace

class TestOutsidePictures : public UsbPageTest
{
    Q_OBJECT

    RealClockLoop loop;

    QPushButton *key(const char *name) const { return f.widget<QPushButton>(name); }
    void makePictures() const { QVERIFY(make_pictures(f.path("made"))); }
    void putScene(const QString &folder) const;
    QStringList lines(const QString &part) const { return window_log_lines().filter(part); }
    void openSceneTwo();

private slots:
    void initTestCase()
    {
        f.initTestCase();
        QVERIFY(!made_large("frames.gif").isEmpty());
    }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup();

    void checkedLoader_data();
    void checkedLoader();
    void noRegularFile();
    void keyPictureDrawn_data();
    void keyPictureDrawn();
    void keyPicturesAfterThePictureEditor();
    void largePicturesOnTheKeys_data();
    void largePicturesOnTheKeys();
    void windowPicturesAtStart_data();
    void windowPicturesAtStart();

private:
    struct Start
    {
        qint64 wallMs = -1;
        double cpuMs = -1;   ///< of the loop's thread
    };
    /** Starts the window as main() does, on the loop of the real clock: the time from its making
     *  to the first DMX frame the panel read, -1 when none came. */
    Start startToFirstFrame();
};

void TestOutsidePictures::cleanup()
{
    f.cleanup();
    loop.detach();
}

/** From the page shown to the super DMX page of scene 2, whose keys then show their pictures. */
void TestOutsidePictures::openSceneTwo()
{
    f.click("pushButton_back");
    f.click("pushButton_main_superdmx");
    f.click("pushButton_dev_cue_F2");
    QCOMPARE(current_sys_dev_cue_index, 1);
}

/** Scene 1 in folder: the sample scene, whose key 1 names the picture p0 and key 2 the picture p1. */
void TestOutsidePictures::putScene(const QString &folder) const
{
    QVERIFY(QFile::copy(sampleRoot + "sys_dev0.lib", QDir(folder).filePath("sys_dev1.lib")));
    QByteArray cues = file_bytes(sampleRoot + "sys_cue0.lib");
    for (int k = 0; k < 2; ++k) {
        const QByteArray line = QStringLiteral("cue[%1][0]:picture_path       = ").arg(k).toUtf8();
        QVERIFY(cues.contains(line + '\n'));
        cues.replace(line + '\n', line + QStringLiteral("/korval/picture1/p%1\n").arg(k).toUtf8());
    }
    QFile file(QDir(folder).filePath("sys_cue1.lib"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(cues) == cues.size());
}

void TestOutsidePictures::checkedLoader_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QString>("refusal");   // empty: it fits a button

    QTest::newRow("a key's picture") << encoded({140, 50}, "PNG") << "";
    QTest::newRow("as large as a button takes") << encoded({512, 512}, "PNG") << "";
    QTest::newRow("a bitmap") << encoded({100, 40}, "BMP") << "";
    QTest::newRow("a photo") << encoded({300, 200}, "JPEG") << "";
    QTest::newRow("a progressive photo") << progressive({512, 512}) << "";
    QTest::newRow("one pixel too wide") << encoded({513, 10}, "PNG") << "513 x 10 pixels, above 512 x 512";
    QTest::newRow("one pixel too high") << encoded({10, 513}, "JPEG") << "10 x 513 pixels, above 512 x 512";
    QTest::newRow("30000 x 30000, its data cut off") << png_header(30000, 30000)
                                                     << "30000 x 30000 pixels, above 512 x 512";
    QTest::newRow("grey") << encoded({140, 50}, "PNG", QImage::Format_Grayscale8) << "";
    QTest::newRow("one bit") << encoded({140, 50}, "PNG", QImage::Format_Mono) << "";
    QTest::newRow("16-bit RGBA") << encoded({512, 512}, "PNG", QImage::Format_RGBA64) << "";
    QTest::newRow("a GIF as an encoder writes it") << made("gif_encoded.gif") << "";
    QTest::newRow("a GIF of three frames") << made("gif_animated.gif") << "";

    // 16 x 16 grey pixels of 8 bits take 16 rows of a filter byte and 16 pixels (286 bytes in
    // Adam7's seven passes); 16 x 16 GIF frames 256 pixels.
    const QString pngData = "data inflating beyond the %1 bytes of its 16 x 16 pixels";
    QTest::newRow("PNG data its size needs, in three chunks") << made("fits.png") << "";
    QTest::newRow("PNG data one byte more") << made("one_byte_over.png") << pngData.arg(272);
    QTest::newRow("interlaced PNG data its size needs") << made("interlaced_fits.png") << "";
    QTest::newRow("interlaced PNG data one byte more") << made("interlaced_one_byte_over.png") << pngData.arg(286);
    QTest::newRow("PNG data inflating to 400 MiB") << made("bomb_400.png") << pngData.arg(272);
    QTest::newRow("PNG data inflating to 3000 MiB") << made("bomb.png") << pngData.arg(272);
    const QByteArray bomb4000 = made("bomb_4000.png");
    QTest::newRow("PNG data inflating to 4000 MiB") << bomb4000
                                                   << QString::number(bomb4000.size()) + " bytes, above " + kButtonBytes;
    const QString texts = QStringLiteral("compressed texts inflating beyond 1048576 bytes");
    QTest::newRow("PNG texts and profile of 1 MiB") << made("texts_fit.png") << "";
    QTest::newRow("PNG zTXt one byte over") << made("ztxt_over.png") << texts;
    QTest::newRow("PNG iTXt one byte over") << made("itxt_over.png") << texts;
    QTest::newRow("PNG iCCP one byte over") << made("iccp_over.png") << texts;
    QTest::newRow("PNG chunk past the end") << made("chunk_past_end.png")
                                           << "a chunk of 1845494808 bytes past the end of its data";
    const QString gifData = QStringLiteral("a frame's data decoding beyond its 16 x 16 pixels");
    QTest::newRow("GIF codes its frame needs") << made("gif_fits.gif") << "";
    QTest::newRow("GIF codes one pixel more") << made("gif_one_pixel_over.gif") << gifData;
    QTest::newRow("GIF codes for a billion pixels") << made("gif_bomb.gif") << gifData;
    QTest::newRow("GIF code no table holds") << made("gif_damaged.gif") << "a frame's data damaged";
    QTest::newRow("GIF frame too wide") << made("gif_wide_frame.gif") << "a frame of 600 x 10 pixels, above 512 x 512";
    const QByteArray runs = made("bmp_runs.bmp");
    QTest::newRow("bitmap of 3.2 MB of runs") << runs << QString::number(runs.size()) + " bytes, above " + kButtonBytes;

    QTest::newRow("a drawing") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>")
                               << "not a picture of a known kind";
    QTest::newRow("a text") << QByteArray("picture") << "not a picture of a known kind";

    // An animation is bounded by its frames and by their pixels together: eight pictures of 512 x
    // 512, 2,097,152 pixels.
    const auto large = [](const char *name) { return file_bytes(made_large(name)); };
    QTest::newRow("GIF of 1,024 frames") << large("gif_frames_fit.gif") << "";
    QTest::newRow("GIF of 1,025 frames") << large("gif_frames_over.gif") << "more than 1024 frames";
    QTest::newRow("GIF frames of eight keys' pixels") << large("gif_area_fit.gif") << "";
    QTest::newRow("GIF frames of eight keys' pixels and a frame more") << large("gif_area_over.gif")
                                                                       << "frames of more than 2097152 pixels together";
    QTest::newRow("GIF of 130,000 frames in 3 MB") << large("key_frames.gif") << "more than 1024 frames";
    QTest::newRow("16-bit PNG as large as a button takes") << large("key_large.png") << "";
}

// Measured from the file and from memory alike; a refused file is named once, a missing one never.
void TestOutsidePictures::checkedLoader()
{
    QFETCH(QByteArray, picture);
    QFETCH(QString, refusal);
    f.makeRoot();
    QVERIFY(f.write("p3", picture));
    window_log_lines().clear();

    QBuffer memory(&picture);
    QVERIFY(memory.open(QIODevice::ReadOnly));
    QCOMPARE(picture_refusal(&memory, BUTTON_PICTURE_MAX), refusal);
    const QImage decoded = key_picture(f.path("p3"));
    QCOMPARE(decoded.isNull(), !refusal.isEmpty());
    QCOMPARE(as_shown(decoded), refusal.isEmpty() ? as_shown(QImage::fromData(picture)) : QImage());
    // Kept in the form the screen takes without converting it again.
    if (!decoded.isNull())
        QVERIFY(decoded.format() == QImage::Format_RGB32 || decoded.format() == QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(key_picture(f.path("p3")).isNull(), !refusal.isEmpty());
    const QStringList named = lines("picture refused:");
    QCOMPARE(named, refusal.isEmpty() ? QStringList() : QStringList{"picture refused: " + f.path("p3") + ' ' + refusal});

    QVERIFY(key_picture(f.path("p4")).isNull());
    QCOMPARE(lines("picture refused:"), named);
}

// A FIFO or a device named like a picture is refused unopened for reading: it would hold the
// reader until something writes to it.
void TestOutsidePictures::noRegularFile()
{
    f.makeRoot();
    window_log_lines().clear();
    QCOMPARE(::mkfifo(qPrintable(f.path("p5")), 0644), 0);
    QVERIFY(QFile::link("/dev/zero", f.path("p6")));
    for (const QString &name : {"p5", "p6"}) {
        QVERIFY(key_picture(f.path(name)).isNull());
        QCOMPARE(lines("picture refused: " + f.path(name)),
                 QStringList{"picture refused: " + f.path(name) + " no regular file"});
    }
}

void TestOutsidePictures::keyPictureDrawn_data()
{
    QTest::addColumn<QString>("picture");   // key 1's, a file of the scripts: .lib comes on a stick
    QTest::addColumn<QString>("refusal");   // the line that names it

    const QString big = QStringLiteral("30000 x 30000 pixels, above 512 x 512");
    const QString scans = QStringLiteral("more than 32 scans");
    const QString png = QStringLiteral("data inflating beyond the 272 bytes of its 16 x 16 pixels");
    const QString gif = QStringLiteral("a frame's data decoding beyond its 16 x 16 pixels");
    QTest::newRow("30000 x 30000 from a stick's scene archive") << "big.lib" << "archive member skipped: korval/picture1/p0 " + big;
    QTest::newRow("30000 x 30000 already in the picture folder") << "big.png" << "picture refused: %1 " + big;
    QTest::newRow("20,000 scans from a stick's scene archive") << "scans.lib" << "archive member skipped: korval/picture1/p0 " + scans;
    QTest::newRow("20,000 scans already in the picture folder") << "scans.jpg" << "picture refused: %1 " + scans;
    QTest::newRow("PNG bomb from a stick's scene archive") << "bomb.lib" << "archive member skipped: korval/picture1/p0 " + png;
    QTest::newRow("PNG bomb already in the picture folder") << "bomb.png" << "picture refused: %1 " + png;
    QTest::newRow("GIF bomb already in the picture folder") << "gif_bomb.gif" << "picture refused: %1 " + gif;
}

// Key 1's picture is refused and the key shows its text; key 2's picture is drawn. Nothing decodes
// the refused one: the child's memory would not hold the big one, and the others would hold the
// window's thread for seconds.
void TestOutsidePictures::keyPictureDrawn()
{
    MEMORY_LIMIT_TEST(1024);
    QFETCH(QString, picture);
    QFETCH(QString, refusal);
    loop.attach();
    start();
    loop.start();
    makePictures();
    const bool fromStick = picture.endsWith(".lib");
    if (fromStick) {
        QVERIFY(QDir().mkpath(stick()));
        putScene(stick());
        QVERIFY(QFile::copy(f.path("made/" + picture), stick("sys_pic1.lib")));
    } else {
        putScene(f.path(""));
        QVERIFY(QDir().mkpath(f.path("picture1")));
        QVERIFY(QFile::copy(f.path("made/" + picture), f.path("picture1/p0")));
        QVERIFY(QFile::copy(f.path("made/key.png"), f.path("picture1/p1")));
    }
    loop.beginStretch();
    const LoopRun alone = loop.runFor(100);

    const QString line = QString(refusal).replace("%1", f.path("picture1/p0"));
    loop.beginStretch();
    if (fromStick) {
        const LoopRun detected = loop.runUntil([&] { return rows("tableWidget_usb_usb_scene").contains("sys_pic1.lib"); }, 0);
        QVERIFY2(have_usb_disk, qPrintable(detected.describe()));
        touch("tableWidget_usb_usb_scene", "sys_pic1.lib");
        f.click("pushButton_usb_scene_U2L");
        loop.runUntil([&] { return !f.window->stick_copy_under_way(); }, 0);
        QVERIFY(QFile::exists(f.path("sys_pic1.lib")));
    }
    // Drawn, its text standing for the picture until it arrives; paged away and back, and drawn again.
    openSceneTwo();
    QCOMPARE(key("pushButton_key2")->text(), QString("key2"));
    QVERIFY(shown_in(key("pushButton_key2")->styleSheet()).isNull());
    loop.runFor(10);
    f.click("pushButton_page_add");
    f.click("pushButton_page_sub");
    const auto keyTwoShown = [&] { return !shown_in(key("pushButton_key2")->styleSheet()).isNull(); };
    const LoopRun road = loop.runUntil([&] { return window_log_lines().contains(line) && keyTwoShown(); }, 100);
    RealClockLoop::checkKept(road, alone, kHeldMsMax);

    QCOMPARE(key("pushButton_key1")->text(), QString("key1"));
    QVERIFY2(shown_in(key("pushButton_key1")->styleSheet()).isNull(), qPrintable(key("pushButton_key1")->styleSheet()));
    QCOMPARE(key("pushButton_key2")->text(), QString());
    QCOMPARE(as_shown(shown_in(key("pushButton_key2")->styleSheet())), as_shown(QImage(f.path("picture1/p1"))));
    QCOMPARE(window_log_lines().count(line), 1);
    QCOMPARE(lines("out of memory"), QStringList());
    QCOMPARE(lines("Could not create pixmap"), QStringList());
}

void TestOutsidePictures::largePicturesOnTheKeys_data()
{
    QTest::addColumn<bool>("fromStick");   // in a scene's archive, else in the picture folder
    QTest::newRow("from a stick's scene archive") << true;
    QTest::newRow("already in the picture folder") << false;
}

// Key 1's picture a 16-bit one of 512 x 512, key 2's a GIF of 130,000 frames in 3 MB: key 1 shows
// its picture, decoded beside the loop, and key 2 its text, its picture refused for its frames.
void TestOutsidePictures::largePicturesOnTheKeys()
{
    MEMORY_LIMIT_TEST(1024);
    QFETCH(bool, fromStick);
    loop.attach();
    start();
    loop.start();
    if (fromStick) {
        QVERIFY(QDir().mkpath(stick()));
        putScene(stick());
        QVERIFY(QFile::copy(made_large("archive.lib"), stick("sys_pic1.lib")));
    } else {
        putScene(f.path(""));
        QVERIFY(QDir().mkpath(f.path("picture1")));
        QVERIFY(QFile::copy(made_large("key_large.png"), f.path("picture1/p0")));
        QVERIFY(QFile::copy(made_large("key_frames.gif"), f.path("picture1/p1")));
    }
    loop.beginStretch();
    const LoopRun alone = loop.runFor(100);

    loop.beginStretch();
    if (fromStick) {
        loop.runUntil([&] { return rows("tableWidget_usb_usb_scene").contains("sys_pic1.lib"); }, 0);
        touch("tableWidget_usb_usb_scene", "sys_pic1.lib");
        f.click("pushButton_usb_scene_U2L");
        loop.runUntil([&] { return !f.window->stick_copy_under_way(); }, 0);
    }
    openSceneTwo();
    QCOMPARE(key("pushButton_key1")->text(), QString("key1"));
    const QString line = fromStick ? QString("archive member skipped: korval/picture1/p1 more than 1024 frames")
                                   : "picture refused: " + f.path("picture1/p1") + " more than 1024 frames";
    const auto keyOneShown = [&] { return !shown_in(key("pushButton_key1")->styleSheet()).isNull(); };
    const LoopRun road = loop.runUntil([&] { return window_log_lines().contains(line) && keyOneShown(); }, 100);
    RealClockLoop::checkKept(road, alone, kHeldMsMax);

    QCOMPARE(key("pushButton_key1")->text(), QString());
    QCOMPARE(as_shown(shown_in(key("pushButton_key1")->styleSheet())), as_shown(QImage(made_large("key_large.png"))));
    QCOMPARE(key("pushButton_key2")->text(), QString("key2"));
    QVERIFY(shown_in(key("pushButton_key2")->styleSheet()).isNull());
}

// A picture that comes into the picture folder while the page is shown (by the link, say) is
// measured when the keys are drawn again after the picture editor: key 1's bomb is refused while
// key 3 shows what was drawn.
void TestOutsidePictures::keyPicturesAfterThePictureEditor()
{
    MEMORY_LIMIT_TEST(1024);
    loop.attach();
    start();
    loop.start();
    makePictures();
    putScene(f.path(""));
    openSceneTwo();
    loop.beginStretch();
    const LoopRun alone = loop.runFor(100);

    QVERIFY(QDir().mkpath(f.path("picture1")));
    QVERIFY(QFile::copy(f.path("made/bomb.png"), f.path("picture1/p0")));
    const QString line = "picture refused: " + f.path("picture1/p0") + " data inflating beyond the 272 bytes of its 16 x 16 pixels";
    QCOMPARE(window_log_lines().count(line), 0);
    loop.beginStretch();
    my_icon *editor = long_touch(f.window.get(), key("pushButton_key3"));
    QVERIFY(editor);
    draw_stroke(editor);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButton_ok"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    const auto keyThreeShown = [&] { return !shown_in(key("pushButton_key3")->styleSheet()).isNull(); };
    const LoopRun road = loop.runUntil([&] { return window_log_lines().contains(line) && keyThreeShown(); }, 100);
    RealClockLoop::checkKept(road, alone, kHeldMsMax);

    QCOMPARE(window_log_lines().count(line), 1);
    QCOMPARE(key("pushButton_key1")->text(), QString("key1"));
    QVERIFY(shown_in(key("pushButton_key1")->styleSheet()).isNull());
    QCOMPARE(as_shown(shown_in(key("pushButton_key3")->styleSheet())), as_shown(QImage(f.path("picture1/p2"))));
}

void TestOutsidePictures::windowPicturesAtStart_data()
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

TestOutsidePictures::Start TestOutsidePictures::startToFirstFrame()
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
// passes meanwhile cost what they cost alone. Qt's own thread pool, unable to make a thread, is
// never waited for.
void TestOutsidePictures::windowPicturesAtStart()
{
    MEMORY_LIMIT_TEST(1024);
    QFETCH(QString, picture);
    QFETCH(QString, saverWhy);
    QFETCH(QString, wakeWhy);
    QFETCH(QString, tileWhy);
    QFETCH(bool, noPoolThread);
    f.makeRoot();
    const Start plainStart = startToFirstFrame();
    QVERIFY(plainStart.wallMs >= 0);
    f.cleanup();
    loop.detach();

    f.makeRoot();
    makePictures();
    const QString file = QFile::exists(made_large(picture)) ? made_large(picture) : f.path("made/" + picture);
    const QString wake = f.path("picture/icon/nc3.png");
    const QString saver = f.path("screensaver.png");
    const QString tile = f.path("picture/tile");
    QVERIFY(QDir().mkpath(f.path("picture/icon")));
    for (const QString &place : {wake, saver, tile})
        QVERIFY(QFile::link(file, place));
    QVERIFY(f.write("config_color", QStringLiteral("pushButton_main_autofire=QPushButton{background-image: url(%1);}\n")
                                        .arg(tile).toUtf8()));
    if (noPoolThread) {
        // The pool's threads of the plain start go, and no new one fits in the address space.
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setStackSize(uint(3) << 30);
    }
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
    loop.beginStretch();
    const LoopRun alone = loop.runFor(100);
    RealClockLoop::checkKept(road, alone, kHeldMsMax);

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

QTEST_MAIN(TestOutsidePictures)
#include "tst_outside_pictures.moc"
