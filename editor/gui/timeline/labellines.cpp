#include "labellines.h"

#include "shell/deletebeside.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

/** What a line laid out alone costs kept: about its glyphs. */
int glyph_Count(const QVector<quint32> &glyphs, const QList<QGlyphRun> &runs)
{
    int count = 1 + glyphs.size();
    for (const QGlyphRun &run : runs)
        count += run.glyphIndexes().size();
    return count;
}

/** What the kept lines may hold: some tens of thousands of lines. */
constexpr int line_Budget = 400000;

} // namespace

bool is_Time_Line(const QChar *from, const QChar *to)
{
    bool colon = false;
    for (; from != to; ++from) {
        if (*from == QLatin1Char(':'))
            colon = true;
        else if (!is_Time_Digit(*from))
            return false;
    }
    return colon;
}

LabelLines::LabelLines(const QFont &font, bool times_Share_Width)
    : font(font)
    , leading(QFontMetricsF(font).leading())
    , times_Share_Width(times_Share_Width)
    , plain_Lines(std::make_unique<Lines>(line_Budget))
    , run_Lines(line_Budget)
{
    // Laid out before the line font is known, the digits are held as a run.
    const QString digits = QStringLiteral("0123456789");
    const Line laid = line_Of(digits);
    if (!laid.plain() && laid.one_Run_Glyphs() == digits.size()) {
        digit_Glyphs = laid.runs.first().glyphIndexes();
        line_Font = laid.runs.first().rawFont();
        one_Text.setRawFont(line_Font);
    }
    glyph_Alphas.emplace(line_Font);
}

LabelLines::~LabelLines()
{
    delete_Beside(std::move(plain_Lines));
}

int LabelLines::Line::one_Run_Glyphs() const
{
    if (plain())
        return glyphs.size();
    return runs.size() == 1 ? runs.first().glyphIndexes().size() : -1;
}

bool LabelLines::stands_Alone(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n'))
            continue;
        // A line's spaces at either end are measured by what follows them in the whole text.
        const bool line_End = i == 0 || i + 1 == text.size() || text.at(i - 1) == QLatin1Char('\n') ||
                              text.at(i + 1) == QLatin1Char('\n');
        if (line_End && c.isSpace())
            return false;
        // Characters read right to left are ordered by the direction of the whole text; tabs,
        // other separators and control characters are laid out by what stands around them.
        switch (c.category()) {
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
            return false;
        default:
            break;
        }
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDF:
        case QChar::DirPDI:
        case QChar::DirB:
        case QChar::DirS:
            return false;
        default:
            break;
        }
    }
    return true;
}

LabelLines::Line LabelLines::line_Of(const QString &text)
{
    if (const Line *known = plain_Lines->object(text))
        return *known;
    if (const Line *known = run_Lines.object(text))
        return *known;
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    auto *laid = new Line{{}, {}, layout.glyphRuns(), line.horizontalAdvance(), line.naturalTextWidth(), line.height()};
    if (laid->runs.size() == 1 && line_Font.isValid()) {
        const QGlyphRun &run = laid->runs.first();
        if (run.flags() == QGlyphRun::GlyphRunFlags() && run.rawFont() == line_Font) {
            laid->glyphs = run.glyphIndexes();
            laid->positions = run.positions();
            laid->runs.clear();
        }
    }
    // Held as a copy: a line kept later may push this one out.
    const Line held = *laid;
    (held.plain() ? *plain_Lines : run_Lines).insert(text, laid, glyph_Count(held.glyphs, held.runs));
    return held;
}

void LabelLines::put_Time_Digits(const QString &text, int from, quint32 *glyphs, int count) const
{
    for (int i = 0; i < count; ++i) {
        const QChar c = text.at(from + i);
        if (is_Time_Digit(c))
            glyphs[i] = digit_Glyphs.at(c.unicode() - '0');
    }
}

