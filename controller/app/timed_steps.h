#pragma once
// Steps that follow each other in time on the loop's thread (a warning blinked, a module's pulses,
// a radio command sent a thousand times), each run from a timer: nothing waits in between, and the
// loop, the panel keys and the link go on.

#include <QObject>
#include <QTimer>
#include <QVector>

#include <functional>

class TimedSteps : public QObject
{
public:
    /** One step: it runs after_ms after the step before (the first after the start); false from
     *  run ends the steps there. */
    struct Step
    {
        int after_ms = 0;
        std::function<bool()> run;
    };

    explicit TimedSteps(QObject *parent = nullptr);

    /** Ends the steps that run (their ended is not called) and runs steps; then ended(true), or
     *  ended(false) when a step ended them. */
    void start(QVector<Step> steps, std::function<void(bool completed)> ended = {});
    /** Ends the steps that run; their ended is not called. */
    void stop();
    /** True from start() until the last step ran or a step ended them. */
    bool running() const { return next < steps.size(); }

private:
    /** Runs the steps due now, then waits for the next one's time, or ends. */
    void go_on();
    /** Runs the next step; false when the steps ended there or were started anew meanwhile. */
    bool run_next();
    void end(bool completed);

    QTimer timer;
    QVector<Step> steps;
    int next = 0;
    std::function<void(bool)> ended;
    quint64 starts = 0;   // counts start() and stop(), so that a step that starts anew is told
};
