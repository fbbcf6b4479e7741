/*
 * Reads a WAV header into a WavHeaderReading and, separately, copies that reading into the music
 * globals, so read_wav_header must run before take_wav_header. The reading checks the format
 * fields, finds the "data" tag at its canonical place or in the bytes after it, limits the data
 * length to what the file holds, and derives the music's length in ms. Any failed check only
 * clears playable; parsing goes on, so every field still gets a value.
 */
#include "show/wavheader.h"

#include "app/globals.h"
#include "show/dotreader.h"
#include "hw/logline.h"

#include <QByteArray>
#include <QDebug>
#include <QtEndian>

namespace {

constexpr int kCanonicalHeader = 44;
constexpr int kTagSearch = 1024;
constexpr qint64 kUnknownDataLength = 0xFFFFFFFF;
// What WAV players take; other headers are no music.
constexpr int kMaxChannels = 64;
constexpr quint32 kMinSampleRate = 1000;
constexpr quint32 kMaxSampleRate = 768000;

quint32 le32(const QByteArray &bytes, int at)
{
    // Bytes past the end read as 0, so a short header gives zero fields that fail the range checks
    // instead of reading outside the buffer.
    return bytes.size() >= at + 4 ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

quint16 le16(const QByteArray &bytes, int at)
{
    return bytes.size() >= at + 2 ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}

// Channels, rate and byte rate within what players take and agreeing with each other, so that
// the feed's arithmetic stays in an int.
bool format_in_range(int channels, quint32 rate, quint32 byteRate, int bits)
{
    // The byte rate must match the other fields exactly: 2 channels at 44100 Hz and 16 bits need
    // 176400.
    return channels >= 1 && channels <= kMaxChannels && rate >= kMinSampleRate && rate <= kMaxSampleRate
           && qint64(byteRate) == qint64(channels) * rate * bits / 8;
}

} // namespace

WavHeaderReading read_wav_header(QIODevice &file)
{
    WavHeaderReading reading;
    const QByteArray header = file.read(kCanonicalHeader);
    // Parsing continues, because missing bytes read as 0.
    if (header.size() < kCanonicalHeader)
        reading.playable = false;
    const int channels = le16(header, 22);
    const quint32 rate = le32(header, 24);
    const quint32 byteRate = le32(header, 28);
    reading.bits = le16(header, 34);
    if (format_in_range(channels, rate, byteRate, reading.bits)) {
        reading.channels = channels;
        reading.sample_rate = int(rate);
        reading.bitrate = int(byteRate);
    } else {
        LogLine() << "wav format out of range: channels" << channels << "rate" << rate << "byte rate" << byteRate
                  << "bits" << reading.bits;
        reading.playable = false;
    }

    if (reading.bits == 16) {
        reading.format = kAfmtS16Le;
        // One 40 ms piece (1/25 s): 2 channels at 44100 Hz, 2 bytes a sample, give 7056 bytes.
        reading.buffer_size = reading.channels * reading.sample_rate * 2 / 25;
        reading.sample_size_known = true;
    } else if (reading.bits == 8) {
        reading.format = kAfmtU8;
        reading.buffer_size = reading.channels * reading.sample_rate / 25;
        reading.sample_size_known = true;
    } else {
        LogLine() << "---------------------Error: wav_bits!=16 and wav_bits!=8 ------------------------------";
        reading.playable = false;
    }

    qint64 data_length = 0;
    // In the canonical layout the tag sits at 36 and its size at 40.
    if (header.mid(36, 4) == "data") {
        data_length = le32(header, 40);
        reading.head_length = kCanonicalHeader;
        reading.data_found = true;
    } else {
        // Otherwise the next 1024 bytes are searched; the samples start after the tag and its
        // 4-byte size, hence the extra 8.
        const QByteArray more = header.size() == kCanonicalHeader ? file.read(kTagSearch) : QByteArray();
        const int tag = more.indexOf("data");
        if (tag >= 0 && more.size() >= tag + 8) {
            data_length = le32(more, tag + 4);
            reading.head_length = kCanonicalHeader + tag + 8;
            reading.data_found = true;
        }
    }
    if (!reading.data_found)
        reading.playable = false;
    const qint64 in_file = qMax<qint64>(0, file.size() - reading.head_length);
    // Writers of streamed music leave the largest size for "up to the end": nothing is missing then.
    const qint64 header_length = data_length == kUnknownDataLength ? in_file : data_length;
    if (data_length > in_file) {
        LogLine() << "wav data of" << data_length << "bytes reaches past the file's end:" << in_file << "bytes played";
        data_length = in_file;
    }
    // A header that would make the feed divide by zero or read nothing is no music.
    if (reading.bitrate <= 0 || reading.buffer_size <= 0 || reading.buffer_size > kWavPieceMax)
        reading.playable = false;
    // 1764000 data bytes at 176400 bytes a second give 10000 ms.
    const qint64 length_ms = reading.bitrate > 0 ? data_length * 1000 / reading.bitrate : 0;
    if (length_ms > kLongestShowMs) {
        LogLine() << "wav music of" << length_ms << "ms is longer than a show";
        reading.playable = false;
    }
    reading.time_max = int(qMin(length_ms, kLongestShowMs));
    const qint64 header_ms = reading.bitrate > 0 ? header_length * 1000 / reading.bitrate : 0;
    // Set only when the header promised more than time_max, because the data was cut to the file
    // or capped at a show's length.
    if (header_ms > reading.time_max)
        reading.cut_from_ms = int(qMin(header_ms, kLongestShowMs));
    return reading;
}

void take_wav_header(const WavHeaderReading &reading)
{
    wav_channels = reading.channels;
    wav_sample_rate = reading.sample_rate;
    wav_bitrate = reading.bitrate;
    wav_bits = reading.bits;
    // The format and buffer size are kept from before when the sample size was neither 8 nor 16
    // bits.
    if (reading.sample_size_known) {
        wav_format = reading.format;
        wav_buffer_size = reading.buffer_size;
    }
    wav_head_length = reading.head_length;
    wav_time_max = reading.time_max;
    no_wav_file = !reading.playable;
}
