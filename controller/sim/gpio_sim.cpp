/*
 * Backs the PIO registers with an array of words. Only writes that change a port's DAT register,
 * and reads of it, reach the listener, which may rewrite the levels a read returns.
 */
#include "sim/gpio_sim.h"

namespace {
bool isDat(quint32 offset) { return offset % pio::kBlockBytes == pio::kDat; }
int portOf(quint32 offset) { return int(offset / pio::kBlockBytes); }
}

quint32 GpioSim::peek(quint32 offset) const
{
    const quint32 word = offset / 4;
    // Offsets past the last port read as 0, and writes there are dropped.
    return word < kWords ? m_regs[word] : 0;
}

quint32 GpioSim::readRegister(quint32 offset)
{
    const quint32 value = peek(offset);
    if (m_listener && isDat(offset) && offset / 4 < kWords)
        return m_listener->pinsRead(portOf(offset), value);
    return value;
}

void GpioSim::writeRegister(quint32 offset, quint32 value)
{
    const quint32 word = offset / 4;
    if (word >= kWords)
        return;
    const quint32 before = m_regs[word];
    m_regs[word] = value;
    if (m_listener && isDat(offset) && before != value)
        m_listener->pinsWritten(portOf(offset), before, value);
}
