#include "app/dialogexec.h"

#include <QDialog>

namespace {

DialogRunner &installedRunner()
{
    static DialogRunner runner;
    return runner;
}

} // namespace

int exec_dialog(QDialog &dialog)
{
    const DialogRunner &runner = installedRunner();
    return runner ? runner(dialog) : dialog.exec();
}

void set_dialog_runner(DialogRunner runner)
{
    installedRunner() = std::move(runner);
}
