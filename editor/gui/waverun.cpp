#include "waverun.h"

#include <QMutexLocker>

WaveRun::WaveRun(const QString &path, const WavHeader &header, qint64 offset_Ms, qint64 boots)
    : path(path), header(header), offset_Ms(offset_Ms), boots(boots),
      piece_Bytes(piece_Seconds * header.byte_Rate()),
      piece_Count(header.length_Ms() / (piece_Seconds * 1000) + 1)
{
}

qint64 WaveRun::bytes_Of(int piece) const
{
    if (piece + 1 < piece_Count)
        return piece_Bytes;
    return piece_Bytes > 0 ? header.data_Size % piece_Bytes : 0;
}

bool WaveRun::claim_Piece(int &piece, qint64 &bytes)
{
    QMutexLocker lock(&mutex);
    if (cancelled || next_Piece >= piece_Count)
        return false;
    piece = next_Piece++;
    bytes = bytes_Of(piece);
    return true;
}
