// Pictures from outside are measured before anything decodes them, by their header, their size
// and their data: the checked loader on pictures of every kind, size and cost, then pictures of
// 30000 x 30000 pixels, of 20,000 JPEG scans, and PNG and GIF bombs (16 x 16 pixels whose data
// inflate to 3000 MiB or decode to a billion pixels) on each road a picture takes in the window: a
// cue key's brought by a stick's scene archive or already in the picture folder, the keys drawn
// again after the picture editor, and at start-up the wake-up button, a home tile's theme picture
// and the screensaver. The window runs its own loop on the real clock with the panel simulator on
// its links, in a child process whose address space is bounded: a refused picture is named in the
// log, and the loop is held no longer than its own work takes and keeps its pace and its DMX frames.

#include "app/screensaver.h"
#include "filebytes.h"
#include "files/picture_file.h"
#include "memorylimit.h"
#include "pictureeditortouch.h"
#include "realclockloop.h"
#include "usbpagetest.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>

using namespace usbpage;

namespace {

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
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup();

    void checkedLoader_data();
    void checkedLoader();
    void keyPictureDrawn_data();
    void keyPictureDrawn();
    void keyPicturesAfterThePictureEditor();
    void windowPicturesAtStart_data();
    void windowPicturesAtStart();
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
    QCOMPARE(picture_fits(f.path("p3"), BUTTON_PICTURE_MAX), refusal.isEmpty());
    const QImage decoded = load_picture(f.path("p3"), BUTTON_PICTURE_MAX);
    QCOMPARE(decoded.isNull(), !refusal.isEmpty());
    QCOMPARE(decoded, refusal.isEmpty() ? QImage::fromData(picture) : QImage());
    const QStringList named = lines("picture refused:");
    QCOMPARE(named, refusal.isEmpty() ? QStringList() : QStringList{"picture refused: " + f.path("p3") + ' ' + refusal});

    QVERIFY(!picture_fits(f.path("p4"), BUTTON_PICTURE_MAX));
    QVERIFY(load_picture(f.path("p4"), BUTTON_PICTURE_MAX).isNull());
    QCOMPARE(lines("picture refused:"), named);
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
        QVERIFY(QFile::exists(f.path("sys_pic1.lib")));
    }
    // Drawn, paged away and back, and drawn again.
    openSceneTwo();
    loop.runFor(10);
    f.click("pushButton_page_add");
    f.click("pushButton_page_sub");
    const LoopRun road = loop.runUntil([&] { return window_log_lines().contains(line); }, 100);
    RealClockLoop::checkKept(road, alone, kHeldMsMax);

    const QString small = f.path("picture1/p1");
    QCOMPARE(key("pushButton_key1")->text(), QString("key1"));
    QVERIFY2(!key("pushButton_key1")->styleSheet().contains("picture1/p0"), qPrintable(key("pushButton_key1")->styleSheet()));
    QCOMPARE(key("pushButton_key2")->text(), QString());
    QVERIFY(key("pushButton_key2")->styleSheet().contains(QStringLiteral("background-image: url(%1)").arg(small)));
    QCOMPARE(window_log_lines().count(line), 1);
    QCOMPARE(lines("out of memory"), QStringList());
    QCOMPARE(lines("Could not create pixmap"), QStringList());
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
    const LoopRun road = loop.runUntil([&] { return window_log_lines().contains(line); }, 100);
    RealClockLoop::checkKept(road, alone, kHeldMsMax);

    QCOMPARE(window_log_lines().count(line), 1);
    QCOMPARE(key("pushButton_key1")->text(), QString("key1"));
    QVERIFY(!key("pushButton_key1")->styleSheet().contains("picture1/p0"));
    QVERIFY(key("pushButton_key3")->styleSheet().contains(QStringLiteral("background-image: url(%1)").arg(f.path("picture1/p2"))));
}

void TestOutsidePictures::windowPicturesAtStart_data()
{
    QTest::addColumn<QString>("picture");   // a file of the scripts
    QTest::addColumn<QString>("why");       // %1: the bound of the place
    QTest::newRow("30000 x 30000 pixels") << "big.png" << "30000 x 30000 pixels, above %1";
    QTest::newRow("one scan repeated 20,000 times") << "scans.jpg" << "more than 32 scans";
    QTest::newRow("PNG bomb") << "bomb.png" << "data inflating beyond the 272 bytes of its 16 x 16 pixels";
    QTest::newRow("GIF bomb") << "gif_bomb.gif" << "a frame's data decoding beyond its 16 x 16 pixels";
}

// A screensaver picture, a wake-up button picture and a home tile's theme picture too large or too
// costly: the window starts with its built-in screensaver, the wake-up button's built-in picture
// and the tile without the picture; each refused file is named once.
void TestOutsidePictures::windowPicturesAtStart()
{
    MEMORY_LIMIT_TEST(1024);
    QFETCH(QString, picture);
    QFETCH(QString, why);
    f.makeRoot();
    makePictures();
    const QString wake = f.path("picture/icon/nc3.png");
    const QString saver = f.path("screensaver.png");
    const QString tile = f.path("picture/tile");
    QVERIFY(QDir().mkpath(f.path("picture/icon")));
    for (const QString &place : {wake, saver, tile})
        QVERIFY(QFile::copy(f.path("made/" + picture), place));
    QVERIFY(f.write("config_color", QStringLiteral("pushButton_main_autofire=QPushButton{background-image: url(%1);}\n")
                                        .arg(tile).toUtf8()));
    loop.attach();
    start_lines().clear();
    const QtMessageHandler fixtureLog = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        start_lines() << text;
    });
    loop.beginStretch();
    f.startWindow();
    qInstallMessageHandler(fixtureLog);
    loop.start();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const LoopRun started = loop.runFor(200);
    loop.beginStretch();
    const LoopRun alone = loop.runFor(100);
    RealClockLoop::checkKept(started, alone, kHeldMsMax);

    QVERIFY(!f.window->style_wake_button.contains(wake));
    QVERIFY(!f.window->style_wake_button_sleeping.contains(wake));
    QVERIFY(!key("pushButton_main_autofire")->styleSheet().contains(tile));
    // The screensaver is a window of its own.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    const auto shown = std::find_if(windows.begin(), windows.end(),
                                    [](QWidget *window) { return qobject_cast<screensaver *>(window); });
    QVERIFY(shown != windows.end());
    QCOMPARE((*shown)->findChild<QLabel *>("label")->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/logo1.bmp").toImage());
    for (const auto &[place, bound] : {std::pair(wake, "512 x 512"), std::pair(saver, "4096 x 4096"), std::pair(tile, "1280 x 800")}) {
        const QString line = "picture refused: " + place + ' ' + QString(why).replace("%1", bound);
        QVERIFY2((start_lines() + window_log_lines()).count(line) == 1, qPrintable(line));
    }
}

QTEST_MAIN(TestOutsidePictures)
#include "tst_outside_pictures.moc"
