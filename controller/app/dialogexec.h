#pragma once
// Every dialog of the window is shown through this seam, so that tests answer it instead of a person
// and never block. No dialog waits for its answer: a dialog that did would run an event loop of its
// own inside the handler that opened it, and whatever that handler held (a pass, a socket's, a
// timer's, a touch's) would stand still with the clock, the panel keys, DMX and the link. Each is
// opened without waiting, and its answer continues the action when it is given.

#include <QtGlobal>

#include <functional>
#include <limits>

class QDialog;
class QObject;

/** How a dialog is answered in place of a person; returns the dialog's result (for a message box:
 *  the button). */
using DialogRunner = std::function<int(QDialog &dialog)>;

/** What a runner returns to leave a dialog of open_dialog() on the screen, to be answered there. */
constexpr int DialogLeftOpen = std::numeric_limits<int>::min();

/** Shows dialog modal and returns at once; its finished() signal brings the answer. An installed
 *  runner answers it at once, unless it leaves it open. */
void open_dialog(QDialog &dialog);

/** open_dialog() for a dialog made with new: answered(result) runs on context's thread once it is
 *  answered, then the dialog goes; it goes with context too when that goes first. */
void ask_dialog(QDialog *dialog, QObject *context, std::function<void(int result)> answered);

/** Installs runner; an empty runner restores the person's answers. */
void set_dialog_runner(DialogRunner runner);
