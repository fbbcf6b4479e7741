#pragma once
// Pin access of the PIO port controller: radio bus, key-lamp shift register and
// wireless DMX module. The registers are reached through a backend: the board's
// mapped memory, or the simulated board on a PC.

#include <QMutex>
#include <QRecursiveMutex>

/** PIO ports. */
enum PORT { PA = 0, PB, PC, PD, PE, PF, PG };
/** Pin function: input or output (other functions are not used). */
enum PIN_MODE { INPUT = 0, OUTPUT = 1 };

/** Reaches the registers through the default backend. */
void GPIO_Init();
/** Sets the function of pin (0-31) of port. */
void GPIO_ConfigPin(PORT port, unsigned int pin, PIN_MODE mode);
/** Drives pin low for value 0, high otherwise. */
void GPIO_SetPin(PORT port, unsigned int pin, unsigned int value);
/** 1 high, 0 low, -1 when the registers are not reachable. */
int GPIO_GetPin(PORT port, unsigned int pin);
/** Releases the registers; always 0. */
int GPIO_Free();

/** Held for every radio-bus transaction and every lamp shift: the pins of port C
 *  are shared with the wireless analyser's capture thread; whole radio
 *  operations hold it too, so it is recursive. */
QRecursiveMutex &port_c_bus_lock();

/** port_c_bus_lock() held for the hold's life, the hand-off of the pins' state told to the
 *  thread sanitizer (which does not see Qt's locks). */
class PortCBusHold
{
public:
    PortCBusHold();
    ~PortCBusHold();
    Q_DISABLE_COPY(PortCBusHold)

private:
    QMutexLocker held;
};

/** Shifts a lamp pattern out as it is; the low byte in key order (bit 7 = lamp 1). */
void shift_lamp_pattern(unsigned int value);
/** Shifts a lamp word out (bit k = lamp k+1, 0x0400 FIRE, 0x1000 emergency, 0x2000 READY). */
void shift_lamp_word(quint16 word);
