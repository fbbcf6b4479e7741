#include "app/dialogexec.h"

#include <QDebug>
#include <QDialog>
#include <QMessageBox>

namespace {

DialogRunner &installedRunner()
{
    static DialogRunner runner;
    return runner;
}

std::function<void(QDialog &)> &waitInPassHandler()
{
    static std::function<void(QDialog &)> handler;
    return handler;
}

int passDepth = 0;

QString describe(QDialog &dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(&dialog))
        return box->text();
    return dialog.metaObject()->className() + (": " + dialog.windowTitle());
}

} // namespace

int exec_dialog(QDialog &dialog)
{
    if (main_loop_pass_running()) {
        if (const auto &handler = waitInPassHandler())
            handler(dialog);
        else
            qCritical().noquote() << "a dialog waits for its answer inside the main loop's pass:" << describe(dialog);
    }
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

void set_wait_in_pass_handler(std::function<void(QDialog &dialog)> handler)
{
    waitInPassHandler() = std::move(handler);
}

MainLoopPass::MainLoopPass()
{
    ++passDepth;
}

MainLoopPass::~MainLoopPass()
{
    --passDepth;
}

bool main_loop_pass_running()
{
    return passDepth > 0;
}
