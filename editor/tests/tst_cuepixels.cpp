// The pixels the timeline fills for a line or a box are the pixels Qt's painter gives the same
// line or box drawn unsmoothed with a one-pixel pen (and a brush), on any part of the device, and a
// box's bounds hold them and no more; a
// label is kept where it shares no area with the labels kept before it, on the device or past it;
// rectangles filed by tiles meet what any of them meets; every blending back end paints as the
// plain one; a label's picture is its text as the painter draws it, on its halo; labels that differ
// only in a time's digits are known to share a size; glyphs laid from their kept alphas are the
// painter's white glyphs.

#include "labelpicture.h"
#include "gui/timeline/cuelabels.h"
#include "gui/timeline/glyphalphas.h"
#include "gui/timeline/labelcover.h"
#include "gui/timeline/penpixels.h"
#include "gui/timeline/pixelblend.h"
#include "gui/timeline/pixelcover.h"
#include "gui/timeline/pixelpainter.h"
#include "gui/timeline/tiledrects.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

const QSize device(80, 100);
const QColor background(72, 77, 82);
const QColor pen_Colour(153, 204, 255);
const QColor fill_Colour(153, 204, 255, 75);

QImage blank()
{
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

/** Box corners for a case: sub-pixel and wider widths, at fractional places, some reaching
 *  past the device's edges. */
QRectF random_Box(QRandomGenerator &random, int kind)
{
    const double left = -15 + random.generateDouble() * (device.width() + 10);
    const double top = -60 + random.generateDouble() * (device.height() + 40);
    const double width = kind == 0 ? random.generateDouble() * 1.2 : kind == 1 ? random.generateDouble() * 3
                                                                                : random.generateDouble() * 40;
    return QRectF(left, top, width, 55);
}

} // namespace

class TestCuePixels : public QObject
{
    Q_OBJECT

private slots:
    void line_Is_What_A_Pen_Draws();
    void pen_Pixels_Hold_Far_Coordinates_data();
    void pen_Pixels_Hold_Far_Coordinates();
    void box_Is_What_A_Pen_And_Brush_Draw_data();
    void box_Is_What_A_Pen_And_Brush_Draw();
    void cover_Hides_And_Trims();
    void cover_Tells_What_Its_Pixels_Tell();
    void label_Cover_Keeps_Labels_Clear_Of_The_Kept();
    void tiled_Rects_Meet_As_Any_Of_Them_Does();
    void pixel_Painter_Paints_As_The_Painter_data();
    void pixel_Painter_Paints_As_The_Painter();
    void blending_Back_Ends_Paint_Alike_data();
    void blending_Back_Ends_Paint_Alike();
    void label_Picture_Is_The_Painters_Text_On_Its_Halo_data();
    void label_Picture_Is_The_Painters_Text_On_Its_Halo();
    void labels_Are_Alike_In_Size_Where_Only_Time_Digits_Differ_data();
    void labels_Are_Alike_In_Size_Where_Only_Time_Digits_Differ();
    void label_Sizes_Hold_Asked_Alone_And_Together();
    void glyph_Alphas_Lay_The_Painters_White_Glyphs_data();
    void glyph_Alphas_Lay_The_Painters_White_Glyphs();
};

void TestCuePixels::line_Is_What_A_Pen_Draws()
{
    QRandomGenerator random(11);
    for (int i = 0; i < 2000; ++i) {
        const double along = random.generateDouble() * 90 - 5;
        const double from = random.generateDouble() * 120 - 10;
        const double to = random.generateDouble() * 120 - 10;
        const double across = random.generateDouble() * 70 + 2;
        const QLineF line = i % 2 ? QLineF(across, from, across, to) : QLineF(from, along, to, along);
        QImage drawn = blank();
        QPainter(&drawn).fillRect(pen_Line_Pixels(line.p1(), line.p2()), pen_Colour);
        QImage stroked = blank();
        QPainter painter(&stroked);
        painter.setPen(pen_Colour);
        painter.drawLine(line);
        painter.end();
        QVERIFY2(drawn == stroked, qPrintable(QStringLiteral("line %1,%2 to %3,%4")
                                                  .arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2())));
    }
    // A line to a point far past the device, as a deep zoom places one, still runs from its
    // near end across the device.
    const QRect on_Device(QPoint(0, 0), device);
    for (const double far : {1e9, 1e12, 1e300}) {
        const QString where = QStringLiteral("line to %1").arg(far);
        QVERIFY2((pen_Line_Pixels(QPointF(10, 5), QPointF(10, far)) & on_Device) == QRect(10, 5, 1, device.height() - 5), qPrintable(where));
        QVERIFY2((pen_Line_Pixels(QPointF(-far, 7), QPointF(20, 7)) & on_Device) == QRect(0, 7, 21, 1), qPrintable(where));
    }
}

