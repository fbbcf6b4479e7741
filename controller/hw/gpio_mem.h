#pragma once
// The board's PIO registers mapped from physical memory. Opened only where the program found its
// board; never on a PC, in CI or under the emulator. A failure is logged once, on its own line.

#include "hw/gpio_backend.h"

/** "/dev/mem" mapping of two pages around the PIO base 0x01C20800. */
class GpioMem : public GpioBackend
{
public:
    bool map() override;
    bool unmap() override;
    quint32 readRegister(quint32 offset) override;
    void writeRegister(quint32 offset, quint32 value) override;

private:
    volatile quint32 *reg(quint32 offset) const;
    void *m_map = nullptr;
    quint32 m_pageSize = 0;
    quint32 m_offset = 0;
};
