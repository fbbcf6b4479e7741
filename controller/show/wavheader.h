#pragma once
// The music's WAV header as the show loader reads it: format, rate and where the samples start.

#include <QIODevice>

/** The largest 40 ms piece of music the feed writes at once, bytes. */
constexpr int kWavPieceMax = 32768;

/** OSS sample formats the audio device is asked for. */
constexpr int kAfmtU8 = 0x00000008;
constexpr int kAfmtS16Le = 0x00000010;

/** What a WAV header says: the values of the music globals of the same names, and whether the
 *  music can be played. */
struct WavHeaderReading
{
    bool playable = true;      ///< false: the show plays without music (no_wav_file)
    bool data_found = false;   ///< the "data" tag was found
    int cut_from_ms = 0;       ///< the music's length as the header gives it, when the file ends before; else 0
    int channels = 0;          ///< wav_channels, wav_sample_rate, wav_bitrate: 0 when out of range
    int sample_rate = 0;
    int bitrate = 0;
    int bits = 0;
    bool sample_size_known = false;   ///< 8 or 16 bits: format and buffer_size hold
    int format = 0;
    int buffer_size = 0;
    int head_length = 0;
    int time_max = 0;
};

/**
 * Reads the header of the music at the start of file. The music cannot be played for a short
 * header, a sample size other than 8 or 16 bits, no "data" tag, 1 to 64 channels or 1 to 768 kHz
 * not kept, a byte rate other than channels x rate x bytes per sample, or music longer than a show.
 * A data size past the file's end is cut to the file, and the reading tells the length the header
 * gave. Touches no global: it runs beside the loop.
 */
WavHeaderReading read_wav_header(QIODevice &file);

/** Takes reading into the music globals (wav_channels ... wav_time_max, no_wav_file); a sample size
 *  other than 8 or 16 bits leaves wav_format and wav_buffer_size as they were. */
void take_wav_header(const WavHeaderReading &reading);
