#pragma once
// The wireless DMX transmitter module on port G: PG2 switches it on, PG0 marks the start and the end
// of an identifier, PG1 pulses the identifier.

#include "app/timed_steps.h"

/** The steps that drive the module from wireless_dmx_enable and wireless_dmx_id (read as they are
 *  when the steps start), about 60 + 40 x id ms in all. */
QVector<TimedSteps::Step> wireless_dmx_steps();
