#include "dotfile.h"

#include "dotformat.h"
#include "model/errorlog.h"
#include "savefile.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <chrono>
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

bool writeAll(QFile &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size();
}

bool writeAt(QFile &file, qint64 pos, const QByteArray &bytes)
{
    return file.seek(pos) && writeAll(file, bytes);
}

/** Writes the block's records from recordPos on and returns its index entries; recordPos advances. */
bool writeBlock(QFile &file, const DotHeader &header, const DotBlock &block, qint64 &recordPos,
                QByteArray &index)
{
    const int n = header.channels;
    const int m = header.modules;
    index = QByteArray(block.count * INDEX_ENTRY_SIZE, '\0');
    if (!file.seek(recordPos))
        return false;
    QByteArray record(record_Size(n, m), '\0');
    for (int i = 0; i < block.count; ++i) {
        const char *values = block.dmx.constData() + qint64(i) * n;
        const quint16 *masks = block.masks.constData() + qint64(i) * m;
        const bool empty = std::all_of(values, values + n, [](char v) { return v == 0; })
                           && std::all_of(masks, masks + m, [](quint16 v) { return v == 0; });
        if (empty)
            continue;
        qToBigEndian(quint32(recordPos), index.data() + i * INDEX_ENTRY_SIZE);
        std::copy(values, values + n, record.data());
        for (int k = 0; k < m; ++k)
            qToLittleEndian(masks[k], record.data() + n + k * MASK_SIZE);
        if (!writeAll(file, record))
            return false;
        recordPos += record.size();
    }
    return true;
}

} // namespace

void start_Block(DotBlock &block, int number, const DotHeader &header)
{
    const qint64 first = qint64(number) * DOT_BLOCK_SLOTS;
    block.first = int(std::min<qint64>(first, header.slotCount));
    block.count = int(std::clamp<qint64>(qint64(header.slotCount) - first, 0, DOT_BLOCK_SLOTS));
    block.dmx = QByteArray(block.count * header.channels, '\0');
    block.masks = QVector<quint16>(block.count * header.modules, 0);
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

bool write_Plain_Dot(const QString &path, const DotHeader &header, quint32 key, const DotBlock &block,
                     const std::function<bool(int)> &buildBlock)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG_ERR(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    const qint64 indexPos = index_Pos(header.channels);
    qint64 recordPos = indexPos + qint64(INDEX_ENTRY_SIZE) * header.slotCount;
    qDebug() << "indexpos" << indexPos << "dotpos" << recordPos;

    bool ok = writeAll(file, headerBytes(header, key)) && file.resize(recordPos);
    for (int b = 0; ok; ++b) {
        const bool more = buildBlock(b);
        QByteArray index;
        ok = writeBlock(file, header, block, recordPos, index)
             && writeAt(file, indexPos + qint64(INDEX_ENTRY_SIZE) * block.first, index);
        if (!more)
            break;
    }
    const int padding = (GROUP_SIZE - recordPos % GROUP_SIZE) % GROUP_SIZE;
    ok = ok && writeAt(file, recordPos, QByteArray(padding, '\0')) && file.flush();
    qDebug() << "dot" << recordPos + padding;
    if (!ok)
        LOG_ERR(QStringLiteral("%1: %2").arg(path, file.errorString()));
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

bool scramble_Dot(const QString &plainPath, const QString &finalPath)
{
    QFile in(plainPath);
    QSaveFile out(finalPath);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        LOG_ERR(QStringLiteral("%1: %2 / %3: %4")
                    .arg(plainPath, in.errorString(), finalPath, out.errorString()));
        return false;
    }
    if (in.size() < GROUP_SIZE || in.size() % GROUP_SIZE != 0) {
        LOG_ERR(QStringLiteral("%1: length %2 is not whole 4-byte groups").arg(plainPath).arg(in.size()));
        return false;
    }
    const QByteArray keyBytes = in.read(GROUP_SIZE);
    const quint32 key = qFromLittleEndian<quint32>(keyBytes.constData());
    char stored[GROUP_SIZE];
    qToLittleEndian(key ^ SCRAMBLE_CONSTANT, stored);
    bool ok = keyBytes.size() == GROUP_SIZE && out.write(stored, GROUP_SIZE) == GROUP_SIZE;

    constexpr qint64 chunkSize = 1 << 16;  // a multiple of 4, so chunk offsets keep the key's phase
    while (ok && !in.atEnd()) {
        QByteArray chunk = in.read(chunkSize);
        if (chunk.isEmpty() || chunk.size() % GROUP_SIZE != 0) {
            ok = false;
            break;
        }
        char *data = chunk.data();
        for (int p = 0; p < chunk.size(); ++p)
            data[p] ^= keyBytes.at(p % GROUP_SIZE);
        ok = out.write(chunk) == chunk.size();
    }
    ok = ok && in.error() == QFileDevice::NoError && commit_Whole_File(out);
    if (!ok) {
        LOG_ERR(QStringLiteral("%1: %2").arg(finalPath, out.errorString()));
        out.cancelWriting();
    }
    return ok;
}
