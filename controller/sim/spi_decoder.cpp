/*
 * Turns chip-select changes and rising clock edges into register accesses on one Si4432 model: the
 * first byte of a selection gives the address and direction, and the bytes after it are data.
 */
#include "sim/spi_decoder.h"

#include "sim/si4432_model.h"

namespace {
constexpr quint8 kFifo = 0x7F;
}

void SpiDecoder::setSelected(bool selected)
{
    if (selected && !m_selected)
        ++m_selections;
    m_selected = selected;
    // Each selection starts again at an address byte, so bits left from a cut-short byte are
    // dropped.
    m_haveAddress = false;
    m_bits = 0;
    m_shift = 0;
    m_miso = false;
}

void SpiDecoder::clockRising(bool mosi)
{
    if (!m_selected)
        return;
    if (m_haveAddress && !m_write) {
        // Fetch lazily so a read has its side effects only when clocked out.
        if (m_bits == 0)
            m_out = m_radio.readRegister(m_address);
        m_miso = (m_out >> (7 - m_bits)) & 1;
    }
    m_shift = quint8((m_shift << 1) | (mosi ? 1 : 0));
    if (++m_bits < 8)
        return;
    m_bits = 0;
    if (!m_haveAddress) {
        m_haveAddress = true;
        m_write = m_shift & 0x80;
        m_address = m_shift & 0x7F;
        return;
    }
    if (m_write)
        m_radio.writeRegister(m_address, m_shift);
    // Burst bytes move on to the next register, but bytes on the FIFO register all stay on it.
    if (m_address != kFifo)
        m_address = (m_address + 1) & 0x7F;
}
