#pragma once
// Every dialog of the window is shown through this seam, so that tests answer it instead of a person
// and never block. A dialog that waits for its answer runs an event loop of its own, and the main
// loop's timer does not fire again while its own pass waits in one: the clock, the panel keys, DMX
// and the link would stand still. So only a touch's own handler may wait (exec_dialog); what a
// handler of the loop's thread shows (a pass, a socket's, a timer's: hw/loop_handler.h) is opened
// without waiting (open_dialog) and its answer taken when given.

#include <QtGlobal>

#include <functional>
#include <limits>

class QDialog;

/** How a dialog is answered in place of a person; returns the dialog's result (for a message box:
 *  the button). */
using DialogRunner = std::function<int(QDialog &dialog)>;

/** What a runner returns to leave a dialog of open_dialog() on the screen, to be answered there;
 *  exec_dialog() takes it as a rejection. */
constexpr int DialogLeftOpen = std::numeric_limits<int>::min();

/** Runs dialog and waits for its answer, through the installed runner (QDialog::exec() unless a test
 *  set another). Never inside a handler of the loop's thread: there it is reported as a fault. */
int exec_dialog(QDialog &dialog);

/** Shows dialog modal and returns at once; its finished() signal brings the answer. An installed
 *  runner answers it at once, unless it leaves it open. */
void open_dialog(QDialog &dialog);

/** Installs runner; an empty runner restores the person's answers. */
void set_dialog_runner(DialogRunner runner);
