#include "app/paced_command.h"

#include "hw/commandrunner.h"

void PacedCommand::ask(const QString &program, const QStringList &arguments)
{
    this->program = program;
    this->arguments = arguments;
    waiting.ask();
    start_when_due();
}

void PacedCommand::pass()
{
    int exit_code = 0;
    if (running && running->hasEnded(exit_code))
        running.reset();
    start_when_due();
}

void PacedCommand::start_when_due()
{
    if (running || !waiting.take_due())
        return;
    running = CommandRunner::instance().start(program, arguments, CommandRunner::TimeoutMs);
}

void PacedCommand::finish()
{
    int exit_code = 0;
    if (running)
        running->waitForEnd(exit_code);
    running.reset();
    // What was asked after the running command began is not covered by it.
    const bool wanted = waiting.take();
    waiting = PacedRequest(PaceMs);
    if (wanted)
        CommandRunner::instance().run(program, arguments);
}

void PacedCommand::run_now(const QString &program, const QStringList &arguments)
{
    this->program = program;
    this->arguments = arguments;
    waiting.ask();
    finish();
}

PacedCommand &paced_sync()
{
    static PacedCommand sync;
    return sync;
}
