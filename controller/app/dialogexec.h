#pragma once
// Every modal dialog of the window runs through exec_dialog(), so that tests answer it instead of
// a person and never block.

#include <functional>

class QDialog;

/** How a modal dialog is run; returns the dialog's result (for a message box: the button). */
using DialogRunner = std::function<int(QDialog &dialog)>;

/** Runs dialog modally through the installed runner (QDialog::exec() unless a test set another). */
int exec_dialog(QDialog &dialog);

/** Installs runner; an empty runner restores QDialog::exec(). */
void set_dialog_runner(DialogRunner runner);
