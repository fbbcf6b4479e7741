#pragma once
// A cue label as the timeline shows it, made here with the painter alone: its text in the label
// font laid out as the plot lays out a text item, white, on a halo of what it stands on.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

/** The label font: the default at 12 pixels. */
inline QFont label_Font()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

/** A label's lines centred, one under the other, from the top. */
constexpr int label_Flags = Qt::TextDontClip | Qt::AlignTop | Qt::AlignHCenter;

inline QSize label_Size(const QString &text)
{
    return QFontMetrics(label_Font()).boundingRect(0, 0, 0, 0, label_Flags, text).size();
}

/** text in white as the painter draws it, each pixel within two of the text's laid first on halo
 *  as far as the text covers that one. */
inline QImage label_Picture(const QString &text, const QColor &halo)
{
    const QSize size = label_Size(text);
    if (size.isEmpty())
        return QImage(size, QImage::Format_ARGB32_Premultiplied);
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter writing(&drawn);
    writing.setFont(label_Font());
    writing.setPen(Qt::white);
    writing.drawText(drawn.rect(), label_Flags, text);
    writing.end();
    QImage label(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int cover = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (drawn.rect().contains(x + dx, y + dy))
                        cover = qMax(cover, qAlpha(drawn.pixel(x + dx, y + dy)));
            label.setPixel(x, y, qPremultiply(qRgba(halo.red(), halo.green(), halo.blue(), cover)));
        }
    }
    QPainter(&label).drawImage(0, 0, drawn);
    return label;
}
