#include "link/wireless_dmx.h"

#include "app/globals.h"
#include "app/startup.h"
#include "link/gpio.h"

#include <QDebug>

namespace {

constexpr unsigned kMark = 0, kPulse = 1, kEnable = 2;
constexpr unsigned kStepMs = 20;

// A 20 ms low pulse.
void pulse(unsigned pin)
{
    GPIO_SetPin(PG, pin, 0);
    delay_ms(kStepMs);
    GPIO_SetPin(PG, pin, 1);
}

} // namespace

void wireless_dmx_control()
{
    qDebug() << "wireless_dmx_control";
    GPIO_SetPin(PG, kEnable, wireless_dmx_enable ? 1 : 0);
    pulse(kMark);
    for (int i = 0; i < wireless_dmx_id; ++i) {
        pulse(kPulse);
        delay_ms(kStepMs);
    }
    delay_ms(kStepMs);
    pulse(kMark);
}
