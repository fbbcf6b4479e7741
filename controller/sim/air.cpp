/*
 * Owns the firing modules and a queue of pending packets, and keeps pointers to the radios it
 * delivers to. transmit records a packet, hands it to each module and queues any reply for a later
 * time. deliverDue releases the queued packets that have come due to every radio. The in-memory
 * log and the optional text file, named by an environment variable, both record every packet.
 */
#include "sim/air.h"

#include "sim/si4432_model.h"

#include <QTextStream>

#include <algorithm>

Air::Air()
{
    const QString path = qEnvironmentVariable("TESSARON_AIR_LOG");
    if (!path.isEmpty())
        setLogFile(path);
}

void Air::attachRadio(Si4432Model *radio)
{
    m_radios.append(radio);
}

FiringModule &Air::addModule(quint8 address, quint16 customId, int bands)
{
    m_modules.push_back(std::make_unique<FiringModule>(address, customId, bands));
    // A new module takes the air's current recording setting, so it matches the modules already
    // there.
    m_modules.back()->setRecording(m_recording);
    return *m_modules.back();
}

FiringModule *Air::module(quint8 address)
{
    for (auto &m : m_modules)
        if (m->address() == address)
            return m.get();
    return nullptr;
}

void Air::clearModules()
{
    m_modules.clear();
    m_pending.clear();
}

void Air::transmit(const AirPacket &packet)
{
    record(packet);
    if (packet.cut)
        return;
    for (auto &m : m_modules) {
        AirPacket reply;
        const int firedBefore = m->fireCount();
        const bool replies = m->hear(packet, &reply);
        // A fire is detected by the module's fire count rising during hear().
        if (m->fireCount() > firedBefore && m_file.isOpen())
            writeLine(QStringLiteral("%1 ms module 0x%2 fired channel %3")
                          .arg(packet.timeMs)
                          .arg(m->address(), 2, 16, QLatin1Char('0'))
                          .arg(m->lastFire().channel));
        if (replies) {
            // The reply leaves after the later of start and end, plus the delay: start 100, end
            // 104 and delay 2 give 106.
            reply.timeMs = qMax(packet.timeMs, packet.endMs) + m_replyDelayMs;
            m_pending.append(reply);
        }
    }
}

void Air::deliverDue(qint64 nowMs)
{
    // i advances only past packets not yet due; takeAt shifts the rest down, so the same index is
    // checked again.
    for (int i = 0; i < m_pending.size();) {
        if (m_pending.at(i).timeMs > nowMs) {
            ++i;
            continue;
        }
        const AirPacket reply = m_pending.takeAt(i);
        record(reply);
        for (Si4432Model *radio : qAsConst(m_radios))
            radio->hear(reply);
    }
}

QVector<AirPacket> Air::sentBy(const QString &sender) const
{
    QVector<AirPacket> result;
    for (const AirPacket &p : m_log)
        if (p.sender == sender)
            result.append(p);
    return result;
}

int Air::cutPackets() const
{
    return int(std::count_if(m_log.begin(), m_log.end(), [](const AirPacket &p) { return p.cut; }));
}

void Air::setRecording(bool on)
{
    m_recording = on;
    for (auto &m : m_modules)
        m->setRecording(on);
    // Turning recording off also frees the log held so far.
    if (!on)
        m_log = QVector<AirPacket>();
}

void Air::setLogFile(const QString &path)
{
    m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        qWarning("air log: cannot open %s", qPrintable(path));
}

QString Air::describe(const AirPacket &packet)
{
    return QStringLiteral("%1 ms %2 %3MHz %4kHz hdr %5 data %6%7")
        .arg(packet.timeMs)
        .arg(packet.sender)
        .arg(packet.bandMHz)
        .arg(packet.carrierHz / 1000)
        .arg(QString::fromLatin1(packet.header.toHex(' ')))
        .arg(QString::fromLatin1(packet.data.toHex(' ')))
        .arg(packet.cut ? QStringLiteral(" CUT at %1 ms").arg(packet.endMs) : QString());
}

void Air::record(const AirPacket &packet)
{
    if (m_recording)
        m_log.append(packet);
    if (m_file.isOpen())
        writeLine(describe(packet));
}

void Air::writeLine(const QString &line)
{
    if (!m_file.isOpen())
        return;
    QTextStream out(&m_file);
    // Flushed at once, so the file can be followed while the simulation runs.
    out << line << '\n';
    out.flush();
}
