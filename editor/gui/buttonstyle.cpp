/*
 * Registers the button pictures once and builds the style sheets that draw image buttons from
 * them.
 */
#include "buttonstyle.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
void load_Button_Pictures()
{
    // The static initializer runs the registration only on the first call; later calls skip it.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(music_icons);
        return true;
    }();
    Q_UNUSED(loaded);
}

QString button_Style(const QString &normal, const QString &hover, const QString &pressed)
{
    // Each name fills one placeholder, so "11.1" gives ":/icon/icon/11.1.png".
    return QStringLiteral("QPushButton{border-image:url(:/icon/icon/%1.png);}"
                          "QPushButton:hover{border-image:url(:/icon/icon/%2.png);}"
                          "QPushButton:pressed{border-image:url(:/icon/icon/%3.png);}")
        .arg(normal, hover, pressed);
}
