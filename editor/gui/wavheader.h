#pragma once

#include <QString>
#include <QtGlobal>

/** What the waveform needs of a RIFF/WAVE file's header. */
struct WavHeader {
    /** Channel counts and sample rates that WAV players take; other headers are refused. */
    static constexpr quint16 max_Channels = 64;
    static constexpr quint32 min_Sample_Rate = 1000;
    static constexpr quint32 max_Sample_Rate = 768000;

    quint16 format = 0;        ///< 1 PCM, 3 IEEE float (taken from the sub-format of an extensible header)
    quint16 channels = 0;
    quint32 sample_Rate = 0;
    quint16 bits = 0;
    qint64 data_Pos = 0;       ///< file offset of the first sample byte
    quint32 data_Size = 0;

    /** Bytes of one second of sound. */
    qint64 byte_Rate() const { return qint64(bits) * sample_Rate / 8 * channels; }
    /** Length of the sound in ms, truncated. */
    int length_Ms() const;
    /** True for 32-bit IEEE float samples. */
    bool is_Float() const { return format == 3 && bits == 32; }

    enum Result {
        Ok,
        Unreadable,  ///< no path or the file cannot be opened
        NotRiff,     ///< not a RIFF/WAVE file at all
        BadFormat    ///< a RIFF file whose format or data chunk cannot be used
    };

    /** Reads the header of path. BadFormat covers a missing "fmt " or "data" chunk, channel
     *  counts and sample rates outside the limits above, sample sizes other than 8, 16, 24 or
     *  32 bits, a data chunk reaching past the end of the file and a length beyond an int of ms. */
    static Result read(const QString &path, WavHeader &header);
};
