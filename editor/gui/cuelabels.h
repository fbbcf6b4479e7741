#pragma once
// The timeline's cue labels as prepared pictures: a label's size is measured once per shape of
// its text, and its picture is made once per text and colour and reused while the pictures fit
// a budget, so that a replot lays out no text and a move of many cues measures none.

#include <QCache>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QtMath>
#include <QSize>
#include <QString>

#include <map>
#include <vector>

class CueLabels
{
public:
    CueLabels();

    /** The label font: the default font at 12 pixels. */
    const QFont &font() const { return label_Font; }
    /** The size of text laid out as the plot lays out a text item: lines centred, one under
     *  the other. Texts of one shape (the same but for the digits of a time line, where the
     *  font gives every time one width) are measured once. */
    QSize size_Of(const QString &text);
    /** The picture of text in colour at pixel ratio, with a transparent background; null
     *  for an empty text. */
    const QImage &image_Of(const QString &text, const QColor &colour, qreal pixel_Ratio);

private:
    /** text with the digits of its time lines (lines of digits and colons only) as zeros. */
    QString shape_Of(const QString &text) const;

    QFont label_Font;
    /** Every time text has one width in the label font: its digits share one advance and
     *  kern neither with each other nor with the colon. */
    bool times_Share_Width = false;
    QHash<QString, QSize> sizes;
    /** Pictures by colour and text; a picture costs its bytes. */
    std::map<QRgb, QCache<QString, QImage>> pictures;
    qreal picture_Ratio = 1;
    /** The last picture too large for the budget, and the empty picture. */
    QImage unkept;
    const QImage none;
};

/** The labels kept so far on a device, in the cells of a grid, so that a label is tested
 *  against the kept labels near it only. */
class LabelCover
{
public:
    /** No label is kept on a device of that size, in the room already taken. */
    void reset(const QSize &device);
    /** Whether label shares no area with a label kept before; it is kept then. */
    bool keep(const QRectF &label);

private:
    static constexpr int cell_Size = 64;
    /** The cell column or row of a pixel coordinate, those off the device in the nearest. */
    static int cell_Of(double pixel, int count) { return qBound(0, qFloor(pixel) / cell_Size, count - 1); }

    int columns = 0;
    int rows = 0;
    std::vector<std::vector<QRectF>> cells;  ///< row by row
};
