#pragma once
// Tests answer the controller's dialogs in place of a person. A dialog that would wait for its
// answer, or a command waited for, inside a handler of the loop's thread (a pass, a socket's, a
// timer's) fails the test: while it waited, the loop would stand still (no clock, no panel key, no
// DMX frame).

#include "app/dialogexec.h"
#include "hw/loop_handler.h"

#include <QDialog>
#include <QMessageBox>
#include <QtTest>

#include <functional>
#include <utility>

/** Runs once, when the next dialog opens, before it is answered: what the loop, the panel or a
 *  peer does while a person reads the question. */
inline std::function<void()> &meanwhile_next_dialog()
{
    static std::function<void()> meanwhile;
    return meanwhile;
}

/** Answers every dialog with runner from now on, and fails the test on anything that waits inside
 *  a handler of the loop's thread. */
inline void answer_dialogs_with(DialogRunner runner)
{
    set_dialog_runner([runner = std::move(runner)](QDialog &dialog) {
        if (const std::function<void()> meanwhile = std::exchange(meanwhile_next_dialog(), {}))
            meanwhile();
        return runner(dialog);
    });
    set_wait_in_loop_handler([](const QString &what) {
        QTest::qFail(qPrintable(QStringLiteral("inside a handler of the loop's thread, ") + what), __FILE__, __LINE__);
    });
}

/** Dialogs are a person's again. */
inline void stop_answering_dialogs()
{
    meanwhile_next_dialog() = {};
    set_dialog_runner({});
    set_wait_in_loop_handler({});
}