void TestCuePixels::pen_Pixels_Hold_Far_Coordinates_data()
{
    // A pen draws a coordinate at its 26.6 fixed point, cut toward zero, floored to a pixel;
    // coordinates past 2^24 pixels are held there. An odd count leaves one converted alone.
    QTest::addColumn<QVector<double>>("at");
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("fractions") << QVector<double>{2.7, -0.5, -0.01, 63.999, 0.0, -1.0, 5.015625}
                               << QVector<int>{2, -1, 0, 63, 0, -1, 5};
    QTest::newRow("far") << QVector<double>{1e30, -1e30, qInf(), -qInf(), 16777215.5, -16777300.0}
                         << QVector<int>{1 << 24, -(1 << 24), 1 << 24, -(1 << 24), (1 << 24) - 1, -(1 << 24)};
    QTest::newRow("one") << QVector<double>{-3.25} << QVector<int>{-4};
}

void TestCuePixels::pen_Pixels_Hold_Far_Coordinates()
{
    QFETCH(QVector<double>, at);
    QFETCH(QVector<int>, expected);
    QVector<int> pixels(at.size());
    pen_Pixels(at.constData(), pixels.data(), at.size());
    QCOMPARE(pixels, expected);
}

void TestCuePixels::box_Is_What_A_Pen_And_Brush_Draw_data()
{
    QTest::addColumn<bool>("clipped");
    QTest::newRow("on the device") << false;
    QTest::newRow("clipped to an area") << true;
}

void TestCuePixels::box_Is_What_A_Pen_And_Brush_Draw()
{
    QFETCH(bool, clipped);
    // The clip of the cue area leaves the pixels that the rasterizer traces as they are.
    const QRect clip = clipped ? QRect(10, 10, 50, 60) : QRect(QPoint(0, 0), device);
    const QRgb blank_Pixel = blank().pixel(0, 0);
    QRandomGenerator random(5);
    // Whether a box a column wide, or two, painted the column, or the row, its bounds add.
    bool past_Right_Painted = false;
    bool past_Bottom_Painted = false;
    for (int i = 0; i < 6000; ++i) {
        const QRectF box = random_Box(random, i % 3);
        QRect runs[4];
        const int count = box_Outline_Pixels(box, device, runs);
        QImage drawn = blank();
        QPainter filler(&drawn);
        filler.fillRect(box_Fill_Pixels(box, runs, count) & clip, fill_Colour);
        for (int r = 0; r < count; ++r)
            filler.fillRect(runs[r] & clip, pen_Colour);
        filler.end();
        QImage stroked = blank();
        QPainter painter(&stroked);
        painter.setClipRect(clip);
        painter.setPen(pen_Colour);
        painter.setBrush(fill_Colour);
        painter.drawRect(box);
        painter.end();
        QVERIFY2(drawn == stroked, qPrintable(QStringLiteral("box %1,%2 %3 wide")
                                                  .arg(box.left()).arg(box.top()).arg(box.width())));
        // Nothing the painter gives the box lies outside its bounds.
        const QRect bounds = box_Pixel_Bounds(pen_Pixel(box.topLeft()), pen_Pixel(box.bottomRight()));
        int outside = 0;
        for (int y = 0; y < device.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(stroked.constScanLine(y));
            for (int x = 0; x < device.width(); ++x)
                outside += !bounds.contains(x, y) && row[x] != blank_Pixel;
        }
        QVERIFY2(outside == 0, qPrintable(QStringLiteral("box %1,%2 %3 wide painted outside its bounds")
                                              .arg(box.left()).arg(box.top()).arg(box.width())));
        // And no more: a box whose corners lie two columns apart or more paints the bounds' last
        // column and row; of narrower ones some paint what the bounds add past the corners.
        if (clipped || !QRect(QPoint(0, 0), device).contains(bounds))
            continue;
        const auto painted = [&](const QRect &pixels) {
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x)
                    if (stroked.pixel(x, y) != blank_Pixel)
                        return true;
            return false;
        };
        const bool last_Column = painted(QRect(bounds.right(), bounds.top(), 1, bounds.height()));
        const bool last_Row = painted(QRect(bounds.left(), bounds.bottom(), bounds.width(), 1));
        const int columns = pen_Pixel(box.right()) - pen_Pixel(box.left());
        QVERIFY2(columns < 2 || (last_Column && last_Row),
                 qPrintable(QStringLiteral("box %1,%2 %3 wide painted short of its bounds")
                                .arg(box.left()).arg(box.top()).arg(box.width())));
        past_Right_Painted |= columns == 0 && last_Column;
        past_Bottom_Painted |= columns == 1 && last_Row;
    }
    QVERIFY(clipped || (past_Right_Painted && past_Bottom_Painted));
}

