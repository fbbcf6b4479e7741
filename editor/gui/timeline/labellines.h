#pragma once

#include "glyphalphas.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QRawFont>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

/** How the timeline lays out a label's text, as the plot lays out a text item: lines centred,
 *  one under the other, from the top. */
constexpr int label_Text_Flags = Qt::TextDontClip | Qt::AlignTop | Qt::AlignHCenter;

/** Whether c is a digit of a time. */
inline bool is_Time_Digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/** Whether the characters from to to are a time line: digits and colons, a colon among them. */
bool is_Time_Line(const QChar *from, const QChar *to);

/** The lines of the timeline's cue labels, each laid out once and kept as runs of glyphs, and a
 *  time's line put in the glyphs of its digits: a label's text is drawn from its lines with the
 *  very pixels the painter draws the whole text with, without laying out again what it shares
 *  with other labels (a device's name, an effect, a mode) or the digits of its time. */
class LabelLines
{
public:
    /** Lines of font, laid out as the timeline's labels lay out theirs: centred, one under the
     *  other; times_Share_Width tells that every time has one width, its digits one advance. */
    LabelLines(const QFont &font, bool times_Share_Width);
    ~LabelLines();
    LabelLines(const LabelLines &) = delete;
    LabelLines &operator=(const LabelLines &) = delete;

    /** Draws text in colour into the part of image of the label's size at its top left (clear,
     *  one pixel a device pixel) as the painter draws the whole text into an image of that
     *  size. False, with nothing drawn, where a line is
     *  not laid out alike alone: a space at a line's end, a character read right to left, a tab,
     *  another separator or a control character. */
    bool draw(const QString &text, const QColor &colour, QImage &image, const QSize &label);
    /** Lays text in white over alphas (a byte a pixel, rows of stride bytes, the label's size)
     *  as the painter draws it in white over the pixels they give. False, with nothing laid, where
     *  draw draws nothing or where a line holds glyphs of another font or decorations. */
    bool lay_White(const QString &text, uchar *alphas, qsizetype stride, const QSize &label);
    /** Writes to size the size the painter measures text with (as its bounding rectangle about
     *  no width, centred), from its lines laid out alone; false, with size as it was, where they
     *  are not laid out alike alone. The lines are kept for drawing. */
    bool measure(const QString &text, QSize *size);

private:
    /** A line laid out alone: its glyphs at their places from its top left, its advance, the
     *  width of its text and its height. A line of one plain run in the line font, as most are,
     *  holds its glyphs and positions alone, no runs: without a font of its own it may be freed
     *  on any thread. */
    struct Line {
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
        QList<QGlyphRun> runs;
        qreal advance = 0;
        qreal width = 0;
        qreal height = 0;

        bool plain() const { return runs.isEmpty(); }
        /** The count of glyphs of its one run; -1 where it has more runs. */
        int one_Run_Glyphs() const;
    };
    using Lines = QCache<QString, Line>;
    struct Placed;
    /** Calls take(line laid out, where it starts in text, whether it is a time's) for each line
     *  of text; a time's line is the line of its shape (every digit a zero), whose glyphs
     *  put_Time_Digits makes the time's own. */
    template <typename Take> void each_Line(const QString &text, Take take);
    /** Puts the glyphs of the digits of the time line at from in text into glyphs, count of
     *  them, the glyphs of its shape's line. */
    void put_Time_Digits(const QString &text, int from, quint32 *glyphs, int count) const;
    /** Places text's lines on a label of its size, in placed; where they are all of the line
     *  font without decorations, their glyphs and positions in glyphs and positions, one run,
     *  and true. */
    bool place(const QString &text, const QSize &label);
    /** Whether every character of text is laid out alike on its line alone. */
    static bool stands_Alone(const QString &text);
    /** text laid out alone, kept. */
    Line line_Of(const QString &text);
    /** Draws line's glyphs with painter at at, the digits of its time from time_From in text
     *  where that is not -1. */
    void draw_Line(QPainter &painter, const QString &text, const Placed &line);

    QFont font;
    qreal leading;
    bool times_Share_Width;
    /** The glyph of each digit, in the font's one run of "0123456789"; empty where the digits
     *  are not laid out one glyph each. */
    QVector<quint32> digit_Glyphs;
    /** Lines by text, plain ones and those of runs apart; a line costs its glyphs. The plain
     *  ones, tens of thousands of a large show's labels, are freed beside the closing window. */
    std::unique_ptr<Lines> plain_Lines;
    Lines run_Lines;
    /** The line (or time line's shape) laid out last, kept for its room. */
    QString line_Text;
    /** The font the label font lays digits out in, most lines in it too, and the glyphs of a
     *  label's lines in it, drawn as one run; kept for their room. */
    QRawFont line_Font;
    QGlyphRun one_Text;
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    /** A line at its place on a label, kept for its room. */
    struct Placed {
        Line line;
        QPointF at;
        int time_From;  ///< where its time starts in the text, -1 for a line of no time
    };
    std::vector<Placed> placed;
    /** The line font's glyphs as the painter draws them in white. */
    std::optional<GlyphAlphas> glyph_Alphas;
};
