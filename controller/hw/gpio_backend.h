#pragma once
// Where the PIO port registers live: mapped from "/dev/mem" on the board
// (gpio_mem) or an in-memory register file with the simulated board behind it
// (gpio_sim). Offsets count bytes from the first port's register block.

#include <QtGlobal>

/** Access to the PIO register blocks (nine 32-bit registers per port). */
class GpioBackend
{
public:
    virtual ~GpioBackend() = default;
    /** Makes the registers reachable; false when they cannot be. */
    virtual bool map() = 0;
    /** Releases the registers; false when that failed. */
    virtual bool unmap() = 0;
    virtual quint32 readRegister(quint32 offset) = 0;
    virtual void writeRegister(quint32 offset, quint32 value) = 0;
};

/** Byte offsets of one port's registers. */
namespace pio {
constexpr quint32 kBlockBytes = 36;
constexpr quint32 kDat = 0x10;
constexpr quint32 cfgOffset(int port, int pin) { return quint32(port) * kBlockBytes + quint32(pin / 8) * 4; }
constexpr quint32 datOffset(int port) { return quint32(port) * kBlockBytes + kDat; }
}

/** The backend GPIO_Init uses: the one a test installed, else "/dev/mem" on the
 *  board, else the simulated board. */
GpioBackend &default_gpio_backend();
/** Installs backend (not owned) for the next GPIO_Init; nullptr restores the default. */
void install_gpio_backend(GpioBackend *backend);
