#pragma once
// The display backlight: a sysfs PWM duty cycle on the board.

/** Sets the backlight to percent (10 to 100) of full brightness. */
bool set_backlight(int percent);
