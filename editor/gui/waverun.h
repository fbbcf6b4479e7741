#pragma once

#include "wavheader.h"

#include <QMutex>
#include <QString>
#include <atomic>

/** One waveform computation: the file, the settings it was started with and the pieces
 *  still unclaimed. Workers of an older computation see it cancelled and stop, so their
 *  pieces never reach a newer waveform. */
struct WaveRun {
    static constexpr int piece_Seconds = 60;

    WaveRun(const QString &path, const WavHeader &header, qint64 offset_Ms, qint64 boots);

    /** Claims the next piece; false when none is left or the run is cancelled. */
    bool claim_Piece(int &piece, qint64 &bytes);
    /** Byte length of piece in the data chunk (the last one holds the remainder). */
    qint64 bytes_Of(int piece) const;

    const QString path;
    const WavHeader header;
    const qint64 offset_Ms;
    const qint64 boots;
    const qint64 piece_Bytes;  ///< bytes of one full piece
    const int piece_Count;
    std::atomic<bool> cancelled{false};

private:
    QMutex mutex;
    int next_Piece = 0;
};
