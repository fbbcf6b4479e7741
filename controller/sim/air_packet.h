#pragma once
// One packet on the simulated air.

#include <QByteArray>
#include <QString>

/** A packet as the Si4432 packet handler puts it on air. */
struct AirPacket
{
    qint64 timeMs = 0;     ///< board clock when it left
    qint64 endMs = 0;      ///< board clock when its last bit went out (or it was cut)
    bool cut = false;      ///< the sender left transmit before the packet was out: nobody hears it
    int bandMHz = 0;       ///< 433 or 868
    qint64 carrierHz = 0;
    QByteArray header;     ///< header bytes in air order (header 3 first)
    QByteArray data;       ///< payload after the length byte
    QString sender;        ///< "radio1", "radio2" or "module 0x05"
};

/** Carrier of a band's channel 0-3 as the controller tunes it; 0 for other channels. */
qint64 channel_carrier_hz(int bandMHz, int channel);
