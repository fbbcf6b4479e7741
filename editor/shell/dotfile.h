#pragma once
// Writing the download file: the layout block by block, scrambled as it goes to the disk.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

/** Slots computed per block, so that memory stays bounded whatever the show's length. */
constexpr int DOT_BLOCK_SLOTS = 90000;

/** The values of a download file that precede its slots. */
struct DotHeader {
    quint32 slotCount = 0;
    quint16 channels = 0;     ///< N
    quint8 modules = 0;       ///< M
    quint32 musicOffset = 0;  ///< ms
    qint64 timeStamp = 0;     ///< local wall-clock seconds counted as if UTC
    QByteArray rest;          ///< N DMX rest values, channel c at c - 1
};

/** The values of consecutive slots: N DMX values and M fire masks per slot, slot after slot. */
struct DotBlock {
    int first = 0;            ///< number of the block's first slot
    int count = 0;
    QByteArray dmx;           ///< count * N values
    QVector<quint16> masks;   ///< count * M masks
};

/** Makes block the block number of the file header describes, every value 0: its first slot and
 *  its slot count, at most DOT_BLOCK_SLOTS. */
void start_Block(DotBlock &block, int number, const DotHeader &header);

/** A new random file key: every file draws its own. */
quint32 new_Dot_Key();
/** The time stamp of a file written at utc (seconds since 1970): the local wall-clock time of that
 *  moment counted as if it were UTC. */
qint64 local_Time_Stamp(qint64 utc);
/** True when a plain file of slotCount slots, every one of them filled, stays within the 32-bit
 *  offsets of its slot index. */
bool fits_Dot_File(qint64 slotCount, int channels, int modules);

/** Writes the download file to path, scrambled with key as it is written, and atomically: on
 *  failure path keeps what it held before. buildBlock(b) fills block with block number b and
 *  returns true when a further block may follow. False when a write failed. */
bool write_Dot_File(const QString &path, const DotHeader &header, quint32 key, const DotBlock &block,
                    const std::function<bool(int)> &buildBlock);
