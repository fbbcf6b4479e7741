#pragma once
// app/: quitting. The window closed, SIGTERM (the board's shutdown and reboot) and SIGINT end the
// program by one road: the loop's event loop ends, the window's end stops the work beside the loop
// within its bound, and how long it all took since the quit was asked is logged. A signal's
// handler does no work: it writes the signal and the time it came into a pipe, and the loop's
// thread, watching the pipe, quits.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

class QuitSignals : public QObject
{
public:
    /** From now on SIGTERM and SIGINT call quit on the loop's thread, with the signal's name and
     *  the time it came (board_clock_ms()'s clock, the system's monotonic one). One at a time. */
    explicit QuitSignals(std::function<void(const QString &signal, qint64 came_ms)> quit);
    /** The signals' default handling is back. */
    ~QuitSignals() override;
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

private:
    void read_pipe();

    std::function<void(const QString &, qint64)> quit;
    std::unique_ptr<QSocketNotifier> notifier;
};

/** The system's monotonic clock in ms, as a signal handler reads it. */
qint64 monotonic_ms();

/** Notes that the program was asked to quit, by what, at came_ms (monotonic_ms()); the first ask
 *  stands. */
void quit_asked(const QString &by, qint64 came_ms);
/** True once the program was asked to quit. */
bool quit_was_asked();
/** SIGTERM and SIGINT, from now on, end the application's event loop as a quit asked. */
std::unique_ptr<QuitSignals> quit_on_signals();
/** Logs "quit asked by ... ended in N ms" (or that none was asked): the program ends now. */
void log_quit_time();
