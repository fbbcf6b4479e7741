#pragma once
// The popups and modal dialogs that a designer's clicks open, reached as the window system
// reaches them: the right button's press through the window, the open menu's entries, and
// the first widget that comes up.

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

/** Calls step with the first widget that is_Up finds, polling the event loop; gives up after
 *  five seconds, so that a test that never sees it fails instead of hanging. */
inline void when_Up(std::function<QWidget *()> is_Up, std::function<void(QWidget *)> step)
{
    auto *timer = new QTimer;
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, polls, is_Up, step] {
        QWidget *widget = is_Up();
        if (!widget && ++*polls < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (widget)
            step(widget);
    });
    timer->start(10);
}

/** Clicks the entry called text of the popup menu that opens next (a context menu's exec). The
 *  release of the right button that opened it goes to the open menu first, where the window
 *  system sends it, not to the widget under it. */
inline void choose_In_Next_Popup(const QString &text, QStringList *entries = nullptr)
{
    when_Up([] { return QApplication::activePopupWidget(); },
            [text, entries](QWidget *popup) {
                auto *menu = qobject_cast<QMenu *>(popup);
                if (QGuiApplication::mouseButtons() & Qt::RightButton)
                    QTest::mouseRelease(menu->windowHandle(), Qt::RightButton, {}, menu->mapFromGlobal(QCursor::pos()));
                QAction *chosen = nullptr;
                for (QAction *action : menu->actions()) {
                    if (entries)
                        entries->append(action->text());
                    if (action->text() == text)
                        chosen = action;
                }
                if (chosen)
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
                else
                    menu->close();
            });
}

/** The right button pressed on widget at pos through its window, as the window system sends
 *  it, with the pointer there: the press opens widget's context menu. */
inline void right_Press(QWidget *window, QWidget *widget, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QCursor::setPos(widget->mapToGlobal(pos));
    QTest::mousePress(window->windowHandle(), Qt::RightButton, modifiers, widget->mapTo(window, pos));
}
