#pragma once
// The timeline's cue labels as prepared pictures: a label's size is measured once per shape of
// its text, and its picture is made once per text and colour and reused while the pictures fit
// a budget, so that a replot lays out no text and a move of many cues measures none.

#include <QCache>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <map>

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
