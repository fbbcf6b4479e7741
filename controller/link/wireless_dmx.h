#pragma once
// The wireless DMX transmitter module on port G: PG2 switches it on, PG0 marks the start and the end
// of an identifier, PG1 pulses the identifier.

/** Drives the module from wireless_dmx_enable and wireless_dmx_id; takes about 60 + 40 x id ms. */
void wireless_dmx_control();
