/*
 * Sets the backlight through the command runner's sysfs write, e.g. 50 percent writes duty cycle
 * 500000.
 */
#include "hw/backlight.h"

#include "hw/commandrunner.h"

bool set_backlight(int percent)
{
    return CommandRunner::instance().writeControlFile(
        QStringLiteral("/sys/class/pwm/pwmchip0/pwm0/duty_cycle"), QString::number(percent * 10000));
}
