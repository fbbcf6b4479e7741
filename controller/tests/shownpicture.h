#pragma once
// What a sheet shows of the pictures decoded beside the loop: the picture its url() names.

#include "app/shown_pictures.h"

#include <QImage>
#include <QRegularExpression>
#include <QString>

/** The picture a sheet names by url(:/shown/N.shown), or a null one when it names none. */
inline QImage shown_in(const QString &sheet)
{
    static const QRegularExpression name(QStringLiteral(R"(url\(:/shown/(\d+)\.shown\))"));
    const QRegularExpressionMatch match = name.match(sheet);
    return match.hasMatch() ? shown_pictures().picture(match.captured(1).toInt()) : QImage();
}

/** A picture as the screen shows it, to compare pixels whatever the form they are kept in. */
inline QImage as_shown(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