void TestCuePixels::cover_Hides_And_Trims()
{
    PixelCover cover(device);
    cover.add(QRect(10, -20, 1, 60));  // rows 0 to 39 of the device
    cover.add(QRect(10, 50, 2, 10));
    QVERIFY(cover.hides(QRect(10, 0, 1, 40)));
    QVERIFY(!cover.hides(QRect(10, 0, 1, 41)));
    QVERIFY(!cover.hides(QRect(10, 50, 3, 5)));
    QVERIFY(cover.hides(QRect(10, 50, 2, 10)));
    QVERIFY(cover.hides(QRect(200, 50, 2, 10)));  // off the device: nothing of it is seen
    QCOMPARE(cover.trimmed(QRect(10, -5, 1, 60)), QRect(10, 40, 1, 10));
    QCOMPARE(cover.trimmed(QRect(10, 45, 1, 20)), QRect(10, 45, 1, 20));  // covered only inside
    QCOMPARE(cover.trimmed(QRect(10, 45, 2, 10)), QRect(10, 45, 2, 5));
    cover.add(QRect(10, 40, 1, 10));  // joins the two runs of column 10
    QVERIFY(cover.hides(QRect(10, 0, 1, 60)));
    // Rows 30 to 89 lie in two words of bits; column 22 is open at row 30.
    cover.add(QRect(20, 30, 2, 60));
    cover.add(QRect(22, 31, 1, 59));
    QVERIFY(cover.hides(QRect(20, 30, 2, 60)));
    QVERIFY(!cover.hides(QRect(20, 29, 2, 60)));
    QVERIFY(!cover.hides(QRect(20, 30, 2, 61)));
    QVERIFY(!cover.hides(QRect(20, 30, 3, 60)));
    QVERIFY(cover.hides(QRect(20, 31, 3, 59)));
}

