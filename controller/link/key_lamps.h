#pragma once
// The lamp word of the sixteen panel lamps, computed from the arm, ready, fire and cue-key state.

#include <QtGlobal>

/** Lamp word bits. */
constexpr quint16 kLampFire = 0x0400;
constexpr quint16 kLampEmergency = 0x1000;
constexpr quint16 kLampReady = 0x2000;

/** The lamp word of the current state; while a show with an abnormal arm state runs, each call
 *  toggles the FIRE lamp. */
quint16 lamp_word();
/** Computes the lamp word and shifts it out. */
void led_key2();
/** Shifts a lamp pattern out, the low byte in key order (bit 7 = lamp 1); while the emergency stop
 *  is held its lamp stays lit in any pattern. */
void led_key(unsigned int value);
