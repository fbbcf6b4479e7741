#include "app/dialogexec.h"

#include "hw/loop_handler.h"

#include <QDialog>
#include <QMessageBox>

namespace {

DialogRunner &installedRunner()
{
    static DialogRunner runner;
    return runner;
}

QString describe(QDialog &dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(&dialog))
        return box->text();
    return dialog.metaObject()->className() + (": " + dialog.windowTitle());
}

} // namespace

int exec_dialog(QDialog &dialog)
{
    report_wait_in_loop_handler(QStringLiteral("a dialog waits for its answer: ") + describe(dialog));
    const DialogRunner &runner = installedRunner();
    if (!runner)
        return dialog.exec();
    const int result = runner(dialog);
    return result == DialogLeftOpen ? int(QDialog::Rejected) : result;
}

void open_dialog(QDialog &dialog)
{
    if (const DialogRunner &runner = installedRunner()) {
        const int result = runner(dialog);
        if (result != DialogLeftOpen) {
            dialog.done(result);
            return;
        }
    }
    dialog.setModal(true);
    dialog.show();
}

void set_dialog_runner(DialogRunner runner)
{
    installedRunner() = std::move(runner);
}
