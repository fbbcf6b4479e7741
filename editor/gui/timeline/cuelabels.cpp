#include "cuelabels.h"

#include "penpixels.h"
#include "pixelblend.h"
#include "pixelpainter.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cstring>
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

// Four characters read as one number hold the first in its low bits.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "characters are compared four at a time as on a little-endian machine");

/** How many characters from the start of x and y are alike, of count; read four at a time. */
int alike_From_Start(const QChar *x, const QChar *y, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        quint64 a, b;
        std::memcpy(&a, x + i, sizeof a);
        std::memcpy(&b, y + i, sizeof b);
        if (a != b)
            return i + __builtin_ctzll(a ^ b) / 16;
    }
    while (i < count && x[i] == y[i])
        ++i;
    return i;
}

/** How many characters from the end of x and y are alike, of count; read four at a time. */
int alike_From_End(const QChar *x, const QChar *y, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        quint64 a, b;
        std::memcpy(&a, x + count - i - 4, sizeof a);
        std::memcpy(&b, y + count - i - 4, sizeof b);
        if (a != b)
            return i + __builtin_clzll(a ^ b) / 16;
    }
    while (i < count && x[count - 1 - i] == y[count - 1 - i])
        ++i;
    return i;
}

} // namespace

void CueLabels::clear_Alphas(const QSize &size, Ink &ink)
{
    ink.size = size;
    ink.alphas.assign(std::size_t(size.width() + 2 * halo_Reach) * std::size_t(size.height() + 2 * halo_Reach), 0);
}

void CueLabels::take_In(const QImage &drawn, const QSize &size, Ink &ink)
{
    const int width = size.width();
    const int height = size.height();
    // A text whose every pixel is grey at its alpha, as white text is, is kept by its alphas alone.
    const std::size_t stride = std::size_t(width + 2 * halo_Reach);
    quint32 not_Grey = 0;
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(drawn.constScanLine(y));
        uchar *into = ink.alphas.data() + std::size_t(y + halo_Reach) * stride + halo_Reach;
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = row[x];
            into[x] = uchar(pixel >> 24);
            // Grey where its four bytes are alike.
            not_Grey |= (pixel ^ (pixel >> 8)) & 0x00ffffffu;
        }
    }
    ink.text = not_Grey == 0 ? QImage() : drawn.copy(QRect(QPoint(0, 0), size));
}

void CueLabels::find_Reach(Ink &ink)
{
    const int width = ink.size.width();
    const std::size_t stride = std::size_t(width + 2 * halo_Reach);
    const uchar *const alphas = ink.alphas.data();
    ink.letters = QRect();
    for (int y = 0; y < ink.size.height(); ++y) {
        const uchar *row_Alphas = alphas + std::size_t(y + halo_Reach) * stride + halo_Reach;
        const uchar *first = std::find_if(row_Alphas, row_Alphas + width, [](uchar alpha) { return alpha != 0; });
        if (first == row_Alphas + width)
            continue;
        const auto last = std::find_if(std::make_reverse_iterator(row_Alphas + width), std::make_reverse_iterator(first),
                                       [](uchar alpha) { return alpha != 0; });
        ink.letters = pixels_Joined(ink.letters, QRect(QPoint(int(first - row_Alphas), y),
                                                       QPoint(int(last.base() - row_Alphas) - 1, y)));
    }
    // Each pixel's cover is the most its letters cover any pixel within the halo's reach, each
    // way, kept for the pixels the halo reaches: the most along the rows of the letters (with the
    // reach's clear rows above and below), over the columns the halo reaches, then down those
    // columns.
    ink.reached = QRect();
    ink.cover.clear();
    if (ink.letters.isEmpty())
        return;
    ink.reached = pixels_Shared(ink.letters.adjusted(-halo_Reach, -halo_Reach, halo_Reach, halo_Reach),
                                QRect(QPoint(0, 0), ink.size));
    const int columns = ink.reached.width();
    const int rows = ink.reached.height() + 2 * halo_Reach;
    across.assign(std::size_t(columns) * std::size_t(rows), 0);
    pairs.resize(std::size_t(columns) * std::size_t(rows) + std::size_t(3 * columns) + stride);
    for (int y = ink.letters.top(); y <= ink.letters.bottom(); ++y)
        most_Of_Five(alphas + std::size_t(y + halo_Reach) * stride + std::size_t(ink.reached.left()), 1, columns,
                     pairs.data(), across.data() + std::size_t(y + halo_Reach - ink.reached.top()) * std::size_t(columns));
    ink.cover.resize(std::size_t(columns) * std::size_t(ink.reached.height()));
    most_Of_Five(across.data(), columns, std::ptrdiff_t(ink.cover.size()), pairs.data(), ink.cover.data());
}

