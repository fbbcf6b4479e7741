#include "cuelabels.h"

#include "penpixels.h"
#include "pixelpainter.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

/** What the pictures of one colour and halo may hold: about a thousand labels. */
constexpr int picture_Budget = 16 * 1024 * 1024;
/** What the drawn texts of one colour may hold, with their halos' covers. */
constexpr int ink_Budget = 20 * 1024 * 1024;

/** The label font: the default font at 12 pixels. */
QFont font_Of_Labels()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

/** Whether every text of digits and colons has the width its length gives it in metrics. */
bool digits_Share_Width(const QFontMetricsF &metrics)
{
    const QString digits = QStringLiteral("0123456789");
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
    const qreal colon = metrics.horizontalAdvance(QLatin1Char(':'));
    for (const QChar first : digits) {
        if (metrics.horizontalAdvance(first) != advance ||
            metrics.horizontalAdvance(QString(first) + QLatin1Char(':')) != advance + colon ||
            metrics.horizontalAdvance(QLatin1Char(':') + QString(first)) != advance + colon)
            return false;
        for (const QChar second : digits)
            if (metrics.horizontalAdvance(QString(first) + second) != 2 * advance)
                return false;
    }
    return true;
}

/** How far a label's halo reaches past its letters, in pixels: across the gaps between letters
 *  and between lines, so that a line under a label stops short of its words. */
constexpr int halo_Reach = 2;

/** out[i], i below count, takes the most of from[i + k * step] for k from 0 to 4: five rows or
 *  columns side by side, reduced in pairs (pairs holds count + 3 * step bytes). */
void most_Of_Five(const uchar *from, std::ptrdiff_t step, std::ptrdiff_t count, uchar *pairs, uchar *out)
{
    for (std::ptrdiff_t i = 0; i < count + 3 * step; ++i)
        pairs[i] = std::max(from[i], from[i + step]);
    for (std::ptrdiff_t i = 0; i < count; ++i)
        out[i] = std::max(std::max(pairs[i], pairs[i + 2 * step]), from[i + 4 * step]);
}

} // namespace

void CueLabels::take_Halo(Ink &ink)
{
    // Each pixel's cover is the most its letters cover any pixel within the halo's reach, each
    // way: the most along the rows, then along the columns, of alphas held with a margin of
    // clear pixels around them; only about the letters.
    const int width = ink.text.width();
    const int height = ink.text.height();
    const int padded_Width = width + 2 * halo_Reach;
    alphas.assign(std::size_t(padded_Width) * std::size_t(height + 2 * halo_Reach), 0);
    ink.letters = QRect();
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(ink.text.constScanLine(y));
        uchar *into = alphas.data() + std::size_t(y + halo_Reach) * std::size_t(padded_Width) + halo_Reach;
        int first = width;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            into[x] = uchar(qAlpha(row[x]));
            if (into[x]) {
                first = std::min(first, x);
                last = x;
            }
        }
        if (last >= 0)
            ink.letters = pixels_Joined(ink.letters, QRect(QPoint(first, y), QPoint(last, y)));
    }
    ink.cover.assign(std::size_t(width) * std::size_t(height), 0);
    ink.reached = QRect();
    if (ink.letters.isEmpty())
        return;
    ink.reached = pixels_Shared(ink.letters.adjusted(-halo_Reach, -halo_Reach, halo_Reach, halo_Reach), ink.text.rect());
    // Along the rows of the letters (padded by the reach above and below), over the columns the
    // halo reaches, then down those columns.
    const int columns = ink.reached.width();
    const int rows = ink.reached.height() + 2 * halo_Reach;
    across.assign(std::size_t(columns) * std::size_t(rows), 0);
    pairs.resize(std::size_t(padded_Width) * std::size_t(rows) + std::size_t(3 * columns));
    for (int y = ink.letters.top(); y <= ink.letters.bottom(); ++y)
        most_Of_Five(alphas.data() + std::size_t(y + halo_Reach) * std::size_t(padded_Width) + std::size_t(ink.reached.left()),
                     1, columns, pairs.data(),
                     across.data() + std::size_t(y + halo_Reach - ink.reached.top()) * std::size_t(columns));
    down.resize(std::size_t(columns) * std::size_t(ink.reached.height()));
    most_Of_Five(across.data(), columns, std::ptrdiff_t(down.size()), pairs.data(), down.data());
    for (int y = 0; y < ink.reached.height(); ++y)
        std::copy_n(down.data() + std::size_t(y) * std::size_t(columns), columns,
                    ink.cover.data() + std::size_t(y + ink.reached.top()) * std::size_t(width) + std::size_t(ink.reached.left()));
}

CueLabels::CueLabels()
    : label_Font(font_Of_Labels())
    , times_Share_Width(digits_Share_Width(QFontMetricsF(label_Font)))
    , lines(label_Font, times_Share_Width)
{
}

