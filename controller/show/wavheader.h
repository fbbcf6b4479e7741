#pragma once
// The music's WAV header as the show loader reads it: format, rate and where the samples start.

#include <QIODevice>

/** OSS sample formats the audio device is asked for. */
constexpr int kAfmtU8 = 0x00000008;
constexpr int kAfmtS16Le = 0x00000010;

/** What a WAV header says beside the music globals it fills. */
struct WavHeaderReading
{
    bool data_found = false;   ///< the "data" tag was found
    int cut_from_ms = 0;       ///< the music's length as the header gives it, when the file ends before; else 0
};

/**
 * Reads the header of the music at the start of file into wav_channels, wav_sample_rate,
 * wav_bitrate, wav_bits, wav_format, wav_buffer_size, wav_head_length and wav_time_max, and sets
 * no_wav_file when the music cannot be played (short header, sample size other than 8 or 16 bits,
 * no "data" tag, 1 to 64 channels or 1 to 768 kHz not kept, a byte rate other than channels x rate
 * x bytes per sample, music longer than a show). A data size past the file's end is cut to the
 * file, and the reading tells the length the header gave.
 */
WavHeaderReading read_wav_header(QIODevice &file);