CueLabels::CueLabels()
    : label_Font(font_Of_Labels())
    , times_Share_Width(digits_Share_Width(QFontMetricsF(label_Font)))
    , lines(label_Font, times_Share_Width)
{
    // Its pages are written from now on, ahead of a show's first paint.
    picture_Memory();
}

void CueLabels::write_Shape(const QString &text, QChar *out) const
{
    const int size = text.size();
    const QChar *in = text.constData();
    if (!times_Share_Width) {
        std::copy(in, in + size, out);
        return;
    }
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
    // Written over the last shape in place: most labels measured are known, and their shape
    // costs no allocation.
    shape.resize(std::size_t(text.size()));
    write_Shape(text, shape.data());
    const QStringView written(shape.data(), text.size());
    return size_Of_Shape(written, LabelSizes::hash_Of(written));
}

QVector<QSize> CueLabels::sizes_Of(const QVector<QString> &texts)
{
    // The shapes are written side by side and hashed, each one's entry asked for; then the
    // characters each entry points to; the lookups then find both in the caches.
    std::size_t length = 0;
    for (const QString &text : texts)
        length += std::size_t(text.size());
    std::vector<QChar> shapes(length);
    std::vector<uint> hashes;
    hashes.reserve(std::size_t(texts.size()));
    std::size_t from = 0;
    for (const QString &text : texts) {
        write_Shape(text, shapes.data() + from);
        hashes.push_back(LabelSizes::hash_Of(QStringView(shapes.data() + from, text.size())));
        sizes.fetch_Entry(hashes.back());
        from += std::size_t(text.size());
    }
    for (const uint hash : hashes)
        sizes.fetch_Shape(hash);
    QVector<QSize> found;
    found.reserve(texts.size());
    from = 0;
    for (int i = 0; i < texts.size(); ++i) {
        const int size = texts.at(i).size();
        found.append(size == 0 ? QSize(0, 0) : size_Of_Shape(QStringView(shapes.data() + from, size), hashes[std::size_t(i)]));
        from += std::size_t(size);
    }
    return found;
}

QSize CueLabels::size_Of_Shape(QStringView shape_Text, uint hash)
{
    if (const QSize *known = sizes.find(shape_Text, hash))
        return *known;
    // Measured from its lines, laid out once and kept for drawing, where they stand alone.
    const QString text = shape_Text.toString();
    QSize size;
    if (!lines.measure(text, &size))
        size = QFontMetrics(label_Font).boundingRect(0, 0, 0, 0, label_Text_Flags, text).size();
    sizes.insert(shape_Text, hash, size);
    return size;
}

bool CueLabels::same_Size(const QString &a, const QString &b) const
{
    if (a.size() != b.size())
        return false;
    if (!times_Share_Width)
        return a == b;
    // A moved cue's labels differ in a few digits of one line: only the lines between the first
    // and the last character that differ are walked, line by line: a line may differ only in the
    // digits of a time.
    const QChar *const x_Begin = a.constData();
    const QChar *const y_Begin = b.constData();
    const int size = a.size();
    const int first = alike_From_Start(x_Begin, y_Begin, size);
    if (first == size)
        return true;
    const int last = size - 1 - alike_From_End(x_Begin + first, y_Begin + first, size - first);
    const QChar *const x_End = x_Begin + size;
    const QChar *line = std::find(std::make_reverse_iterator(x_Begin + first), std::make_reverse_iterator(x_Begin),
                                  QLatin1Char('\n')).base();
    const QChar *const span_End = std::find(x_Begin + last + 1, x_End, QLatin1Char('\n'));
    bool differs = false;
    for (const QChar *x = line;; ++x) {
        if (x == span_End || *x == QLatin1Char('\n')) {
            if (differs && !is_Time_Line(line, x))
                return false;
            if (x == span_End)
                return true;
            line = x + 1;
            differs = false;
        }
        const QChar y = y_Begin[x - x_Begin];
        if (*x != y) {
            if (!is_Time_Digit(*x) || !is_Time_Digit(y))
                return false;
            differs = true;
        }
    }
}

