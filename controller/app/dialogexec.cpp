#include "app/dialogexec.h"

#include <QDialog>

#include <memory>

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
        // A runner may answer the dialog itself, as a touch on its button does: it is answered once.
        bool answered = false;
        const QMetaObject::Connection seen = QObject::connect(&dialog, &QDialog::finished, [&answered] { answered = true; });
        const int result = runner(dialog);
        QObject::disconnect(seen);
        if (answered)
            return;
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
    // Answered while it opens (by a runner), it goes once open_dialog() has returned: the runner
    // may still look at it.
    auto opening = std::make_shared<bool>(true);
    QObject::connect(dialog, &QDialog::finished, context, [dialog, opening, answered = std::move(answered)](int result) {
        if (!*opening)
            dialog->deleteLater();
        answered(result);
    });
    open_dialog(*dialog);
    *opening = false;
    if (!dialog->isVisible())
        dialog->deleteLater();
}

void set_dialog_runner(DialogRunner runner)
{
    installedRunner() = std::move(runner);
}
