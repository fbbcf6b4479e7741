/*
 * Draws a push button's text elided to the width of its contents rectangle, and shows the whole
 * text as a tool tip when it was cut and the button has no tool tip of its own. Painting and
 * shown_Text both go through button_Option, so they always agree on the cut.
 */
#include "elidedbutton.h"

#include <QHelpEvent>
#include <QStylePainter>
#include <QToolTip>

QStyleOptionButton ElidedButton::button_Option() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The width is the style's contents rectangle, so the style's frame and margins are left out
    // before eliding.
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    return option;
}

QString ElidedButton::shown_Text() const
{
    return button_Option().text;
}

bool ElidedButton::event(QEvent *event)
{
    // Returning true keeps QPushButton from handling the tool tip event itself.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shown_Text() != text()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QPushButton::event(event);
}

void ElidedButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, button_Option());
}
