// Pictures from outside are measured before anything decodes them, by their header and, for a
// JPEG, by the number of its scans: the checked loader on pictures of every kind and size, a key
// picture of 30000 x 30000 pixels or a progressive JPEG of one scan repeated 20,000 times brought
// by a stick's scene archive or already in the picture folder and drawn on the super DMX page, and
// the window's own outside pictures at start-up (the wake-up button, a home tile's theme picture,
// the screensaver). The windows run in a child process whose address space is bounded.

#include "app/screensaver.h"
#include "filebytes.h"
#include "files/picture_file.h"
#include "memorylimit.h"
#include "usbpagetest.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>

using namespace usbpage;

namespace {

QByteArray encoded(const QSize &size, const char *format)
{
    QImage picture(size, QImage::Format_RGB32);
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

} // namespace

class TestOutsidePictures : public UsbPageTest
{
    Q_OBJECT

    QPushButton *key(const char *name) const { return f.widget<QPushButton>(name); }
    void makePictures() const;
    void putScene(const QString &folder) const;
    QStringList lines(const QString &part) const { return window_log_lines().filter(part); }

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }
    void cleanup() { f.cleanup(); }

    void checkedLoader_data();
    void checkedLoader();
    void keyPictureDrawn_data();
    void keyPictureDrawn();
    void windowPicturesAtStart_data();
    void windowPicturesAtStart();
};

void TestOutsidePictures::makePictures() const
{
    QVERIFY(QDir().mkpath(f.path("made")));
    QVERIFY(runTool("/usr/bin/python3", {FIXTURES_DIR "/archives/make_picture_archives.py", f.path("made"),
                                         f.path("made/escape")}));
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
    QTest::addColumn<bool>("fromStick");
    QTest::addColumn<QString>("picture");   // key 1's, made by make_picture_archives.py
    QTest::addColumn<QString>("refusal");   // the line that names it

    QTest::newRow("from a stick's scene archive")
        << true << "big" << "archive member skipped: korval/picture1/p0 30000 x 30000 pixels, above 512 x 512";
    QTest::newRow("already in the picture folder")
        << false << "big" << "picture refused: %1 30000 x 30000 pixels, above 512 x 512";
    QTest::newRow("20,000 scans from a stick's scene archive")
        << true << "scans" << "archive member skipped: korval/picture1/p0 more than 32 scans";
    QTest::newRow("20,000 scans already in the picture folder")
        << false << "scans" << "picture refused: %1 more than 32 scans";
}

// Key 1's picture of 30000 x 30000 pixels or 20,000 scans is refused and the key shows its text;
// key 2's picture is drawn. Nothing decodes the refused one: the child's memory would not hold
// the big one, and the scans would hold the window's thread for seconds.
void TestOutsidePictures::keyPictureDrawn()
{
    MEMORY_LIMIT_TEST(1024);
    QFETCH(bool, fromStick);
    QFETCH(QString, picture);
    QFETCH(QString, refusal);
    start();
    makePictures();
    if (fromStick) {
        QVERIFY(QDir().mkpath(stick()));
        putScene(stick());
        QVERIFY(QFile::copy(f.path("made/" + picture + ".lib"), stick("sys_pic1.lib")));
        plug();
        touch("tableWidget_usb_usb_scene", "sys_pic1.lib");
        f.click("pushButton_usb_scene_U2L");
        QVERIFY(QFile::exists(f.path("sys_pic1.lib")));
    } else {
        putScene(f.path(""));
        QVERIFY(QDir().mkpath(f.path("picture1")));
        QVERIFY(QFile::copy(f.path(picture == "big" ? "made/big.png" : "made/scans.jpg"), f.path("picture1/p0")));
        QVERIFY(QFile::copy(f.path("made/key.png"), f.path("picture1/p1")));
    }

    f.click("pushButton_back");
    f.click("pushButton_main_superdmx");
    f.click("pushButton_dev_cue_F2");
    QCOMPARE(current_sys_dev_cue_index, 1);
    // Drawn, paged away and back, and drawn again.
    f.window->grab();
    f.click("pushButton_page_add");
    f.click("pushButton_page_sub");
    f.window->grab();

    const QString big = f.path("picture1/p0");
    const QString small = f.path("picture1/p1");
    QCOMPARE(key("pushButton_key1")->text(), QString("key1"));
    QVERIFY2(!key("pushButton_key1")->styleSheet().contains("picture1/p0"), qPrintable(key("pushButton_key1")->styleSheet()));
    QCOMPARE(key("pushButton_key2")->text(), QString());
    QVERIFY(key("pushButton_key2")->styleSheet().contains(QStringLiteral("background-image: url(%1)").arg(small)));
    QCOMPARE(window_log_lines().filter(QString(refusal).replace("%1", big)).size(), 1);
    QCOMPARE(lines("out of memory"), QStringList());
    QCOMPARE(lines("Could not create pixmap"), QStringList());
}

void TestOutsidePictures::windowPicturesAtStart_data()
{
    QTest::addColumn<QString>("picture");   // made by make_picture_archives.py
    QTest::addColumn<QString>("why");       // %1: the bound of the place
    QTest::newRow("30000 x 30000 pixels") << "big.png" << "30000 x 30000 pixels, above %1";
    QTest::newRow("one scan repeated 20,000 times") << "scans.jpg" << "more than 32 scans";
}

// A screensaver picture, a wake-up button picture and a home tile's theme picture of 30000 x 30000
// pixels or 20,000 scans: the window starts with its built-in screensaver, the wake-up button's
// built-in picture and the tile without the picture; each refused file is named once.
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
    start_lines().clear();
    const QtMessageHandler fixtureLog = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        start_lines() << text;
    });
    f.startWindow();
    qInstallMessageHandler(fixtureLog);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->grab();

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