template <typename Take> void LabelLines::each_Line(const QString &text, Take take)
{
    for (int from = 0; from <= text.size();) {
        int end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        const QChar *const begin = text.constData() + from;
        const int length = end - from;
        bool time = times_Share_Width && !digit_Glyphs.isEmpty() && is_Time_Line(begin, begin + length);
        if (time) {
            // Every time of a shape (every digit a zero) has the same glyphs at the same places
            // but for its digits'.
            line_Text.resize(length);
            std::transform(begin, begin + length, line_Text.data(),
                           [](QChar c) { return is_Time_Digit(c) ? QChar(QLatin1Char('0')) : c; });
            const Line shape = line_Of(line_Text);
            time = shape.one_Run_Glyphs() == length;
            if (time)
                take(shape, from, true);
        }
        if (!time) {
            line_Text.resize(length);
            std::copy(begin, begin + length, line_Text.data());
            take(line_Of(line_Text), from, false);
        }
        from = end + 1;
    }
}

bool LabelLines::place(const QString &text, const QSize &label)
{
    // As the painter sets the lines of a text: each a line's height and the leading below the
    // one before, centred on the label's width.
    qreal top = 0;
    placed.clear();
    bool one_Run = true;
    each_Line(text, [&](const Line &line, int from, bool time) {
        placed.push_back({line, QPointF((label.width() - line.advance) / 2, top), time ? from : -1});
        one_Run &= line.plain();
        top += line.height + leading;
    });
    if (!one_Run)
        return false;
    glyphs.clear();
    positions.clear();
    for (const Placed &line : placed) {
        const int first = glyphs.size();
        glyphs += line.line.glyphs;
        if (line.time_From >= 0)
            put_Time_Digits(text, line.time_From, glyphs.data() + first, glyphs.size() - first);
        for (const QPointF &position : line.line.positions)
            positions.append(position + line.at);
    }
    return true;
}

void LabelLines::draw_Line(QPainter &painter, const QString &text, const Placed &line)
{
    QList<QGlyphRun> runs = line.line.runs;
    if (line.line.plain() && !line.line.glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(line_Font);
        run.setGlyphIndexes(line.line.glyphs);
        run.setPositions(line.line.positions);
        runs.append(run);
    }
    for (QGlyphRun &run : runs) {
        if (line.time_From >= 0) {
            QVector<quint32> digits = run.glyphIndexes();
            put_Time_Digits(text, line.time_From, digits.data(), digits.size());
            run.setGlyphIndexes(digits);
        }
        painter.drawGlyphRun(line.at, run);
    }
}

bool LabelLines::draw(const QString &text, const QColor &colour, QImage &image, const QSize &label)
{
    if (!stands_Alone(text))
        return false;
    // Glyphs of one font, without decorations, are drawn in one run, in the lines' order.
    const bool one_Run = place(text, label);
    QPainter painter(&image);
    painter.setClipRect(QRect(QPoint(0, 0), label));
    painter.setPen(colour);
    if (!one_Run) {
        for (const Placed &line : placed)
            draw_Line(painter, text, line);
        return true;
    }
    one_Text.setGlyphIndexes(glyphs);
    one_Text.setPositions(positions);
    if (!glyphs.isEmpty())
        painter.drawGlyphRun(QPointF(0, 0), one_Text);
    return true;
}

bool LabelLines::lay_White(const QString &text, uchar *alphas, qsizetype stride, const QSize &label)
{
    if (!stands_Alone(text) || !place(text, label))
        return false;
    glyph_Alphas->lay(glyphs.constData(), positions.constData(), glyphs.size(), alphas, stride, label);
    return true;
}

bool LabelLines::measure(const QString &text, QSize *size)
{
    if (!stands_Alone(text))
        return false;
    // The text's width is its widest line's, its height its lines' and the leadings between
    // them; the rectangle is centred on no width and taken to whole pixels.
    qreal width = 0;
    qreal height = -leading;
    each_Line(text, [&](const Line &line, int, bool) {
        width = qMax(width, line.width);
        height += leading + line.height;
    });
    *size = QRectF(-width / 2, 0, width, height).toAlignedRect().size();
    return true;
}
