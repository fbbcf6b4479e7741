#pragma once

#include "wavheader.h"

#include <QString>
#include <atomic>
#include <mutex>

/** One waveform computation: the file, the settings it was started with and the pieces
 *  still unclaimed. Workers of an older computation see it cancelled and stop, so their
 *  pieces never reach a newer waveform.
 *
 *  Each worker reads its pieces with plain reads of its own, a few hundred kilobytes at a time
 *  into a buffer that stays in the processor's cache: the system copies cached file pages
 *  faster than a program can walk a mapping of them page by page. */
struct WaveRun {
    static constexpr int piece_Seconds = 60;

    WaveRun(const QString &path, const WavHeader &header, qint64 offset_Ms, qint64 boots);

    enum Claim {
        Claimed,
        NoneLeft,   ///< every piece is claimed, or the run was cancelled
        Unopened,   ///< the file cannot be opened; no piece will be computed
        Short       ///< the file no longer holds its data; no piece will be computed
    };

    /** Claims the next piece: its index and its byte length. The first claim checks the file;
     *  when it cannot be opened or has become shorter than its data, the claiming piece's index
     *  is given with the failure and the other pieces are given up. */
    Claim claim_Piece(int &piece, qint64 &bytes);
    /** Byte length of piece in the data chunk (the last one holds the remainder). */
    qint64 bytes_Of(int piece) const;
    /** File offset of the first sample byte of piece. */
    qint64 offset_Of(int piece) const { return header.data_Pos + piece * piece_Bytes; }

    const QString path;
    const WavHeader header;
    const qint64 offset_Ms;
    const qint64 boots;
    const qint64 piece_Bytes;  ///< bytes of one full piece
    const int piece_Count;
    std::atomic<bool> cancelled{false};

private:
    Claim check_File() const;

    std::mutex mutex;  // a standard lock, which the thread sanitizer sees
    bool checked = false;
    int next_Piece = 0;
};
