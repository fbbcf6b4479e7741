#pragma once

#include <QString>
#include <QtGlobal>

/** What the waveform needs of a RIFF/WAVE file's header. */
struct WavHeader {
    quint16 format = 0;        ///< 1 PCM, 3 IEEE float (taken from the sub-format of an extensible header)
    quint16 channels = 0;
    quint32 sample_Rate = 0;
    quint16 bits = 0;
    qint64 data_Pos = 0;       ///< file offset of the first sample byte
    quint32 data_Size = 0;

    /** Bytes of one second of sound. */
    quint32 byte_Rate() const { return (quint32(bits) * sample_Rate) / 8 * channels; }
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

    /** Reads the header of path. BadFormat covers a missing "fmt " or "data" chunk, zero
     *  channels or sample rate, sample sizes other than 8, 16, 24 or 32 bits, and a data
     *  chunk reaching past the end of the file. */
    static Result read(const QString &path, WavHeader &header);
};
