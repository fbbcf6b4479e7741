/*
 * Turns SIGTERM and SIGINT into a quit on the event loop's thread through a pipe. The handler
 * writes a Came record into it, and a socket notifier on the read end calls read_pipe(), which
 * passes each record to the quit callable. The pipe ends are file-scope, so only one QuitSignals
 * can own them. quit_asked() records the first asker and its time in one static, and
 * log_quit_time() measures from it.
 */
#include "app/quitting.h"

#include <QApplication>
#include <QWidget>
#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace {

/** What the handler writes: the signal and when it came. */
struct Came
{
    int signal;
    timespec at;
};

int pipe_in = -1;    // the handler's end
int pipe_out = -1;   // the loop's end

// Runs in signal context, so it only calls clock_gettime and write, both async-signal-safe. It
// restores errno, so the interrupted code sees its own value.
void on_signal(int signal)
{
    const int saved = errno;
    Came came{signal, {}};
    clock_gettime(CLOCK_MONOTONIC, &came.at);
    // A full pipe already holds a quit.
    [[maybe_unused]] const ssize_t written = write(pipe_in, &came, sizeof came);
    errno = saved;
}

qint64 in_ms(const timespec &at)
{
    // For example, 5 s and 250000000 ns give 5250 ms.
    return qint64(at.tv_sec) * 1000 + at.tv_nsec / 1000000;
}

constexpr int kSignals[] = {SIGTERM, SIGINT};

} // namespace

qint64 monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return in_ms(now);
}

QuitSignals::QuitSignals(std::function<void(const QString &, qint64)> quit)
    : quit(std::move(quit))
{
    int ends[2];
    // O_NONBLOCK keeps the handler from blocking and lets read_pipe's loop stop when the pipe is
    // drained. O_CLOEXEC keeps the ends out of programs started later. On failure no handler is
    // installed.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning() << "no pipe for SIGTERM and SIGINT: they end the program at once" << strerror(errno);
        return;
    }
    pipe_out = ends[0];
    pipe_in = ends[1];
    notifier = std::make_unique<QSocketNotifier>(pipe_out, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &QuitSignals::read_pipe);
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    // A system call that the signal interrupts resumes instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (!notifier)
        return;
    // Defaults come back before the pipe closes, so no handler writes to a closed descriptor.
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    notifier.reset();
    close(pipe_in);
    close(pipe_out);
    pipe_in = pipe_out = -1;
}

void QuitSignals::read_pipe()
{
    Came came{};
    // Drains every whole record. An empty pipe fails the read with EAGAIN and ends the loop.
    while (read(pipe_out, &came, sizeof came) == ssize_t(sizeof came))
        quit(came.signal == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT"), in_ms(came.at));
}

namespace {

struct Asked
{
    QString by;
    qint64 came_ms = -1;
};

Asked &asked()
{
    static Asked quit;
    return quit;
}

} // namespace

void quit_asked(const QString &by, qint64 came_ms)
{
    // came_ms starts at -1; a second ask is ignored.
    if (asked().came_ms >= 0)
        return;
    asked() = {by, came_ms};
    qInfo().noquote() << "quit asked by" << by;
}

bool quit_was_asked()
{
    return asked().came_ms >= 0;
}

std::unique_ptr<QuitSignals> quit_on_signals()
{
    return std::make_unique<QuitSignals>([](const QString &signal, qint64 came_ms) {
        quit_asked(signal, came_ms);
        // Every event loop ends, a dialog's too; what waits to be drawn is drawn no more.
        for (QWidget *window : QApplication::topLevelWidgets())
            window->setUpdatesEnabled(false);
        QCoreApplication::quit();
    });
}

void log_quit_time()
{
    if (!quit_was_asked()) {
        qInfo() << "quit, none asked";
        return;
    }
    // Asked at 1000 ms and ending at 1350 ms logs 350 ms.
    qInfo().noquote() << QStringLiteral("quit asked by %1 ended in %2 ms").arg(asked().by).arg(monotonic_ms() - asked().came_ms);
}
