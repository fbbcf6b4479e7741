#pragma once
// In-memory PIO register file. A listener sees every change of a port's pin
// levels and supplies the levels of input pins when the port is read.

#include "hw/gpio_backend.h"

#include <array>

/** Reacts to the pins of the register file. */
class PinListener
{
public:
    virtual ~PinListener() = default;
    /** The DAT register of port went from before to after. */
    virtual void pinsWritten(int port, quint32 before, quint32 after) = 0;
    /** The levels a read of port's DAT register returns, given the driven levels. */
    virtual quint32 pinsRead(int port, quint32 driven) = 0;
};

/** The register file: seven ports (A to G) of nine registers. */
class GpioSim : public GpioBackend
{
public:
    static constexpr int kPorts = 7;

    bool map() override { return true; }
    bool unmap() override { return true; }
    quint32 readRegister(quint32 offset) override;
    void writeRegister(quint32 offset, quint32 value) override;

    /** The listener (not owned) that decodes pin changes; may be null. */
    void setListener(PinListener *listener) { m_listener = listener; }
    /** Register value without side effects. */
    quint32 peek(quint32 offset) const;

private:
    static constexpr quint32 kWords = kPorts * pio::kBlockBytes / 4;
    std::array<quint32, kWords> m_regs{};
    PinListener *m_listener = nullptr;
};
