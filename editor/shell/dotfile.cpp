#include "dotfile.h"

#include "dotformat.h"
#include "model/errorlog.h"
#include "savefile.h"

#include <QDateTime>
#include <QDebug>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

using namespace dotformat;

namespace {

template <typename T>
void appendBigEndian(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

QByteArray headerBytes(const DotHeader &header, quint32 key)
{
    QByteArray out;
    char keyBytes[4];
    qToLittleEndian(key, keyBytes);
    out.append(keyBytes, 4);
    out.append(char(MARKER_0)).append(char(MARKER_1));
    appendBigEndian<quint32>(out, header.slotCount);
    appendBigEndian<quint16>(out, header.channels);
    appendBigEndian<quint16>(out, SLOT_MS);
    out.append(char(header.modules));
    appendBigEndian<quint32>(out, header.musicOffset);
    out.append(char(VERSION));
    appendBigEndian<qint64>(out, header.timeStamp);
    out.append(header.rest);
    return out;
}

/** Plain bytes that lie at file offset pos, scrambled in place: the file key (bytes 0 to 3) with
 *  the scramble constant, every later byte with the key's byte of its place in a 4-byte group. */
void scramble(char *bytes, qint64 size, qint64 pos, quint32 key)
{
    uchar constant[GROUP_SIZE];
    uchar key_Bytes[GROUP_SIZE];
    qToLittleEndian(SCRAMBLE_CONSTANT, constant);
    qToLittleEndian(key, key_Bytes);
    qint64 i = 0;
    for (; i < size && pos + i < GROUP_SIZE; ++i)
        bytes[i] ^= char(constant[pos + i]);
    for (; i < size && (pos + i) % GROUP_SIZE != 0; ++i)
        bytes[i] ^= char(key_Bytes[(pos + i) % GROUP_SIZE]);
    // Whole groups from here on: the key's bytes lie in memory as they lie in every group.
    quint32 key_Word;
    std::memcpy(&key_Word, key_Bytes, GROUP_SIZE);
    for (; i + GROUP_SIZE <= size; i += GROUP_SIZE) {
        quint32 group;
        std::memcpy(&group, bytes + i, GROUP_SIZE);
        group ^= key_Word;
        std::memcpy(bytes + i, &group, GROUP_SIZE);
    }
    for (; i < size; ++i)
        bytes[i] ^= char(key_Bytes[(pos + i) % GROUP_SIZE]);
}

/** Writes a download file block after block: the records of each block, then its part of the
 *  slot index, both scrambled as they go. The buffers serve block after block. */
class DotWriter
{
public:
    DotWriter(SaveFile &file, const DotHeader &header, quint32 key)
        : m_File(file)
        , m_Header(header)
        , m_Key(key)
        , m_Index_Pos(dotformat::index_Pos(header.channels))
        , m_Record_Pos(m_Index_Pos + qint64(INDEX_ENTRY_SIZE) * header.slotCount)
    {
    }

    qint64 index_Pos() const { return m_Index_Pos; }
    qint64 record_Pos() const { return m_Record_Pos; }

    /** Writes plain bytes at file offset pos, scrambled in place. */
    bool write_At(qint64 pos, QByteArray &bytes)
    {
        scramble(bytes.data(), bytes.size(), pos, m_Key);
        return m_File.seek(pos) && m_File.write(bytes) == bytes.size();
    }

    /** Writes the records of the block's non-empty slots after those already written, and the
     *  block's index entries at their place. */
    bool write_Block(const DotBlock &block)
    {
        const int n = m_Header.channels;
        const int m = m_Header.modules;
        const int size = record_Size(n, m);
        m_Index.fill('\0', block.count * INDEX_ENTRY_SIZE);
        m_Records.resize(block.count * size);
        const qint64 block_Pos = m_Record_Pos;
        char *record = m_Records.data();
        for (int i = 0; i < block.count; ++i) {
            const char *values = block.dmx.constData() + qint64(i) * n;
            const quint16 *masks = block.masks.constData() + qint64(i) * m;
            const bool empty = std::all_of(values, values + n, [](char v) { return v == 0; })
                               && std::all_of(masks, masks + m, [](quint16 v) { return v == 0; });
            if (empty)
                continue;
            qToBigEndian(quint32(m_Record_Pos), m_Index.data() + i * INDEX_ENTRY_SIZE);
            std::copy(values, values + n, record);
            for (int k = 0; k < m; ++k)
                qToLittleEndian(masks[k], record + n + k * MASK_SIZE);
            record += size;
            m_Record_Pos += size;
        }
        const qint64 used = m_Record_Pos - block_Pos;
        scramble(m_Records.data(), used, block_Pos, m_Key);
        return m_File.seek(block_Pos) && m_File.write(m_Records.constData(), used) == used
               && write_At(m_Index_Pos + qint64(INDEX_ENTRY_SIZE) * block.first, m_Index);
    }

    /** Pads the file with zeros to a whole number of groups. */
    bool write_Padding()
    {
        QByteArray padding((GROUP_SIZE - m_Record_Pos % GROUP_SIZE) % GROUP_SIZE, '\0');
        const bool written = write_At(m_Record_Pos, padding);
        m_Record_Pos += padding.size();
        return written;
    }

private:
    SaveFile &m_File;
    const DotHeader &m_Header;
    const quint32 m_Key;
    const qint64 m_Index_Pos;
    qint64 m_Record_Pos;
    QByteArray m_Records;
    QByteArray m_Index;
};

} // namespace

void start_Block(DotBlock &block, int number, const DotHeader &header)
{
    const qint64 first = qint64(number) * DOT_BLOCK_SLOTS;
    block.first = int(std::min<qint64>(first, header.slotCount));
    block.count = int(std::clamp<qint64>(qint64(header.slotCount) - first, 0, DOT_BLOCK_SLOTS));
    // Filled where they lie: the block's memory serves every block of the build.
    block.dmx.fill('\0', block.count * header.channels);
    block.masks.fill(0, block.count * header.modules);
}

quint32 new_Dot_Key()
{
    std::mt19937 generator(quint32(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator();
}

qint64 local_Time_Stamp(qint64 utc)
{
    return utc + QDateTime::fromSecsSinceEpoch(utc).offsetFromUtc();
}

bool fits_Dot_File(qint64 slotCount, int channels, int modules)
{
    return index_Pos(channels) + slotCount * (INDEX_ENTRY_SIZE + record_Size(channels, modules)) <= qint64(UINT32_MAX);
}

bool write_Dot_File(const QString &path, const DotHeader &header, quint32 key, const DotBlock &block,
                    const std::function<bool(int)> &buildBlock)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG_ERR(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    DotWriter writer(file, header, key);
    qDebug() << "indexpos" << writer.index_Pos() << "dotpos" << writer.record_Pos();

    QByteArray head = headerBytes(header, key);
    bool ok = writer.write_At(0, head);
    for (int b = 0; ok; ++b) {
        const bool more = buildBlock(b);
        ok = writer.write_Block(block);
        if (!more)
            break;
    }
    ok = ok && writer.write_Padding();
    qDebug() << "dot" << writer.record_Pos();
    ok = ok && file.commit();
    if (!ok)
        LOG_ERR(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return ok;
}
