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

/** Writes plain bytes at file offset pos, scrambled. */
bool write_At(QSaveFile &file, qint64 pos, QByteArray bytes, quint32 key)
{
    scramble(bytes.data(), bytes.size(), pos, key);
    return file.seek(pos) && file.write(bytes) == bytes.size();
}

/** Writes the block's records, scrambled, from recordPos on and returns its index entries (plain);
 *  recordPos advances. Records are gathered into writes of about a megabyte. */
bool write_Block(QSaveFile &file, quint32 key, const DotHeader &header, const DotBlock &block, qint64 &recordPos,
                 QByteArray &index)
{
    const int n = header.channels;
    const int m = header.modules;
    const int size = record_Size(n, m);
    index = QByteArray(block.count * INDEX_ENTRY_SIZE, '\0');
    QByteArray gathered(std::max(1, (1 << 20) / std::max(size, 1)) * size, '\0');
    int used = 0;
    qint64 gathered_Pos = recordPos;
    const auto write_Gathered = [&] {
        scramble(gathered.data(), used, gathered_Pos, key);
        const bool written = file.write(gathered.constData(), used) == used;
        gathered_Pos += used;
        used = 0;
        return written;
    };
    if (!file.seek(recordPos))
        return false;
    for (int i = 0; i < block.count; ++i) {
        const char *values = block.dmx.constData() + qint64(i) * n;
        const quint16 *masks = block.masks.constData() + qint64(i) * m;
        const bool empty = std::all_of(values, values + n, [](char v) { return v == 0; })
                           && std::all_of(masks, masks + m, [](quint16 v) { return v == 0; });
        if (empty)
            continue;
        qToBigEndian(quint32(recordPos), index.data() + i * INDEX_ENTRY_SIZE);
        char *record = gathered.data() + used;
        std::copy(values, values + n, record);
        for (int k = 0; k < m; ++k)
            qToLittleEndian(masks[k], record + n + k * MASK_SIZE);
        used += size;
        recordPos += size;
        if (used + size > gathered.size() && !write_Gathered())
            return false;
    }
    return used == 0 || write_Gathered();
}

} // namespace

void start_Block(DotBlock &block, int number, const DotHeader &header)
{
    const qint64 first = qint64(number) * DOT_BLOCK_SLOTS;
    block.first = int(std::min<qint64>(first, header.slotCount));
    block.count = int(std::clamp<qint64>(qint64(header.slotCount) - first, 0, DOT_BLOCK_SLOTS));
    // Filled where they lie: a block of an hour's show holds some 60 MB, which a fresh allocation
    // would have the system hand over page by page again for every block and every build.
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG_ERR(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    const qint64 indexPos = index_Pos(header.channels);
    qint64 recordPos = indexPos + qint64(INDEX_ENTRY_SIZE) * header.slotCount;
    qDebug() << "indexpos" << indexPos << "dotpos" << recordPos;

    bool ok = write_At(file, 0, headerBytes(header, key), key);
    for (int b = 0; ok; ++b) {
        const bool more = buildBlock(b);
        QByteArray index;
        ok = write_Block(file, key, header, block, recordPos, index)
             && write_At(file, indexPos + qint64(INDEX_ENTRY_SIZE) * block.first, index, key);
        if (!more)
            break;
    }
    const int padding = (GROUP_SIZE - recordPos % GROUP_SIZE) % GROUP_SIZE;
    ok = ok && write_At(file, recordPos, QByteArray(padding, '\0'), key);
    qDebug() << "dot" << recordPos + padding;
    ok = ok && commit_Whole_File(file);
    if (!ok)
        LOG_ERR(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return ok;
}