void TestCuePixels::cover_Tells_What_Its_Pixels_Tell()
{
    // Lines, rows across many columns (a wide box's edges) and blocks, added in a random order
    // over the device and past it, against a plain pixel map of what was added.
    QRandomGenerator random(57);
    const auto piece = [&random] {
        const int left = random.bounded(-10, device.width() + 5);
        const int top = random.bounded(-20, device.height() + 5);
        switch (random.bounded(3)) {
        case 0:
            return QRect(left, top, 1, random.bounded(1, 90));
        case 1:
            return QRect(left, top, random.bounded(1, 70), random.bounded(1, 3));
        default:
            return QRect(left, top, random.bounded(1, 30), random.bounded(1, 70));
        }
    };
    for (int round = 0; round < 20; ++round) {
        PixelCover cover(device);
        std::vector<char> covered(std::size_t(device.width() * device.height()), 0);
        const auto at = [&covered](int x, int y) -> char & { return covered[std::size_t(y * device.width() + x)]; };
        for (int added = 0; added < 60; ++added) {
            const QRect added_Piece = piece();
            const QRect seen = added_Piece & QRect(QPoint(0, 0), device);
            for (int y = seen.top(); y <= seen.bottom(); ++y)
                for (int x = seen.left(); x <= seen.right(); ++x)
                    at(x, y) = 1;
            cover.add(added_Piece);
            for (int asked = 0; asked < 20; ++asked) {
                const QRect rect = piece();
                const QRect on_Device = rect & QRect(QPoint(0, 0), device);
                bool hidden = true;
                int top = device.height();
                int bottom = -1;
                for (int x = on_Device.left(); x <= on_Device.right(); ++x) {
                    int open_Below = on_Device.top();
                    while (open_Below < device.height() && at(x, open_Below))
                        ++open_Below;
                    int open_Above = on_Device.bottom();
                    while (open_Above >= 0 && at(x, open_Above))
                        --open_Above;
                    hidden = hidden && open_Below > on_Device.bottom();
                    top = qMin(top, open_Below);
                    bottom = qMax(bottom, open_Above);
                }
                const QString where = QStringLiteral("%1,%2 %3x%4 after %5 pieces")
                                          .arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(rect.height()).arg(added + 1);
                QVERIFY2(cover.hides(rect) == hidden, qPrintable(where));
                const QRect trimmed = on_Device.isEmpty() ? rect : QRect(QPoint(rect.left(), qMax(rect.top(), top)),
                                                                         QPoint(rect.right(), qMin(rect.bottom(), bottom)));
                QVERIFY2(cover.trimmed(rect) == trimmed, qPrintable(where));
            }
        }
    }
}

void TestCuePixels::label_Cover_Keeps_Labels_Clear_Of_The_Kept()
{
    // Labels on whole pixels, on the device, across its edges and far past them, some empty.
    QRandomGenerator random(46);
    LabelCover cover;
    for (int replot = 0; replot < 3; ++replot) {
        cover.reset(device);
        QVector<QRect> kept;
        for (int i = 0; i < 400; ++i) {
            const QRect label(QPoint(random.bounded(-700, 700), random.bounded(-700, 700)),
                              QSize(random.bounded(0, 120), random.bounded(0, 20)));
            const bool clear = std::none_of(kept.cbegin(), kept.cend(), [&label](const QRect &other) {
                return !label.isEmpty() && !other.isEmpty() && label.intersects(other);
            });
            QVERIFY2(cover.keep(label) == clear, qPrintable(QStringLiteral("label %1,%2 %3x%4")
                                                                .arg(label.left()).arg(label.top())
                                                                .arg(label.width()).arg(label.height())));
            if (clear)
                kept.append(label);
        }
    }
}

void TestCuePixels::tiled_Rects_Meet_As_Any_Of_Them_Does()
{
    // Lines a pixel wide and long, boxes, empty rectangles, on the device, across its edges and far
    // past them, filed and looked up in turns.
    QRandomGenerator random(47);
    TiledRects tiled;
    for (int replot = 0; replot < 3; ++replot) {
        tiled.reset(device);
        QVector<QRect> filed;
        const auto random_Rect = [&random] {
            const int kind = random.bounded(4);
            const QPoint at(random.bounded(-300, 300), random.bounded(-300, 300));
            if (kind == 0)
                return QRect(at, QSize(1, random.bounded(0, 200)));
            if (kind == 1)
                return QRect(at, QSize(random.bounded(0, 200), 1));
            return QRect(at, QSize(random.bounded(0, 90), random.bounded(0, 60)));
        };
        for (int turn = 0; turn < 4; ++turn) {
            for (int i = 0; i < 60; ++i) {
                filed.append(random_Rect());
                tiled.add(filed.last());
            }
            for (int i = 0; i < 300; ++i) {
                const QRect rect = random_Rect();
                // Sharing a pixel: an empty rectangle shares none.
                const bool met = std::any_of(filed.cbegin(), filed.cend(), [&rect](const QRect &other) {
                    return !rect.isEmpty() && !other.isEmpty() && other.intersects(rect);
                });
                QVERIFY2(tiled.meets(rect) == met, qPrintable(QStringLiteral("rectangle %1,%2 %3x%4")
                                                                  .arg(rect.left()).arg(rect.top())
                                                                  .arg(rect.width()).arg(rect.height())));
            }
        }
    }
}

