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

const int text_Flags = Qt::TextDontClip | Qt::AlignTop | Qt::AlignHCenter;
/** What the pictures of one colour and halo may hold: about a thousand labels. */
constexpr int picture_Budget = 16 * 1024 * 1024;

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

bool is_Digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/** Whether the characters from to to are a time line: digits and colons, a colon among them. */
bool is_Time_Line(const QChar *from, const QChar *to)
{
    bool colon = false;
    for (; from != to; ++from) {
        if (*from == QLatin1Char(':'))
            colon = true;
        else if (!is_Digit(*from))
            return false;
    }
    return colon;
}

/** How far a label's halo reaches past its letters, in pixels: across the gaps between letters
 *  and between lines, so that a line under a label stops short of its words. */
constexpr int halo_Reach = 2;

/** text (premultiplied), whose letters lie in inked, laid over its halo: each pixel takes halo
 *  as far as the text covers the pixels around it, halo_Reach each way, then the text over it. */
QImage with_Halo(const QImage &text, const QRect &inked, const QColor &halo)
{
    QImage image(text.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(text.devicePixelRatio());
    image.fill(Qt::transparent);
    if (inked.isEmpty())
        return image;
    // The halo's pixel for each cover, worked out once.
    QRgb halo_Of[256];
    for (int cover = 0; cover < 256; ++cover)
        halo_Of[cover] = qPremultiply(qRgba(halo.red(), halo.green(), halo.blue(), cover));
    // Only around the letters: the largest cover among each pixel's row neighbours, then among
    // their column neighbours.
    const QRect reached = pixels_Shared(inked.adjusted(-halo_Reach, -halo_Reach, halo_Reach, halo_Reach), image.rect());
    const int width = reached.width();
    std::vector<uchar> across(std::size_t(width) * std::size_t(reached.height()), 0);
    for (int y = inked.top(); y <= inked.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(text.constScanLine(y));
        uchar *out = across.data() + std::size_t(y - reached.top()) * std::size_t(width);
        for (int x = reached.left(); x <= reached.right(); ++x) {
            int cover = 0;
            for (int near = std::max(inked.left(), x - halo_Reach); near <= std::min(inked.right(), x + halo_Reach); ++near)
                cover = std::max(cover, qAlpha(row[near]));
            out[x - reached.left()] = uchar(cover);
        }
    }
    for (int y = reached.top(); y <= reached.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y)) + reached.left();
        const int first = std::max(reached.top(), y - halo_Reach) - reached.top();
        const int last = std::min(reached.bottom(), y + halo_Reach) - reached.top();
        for (int x = 0; x < width; ++x) {
            int cover = 0;
            for (int near = first; near <= last; ++near)
                cover = std::max(cover, int(across[std::size_t(near) * std::size_t(width) + std::size_t(x)]));
            row[x] = halo_Of[cover];
        }
    }
    PixelPainter(image).draw(QPoint(0, 0), text, image.rect());
    return image;
}

/** The smallest part of picture that holds all its pixels that are not clear. */
QRect inked_Part(const QImage &picture)
{
    const auto row_Of = [&picture](int y) { return reinterpret_cast<const QRgb *>(picture.constScanLine(y)); };
    const auto inked = [](QRgb pixel) { return pixel != 0; };
    const int width = picture.width();
    const auto has_Ink = [&](int y) { return std::any_of(row_Of(y), row_Of(y) + width, inked); };
    int top = 0;
    while (top < picture.height() && !has_Ink(top))
        ++top;
    if (top == picture.height())
        return QRect();
    int bottom = picture.height() - 1;
    while (!has_Ink(bottom))
        --bottom;
    // Row by row only the pixels left and right of the part found so far can widen it.
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb *row = row_Of(y);
        left = int(std::find_if(row, row + left, inked) - row);
        const QRgb *from = row + std::max(right + 1, left);
        const auto last = std::find_if(std::make_reverse_iterator(row + width), std::make_reverse_iterator(from), inked);
        if (last.base() != from)
            right = int(last.base() - row) - 1;
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

CueLabels::CueLabels()
{
    label_Font.setPixelSize(12);
    times_Share_Width = digits_Share_Width(QFontMetricsF(label_Font));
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
            out[i] = time_Line && is_Digit(in[i]) ? QLatin1Char('0') : in[i];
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
    const QSize size = QFontMetrics(label_Font).boundingRect(0, 0, 0, 0, text_Flags, shape).size();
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
            if (!is_Digit(x[i]) || !is_Digit(y[i]))
                return false;
            differs = true;
        }
    }
    return true;
}

const CueLabels::Picture &CueLabels::picture_Of(const QString &text, const QColor &colour, const QColor &halo,
                                                qreal pixel_Ratio)
{
    if (text.isEmpty())
        return none;
    if (pixel_Ratio != picture_Ratio) {
        pictures.clear();
        picture_Ratio = pixel_Ratio;
    }
    QCache<QString, Picture> &kept =
        pictures.try_emplace(std::make_pair(colour.rgba(), halo.rgba()), picture_Budget).first->second;
    if (const Picture *picture = kept.object(text))
        return *picture;
    const QSize size = size_Of(text);
    QImage image(size * pixel_Ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixel_Ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(label_Font);
    painter.setPen(colour);
    painter.drawText(QRect(QPoint(0, 0), size), text_Flags, text);
    painter.end();
    image = with_Halo(image, inked_Part(image), halo);
    const int cost = int(image.sizeInBytes());
    if (cost > kept.maxCost()) {
        unkept = {image, inked_Part(image)};
        return unkept;
    }
    auto *picture = new Picture{image, inked_Part(image)};
    kept.insert(text, picture, cost);
    return *picture;
}
