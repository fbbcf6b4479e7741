#include "hw/loop_handler.h"

#include <QDebug>

namespace {

// Only the loop's thread runs its handlers; a job's thread never has one on its stack.
thread_local int handlers_running = 0;
// Set on the loop's thread while its loop runs.
thread_local bool loop_running = false;

std::function<void(const QString &)> &wait_handler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

} // namespace

LoopHandler::LoopHandler()
{
    ++handlers_running;
}

LoopHandler::~LoopHandler()
{
    --handlers_running;
}

bool loop_handler_running()
{
    return handlers_running > 0;
}

namespace {

void report_wait(const QString &what)
{
    if (const auto &handler = wait_handler())
        handler(what);
    else
        qCritical().noquote() << "the loop's thread waits inside one of its handlers:" << what;
}

} // namespace

void report_wait_in_loop_handler(const QString &what)
{
    if (loop_handler_running())
        report_wait(what);
}

void mark_loop_running(bool running)
{
    loop_running = running;
}

void report_command_wait(const QString &what)
{
    if (loop_handler_running() || loop_running)
        report_wait(what);
}

void set_wait_in_loop_handler(std::function<void(const QString &what)> handler)
{
    wait_handler() = std::move(handler);
}