void TestCuePixels::pixel_Painter_Paints_As_The_Painter_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("opaque") << int(QImage::Format_RGB32);
}

void TestCuePixels::pixel_Painter_Paints_As_The_Painter()
{
    QFETCH(int, format);
    // Stacked see-through and opaque fills of every width, some reaching past the device, and
    // pictures with smoothed edges, over a transparent or opaque start.
    QRandomGenerator random(23);
    QImage start(device, QImage::Format(format));
    start.fill(format == QImage::Format_RGB32 ? background : QColor(Qt::transparent));
    QImage picture(17, 9, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter text(&picture);
        text.setRenderHint(QPainter::Antialiasing);
        text.setBrush(QColor(255, 255, 255, 200));
        text.drawEllipse(QRectF(0.5, 0.5, 15.3, 7.7));
    }
    const QColor colours[] = {fill_Colour, pen_Colour, QColor(0, 255, 0, 75), QColor(255, 153, 0, 75), Qt::blue};
    QImage drawn = start.copy();
    QImage painted = start.copy();
    PixelPainter pixels(drawn);
    QPainter painter(&painted);
    const QRect clip(5, 5, 60, 80);
    for (int i = 0; i < 3000; ++i) {
        const QRect rect(random.bounded(-10, device.width()), random.bounded(-10, device.height()),
                         random.bounded(1, 40), random.bounded(1, 60));
        if (i % 7 == 0) {
            pixels.draw(rect.topLeft(), picture, clip);
            painter.setClipRect(clip);
            painter.drawImage(rect.topLeft(), picture);
            painter.setClipping(false);
            continue;
        }
        const QColor &colour = colours[i % 5];
        pixels.fill(rect, PixelPainter::fill_Pixel(colour));
        painter.fillRect(rect, colour);
    }
    painter.end();
    QCOMPARE(drawn, painted);
    QCOMPARE(pixels.painted(), QRect(QPoint(0, 0), device));
}

void TestCuePixels::blending_Back_Ends_Paint_Alike_data()
{
    QTest::addColumn<int>("back_End");  // 0: four at a time, 1: eight at a time
    QTest::newRow("SSE2") << 0;
    QTest::newRow("AVX2") << 1;
}

