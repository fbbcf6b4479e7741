#include "waverun.h"

#include <QMutexLocker>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

WaveRun::WaveRun(const QString &path, const WavHeader &header, qint64 offset_Ms, qint64 boots)
    : header(header), offset_Ms(offset_Ms), boots(boots),
      piece_Bytes(piece_Seconds * header.byte_Rate()),
      piece_Count(header.length_Ms() / (piece_Seconds * 1000) + 1),
      file(path)
{
}

WaveRun::~WaveRun()
{
    if (mapping)
        file.unmap(mapping);
}

qint64 WaveRun::bytes_Of(int piece) const
{
    if (piece + 1 < piece_Count)
        return piece_Bytes;
    return piece_Bytes > 0 ? header.data_Size % piece_Bytes : 0;
}

WaveRun::Claim WaveRun::map_File()
{
    map_Tried = true;
    if (!file.open(QIODevice::ReadOnly))
        return Unopened;
    // The file may have shrunk since its header was read; bytes past its end cannot be read.
    const qint64 length = header.data_Pos + header.data_Size;
    if (file.size() < length)
        return Unmapped;
    mapping = length > 0 ? file.map(0, length) : nullptr;
#ifdef MADV_POPULATE_READ
    // Filled here in one go: workers faulting the same page tables in at once queue on their lock.
    if (mapping)
        madvise(mapping, size_t(length), MADV_POPULATE_READ);
#endif
    return mapping || length == 0 ? Claimed : Unmapped;
}

WaveRun::Claim WaveRun::claim_Piece(int &piece, const uchar *&samples, qint64 &bytes)
{
    QMutexLocker lock(&mutex);
    if (cancelled || next_Piece >= piece_Count)
        return NoneLeft;
    piece = next_Piece++;
    if (!map_Tried) {
        const Claim mapped = map_File();
        if (mapped != Claimed) {
            next_Piece = piece_Count;
            return mapped;
        }
    }
    bytes = bytes_Of(piece);
    samples = mapping ? mapping + header.data_Pos + qint64(piece) * piece_Bytes : nullptr;
    return Claimed;
}
