#pragma once
// Bit-level SPI slave (mode 0, most significant bit first) in front of one
// Si4432 model: the first byte of a selection is the address (bit 7 set for a
// write), the following bytes data, with the address advancing in bursts
// except on the FIFO register.

#include <QtGlobal>

class Si4432Model;

/** Decodes the pin edges of one chip select into register accesses. */
class SpiDecoder
{
public:
    explicit SpiDecoder(Si4432Model &radio) : m_radio(radio) {}

    void setSelected(bool selected);
    bool selected() const { return m_selected; }
    /** Rising clock edge with the MOSI level; updates MISO. */
    void clockRising(bool mosi);
    /** Level this slave drives on MISO. */
    bool miso() const { return m_miso; }
    /** Selections seen (falling chip-select edges). */
    int selections() const { return m_selections; }

private:
    Si4432Model &m_radio;
    bool m_selected = false;
    bool m_miso = false;
    bool m_haveAddress = false;
    bool m_write = false;
    quint8 m_address = 0;
    quint8 m_shift = 0;
    int m_bits = 0;
    quint8 m_out = 0;
    int m_selections = 0;
};
