#pragma once
// A controller screen read as data: its texts read whole and on their ground (textfit.h,
// drawncontrast.h), and each button without a text shows a picture or its colour.

#include "textfit.h"

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPushButton>

#include <algorithm>

/** The share of the inner pixels of a face (a button as the screen shows it) that have its most
 *  common colour, and that colour. */
inline QPair<double, QColor> button_face(const QImage &face)
{
    const QRect inner = face.rect().adjusted(6, 6, -6, -6);
    QHash<QRgb, int> counts;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            ++counts[face.pixel(x, y)];
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    if (most == counts.cend())
        return {1.0, QColor()};
    return {double(*most) / (inner.width() * inner.height()), QColor(most.key())};
}

/** What is wrong with the shown widgets under top: texts not read whole or contrasting less than
 *  4.5:1 with their ground, and buttons that show neither a text nor a picture. colourButtons name
 *  the buttons that show a plain colour instead, hiddenButtons those that must not be seen at all
 *  (a gesture's touch area). */
inline QStringList screen_faults(QWidget *top, const QHash<QString, QColor> &colourButtons = {},
                                 const QStringList &hiddenButtons = {})
{
    QStringList faults = screen::unfit_Texts(top);
    auto note = [&faults](const QWidget *widget, const QString &fault) {
        faults << screen::name_Of(widget) + QStringLiteral(": ") + fault;
    };
    const QImage screen = top->grab().toImage();
    for (QWidget *widget : screen::shown_Widgets(top)) {
        auto *button = qobject_cast<QPushButton *>(widget);
        if (!button || widget->visibleRegion().isEmpty() || !screen::without_Mnemonic(button->text()).isEmpty()
            || !button->icon().isNull())
            continue;
        const QRect place(button->mapTo(top, QPoint(0, 0)), button->size());
        const auto face = button_face(screen.copy(place));
        const auto colour = colourButtons.constFind(button->objectName());
        if (hiddenButtons.contains(button->objectName())) {
            // Seen from a little outside, it is all the colour around it.
            const QColor around = screen.pixelColor(place.topLeft() - QPoint(3, 3));
            const auto wider = button_face(screen.copy(place.adjusted(-3, -3, 3, 3)));
            if (face.first < 1.0 || wider.first < 1.0 || wider.second != around)
                note(button, QStringLiteral("is seen, though it is only a touch area"));
        } else if (colour != colourButtons.cend()) {
            if (face.second != *colour)
                note(button, QStringLiteral("shows %1, not its colour %2").arg(face.second.name(), colour->name()));
        } else if (face.first > 0.98) {
            note(button, QStringLiteral("shows no text and no picture"));
        }
    }
    faults << screen::faint_Texts(top);
    return faults;
}
