#pragma once
// Tests answer the controller's dialogs in place of a person. A dialog that would wait for its
// answer inside a pass of the main loop fails the test that opened it: while it waited, the loop
// would stand still (no clock, no panel key, no DMX frame).

#include "app/dialogexec.h"

#include <QDialog>
#include <QMessageBox>
#include <QtTest>

/** Answers every dialog with runner from now on, and fails the test on a dialog that waits inside
 *  a main loop pass. */
inline void answer_dialogs_with(DialogRunner runner)
{
    set_dialog_runner(std::move(runner));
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
    set_dialog_runner({});
    set_wait_in_pass_handler({});
}
