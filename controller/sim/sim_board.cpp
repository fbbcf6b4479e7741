/*
 * Wires up a simulated board. The GPIO register file calls back here on pin activity. Port C is
 * decoded into two SPI buses, to the 433 and 868 MHz radio models, and the lamp shift register;
 * port G changes are logged with their times. Both radios transmit into a shared air that holds
 * the firing modules and delivers due replies when a chip select falls or port C is read.
 */
#include "sim/sim_board.h"

#include "hw/board_clock.h"

#include <QDebug>

namespace {
constexpr int kPortC = 2, kPortG = 6;
constexpr quint32 kMiso = 1u << 0, kClock = 1u << 1, kSelect2 = 1u << 2, kMosi = 1u << 3;
constexpr quint32 kLatch = 1u << 6, kSelect1 = 1u << 7, kIrq1 = 1u << 8, kIrq2 = 1u << 9;
constexpr int kPortGPins = 3;
}

SimBoard::SimBoard()
    : m_radio1(QStringLiteral("radio1"), 433)
    , m_radio2(QStringLiteral("radio2"), 868)
    , m_bus1(m_radio1)
    , m_bus2(m_radio2)
{
    m_gpio.setListener(this);
    for (Si4432Model *radio : {&m_radio1, &m_radio2}) {
        // Each radio's finished or cut packets go onto the shared air.
        radio->setTransmitter([this](const AirPacket &p) { m_air.transmit(p); });
        m_air.attachRadio(radio);
    }
}

SimBoard::~SimBoard()
{
    m_gpio.setListener(nullptr);
}

SimBoard &SimBoard::instance()
{
    static SimBoard board;
    // Initialising a second function-local static runs startAsProgramBoard once, on the first
    // call, after the board exists.
    static const bool populated = (board.startAsProgramBoard(), true);
    Q_UNUSED(populated)
    return board;
}

void SimBoard::startAsProgramBoard()
{
    // The program runs for hours: what went on the air goes to the air log file only.
    m_air.setRecording(false);
    addModules(qEnvironmentVariable("TESSARON_SIM_MODULES"), qEnvironmentVariable("TESSARON_SIM_CUSTOM_ID"),
               qEnvironmentVariable("TESSARON_SIM_CHANNEL"));
}

void SimBoard::addModules(const QString &addresses, const QString &customIdText, const QString &channelText)
{
    bool ok = false;
    // An empty or unparsable custom id falls back to 0x0102.
    quint16 customId = quint16(customIdText.toUInt(&ok, 16));
    if (!ok)
        customId = 0x0102;
    // Channels are numbered 1 to 4, as the settings file and the settings page number them.
    int channel = 1;
    if (!channelText.isEmpty())
        channel = channelText.toInt(&ok);
    if (!channelText.isEmpty() && (!ok || channel < 1 || channel > 4)) {
        qWarning("TESSARON_SIM_CHANNEL: %s is no channel 1 to 4; the modules use channel 1", qPrintable(channelText));
        channel = 1;
    }
    // A list such as "85, 86" adds modules 0x85 and 0x86, and entries that aren't hex or exceed
    // 0xFF only warn. All modules get the same custom id and the channel, stored 0-based.
    for (const QString &text : addresses.split(',', Qt::SkipEmptyParts)) {
        const uint address = text.trimmed().toUInt(&ok, 16);
        if (ok && address <= 0xFF)
            m_air.addModule(quint8(address), customId).setRadioChannel(channel - 1);
        else
            qWarning("TESSARON_SIM_MODULES: %s is no module address", qPrintable(text));
    }
}

void SimBoard::pinsWritten(int port, quint32 before, quint32 after)
{
    const quint32 changed = before ^ after;
    if (port == kPortG) {
        for (int pin = 0; pin < kPortGPins; ++pin)
            if (changed & (1u << pin))
                m_portG.append({board_clock().nowMs(), pin, bool(after & (1u << pin))});
        return;
    }
    if (port != kPortC)
        return;
    // Chip selects are active low; a new selection first lets due replies arrive.
    if (changed & (kSelect1 | kSelect2)) {
        // changed & before picks a select line that was high and now falls, meaning a chip is
        // being selected. Only then are due air packets delivered, so the radio holds its reply
        // before the bus sees the selection.
        if (m_air.hasPending() && ((changed & before & kSelect1) || (changed & before & kSelect2)))
            m_air.deliverDue(board_clock().nowMs());
        if (changed & kSelect1)
            m_bus1.setSelected(!(after & kSelect1));
        if (changed & kSelect2)
            m_bus2.setSelected(!(after & kSelect2));
    }
    if ((changed & kLatch) && (after & kLatch)) {
        const quint16 litBefore = m_lamps.lamps();
        m_lamps.latchRising();
        // On a PC the log is where an operator sees the panel's lamps.
        if (m_lamps.lamps() != litBefore)
            qInfo().noquote() << QStringLiteral("lamps 0x%1").arg(m_lamps.lamps(), 4, 16, QLatin1Char('0'));
    }
    if ((changed & kClock) && (after & kClock)) {
        const bool mosi = after & kMosi;
        m_bus1.clockRising(mosi);
        m_bus2.clockRising(mosi);
        // Every rising clock shifts MOSI into both buses and the lamp register alike.
        m_lamps.clockRising(mosi);
    }
}

quint32 SimBoard::pinsRead(int port, quint32 driven)
{
    if (port != kPortC)
        return driven;
    // Interrupt status may change when a reply arrives while the program waits.
    if (m_air.hasPending())
        m_air.deliverDue(board_clock().nowMs());
    quint32 levels = driven & ~(kMiso | kIrq1 | kIrq2);
    bool miso = false;
    if (m_bus1.selected() || m_bus2.selected())
        miso = (!m_bus1.selected() || m_bus1.miso()) && (!m_bus2.selected() || m_bus2.miso());
    if (miso)
        levels |= kMiso;
    // The nIRQ pins are active low, so a pin reads high when its radio has no enabled interrupt
    // pending.
    if (!m_radio1.irqActive())
        levels |= kIrq1;
    if (!m_radio2.irqActive())
        levels |= kIrq2;
    return levels;
}