void TestCuePixels::blending_Back_Ends_Paint_Alike()
{
    // Rows of every length up to a few of the widest steps, at every start, of random pixels,
    // premultiplied, clear and opaque ones among them; each back end paints them as the plain one.
    QFETCH(int, back_End);
    const PixelBlend *blend = back_End == 0 ? sse2_Pixel_Blend() : avx2_Pixel_Blend();
    if (!blend)
        QSKIP("this processor or build has no such back end");
    const PixelBlend &plain = plain_Pixel_Blend();
    QRandomGenerator random(back_End + 66);
    const auto random_Pixel = [&random] {
        const quint32 kind = random.bounded(4);
        if (kind == 0)
            return 0u;
        const quint32 alpha = kind == 1 ? 255u : random.bounded(256u);
        return qPremultiply(qRgba(random.bounded(256), random.bounded(256), random.bounded(256), int(alpha)));
    };
    for (int width = 0; width < 40; ++width) {
        for (int start = 0; start < 3; ++start) {
            std::vector<quint32> under(96), source(96);
            std::vector<uchar> alphas(96);
            for (std::size_t i = 0; i < under.size(); ++i) {
                under[i] = random_Pixel();
                source[i] = random_Pixel();
                alphas[i] = uchar(random.bounded(256));
            }
            const QString what = QStringLiteral("%1 pixels from %2").arg(width).arg(start);
            const quint32 see_Through = qPremultiply(qRgba(153, 204, 255, 75));
            const quint32 halo = qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
            // Two rows 40 pixels apart for a fill, one row for a picture and for a halo.
            std::vector<quint32> expected = under, painted = under;
            plain.fill_Over(expected.data() + start, 40, 2, width, see_Through);
            blend->fill_Over(painted.data() + start, 40, 2, width, see_Through);
            QVERIFY2(painted == expected, qPrintable("fill: " + what));
            // A box's inside on its layer's cleared picture: runs of clear pixels, a few painted.
            std::vector<quint32> cleared(under.size(), 0);
            cleared[std::size_t(start + width / 2)] = under[0];
            expected = painted = cleared;
            plain.fill_Over(expected.data() + start, 40, 2, width, see_Through);
            blend->fill_Over(painted.data() + start, 40, 2, width, see_Through);
            QVERIFY2(painted == expected, qPrintable("fill over clear pixels: " + what));
            expected = painted = under;
            plain.picture_Over(expected.data() + start, source.data() + start, width);
            blend->picture_Over(painted.data() + start, source.data() + start, width);
            QVERIFY2(painted == expected, qPrintable("picture: " + what));
            expected = painted = under;
            plain.alpha_Fill(expected.data() + start, alphas.data() + start, width, halo);
            blend->alpha_Fill(painted.data() + start, alphas.data() + start, width, halo);
            QVERIFY2(painted == expected, qPrintable("halo: " + what));
        }
    }
    // The plain back end paints as Qt's painter: a halo pixel is the colour premultiplied at its
    // alpha, a see-through fill over a pixel is the painter's fill of it.
    quint32 halo_Pixel = 0;
    const uchar alpha = 77;
    plain.alpha_Fill(&halo_Pixel, &alpha, 1, qRgb(10, 200, 30));
    QCOMPARE(halo_Pixel, qPremultiply(qRgba(10, 200, 30, 77)));
}

void TestCuePixels::label_Picture_Is_The_Painters_Text_On_Its_Halo_data()
{
    QTest::addColumn<QStringList>("texts");  // made in turn by one set of labels

    // Lines that labels share (names, effects, modes) in labels of odd and even widths, times of
    // every digit, shapes of time that differ.
    QTest::newRow("names, times and modes") << QStringList{
        "Beam 0\n00:01:02:003\nSweep 1\n→", "Comet 35 mm red 12\n00:59:59:999\n↑↑↑",
        "Beam 0\n10:00:00:000\nWide Flame Jet effect\n→←", "Beam 0\n00:45:67:891\nSweep 1\n→",
        "Note 7\n00:00:00:000", "Note 12345\n01:23:45:678", "Sweep 1\n123:04:05:060\nBeam 0", "12:30\n:1:"};
    // Descenders and underscores of one line reach into the next one's rows.
    QTest::newRow("letters past their lines")
        << QStringList{"Jgpq\nÅÉ\n_y_", "i\n_i_", ".\n_", "x_", "|", "gjy\nTÅ\ngjy\nÅÉ"};
    QTest::newRow("empty and spaced lines")
        << QStringList{"a\n\nb", " lead\ntrail \n  ", "\nfirst empty", "last empty\n", " ", "\n"};
    // Characters of other fonts, read right to left, tabs, mnemonics, surrogates, combining marks.
    QTest::newRow("other fonts and scripts")
        << QStringList{"烟花 红\n00:00:01:000\n←→", "Ünïcödé\nÅ", "עברית\n00:00:01:000", "عربي 12\nabc",
                       "tab\there", "a&b\n&&", "fire 🎆\n00:00:01:000", "combining e\u0301", "一\n二三\n四五六"};
}

