/*
 * Runs a list of steps one after another in time on a single-shot precise timer. go_on runs every
 * step due now, then arms the timer for the next step's delay. Each timeout runs one step and goes
 * on from there. The starts counter lets run_next notice that a step called start or stop itself,
 * and leave the new run alone.
 */
#include "app/timed_steps.h"

#include "hw/loop_handler.h"

#include <utility>

TimedSteps::TimedSteps(QObject *parent)
    : QObject(parent)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [this] {
        const LoopHandler handler;
        if (run_next())
            go_on();
    });
}

void TimedSteps::start(QVector<Step> newSteps, std::function<void(bool)> newEnded)
{
    stop();
    steps = std::move(newSteps);
    ended = std::move(newEnded);
    go_on();
}

void TimedSteps::stop()
{
    ++starts;
    timer.stop();
    steps.clear();
    next = 0;
    ended = {};
}

void TimedSteps::go_on()
{
    while (next < steps.size() && steps.at(next).after_ms <= 0) {
        if (!run_next())
            return;
    }
    if (next < steps.size())
        timer.start(steps.at(next).after_ms);
    else
        end(true);
}

bool TimedSteps::run_next()
{
    const quint64 started = starts;
    const std::function<bool()> step = steps.at(next++).run;
    const bool goes_on = step();
    if (started != starts)
        return false;
    if (!goes_on) {
        next = steps.size();
        end(false);
    }
    return goes_on;
}

void TimedSteps::end(bool completed)
{
    // ended is cleared before it is called, so a callback that starts new steps keeps the new
    // ended.
    if (auto done = std::exchange(ended, {}))
        done(completed);
}
