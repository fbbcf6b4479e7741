#pragma once

#include "wavheader.h"

#include <QFile>
#include <QMutex>
#include <QString>
#include <atomic>

/** One waveform computation: the file, the settings it was started with and the pieces
 *  still unclaimed. Workers of an older computation see it cancelled and stop, so their
 *  pieces never reach a newer waveform.
 *
 *  The file is mapped once, from its start, for all workers: a mapping aligned with the file
 *  lets the system map its cached pages in large blocks, where one mapping per piece at odd
 *  offsets costs page by page and more than reading the bytes. */
struct WaveRun {
    static constexpr int piece_Seconds = 60;

    WaveRun(const QString &path, const WavHeader &header, qint64 offset_Ms, qint64 boots);
    ~WaveRun();

    enum Claim {
        Claimed,
        NoneLeft,   ///< every piece is claimed, or the run was cancelled
        Unopened,   ///< the file cannot be opened; no piece will be computed
        Unmapped    ///< the file cannot be mapped, or no longer holds its data; no piece will be computed
    };

    /** Claims the next piece: its index, its first sample byte and its byte length. The first
     *  claim maps the file; when that fails, the claiming piece's index is given with the failure
     *  and the other pieces are given up. */
    Claim claim_Piece(int &piece, const uchar *&samples, qint64 &bytes);
    /** Byte length of piece in the data chunk (the last one holds the remainder). */
    qint64 bytes_Of(int piece) const;

    const WavHeader header;
    const qint64 offset_Ms;
    const qint64 boots;
    const qint64 piece_Bytes;  ///< bytes of one full piece
    const int piece_Count;
    std::atomic<bool> cancelled{false};

private:
    Claim map_File();

    QMutex mutex;
    QFile file;
    uchar *mapping = nullptr;
    bool map_Tried = false;
    int next_Piece = 0;
};
