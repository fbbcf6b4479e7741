#pragma once
// sim/: the simulated board a PC runs instead of the real one (register file, radios, air, firing modules, panel).
// The simulated controller board behind the GPIO register file: the radio bus
// with its two Si4432 models, the air with the firing modules, the key-lamp
// shift register and a log of the wireless DMX module's pins on port G.

#include "sim/air.h"
#include "sim/gpio_sim.h"
#include "sim/led_shift_register.h"
#include "sim/si4432_model.h"
#include "sim/spi_decoder.h"

#include <QVector>

/** A level change of a port G pin. */
struct PinEvent
{
    qint64 timeMs;
    int pin;
    bool level;
};

/** Everything on the board that the GPIO pins reach. */
class SimBoard : public PinListener
{
public:
    SimBoard();
    ~SimBoard() override;

    /** The board the program uses off the board (created on first use, with the
     *  modules that TESSARON_SIM_MODULES names); its air keeps no record in memory. */
    static SimBoard &instance();

    GpioSim &gpio() { return m_gpio; }
    Si4432Model &radio1() { return m_radio1; }   ///< 433 MHz, select PC7
    Si4432Model &radio2() { return m_radio2; }   ///< 868 MHz, select PC2
    SpiDecoder &bus1() { return m_bus1; }
    SpiDecoder &bus2() { return m_bus2; }
    Air &air() { return m_air; }
    LedShiftRegister &lamps() { return m_lamps; }
    const QVector<PinEvent> &portGEvents() const { return m_portG; }

    void pinsWritten(int port, quint32 before, quint32 after) override;
    quint32 pinsRead(int port, quint32 driven) override;

    /** Puts firing modules on the air: addresses in hexadecimal, comma-separated ("03,07"), with
     *  the customer ID in hexadecimal (default 0102) and the radio channel 1 to 4 as the settings
     *  number it (default 1). TESSARON_SIM_MODULES, TESSARON_SIM_CUSTOM_ID and
     *  TESSARON_SIM_CHANNEL give them to the program's board. */
    void addModules(const QString &addresses, const QString &customId, const QString &channel);

private:
    void startAsProgramBoard();

    GpioSim m_gpio;
    Si4432Model m_radio1;
    Si4432Model m_radio2;
    SpiDecoder m_bus1;
    SpiDecoder m_bus2;
    Air m_air;
    LedShiftRegister m_lamps;
    QVector<PinEvent> m_portG;
};
