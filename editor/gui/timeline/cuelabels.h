#pragma once
// The timeline's cue labels as prepared pictures: a label's size is measured once per shape of
// its text, its text drawn once per colour (from lines drawn once where they stand alone) and
// its picture made from that once per halo, and reused while they fit a budget, so that a
// replot lays out no text, a move of many cues measures none and a selection draws no text.

#include "labellines.h"
#include "labelsizes.h"
#include "shell/preparedmemory.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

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
    /** size_Of each of texts, looked up together: faster than one by one where the sizes are
     *  not in the caches, as after reading the cues of a paste or a show. */
    QVector<QSize> sizes_Of(const QVector<QString> &texts);
    /** Whether a and b have one shape (as write_Shape writes it), so that size_Of gives both one
     *  size, walked once without building the shapes. */
    bool same_Size(const QString &a, const QString &b) const;
    /** The picture of text in colour at pixel ratio, each pixel within two of the text's
     *  pixels laid on the halo (an opaque colour) as far as the text covers that one, the rest
     *  transparent: a line under the label stops short of its words. Null for an empty text. */
    const Picture &picture_Of(const QString &text, const QColor &colour, const QColor &halo, qreal pixel_Ratio);

private:
    /** A label's text drawn in its colour, and how far its halo covers each of its pixels: its
     *  pictures on every halo are made from it. */
    struct Ink {
        /** An ink whose bytes bytes allocates. */
        explicit Ink(const PreparedMemory::Bytes &bytes = {}) : alphas(bytes), cover(bytes) {}
        /** Row by row, a byte a pixel, with a clear margin of the halo's reach around them: the
         *  letters' alphas, which tell the text where every drawn pixel is grey at its alpha as
         *  white text is; the drawn text itself otherwise. */
        std::vector<uchar, PreparedMemory::Bytes> alphas;
        QImage text;
        /** Row by row over the pixels the halo reaches, a byte a pixel: the most the letters
         *  cover a pixel within the halo's reach. */
        std::vector<uchar, PreparedMemory::Bytes> cover;
        /** The size in device pixels, the pixels the letters cover, and those the halo covers,
         *  the letters among them. */
        QSize size;
        QRect letters;
        QRect reached;
    };

    /** Writes to out (room for text's characters) the shape of text: its time lines' digits
     *  (lines of digits and colons only) as zeros. */
    void write_Shape(const QString &text, QChar *out) const;
    /** The size of shape_Text, whose LabelSizes::hash_Of is hash, measured if it is new. */
    QSize size_Of_Shape(QStringView shape_Text, uint hash);
    /** text drawn in colour at pixel ratio, with its halo's cover. */
    const Ink &ink_Of(const QString &text, const QColor &colour, qreal pixel_Ratio);
    /** Sizes ink's alphas for size device pixels, all clear. */
    static void clear_Alphas(const QSize &size, Ink &ink);
    /** Draws text in colour at pixel ratio at the top left of drawn, the label's size, clear
     *  around it. */
    void draw_Text(const QString &text, const QColor &colour, const QSize &size, qreal pixel_Ratio);
    /** Takes the text drawn at the top left of drawn, size device pixels, into ink (its alphas
     *  cleared for that size): its alphas, and the text itself where it is not grey. */
    static void take_In(const QImage &drawn, const QSize &size, Ink &ink);
    /** Finds the pixels ink's letters cover, from its alphas, and its halo's cover and reach. */
    void find_Reach(Ink &ink);

    QFont label_Font;
    /** Every time text has one width in the label font: its digits share one advance and
     *  kern neither with each other nor with the colon. */
    bool times_Share_Width = false;
    LabelLines lines;
    LabelSizes sizes;
    /** The shape of the text measured last. */
    std::vector<QChar> shape;
    /** Drawn texts by colour, and by text; pictures by colour and halo, and by text; each costs
     *  its bytes. */
    std::map<QRgb, QCache<QString, Ink>> inks;
    std::map<std::pair<QRgb, QRgb>, QCache<QString, Picture>> pictures;
    qreal picture_Ratio = 1;
    /** Room of draw_Text's and find_Reach's steps, kept: the text drawn (at the top left of a
     *  picture as large as the largest label, whose paint engine is kept with it), the most
     *  along rows, the most of pairs, a row of grey letters. */
    QImage drawn;
    std::vector<uchar> across, pairs;
    std::vector<quint32> grey;
    /** The last drawn text and picture too large for the budget, and the empty picture. */
    Ink unkept_Ink;
    Picture unkept;
    const Picture none;
};
