// Pictures from outside are measured before anything decodes them, by their header, their size
// and their data, and read and decoded beside the loop: the checked loader on pictures of every
// kind, size and cost, then pictures of 30000 x 30000 pixels, of 20,000 JPEG scans, PNG and GIF
// bombs (16 x 16 pixels whose data inflate to 3000 MiB or decode to a billion pixels) and valid
// large pictures (a 16-bit key picture, a 3 MB GIF of 130,000 frames) on each road a cue key's
// picture takes in the window: brought by a stick's scene archive or already in the picture
// folder, and the keys drawn again after the picture editor (the start-up roads are
// tst_pictures_at_start's). The window runs its own loop on the real clock with the panel simulator
// on its links, in a child process whose address space is bounded: a refused picture is named in
// the log, a key shows its text until its picture arrives, and the loop is held no longer than its
// own work takes and every 40 ms step of it sends its DMX frame.

#include "filebytes.h"
#include "files/picture_file.h"
#include "memorylimit.h"
#include "outsidepictures.h"
#include "pictureeditortouch.h"
#include "realclockloop.h"
#include "shownpicture.h"
#include "usbpagetest.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>

#include <sys/stat.h>

using namespace outsidepictures;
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

/** The bytes a cue key's picture may take: 8 a pixel of 512 x 512, and 1 MiB beside. */
const QString kButtonBytes = QStringLiteral("3145728");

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
    settle_scene_read();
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
    for (const char *name : {"p5", "p6"}) {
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
    loop.checkKept(road, kHeldMsMax);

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
    loop.checkKept(road, kHeldMsMax);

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
    loop.checkKept(road, kHeldMsMax);

    QCOMPARE(window_log_lines().count(line), 1);
    QCOMPARE(key("pushButton_key1")->text(), QString("key1"));
    QVERIFY(shown_in(key("pushButton_key1")->styleSheet()).isNull());
    QCOMPARE(as_shown(shown_in(key("pushButton_key3")->styleSheet())), as_shown(QImage(f.path("picture1/p2"))));
}

SKIPPABLE_TEST_MAIN(TestOutsidePictures, QApplication)
#include "tst_outside_pictures.moc"