void CueLabels::shape_Of(const QString &text)
{
    if (!times_Share_Width) {
        shape = text;
        return;
    }
    // Written over the last shape in place, in one pass: most labels measured are known, and
    // their shape costs no allocation.
    const int size = text.size();
    shape.resize(size);
    const QChar *in = text.constData();
    QChar *out = shape.data();
    for (int line = 0; line <= size;) {
        const QChar *end = std::find(in + line, in + size, QLatin1Char('\n'));
        const int to = int(end - in);
        const bool time_Line = is_Time_Line(in + line, end);
        for (int i = line; i < to; ++i)
            out[i] = time_Line && is_Time_Digit(in[i]) ? QLatin1Char('0') : in[i];
        if (to < size)
            out[to] = QLatin1Char('\n');
        line = to + 1;
    }
}

QSize CueLabels::size_Of(const QString &text)
{
    if (text.isEmpty())
        return QSize(0, 0);
    shape_Of(text);
    auto known = sizes.constFind(shape);
    if (known != sizes.constEnd())
        return *known;
    // Measured from its lines, laid out once and kept for drawing, where they stand alone.
    QSize size;
    if (!lines.measure(shape, &size))
        size = QFontMetrics(label_Font).boundingRect(0, 0, 0, 0, label_Text_Flags, shape).size();
    sizes.insert(shape, size);
    return size;
}

bool CueLabels::same_Size(const QString &a, const QString &b) const
{
    if (a.size() != b.size())
        return false;
    if (!times_Share_Width)
        return a == b;
    // In one pass, line by line: a line may differ only in the digits of a time.
    const QChar *x = a.constData();
    const QChar *y = b.constData();
    int line = 0;
    bool differs = false;
    for (int i = 0; i <= a.size(); ++i) {
        if (i == a.size() || x[i] == QLatin1Char('\n')) {
            if (differs && !is_Time_Line(x + line, x + i))
                return false;
            line = i + 1;
            differs = false;
        }
        if (i < a.size() && x[i] != y[i]) {
            if (!is_Time_Digit(x[i]) || !is_Time_Digit(y[i]))
                return false;
            differs = true;
        }
    }
    return true;
}

const CueLabels::Ink &CueLabels::ink_Of(const QString &text, const QColor &colour, qreal pixel_Ratio)
{
    QCache<QString, Ink> &kept = inks.try_emplace(colour.rgba(), ink_Budget).first->second;
    if (const Ink *ink = kept.object(text))
        return *ink;
    const QSize size = size_Of(text);
    auto *ink = new Ink;
    ink->text = QImage(size * pixel_Ratio, QImage::Format_ARGB32_Premultiplied);
    ink->text.fill(Qt::transparent);
    // From its lines laid out once where that gives the painter's pixels; the whole text
    // otherwise.
    const bool put_Together = pixel_Ratio == 1 && !size.isEmpty() && lines.draw(text, colour, ink->text);
    ink->text.setDevicePixelRatio(pixel_Ratio);
    if (!put_Together && !size.isEmpty()) {
        QPainter painter(&ink->text);
        painter.setFont(label_Font);
        painter.setPen(colour);
        painter.drawText(QRect(QPoint(0, 0), size), label_Text_Flags, text);
    }
    take_Halo(*ink);
    const int cost = int(ink->text.sizeInBytes()) + int(ink->cover.size());
    if (cost > kept.maxCost()) {
        unkept_Ink = std::move(*ink);
        delete ink;
        return unkept_Ink;
    }
    kept.insert(text, ink, cost);
    return *ink;
}

const CueLabels::Picture &CueLabels::picture_Of(const QString &text, const QColor &colour, const QColor &halo,
                                                qreal pixel_Ratio)
{
    if (text.isEmpty())
        return none;
    if (pixel_Ratio != picture_Ratio) {
        pictures.clear();
        inks.clear();
        picture_Ratio = pixel_Ratio;
    }
    QCache<QString, Picture> &kept =
        pictures.try_emplace(std::make_pair(colour.rgba(), halo.rgba()), picture_Budget).first->second;
    if (const Picture *picture = kept.object(text))
        return *picture;
    const Ink &ink = ink_Of(text, colour, pixel_Ratio);
    // Each pixel takes the halo as far as the text covers the pixels around it, then the text
    // over it. The halo's pixel for each cover is worked out once.
    if (!halo_Known || halo.rgba() != halo_Colour) {
        for (int cover = 0; cover < 256; ++cover)
            halo_Of[cover] = qPremultiply(qRgba(halo.red(), halo.green(), halo.blue(), cover));
        halo_Colour = halo.rgba();
        halo_Known = true;
    }
    QImage image(ink.text.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixel_Ratio);
    image.fill(Qt::transparent);
    const int width = image.width();
    for (int y = ink.reached.top(); y <= ink.reached.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *cover = ink.cover.data() + std::size_t(y) * std::size_t(width);
        for (int x = ink.reached.left(); x <= ink.reached.right(); ++x)
            row[x] = halo_Of[cover[x]];
    }
    PixelPainter(image).draw(QPoint(0, 0), ink.text, ink.letters);
    // What is not clear is what the halo covers: the letters lie within it.
    const int cost = int(image.sizeInBytes());
    if (cost > kept.maxCost()) {
        unkept = {image, ink.reached};
        return unkept;
    }
    auto *picture = new Picture{image, ink.reached};
    kept.insert(text, picture, cost);
    return *picture;
}
