#include "input/inputpanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>

InputPanel::InputPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    // Shown or touched, a panel must not become the active window: the field would lose the focus,
    // run its editingFinished handler at every key and select its text again on the next focus-in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this, &InputPanel::saveFocusWidget);
    connect(&signal_mapper, &QSignalMapper::mappedWidget, this, &InputPanel::buttonClicked);
}

void InputPanel::route_keys(const QList<QAbstractButton *> &keys)
{
    for (QAbstractButton *key : keys) {
        signal_mapper.setMapping(key, key);
        connect(key, &QAbstractButton::clicked, &signal_mapper, qOverload<>(&QSignalMapper::map));
    }
}

void InputPanel::saveFocusWidget(QWidget *, QWidget *newFocus)
{
    if (newFocus && newFocus != this && !isAncestorOf(newFocus))
        last_focus_widget = newFocus;
}

bool InputPanel::event(QEvent *event)
{
    // Should the window system activate the panel anyway, hand the activation back to the field.
    if (event->type() == QEvent::WindowActivate && last_focus_widget)
        last_focus_widget->window()->activateWindow();
    return QWidget::event(event);
}
