#pragma once
// The timeline's cue labels as prepared pictures: a label's size is measured once per shape of
// its text, and its picture is made once per text and colour and reused while the pictures fit
// a budget, so that a replot lays out no text and a move of many cues measures none.

#include "cuepixels.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <map>
#include <vector>

class CueLabels
{
public:
    /** A label's picture and the part of it that holds the text's pixels: the rows and margins
     *  around it are clear. */
    struct Picture {
        QImage image;
        QRect inked;
    };

    CueLabels();

    /** The label font: the default font at 12 pixels. */
    const QFont &font() const { return label_Font; }
    /** The size of text laid out as the plot lays out a text item: lines centred, one under
     *  the other. Texts of one shape (the same but for the digits of a time line, where the
     *  font gives every time one width) are measured once. */
    QSize size_Of(const QString &text);
    /** Whether a and b have one shape (as shape_Of makes it), so that size_Of gives both one
     *  size, walked once without building the shapes. */
    bool same_Size(const QString &a, const QString &b) const;
    /** The picture of text in colour at pixel ratio, each pixel within two of the text's
     *  pixels laid on the halo (an opaque colour) as far as the text covers that one, the rest
     *  transparent: a line under the label stops short of its words. Null for an empty text. */
    const Picture &picture_Of(const QString &text, const QColor &colour, const QColor &halo, qreal pixel_Ratio);

private:
    /** Makes shape text with the digits of its time lines (lines of digits and colons only)
     *  as zeros. */
    void shape_Of(const QString &text);

    QFont label_Font;
    /** Every time text has one width in the label font: its digits share one advance and
     *  kern neither with each other nor with the colon. */
    bool times_Share_Width = false;
    QHash<QString, QSize> sizes;
    /** The shape of the text measured last. */
    QString shape;
    /** Pictures by colour and halo, and by text; a picture costs its bytes. */
    std::map<std::pair<QRgb, QRgb>, QCache<QString, Picture>> pictures;
    qreal picture_Ratio = 1;
    /** The last picture too large for the budget, and the empty picture. */
    Picture unkept;
    const Picture none;
};

/** The labels kept so far on a device, as the pixels they take, so that a label is tested
 *  against the pixels under it only. Labels stand on whole pixels. */
class LabelCover
{
public:
    /** No label is kept on a device of that size, in the room already taken. */
    void reset(const QSize &device);
    /** Whether label shares no area with a label kept before; it is kept then. */
    bool keep(const QRect &label)
    {
        // Under a dense view's kept labels most labels meet one across their middle row: read
        // first, inline, as tens of thousands of labels are tested on a replot.
        const int middle = (label.top() + label.bottom()) / 2;
        if (!label.isEmpty() && pixels_Hold(area, label) && taken(QRect(label.left(), middle, label.width(), 1)))
            return false;
        return keep_Clear(label);
    }

private:
    using Word = quint64;
    static constexpr int word_Bits = 64;
    /** keep() for a label not found taken across its middle row. */
    bool keep_Clear(const QRect &label);
    /** Whether a kept label takes any pixel of pixels, which lie in the area. */
    bool taken(const QRect &pixels)
    {
        return each_Word(pixels, [this](std::size_t word, Word mask) { return (bits[word] & mask) != 0; });
    }
    /** Calls visit(word, mask) for the words of each row of pixels and the bits of pixels in it,
     *  until visit returns true; whether it did. */
    template <typename Visit> bool each_Word(const QRect &pixels, Visit visit)
    {
        const QRect inside = pixels.translated(-area.topLeft());
        // Counted from the area's top left, no place is negative: divided as unsigned, by shifts.
        const unsigned left = unsigned(inside.left());
        const unsigned right = unsigned(inside.right());
        const unsigned first = left / word_Bits;
        const unsigned last = right / word_Bits;
        const Word head = ~Word(0) << (left % word_Bits);
        const Word tail = ~Word(0) >> (word_Bits - 1 - right % word_Bits);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const std::size_t row = std::size_t(y) * std::size_t(words_Per_Row);
            for (unsigned word = first; word <= last; ++word)
                if (visit(row + std::size_t(word), (word == first ? head : ~Word(0)) & (word == last ? tail : ~Word(0))))
                    return true;
        }
        return false;
    }

    /** How far past the device the pixels of labels are held. */
    static constexpr int margin = 256;
    QRect area;                        ///< the device and its margin
    int words_Per_Row = 0;
    std::vector<Word> bits;            ///< row by row, a bit a pixel of the area
    std::vector<QRect> reaching_Out;   ///< the kept labels that reach past the area
};
