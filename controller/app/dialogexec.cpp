#include "app/dialogexec.h"

#include <QDialog>

namespace {

DialogRunner &installedRunner()
{
    static DialogRunner runner;
    return runner;
}

} // namespace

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

void ask_dialog(QDialog *dialog, QObject *context, std::function<void(int result)> answered)
{
    QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
    QObject::connect(dialog, &QDialog::finished, context, [dialog, answered = std::move(answered)](int result) {
        dialog->deleteLater();
        answered(result);
    });
    open_dialog(*dialog);
}

void set_dialog_runner(DialogRunner runner)
{
    installedRunner() = std::move(runner);
}
