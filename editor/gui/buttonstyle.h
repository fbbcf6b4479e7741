#pragma once

#include <QString>

/** Style sheet of an image button: pictures from the icon resources (names without
 *  ".png") for its normal, hovered and pressed looks. */
inline QString button_Style(const QString &normal, const QString &hover, const QString &pressed)
{
    return QStringLiteral("QPushButton{border-image:url(:/icon/icon/%1.png);}"
                          "QPushButton:hover{border-image:url(:/icon/icon/%2.png);}"
                          "QPushButton:pressed{border-image:url(:/icon/icon/%3.png);}")
        .arg(normal, hover, pressed);
}
