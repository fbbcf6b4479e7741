#pragma once
// Tests answer the controller's dialogs in place of a person. A dialog that would wait for its
// answer inside a pass of the main loop fails the test that opened it: while it waited, the loop
// would stand still (no clock, no panel key, no DMX frame).

#include "app/dialogexec.h"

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

/** Answers every dialog with runner from now on, and fails the test on a dialog that waits inside
 *  a main loop pass. */
inline void answer_dialogs_with(DialogRunner runner)
{
    set_dialog_runner([runner = std::move(runner)](QDialog &dialog) {
        if (const std::function<void()> meanwhile = std::exchange(meanwhile_next_dialog(), {}))
            meanwhile();
        return runner(dialog);
    });
    set_wait_in_pass_handler([](QDialog &dialog) {
        const auto *box = qobject_cast<QMessageBox *>(&dialog);
        const QString what = box ? box->text() : QString::fromLatin1(dialog.metaObject()->className());
        QTest::qFail(qPrintable(QStringLiteral("a dialog waits for its answer inside a main loop pass: ") + what),
                     __FILE__, __LINE__);
    });
}

/** Dialogs are a person's again. */
inline void stop_answering_dialogs()
{
    meanwhile_next_dialog() = {};
    set_dialog_runner({});
    set_wait_in_pass_handler({});
}
