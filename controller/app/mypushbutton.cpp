#include "app/mypushbutton.h"

#include <QMouseEvent>

mypushbutton::mypushbutton(QWidget *parent)
    : QPushButton(parent)
{
}

void mypushbutton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Never handed on: the base button would take the second click as another press.
    if (event->buttons() == Qt::LeftButton)
        emit doubleClicked();
}
