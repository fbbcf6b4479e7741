/*
 * Drives the board's PIO registers through a backend mapped by GPIO_Init; each pin call returns
 * early, or -1, while unmapped. Levels change by read-modify-write of the port's data register.
 * Lamp patterns are shifted as two bytes into a register on port C, inside PortCBusHold, which
 * takes the port C recursive lock.
 */
#include "link/gpio.h"

#include "hw/gpio_backend.h"
#include "threadhandoff.h"

#include <QDebug>

#include <atomic>

namespace {

// GPIO_Free sets it back to null.
GpioBackend *backend = nullptr;   // null until mapped
// Atomic so the warning appears once across threads; GPIO_Init re-arms it.
std::atomic<bool> unmapped_told{false};

// Every pin call while unmapped would say so: the log says it once.
bool mapped()
{
    if (backend)
        return true;
    if (!unmapped_told.exchange(true))
        qWarning("gpio_map == NULL: the PIO registers are not mapped; radios, key lamps and the wireless DMX module stay silent");
    return false;
}

constexpr unsigned kLatchPin = 6, kDataPin = 3, kClockPin = 1;

// Eight bits, most significant first, into the lamp shift register.
void shift_byte(quint8 byte)
{
    // Data is set, then the clock pulses high and low; 0xA0 goes out as 1,0,1,0,0,0,0,0.
    for (int bit = 7; bit >= 0; --bit) {
        GPIO_SetPin(PC, kDataPin, (byte >> bit) & 1);
        GPIO_SetPin(PC, kClockPin, 1);
        GPIO_SetPin(PC, kClockPin, 0);
    }
}

void shift_lamp_bytes(quint8 first, quint8 second)
{
    const PortCBusHold bus;
    // Latch low while both bytes shift, high once they are in.
    GPIO_SetPin(PC, kLatchPin, 0);
    shift_byte(first);
    shift_byte(second);
    GPIO_SetPin(PC, kLatchPin, 1);
}

quint8 reversed(quint8 b)
{
    quint8 r = 0;
    for (int i = 0; i < 8; ++i)
        r = quint8(r | (((b >> i) & 1) << (7 - i)));
    return r;
}

} // namespace

void GPIO_Init()
{
    GpioBackend &candidate = default_gpio_backend();
    backend = candidate.map() ? &candidate : nullptr;
    unmapped_told = false;
}

void GPIO_ConfigPin(PORT port, unsigned int pin, PIN_MODE mode)
{
    if (!mapped() || pin > 31)
        return;
    const quint32 offset = pio::cfgOffset(port, int(pin));
    // Four bits per pin, eight pins per register: pin 10 puts its 3-bit mode in bits 8 to 10.
    const unsigned shift = (pin % 8) * 4;
    quint32 value = backend->readRegister(offset);
    value &= ~(7u << shift);
    value |= (quint32(mode) & 7u) << shift;
    backend->writeRegister(offset, value);
}

void GPIO_SetPin(PORT port, unsigned int pin, unsigned int value)
{
    if (!mapped() || pin > 31)
        return;
    const quint32 offset = pio::datOffset(port);
    quint32 levels = backend->readRegister(offset);
    if (value)
        levels |= 1u << pin;
    else
        levels &= ~(1u << pin);
    backend->writeRegister(offset, levels);
}

int GPIO_GetPin(PORT port, unsigned int pin)
{
    if (!mapped() || pin > 31)
        return -1;
    return (backend->readRegister(pio::datOffset(port)) >> pin) & 1;
}

int GPIO_Free()
{
    if (backend)
        backend->unmap();
    backend = nullptr;
    return 0;
}

QRecursiveMutex &port_c_bus_lock()
{
    static QRecursiveMutex lock;
    return lock;
}

PortCBusHold::PortCBusHold()
    : held(&port_c_bus_lock())
{
    taken_over(&port_c_bus_lock());
}

PortCBusHold::~PortCBusHold()
{
    handing_over(&port_c_bus_lock());
}

void shift_lamp_pattern(unsigned int value)
{
    // Value 0x0201 sends 0x80, then 0x02; shift_lamp_word keeps the low byte unmirrored.
    shift_lamp_bytes(reversed(quint8(value & 0xFF)), quint8((value >> 8) & 0xFF));
}

void shift_lamp_word(quint16 word)
{
    shift_lamp_bytes(quint8(word & 0xFF), quint8(word >> 8));
}
