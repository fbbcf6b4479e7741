/*
 * Splits a WAV file's data chunk into pieces of piece_Seconds each and hands their indices out,
 * one per claim and under one lock, to the workers of a computation; the first claim also checks
 * that the file still holds its data.
 */
#include "waverun.h"

#include <QFile>

WaveRun::WaveRun(const QString &path, const WavHeader &header, qint64 offset_Ms, qint64 boots)
    : path(path), header(header), offset_Ms(offset_Ms), boots(boots),
      piece_Bytes(piece_Seconds * header.byte_Rate()),
      piece_Count(header.length_Ms() / (piece_Seconds * 1000) + 1)
{
}

// Every piece but the last is full; the last gets the remainder. For example, 150 s of data gives
// piece_Count 3 and a last piece of 30 s, while exactly 120 s gives 3 pieces with a last piece of
// 0 bytes.
qint64 WaveRun::bytes_Of(int piece) const
{
    if (piece + 1 < piece_Count)
        return piece_Bytes;
    return piece_Bytes > 0 ? header.data_Size % piece_Bytes : 0;
}

WaveRun::Claim WaveRun::check_File() const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unopened;
    // The file may have shrunk since its header was read; bytes past its end cannot be read.
    return file.size() < header.data_Pos + header.data_Size ? Short : Claimed;
}

WaveRun::Claim WaveRun::claim_Piece(int &piece, qint64 &bytes)
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (cancelled || next_Piece >= piece_Count)
        return NoneLeft;
    piece = next_Piece++;
    // Only the first claim checks the file. A failed check moves next_Piece to piece_Count, so
    // every later claim gets NoneLeft.
    if (!checked) {
        checked = true;
        const Claim usable = check_File();
        if (usable != Claimed) {
            next_Piece = piece_Count;
            return usable;
        }
    }
    bytes = bytes_Of(piece);
    return Claimed;
}
