// Pictures from outside are converted and scaled on the thread that asks, never through Qt's
// thread pool: with no thread to be had for that pool (its stack larger than the address space
// left), a 16-bit 4096 x 4096 picture is still converted and scaled to the screen. The results are
// Qt's own conversion exactly and its smooth scaling within a step of a channel or two.

#include "files/picture_scale.h"
#include "memorylimit.h"

#include <QPainter>
#include <QThreadPool>
#include <QtTest>

#include <future>

namespace {

/** A picture of side x side in format: colour ramps across and down, a see-through corner and
 *  hard edges, so that averaging, interpolation and premultiplication all show. */
QImage ramps(const QSize &size, QImage::Format format)
{
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgba(255 * x / size.width(), 255 * y / size.height(), (x / 37 + y / 23) % 2 ? 200 : 20,
                            x < size.width() / 4 && y < size.height() / 4 ? 96 : 255);
    }
    return picture.convertToFormat(format);
}

/** The largest difference of one channel between two pictures of one size, ignoring a frame of
 *  edge pixels at the border, where the two ways of scaling treat the edge apart. */
int largest_difference(const QImage &a, const QImage &b, int edge)
{
    int largest = 0;
    for (int y = edge; y < a.height() - edge; ++y) {
        for (int x = edge; x < a.width() - edge; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

} // namespace

class TestPictureScale : public QObject
{
    Q_OBJECT

private slots:
    void convertedAsQtConverts_data();
    void convertedAsQtConverts();
    void scaledAsQtScales_data();
    void scaledAsQtScales();
    void plainColourStaysPlain();
    void noThreadOfQtsPoolIsAsked();
};

void TestPictureScale::convertedAsQtConverts_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("16-bit RGBA to premultiplied") << ramps({700, 500}, QImage::Format_RGBA64)
                                                   << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("16-bit RGBX to RGB32") << ramps({700, 500}, QImage::Format_RGBX64) << QImage::Format_RGB32;
    QTest::newRow("palette to premultiplied") << ramps({600, 300}, QImage::Format_Indexed8)
                                               << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("one bit to RGB32") << ramps({900, 77}, QImage::Format_Mono) << QImage::Format_RGB32;
    QTest::newRow("24-bit rows wider than a piece") << ramps({40000, 3}, QImage::Format_RGB888) << QImage::Format_RGB32;
}

void TestPictureScale::convertedAsQtConverts()
{
    QFETCH(QImage, picture);
    QFETCH(QImage::Format, format);
    const QImage converted = converted_in_rows(picture, format);
    QCOMPARE(converted.format(), format);
    QCOMPARE(converted, picture.convertToFormat(format));
}

void TestPictureScale::scaledAsQtScales_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("4096 x 4096 to the screen") << QSize(4096, 4096) << QSize(1280, 800) << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("a third across, a half down") << QSize(1500, 900) << QSize(500, 450) << QImage::Format_RGB32;
    QTest::newRow("larger both ways") << QSize(320, 200) << QSize(1280, 800) << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("larger across, smaller down") << QSize(400, 1600) << QSize(1280, 800) << QImage::Format_RGB32;
}

void TestPictureScale::scaledAsQtScales()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(QImage::Format, format);
    const QImage picture = ramps(from, format);
    const QImage scaled = smoothly_scaled(picture, to);
    QCOMPARE(scaled.size(), to);
    QCOMPARE(scaled.format(), format);
    const QImage reference = picture.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(format);
    const int difference = largest_difference(scaled, reference, 2);
    QVERIFY2(difference <= 2, qPrintable(QStringLiteral("a channel %1 apart").arg(difference)));
}

void TestPictureScale::plainColourStaysPlain()
{
    QImage plain(777, 555, QImage::Format_ARGB32_Premultiplied);
    plain.fill(qPremultiply(qRgba(10, 200, 77, 128)));
    for (const QSize &to : {QSize(100, 70), QSize(1280, 800), QSize(777, 1)}) {
        QImage expected(to, plain.format());
        expected.fill(plain.pixel(0, 0));
        QCOMPARE(smoothly_scaled(plain, to), expected);
    }
}

// Qt's own conversion and smooth scaling of this picture would wait for ever for a piece that no
// thread of its pool can take.
void TestPictureScale::noThreadOfQtsPoolIsAsked()
{
    MEMORY_LIMIT_TEST(1024);
    QThreadPool::globalInstance()->setStackSize(uint(3) << 30);
    const QImage picture = ramps({4096, 4096}, QImage::Format_RGBA64);
    std::packaged_task<QImage()> work([&picture] {
        return smoothly_scaled(converted_in_rows(picture, QImage::Format_ARGB32_Premultiplied), {1280, 800});
    });
    std::future<QImage> shown = work.get_future();
    std::thread(std::move(work)).detach();
    QCOMPARE(shown.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    QCOMPARE(shown.get().size(), QSize(1280, 800));
}

SKIPPABLE_TEST_MAIN(TestPictureScale, QApplication)
#include "tst_picture_scale.moc"
