/*
 * Reads the header of a RIFF/WAVE file by walking its chunks. The "fmt " chunk gives format,
 * channel count, rate and sample size, and the first "data" chunk after it gives where the samples
 * start and how many bytes they take. Every value is little-endian, every skip and read is bounded
 * by the file's size, and the caller's header is written only when the result is Ok.
 */
#include "wavheader.h"

#include <QFile>
#include <QtEndian>

#include <limits>

namespace {

// Format tag of an extensible header, whose sub-format at byte 24 replaces it.
constexpr quint16 format_Extensible = 0xFFFE;

bool read_Exact(QFile &file, char *buffer, qint64 size)
{
    return file.read(buffer, size) == size;
}

bool read_U32(QFile &file, quint32 &value)
{
    char bytes[4];
    if (!read_Exact(file, bytes, 4))
        return false;
    value = qFromLittleEndian<quint32>(bytes);
    return true;
}

/** Reads one chunk head: its 4-byte id and its size. */
bool read_Chunk_Head(QFile &file, QByteArray &id, quint32 &size)
{
    id = file.read(4);
    return id.size() == 4 && read_U32(file, size);
}

/** Moves past a chunk's content, with the pad byte RIFF puts after odd sizes. */
bool skip_Chunk(QFile &file, quint32 size)
{
    // RIFF pads odd sizes with one byte, so a chunk of 7 bytes is skipped as 8.
    const qint64 next = file.pos() + qint64(size) + (size & 1);
    // A size that points past the end fails, ending the scan as BadFormat instead of seeking
    // beyond the file.
    return next <= file.size() && file.seek(next);
}

bool parse_Fmt(const QByteArray &fmt, WavHeader &header)
{
    // The basic fmt layout is 16 bytes. Byte rate and block align (bytes 8 and 12) are not read;
    // byte_Rate derives them.
    if (fmt.size() < 16)
        return false;
    const char *p = fmt.constData();
    header.format = qFromLittleEndian<quint16>(p);
    header.channels = qFromLittleEndian<quint16>(p + 2);
    header.sample_Rate = qFromLittleEndian<quint32>(p + 4);
    header.bits = qFromLittleEndian<quint16>(p + 14);
    // The sub-format is read only when the chunk is long enough to hold it.
    if (header.format == format_Extensible && fmt.size() >= 26)
        header.format = qFromLittleEndian<quint16>(p + 24);
    // bits % 8 together with the range of 8 to 32 admits only 8, 16, 24 and 32.
    return header.channels >= 1 && header.channels <= WavHeader::max_Channels
           && header.sample_Rate >= WavHeader::min_Sample_Rate && header.sample_Rate <= WavHeader::max_Sample_Rate
           && header.bits >= 8 && header.bits <= 32 && header.bits % 8 == 0;
}

/** The sound's length in ms; the header's limits keep the rate above 0. */
double length_Of(const WavHeader &header)
{
    return double(header.data_Size) * 1000.0 / double(header.byte_Rate());
}

} // namespace

int WavHeader::length_Ms() const
{
    // A default header has rate 0, which gives 0 instead of a division by zero.
    return byte_Rate() == 0 ? 0 : int(length_Of(*this));
}

WavHeader::Result WavHeader::read(const QString &path, WavHeader &header)
{
    if (path.isEmpty())
        return Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable;

    QByteArray id;
    quint32 size = 0;
    // The four bytes after the RIFF size are skipped without comparing them.
    if (!read_Chunk_Head(file, id, size) || id != "RIFF" || file.read(4).size() != 4)
        return NotRiff;

    // Chunks may come in any order; "fmt " has to come before "data".
    WavHeader found;
    bool have_Fmt = false;
    while (read_Chunk_Head(file, id, size)) {
        if (id == "data") {
            if (!have_Fmt)
                return BadFormat;
            found.data_Pos = file.pos();
            found.data_Size = size;
            // A length beyond an int of ms is refused here, so the int cast in length_Ms cannot
            // overflow.
            if (found.data_Pos + qint64(size) > file.size() || length_Of(found) > std::numeric_limits<int>::max())
                return BadFormat;
            header = found;
            return Ok;
        }
        if (id == "fmt ") {
            // The size is checked against the bytes left before reading, so a bad size cannot ask
            // for more than the file holds.
            if (size > quint32(file.size() - file.pos()))
                return BadFormat;
            const QByteArray fmt = file.read(size);
            if (!parse_Fmt(fmt, found))
                return BadFormat;
            have_Fmt = true;
            // Skips the pad byte after an odd fmt chunk, as skip_Chunk does for other chunks.
            if ((size & 1) && !file.seek(file.pos() + 1))
                return BadFormat;
        } else if (!skip_Chunk(file, size)) {
            return BadFormat;
        }
    }
    // The chunks ran out before any "data" chunk.
    return BadFormat;
}
