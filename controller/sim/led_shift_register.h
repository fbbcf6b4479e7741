#pragma once
// The 16-bit key-lamp shift register on port C: data shifts in on each rising
// clock edge, the latch's rising edge shows the last 16 bits on the lamps.

#include <QtGlobal>

/** Model of the two cascaded lamp shift registers. */
class LedShiftRegister
{
public:
    void clockRising(bool data) { m_shift = quint16((m_shift << 1) | (data ? 1 : 0)); }
    void latchRising() { m_latched = m_shift; ++m_latches; }
    /** Lamps lit, as the lamp word: bit k = cue lamp k+1, 0x0400 FIRE, 0x1000 emergency, 0x2000 READY. */
    quint16 lamps() const { return quint16(((m_latched >> 8) & 0x00FF) | ((m_latched & 0x00FF) << 8)); }
    int latches() const { return m_latches; }

private:
    quint16 m_shift = 0;
    quint16 m_latched = 0;
    int m_latches = 0;
};
