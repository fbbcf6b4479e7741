#pragma once
// Stand-in for the panel microcontroller on two pty pairs: it sends status and
// version frames on the panel link (at a rate that can be set, with the supply,
// key word and time code fields a test or developer sets), reads the DMX frames
// the program writes on the DMX link, and answers device polls with A3 replies.

#include "hw/serial_link.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QVector>

/** A 515-byte frame received on the DMX link. */
struct ReceivedDmxFrame
{
    qint64 timeMs;      ///< board clock when it was read
    QByteArray bytes;   ///< all 515 bytes, FA AF command first
    quint8 command() const { return quint8(bytes.at(2)); }
};

/** Time code fields of the status frame (bytes 5 to 13). */
struct PanelTimeCode
{
    quint8 flags = 0;              ///< bit 0 LTC present, bit 1 MIDI present
    quint8 ltc[4] = {0, 0, 0, 0};  ///< hours, minutes, seconds, frames
    quint8 midi[3] = {0, 0, 0};    ///< hours, minutes, seconds
    quint8 midiRateFrames = 0;     ///< rate code in bits 7-6, frames in bits 4-0

    /** MIDI time code at ms into a running clock, rate code 0-3 (24, 25, 30, 30 fps). */
    static PanelTimeCode midiAt(qint64 ms, int rateCode);
    /** LTC at ms into a running clock of fps frames a second. */
    static PanelTimeCode ltcAt(qint64 ms, int fps);
    /** Frames a second of MIDI rate code 0-3. */
    static int midiFramesPerSecond(int rateCode);
};

/** The panel microcontroller simulator. */
class PanelSimulator : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFrameBytes = 16;
    static constexpr int kDmxFrameBytes = 515;

    explicit PanelSimulator(QObject *parent = nullptr);
    ~PanelSimulator() override;

    /** Creates both pty pairs; false (with a warning) when that fails. */
    bool open();
    /** Slave device of the panel link (status frames out of the simulator). */
    QString panelLinkPath() const { return m_panel.slavePath; }
    /** Slave device of the DMX link (DMX frames into the simulator). */
    QString dmxLinkPath() const { return m_dmx.slavePath; }

    void setSupplyMillivolts(quint16 mv) { m_supply = mv; }
    void setKeyWord(quint16 keys) { m_keys = keys; }
    void setTimeCode(const PanelTimeCode &code) { m_timeCode = code; }
    void setVersion(quint8 version) { m_version = version; }

    QByteArray statusFrame() const;
    QByteArray versionFrame() const;
    void sendStatusFrame() { sendRaw(statusFrame()); }
    void sendVersionFrame() { sendRaw(versionFrame()); }
    /** Bytes as they are, for split or damaged frames. */
    void sendRaw(const QByteArray &bytes);
    /** Status frames every ms milliseconds by a timer (0 stops them). */
    void setStatusPeriodMs(int ms);
    /** The status frame period; 0 when no frames are sent by the timer. */
    int statusPeriodMs() const { return m_statusTimer.isActive() ? m_statusTimer.interval() : 0; }

    /** Answer polls of DMX address low byte addr with A3 addr value. */
    void setDeviceReply(quint8 addr, quint8 value) { m_replies.insert(addr, value); }
    /** Reads what the program wrote on the DMX link; returns the frames completed. */
    int readDmxLink();
    /** Reads the DMX link whenever data arrives (for a running program). */
    void watchDmxLink();
    const QVector<ReceivedDmxFrame> &dmxFrames() const { return m_frames; }
    void clearDmxFrames() { m_frames.clear(); }
    /** Bytes dropped while looking for a frame start. */
    int skippedBytes() const { return m_skipped; }

signals:
    void dmxFrameReceived(const ReceivedDmxFrame &frame);

private:
    void handleFrame(const QByteArray &frame);

    PtyPair m_panel;
    PtyPair m_dmx;
    QTimer m_statusTimer;
    quint16 m_supply = 12000;
    quint16 m_keys = 0;
    PanelTimeCode m_timeCode;
    quint8 m_version = 12;
    QHash<quint8, quint8> m_replies;
    QByteArray m_pending;
    QVector<ReceivedDmxFrame> m_frames;
    int m_skipped = 0;
};