void TestCuePixels::label_Picture_Is_The_Painters_Text_On_Its_Halo()
{
    QFETCH(QStringList, texts);
    // Each text on the halo of a box over the plot, then on a selected label's plate: the second
    // picture of a text is made from what the first made of it.
    CueLabels labels;
    for (const QColor &halo : {QColor(83, 96, 108), QColor(0, 0, 160)}) {
        for (const QString &text : qAsConst(texts)) {
            const QString what = QStringLiteral("\"%1\" on %2").arg(text, halo.name());
            QCOMPARE(labels.size_Of(text), label_Size(text));
            const CueLabels::Picture &picture = labels.picture_Of(text, Qt::white, halo, 1);
            const QImage expected = label_Picture(text, halo);
            QVERIFY2(picture.image == expected, qPrintable(what));
            QRect inked;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    if (expected.pixel(x, y) != 0)
                        inked |= QRect(x, y, 1, 1);
            QVERIFY2(picture.inked == inked, qPrintable(what));
        }
    }
}

void TestCuePixels::labels_Are_Alike_In_Size_Where_Only_Time_Digits_Differ_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("alike");  // where every digit has one advance

    QTest::newRow("one text") << "Beam 0\n00:01:02:003\nSweep 1" << "Beam 0\n00:01:02:003\nSweep 1" << true;
    QTest::newRow("no text") << "" << "" << true;
    QTest::newRow("a time's digits") << "Beam 0\n00:01:02:003\nSweep 1" << "Beam 0\n00:59:12:993\nSweep 1" << true;
    QTest::newRow("the last line's time") << "Note\n00:00:01:000" << "Note\n00:00:09:000" << true;
    QTest::newRow("two times") << "00:00:01:000\n00:00:02:000" << "10:00:01:000\n00:00:02:009" << true;
    QTest::newRow("the first and last characters") << "1:2" << "3:4" << true;
    QTest::newRow("a name's digit") << "Beam 0\n00:01:02:003" << "Beam 1\n00:01:02:003" << false;
    QTest::newRow("a name's digit and a time's") << "Beam 0\n00:01:02:003" << "Beam 1\n00:01:02:004" << false;
    QTest::newRow("digits without a colon") << "123\n00:00:01:000" << "124\n00:00:01:000" << false;
    QTest::newRow("a letter") << "Beam 0\n00:01:02:003\nSweep" << "Beam 0\n00:01:02:003\nSwoop" << false;
    QTest::newRow("a colon for a digit") << "00:01\nx" << "00101\nx" << false;
    QTest::newRow("a line break for a digit") << "1:2\n3:4" << "1:253:4" << false;
    QTest::newRow("lengths") << "Beam\n00:01" << "Beam\n00:011" << false;
}

void TestCuePixels::labels_Are_Alike_In_Size_Where_Only_Time_Digits_Differ()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, alike);
    const QFontMetricsF metrics(label_Font());
    const QString digits = QStringLiteral("0123456789");
    const bool digits_Alike = std::all_of(digits.begin(), digits.end(), [&](QChar digit) {
        return metrics.horizontalAdvance(digit) == metrics.horizontalAdvance(QLatin1Char('0'));
    });
    const CueLabels labels;
    QCOMPARE(labels.same_Size(a, b), digits_Alike ? alike : a == b);
    QCOMPARE(labels.same_Size(b, a), digits_Alike ? alike : a == b);
    if (labels.same_Size(a, b))
        QCOMPARE(label_Size(a), label_Size(b));
}

