#pragma once
// The loop's thread runs the 10 ms pass and the handlers of the link's sockets and of the window's
// timers. None of them may wait (for a dialog's answer, for a command's end): the loop stands still
// meanwhile, and its clock, panel keys, DMX frames and link with it. Each such handler marks itself,
// and a wait inside one is reported: a log line, or what a test sets (it fails).

#include <QString>

#include <functional>

/** Marks a handler of the loop's thread (a pass, a socket's, a timer's) for as long as it lives. */
class LoopHandler
{
public:
    LoopHandler();
    ~LoopHandler();
    Q_DISABLE_COPY(LoopHandler)
};

/** True while a handler of the loop's thread is on this thread's stack. */
bool loop_handler_running();

/** Says that what waits for something (a dialog's answer, a command's end), when it waits inside a
 *  handler of the loop's thread; nothing otherwise. */
void report_wait_in_loop_handler(const QString &what);

/** Marks the calling thread as the loop's while its loop runs (true from the start of the loop's
 *  timer, false once it stopped): every handler that thread runs meanwhile, a touch's too, is one
 *  of the loop's for report_command_wait(). */
void mark_loop_running(bool running);

/** report_wait_in_loop_handler for a command waited for: a command is never waited for on the
 *  loop's thread while its loop runs, whatever handler asks (a touch's as well). */
void report_command_wait(const QString &what);

/** What is done with such a wait: a log line, or what a test sets. An empty handler restores the
 *  log line. */
void set_wait_in_loop_handler(std::function<void(const QString &what)> handler);
