/*
 * Builds, from the settings as they stand when the first step runs, a list of timed steps on port
 * G. The steps switch the module on or off, give a 20 ms low pulse on the mark pin and one 20 ms
 * low pulse per identifier count, then close with a second mark pulse. Each step's delay counts
 * from the step before it.
 */
#include "link/wireless_dmx.h"

#include "app/globals.h"
#include "link/gpio.h"

#include <QDebug>

namespace {

constexpr unsigned kMark = 0, kPulse = 1, kEnable = 2;
constexpr int kStepMs = 20;

// Sets pin of port G to level after after_ms.
TimedSteps::Step pin_step(int after_ms, unsigned pin, unsigned level)
{
    return {after_ms, [pin, level] {
                GPIO_SetPin(PG, pin, level);
                return true;
            }};
}

// A 20 ms low pulse, after_ms after the step before.
void add_pulse(QVector<TimedSteps::Step> &steps, int after_ms, unsigned pin)
{
    steps << pin_step(after_ms, pin, 0) << pin_step(kStepMs, pin, 1);
}

} // namespace

QVector<TimedSteps::Step> wireless_dmx_steps()
{
    QVector<TimedSteps::Step> steps;
    steps << TimedSteps::Step{0, [] {
        qDebug() << "wireless_dmx_control";
        GPIO_SetPin(PG, kEnable, wireless_dmx_enable ? 1 : 0);
        return true;
    }};
    add_pulse(steps, 0, kMark);
    for (int i = 0; i < wireless_dmx_id; ++i)
        add_pulse(steps, i == 0 ? 0 : kStepMs, kPulse);
    // The closing mark comes 40 ms after the last pulse, or 20 ms after the first mark when there
    // are no pulses.
    add_pulse(steps, wireless_dmx_id > 0 ? 2 * kStepMs : kStepMs, kMark);
    return steps;
}