void CueLabels::draw_Text(const QString &text, const QColor &colour, const QSize &size, qreal pixel_Ratio)
{
    const QSize device_Size = size * pixel_Ratio;
    if (drawn.width() < device_Size.width() || drawn.height() < device_Size.height())
        drawn = QImage(device_Size.expandedTo(drawn.size()), QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(1);
    for (int y = 0; y < device_Size.height(); ++y)
        std::fill_n(reinterpret_cast<quint32 *>(drawn.scanLine(y)), device_Size.width(), 0u);
    // From its lines laid out once where that gives the painter's pixels; the whole text
    // otherwise, each kept to the label's part.
    const bool put_Together = pixel_Ratio == 1 && !size.isEmpty() && lines.draw(text, colour, drawn, size);
    drawn.setDevicePixelRatio(pixel_Ratio);
    if (!put_Together && !size.isEmpty()) {
        QPainter painter(&drawn);
        painter.setClipRect(QRect(QPoint(0, 0), size));
        painter.setFont(label_Font);
        painter.setPen(colour);
        painter.drawText(QRect(QPoint(0, 0), size), label_Text_Flags, text);
    }
}

const CueLabels::Ink &CueLabels::ink_Of(const QString &text, const QColor &colour, qreal pixel_Ratio)
{
    QCache<QString, Ink> &kept = inks.try_emplace(colour.rgba(), ink_Budget).first->second;
    if (const Ink *ink = kept.object(text))
        return *ink;
    const QSize size = size_Of(text);
    const QSize device_Size = size * pixel_Ratio;
    auto *ink = new Ink(picture_Memory().bytes());
    // White text from its lines is laid over its alphas straight from its glyphs' alphas; other
    // text is drawn by the painter into room kept for it, at the label's size, and taken in.
    clear_Alphas(device_Size, *ink);
    const bool laid_White = pixel_Ratio == 1 && colour.rgba() == 0xffffffffu && !size.isEmpty() &&
                            lines.lay_White(text, ink->alphas.data() + (size.width() + 2 * halo_Reach + 1) * halo_Reach,
                                            size.width() + 2 * halo_Reach, size);
    if (!laid_White) {
        draw_Text(text, colour, size, pixel_Ratio);
        take_In(drawn, device_Size, *ink);
    }
    find_Reach(*ink);
    const int cost = int(ink->alphas.size() + ink->cover.size() + std::size_t(ink->text.sizeInBytes()));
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
    // over it.
    QImage image = picture_Memory().image(ink.size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixel_Ratio);
    const PixelBlend &blend = pixel_Blend();
    const int width = ink.size.width();
    const QRect &reached = ink.reached;
    // Row by row through the image's own pointer: a row asked of the image checks its sharing.
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto row_Of = [bits, stride](int y, int x) { return reinterpret_cast<quint32 *>(bits + y * stride) + x; };
    // Clear where the halo does not reach, the halo's colour at its cover where it does.
    const quint32 halo_Pixel = halo.rgba();
    for (int y = 0; y < ink.size.height(); ++y) {
        if (y < reached.top() || y > reached.bottom()) {
            std::fill_n(row_Of(y, 0), width, 0u);
            continue;
        }
        std::fill_n(row_Of(y, 0), reached.left(), 0u);
        blend.alpha_Fill(row_Of(y, reached.left()),
                         ink.cover.data() + std::size_t(y - reached.top()) * std::size_t(reached.width()), reached.width(),
                         halo_Pixel);
        std::fill_n(row_Of(y, reached.right() + 1), width - 1 - reached.right(), 0u);
    }
    if (ink.text.isNull()) {
        const int letters = ink.letters.width();
        const std::size_t alpha_Stride = std::size_t(width + 2 * halo_Reach);
        grey.resize(std::size_t(letters));
        for (int y = ink.letters.top(); y <= ink.letters.bottom(); ++y) {
            const uchar *alphas =
                ink.alphas.data() + std::size_t(y + halo_Reach) * alpha_Stride + std::size_t(halo_Reach + ink.letters.left());
            for (int x = 0; x < letters; ++x)
                grey[std::size_t(x)] = alphas[x] * 0x01010101u;
            blend.picture_Over(row_Of(y, ink.letters.left()), grey.data(), letters);
        }
    } else {
        PixelPainter(image).draw(QPoint(0, 0), ink.text, ink.letters);
    }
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
