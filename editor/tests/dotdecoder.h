#pragma once
// An independent decoder of the stored download file: unscrambles it and reads it back as the
// format describes it, checking every rule of the layout on the way.

#include "dotformat.h"
#include "filebytes.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

inline quint32 be32(const QByteArray &b, int pos)
{
    return quint32(quint8(b[pos])) << 24 | quint32(quint8(b[pos + 1])) << 16 | quint32(quint8(b[pos + 2])) << 8
           | quint8(b[pos + 3]);
}

/** The file as the format describes it, read from its stored bytes. */
struct Decoded {
    QString error;  ///< empty when the file keeps every rule of the format
    QByteArray plain;
    quint32 slotCount = 0;
    int channels = 0;
    int slotMs = 0;
    int modules = 0;
    quint32 musicOffset = 0;
    int version = 0;
    qint64 stamp = 0;
    QByteArray rest;
    QVector<QByteArray> records;  ///< per slot; empty for an empty slot

    /** The slot's mask of module, 0 for an empty slot. */
    int mask(int slot, int module) const
    {
        const QByteArray &r = records.at(slot);
        return r.isEmpty() ? 0 : quint8(r[channels + 2 * module]) | quint8(r[channels + 2 * module + 1]) << 8;
    }
    int dmx(int slot, int channel) const
    {
        const QByteArray &r = records.at(slot);
        return r.isEmpty() ? 0 : quint8(r[channel - 1]);
    }
};

inline Decoded decode(const QByteArray &stored)
{
    Decoded d;
    if (stored.size() < 28 || stored.size() % 4 != 0) {
        d.error = QStringLiteral("length %1").arg(stored.size());
        return d;
    }
    d.plain = stored;
    const quint32 c = dotformat::SCRAMBLE_CONSTANT;
    for (int p = 0; p < 4; ++p)
        d.plain[p] = char(quint8(stored[p]) ^ quint8(c >> (8 * p)));
    for (int p = 4; p < stored.size(); ++p)
        d.plain[p] = char(quint8(stored[p]) ^ quint8(d.plain[p % 4]));
    const QByteArray &b = d.plain;
    if (quint8(b[4]) != 0x55 || quint8(b[5]) != 0xAA) {
        d.error = QStringLiteral("marker");
        return d;
    }
    d.slotCount = be32(b, 6);
    d.channels = quint8(b[10]) << 8 | quint8(b[11]);
    d.slotMs = quint8(b[12]) << 8 | quint8(b[13]);
    d.modules = quint8(b[14]);
    d.musicOffset = be32(b, 15);
    d.version = quint8(b[19]);
    d.stamp = qint64(quint64(be32(b, 20)) << 32 | be32(b, 24));
    d.rest = b.mid(28, d.channels);
    const qint64 indexPos = 28 + d.channels;
    const qint64 recordSize = d.channels + 2 * d.modules;
    qint64 next = indexPos + 4 * qint64(d.slotCount);
    if (d.channels > 512 || d.slotMs != 40 || d.version != 2 || next > b.size()) {
        d.error = QStringLiteral("header");
        return d;
    }
    for (quint32 s = 0; s < d.slotCount; ++s) {
        const quint32 entry = be32(b, int(indexPos + 4 * s));
        if (entry == 0) {
            d.records.append(QByteArray());
            continue;
        }
        if (entry != next || next + recordSize > b.size()) {
            d.error = QStringLiteral("index entry %1 is %2, expected %3").arg(s).arg(entry).arg(next);
            return d;
        }
        const QByteArray record = b.mid(int(entry), int(recordSize));
        if (record.count('\0') == record.size()) {
            d.error = QStringLiteral("slot %1 has an all-zero record").arg(s);
            return d;
        }
        d.records.append(record);
        next += recordSize;
    }
    if ((next + 3) / 4 * 4 != b.size() || b.mid(int(next)).count('\0') != b.size() - next)
        d.error = QStringLiteral("file ends at %1 after the records that end at %2").arg(b.size()).arg(next);
    return d;
}
