/*
 * Measures and paints cue label texts, and picks the labels that can be drawn without overlapping.
 * CueLabels caches each size under the text's shape, and caches each picture per colour in a cache
 * whose cost is bounded by picture_Budget. LabelCover sorts kept label rectangles into 64-pixel
 * cells of the device. reset must run before keep, which accepts a label only when no label in its
 * cells overlaps it.
 */
#include "cuelabels.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// TextDontClip with a zero rectangle lets boundingRect grow to the whole text, and drawing uses
// the same flags so that the picture matches the measured size.
const int text_Flags = Qt::TextDontClip | Qt::AlignTop | Qt::AlignHCenter;
/** What the pictures of one colour may hold: some thousands of labels. */
constexpr int picture_Budget = 32 * 1024 * 1024;

/** Whether every text of digits and colons has the width its length gives it in metrics. */
bool digits_Share_Width(const QFontMetricsF &metrics)
{
    const QString digits = QStringLiteral("0123456789");
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
    const qreal colon = metrics.horizontalAdvance(QLatin1Char(':'));
    for (const QChar first : digits) {
        // Each digit must share the advance of '0' and must not kern with a colon on either side.
        if (metrics.horizontalAdvance(first) != advance ||
            metrics.horizontalAdvance(QString(first) + QLatin1Char(':')) != advance + colon ||
            metrics.horizontalAdvance(QLatin1Char(':') + QString(first)) != advance + colon)
            return false;
        // Every pair of digits must take exactly two advances, for example "47" must measure 2 *
        // advance.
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

bool is_Time_Line(const QStringRef &line)
{
    // A line needs at least one colon to count: an empty line or a line of digits only is not a
    // time line.
    bool colon = false;
    for (const QChar c : line) {
        if (c == QLatin1Char(':'))
            colon = true;
        else if (!is_Digit(c))
            return false;
    }
    return colon;
}

/** Whether the labels a and b (of sizes not below zero) share any area, as a.intersects(b)
 *  tells, worked out here: a dense view asks it for every pair of neighbouring labels. */
inline bool overlaps(const QRectF &a, const QRectF &b)
{
    // A rectangle with no width or no height overlaps nothing, as QRectF::intersects treats it.
    if (a.width() == 0 || a.height() == 0 || b.width() == 0 || b.height() == 0)
        return false;
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

} // namespace

CueLabels::CueLabels()
{
    label_Font.setPixelSize(12);
    times_Share_Width = digits_Share_Width(QFontMetricsF(label_Font));
}

QString CueLabels::shape_Of(const QString &text) const
{
    if (!times_Share_Width)
        return text;
    QString shape = text;
    int from = 0;
    // The <= also visits the empty part after a trailing newline; "1:02\nA" becomes "0:00\nA".
    while (from <= shape.size()) {
        int to = shape.indexOf(QLatin1Char('\n'), from);
        if (to < 0)
            to = shape.size();
        if (is_Time_Line(shape.midRef(from, to - from))) {
            for (int i = from; i < to; ++i)
                if (is_Digit(shape.at(i)))
                    shape[i] = QLatin1Char('0');
        }
        from = to + 1;
    }
    return shape;
}

QSize CueLabels::size_Of(const QString &text)
{
    if (text.isEmpty())
        return QSize(0, 0);
    const QString shape = shape_Of(text);
    auto known = sizes.constFind(shape);
    if (known != sizes.constEnd())
        return *known;
    // Measures the shape, which has the same width as the text when times share their width.
    const QSize size = QFontMetrics(label_Font).boundingRect(0, 0, 0, 0, text_Flags, shape).size();
    sizes.insert(shape, size);
    return size;
}

const QImage &CueLabels::image_Of(const QString &text, const QColor &colour, qreal pixel_Ratio)
{
    if (text.isEmpty())
        return none;
    // Picture sizes depend on the ratio, so a new ratio drops every cached picture.
    if (pixel_Ratio != picture_Ratio) {
        pictures.clear();
        picture_Ratio = pixel_Ratio;
    }
    // Only a new colour gets a new cache, with the full budget.
    QCache<QString, QImage> &kept = pictures.try_emplace(colour.rgba(), picture_Budget).first->second;
    if (const QImage *picture = kept.object(text))
        return *picture;
    const QSize size = size_Of(text);
    auto *picture = new QImage(size * pixel_Ratio, QImage::Format_ARGB32_Premultiplied);
    picture->setDevicePixelRatio(pixel_Ratio);
    picture->fill(Qt::transparent);
    QPainter painter(picture);
    painter.setFont(label_Font);
    painter.setPen(colour);
    painter.drawText(QRect(QPoint(0, 0), size), text_Flags, text);
    painter.end();
    const int cost = int(picture->sizeInBytes());
    // QCache would not keep an object costing more than its maximum. The picture lives in unkept
    // until the next oversized picture replaces it.
    if (cost > kept.maxCost()) {
        unkept = *picture;
        delete picture;
        return unkept;
    }
    kept.insert(text, picture, cost);
    return *picture;
}

void LabelCover::reset(const QSize &device)
{
    // Adding one gives a spare column, so a width of 130 gives 3 columns. cell_Of clamps indices
    // into them.
    columns = std::max(device.width(), 0) / cell_Size + 1;
    rows = std::max(device.height(), 0) / cell_Size + 1;
    cells.resize(std::size_t(columns) * std::size_t(rows));
    for (std::vector<QRectF> &cell : cells)
        cell.clear();
}

bool LabelCover::keep(const QRectF &label)
{
    const int left = cell_Of(label.left(), columns);
    const int right = cell_Of(label.right(), columns);
    const int top = cell_Of(label.top(), rows);
    const int bottom = cell_Of(label.bottom(), rows);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const std::vector<QRectF> &kept = cells[std::size_t(row * columns + column)];
            if (std::any_of(kept.begin(), kept.end(), [&label](const QRectF &other) { return overlaps(other, label); }))
                return false;
        }
    }
    // The label goes into every cell it spans, so a later label in any of those cells finds it.
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            cells[std::size_t(row * columns + column)].push_back(label);
    return true;
}