void TestCuePixels::label_Sizes_Hold_Asked_Alone_And_Together()
{
    // Thousands of shapes, as a show's labels give them: names of many widths over times, texts
    // of one shape but for their times' digits, empty texts; asked in batches that repeat texts,
    // and then one by one, each against the painter's measure of it (an empty text takes no room).
    const auto measured = [](const QString &text) { return text.isEmpty() ? QSize(0, 0) : label_Size(text); };
    QVector<QString> texts;
    for (int i = 0; i < 3000; ++i) {
        const QString name = QStringLiteral("Article %1 %2").arg(i).arg(QString(i % 17, QLatin1Char('W')));
        texts << QStringLiteral("%1\n%2:%3:%4:%5\nSingle").arg(name).arg(i % 24, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0')).arg(i % 59, 2, 10, QLatin1Char('0')).arg(i % 1000, 3, 10, QLatin1Char('0'));
        if (i % 100 == 0)
            texts << QString();
    }
    CueLabels labels;
    for (int from = 0; from < texts.size(); from += 700) {
        QVector<QString> batch = texts.mid(from, 700);
        batch += texts.mid(from / 2, 50);
        const QVector<QSize> sizes = labels.sizes_Of(batch);
        QCOMPARE(sizes.size(), batch.size());
        for (int i = 0; i < batch.size(); ++i)
            QVERIFY2(sizes.at(i) == measured(batch.at(i)), qPrintable(batch.at(i)));
    }
    for (const QString &text : qAsConst(texts))
        QVERIFY2(labels.size_Of(text) == measured(text), qPrintable(text));
}

QTEST_MAIN(TestCuePixels)
#include "tst_cuepixels.moc"

void TestCuePixels::glyph_Alphas_Lay_The_Painters_White_Glyphs_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QVector<QPointF>>("positions");  // one a letter

    const qreal eighth = 1.0 / 128;  // half of the painter's step
    // Each place across a pixel, at the edges of its quarters and on the device's left edge
    // itself; whole rows, half rows and their edges; glyphs over each other, cut by every edge.
    QVector<QPointF> across;
    for (int step = 0; step < 128; ++step)
        across.append(QPointF(3 + step * eighth, 14));
    QTest::newRow("every place across a pixel") << QString(across.size(), QLatin1Char('W')) << across;
    QTest::newRow("on the left edge") << QStringLiteral("AjW")
                                      << QVector<QPointF>{{0, 12}, {0, 25}, {eighth, 38}};
    QVector<QPointF> down;
    for (int step = 0; step < 128; ++step)
        down.append(QPointF(4 + (step % 8) * 4, 12 + step * eighth));
    QTest::newRow("every place down a row") << QString(down.size(), QLatin1Char('g')) << down;
    QTest::newRow("over each other") << QStringLiteral("AVWg_|")
                                     << QVector<QPointF>{{5.3, 14}, {7.1, 14}, {6.6, 15.5}, {8, 13}, {8.2, 13.2}, {9, 12}};
    QTest::newRow("cut by the edges") << QStringLiteral("QjWgAy")
                                      << QVector<QPointF>{{-4.6, 12}, {-0.25, 20}, {35.7, 12}, {20, 44.5}, {12, 5}, {-3, 50}};
}

void TestCuePixels::glyph_Alphas_Lay_The_Painters_White_Glyphs()
{
    QFETCH(QString, letters);
    QFETCH(QVector<QPointF>, positions);
    QTextLayout layout(letters, label_Font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QGlyphRun laid = layout.glyphRuns().constFirst();
    QCOMPARE(laid.glyphIndexes().size(), positions.size());
    const QSize size(40, 48);

    QImage painted(size, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QGlyphRun run = laid;
    run.setPositions(positions);
    QPainter painter(&painted);
    painter.setPen(Qt::white);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.end();

    // Twice, the second from the glyphs kept by the first; rows wider than the size.
    GlyphAlphas glyphs(laid.rawFont());
    const int stride = size.width() + 3;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uchar> alphas(std::size_t(stride * size.height()), 0);
        glyphs.lay(laid.glyphIndexes().constData(), positions.constData(), positions.size(), alphas.data(), stride, size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                QVERIFY2(alphas[std::size_t(y * stride + x)] == qAlpha(painted.pixel(x, y)),
                         qPrintable(QStringLiteral("pass %1, pixel %2,%3").arg(pass).arg(x).arg(y)));
        for (int y = 0; y < size.height(); ++y)
            for (int x = size.width(); x < stride; ++x)
                QCOMPARE(alphas[std::size_t(y * stride + x)], uchar(0));
    }
}
