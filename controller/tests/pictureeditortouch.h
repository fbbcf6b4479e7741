#pragma once
// The cue-key picture editor reached as the operator reaches it: a long touch on a cue key of the
// window opens it, and a finger draws a stroke on its canvas.

#include "app/my_icon.h"
#include "waitfor.h"

#include <QApplication>
#include <QtTest>

/** The picture editor shown over the window, or none. */
inline my_icon *shown_picture_editor()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<my_icon *>(widget);
        if (editor && editor->isVisible())
            return editor;
    }
    return nullptr;
}

/** Holds key until the key timer opens the editor; the release then meets the modal editor. */
inline my_icon *long_touch(QWidget *window, QWidget *key)
{
    const QPoint at = key->mapTo(window, key->rect().center());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    const bool opened = QTest::qWaitFor([] { return shown_picture_editor() != nullptr; }, generous_Wait_Ms);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    return opened ? shown_picture_editor() : nullptr;
}

/** A stroke across the canvas (at 90, 70 in the editor). */
inline void draw_stroke(my_icon *editor)
{
    const QPoint canvas(90, 70);
    QWindow *surface = editor->windowHandle();
    QTest::mousePress(surface, Qt::LeftButton, {}, canvas + QPoint(99, 99));
    for (int x = 100; x <= 300; x += 10)
        QTest::mouseMove(surface, canvas + QPoint(x, 100));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, canvas + QPoint(300, 100));
}
