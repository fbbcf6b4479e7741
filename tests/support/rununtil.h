#pragma once
// The event loop run as the controller's own runs it, while a test waits for what the program does.

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

/** Runs the event loop, as the controller's own does, until done() holds or timeoutMs passed. */
inline bool run_until(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}
