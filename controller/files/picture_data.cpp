#include "files/picture_data.h"

#include "app/loopjobs.h"

#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace {

constexpr qint64 kPiece = 64 * 1024;

// The bytes of a device from its start, read in pieces; the device is left where it was. A walk
// whose job is told to stop meets the end of the bytes.
class ByteWalk
{
public:
    explicit ByteWalk(QIODevice *device) : device(device), resume(device->pos()) { device->seek(0); }
    ~ByteWalk() { device->seek(resume); }
    ByteWalk(const ByteWalk &) = delete;
    ByteWalk &operator=(const ByteWalk &) = delete;

    /** The next byte, or -1 at the end. */
    int next()
    {
        if (at == piece.size()) {
            piece = job_stop_requested() ? QByteArray() : device->read(kPiece);
            at = 0;
            if (piece.isEmpty())
                return -1;
        }
        return quint8(piece.at(at++));
    }

    /** The next count bytes, fewer at the end. */
    QByteArray read(qint64 count)
    {
        const int inPiece = int(std::min<qint64>(count, piece.size() - at));
        QByteArray bytes = piece.mid(at, inPiece);
        at += inPiece;
        if (count > inPiece)
            bytes += device->read(count - inPiece);
        return bytes;
    }

    /** The bytes after those walked. */
    qint64 left() const { return device->size() - device->pos() + (piece.size() - at); }

    void skip(qint64 count)
    {
        const int inPiece = int(std::min<qint64>(count, piece.size() - at));
        at += inPiece;
        if (count > inPiece)
            device->skip(count - inPiece);
    }

private:
    QIODevice *device;
    const qint64 resume;
    QByteArray piece;
    int at = 0;
};

// A zlib stream inflated piece by piece and counted, its output thrown away.
class InflateCount
{
public:
    InflateCount() : scratch(int(kPiece), Qt::Uninitialized) { open = inflateInit(&stream) == Z_OK; }
    ~InflateCount() { inflateEnd(&stream); }
    InflateCount(const InflateCount &) = delete;
    InflateCount &operator=(const InflateCount &) = delete;

    /** Inflates the next length bytes of bytes; false as soon as more than budget bytes came out
     *  in all. What follows the stream's end, or data a decoder cannot inflate, is read over. */
    bool inflate(ByteWalk &bytes, qint64 length, qint64 budget)
    {
        while (length > 0) {
            if (!open) {
                bytes.skip(length);
                return true;
            }
            const QByteArray in = bytes.read(std::min(length, kPiece));
            if (in.isEmpty())
                return true;
            length -= in.size();
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
            stream.avail_in = uInt(in.size());
            while (open && stream.avail_in > 0) {
                stream.next_out = reinterpret_cast<Bytef *>(scratch.data());
                stream.avail_out = uInt(scratch.size());
                if (job_stop_requested())
                    return true;
                const int status = ::inflate(&stream, Z_NO_FLUSH);
                inflated += scratch.size() - qint64(stream.avail_out);
                if (inflated > budget)
                    return false;
                open = status == Z_OK;
            }
        }
        return true;
    }

    qint64 total() const { return inflated; }

private:
    z_stream stream{};
    QByteArray scratch;
    qint64 inflated = 0;
    bool open = false;
};

// PNG

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

struct PngHeader
{
    quint32 width = 0;
    quint32 height = 0;
    int bitsPerPixel = 0;
    bool interlaced = false;
};

// A chunk's length and kind; false at the end of the data.
bool next_chunk(ByteWalk &bytes, qint64 *length, QByteArray *kind)
{
    const QByteArray head = bytes.read(8);
    if (head.size() < 8)
        return false;
    *length = qFromBigEndian<quint32>(head.constData());
    *kind = head.mid(4);
    return true;
}

// The samples a pixel of a colour type holds, and the depths that type takes.
int png_bits_per_pixel(int colourType, int depth)
{
    const auto depthIn = [depth](std::initializer_list<int> depths) {
        return std::find(depths.begin(), depths.end(), depth) != depths.end();
    };
    switch (colourType) {
    case 0: return depthIn({1, 2, 4, 8, 16}) ? depth : 0;       // grey
    case 3: return depthIn({1, 2, 4, 8}) ? depth : 0;           // palette
    case 2: return depthIn({8, 16}) ? 3 * depth : 0;            // RGB
    case 4: return depthIn({8, 16}) ? 2 * depth : 0;            // grey and alpha
    case 6: return depthIn({8, 16}) ? 4 * depth : 0;            // RGBA
    default: return 0;
    }
}

// The signature and the header chunk, which comes first.
std::optional<PngHeader> png_header(ByteWalk &bytes)
{
    qint64 length = 0;
    QByteArray kind;
    if (bytes.read(8) != kPngSignature || !next_chunk(bytes, &length, &kind) || kind != "IHDR" || length != 13)
        return {};
    const QByteArray fields = bytes.read(13);
    bytes.skip(4);   // its check sum
    if (fields.size() < 13)
        return {};
    PngHeader header;
    header.width = qFromBigEndian<quint32>(fields.constData());
    header.height = qFromBigEndian<quint32>(fields.constData() + 4);
    header.bitsPerPixel = png_bits_per_pixel(quint8(fields.at(9)), quint8(fields.at(8)));
    header.interlaced = fields.at(12) == 1;
    const quint32 largest = 0x7FFFFFFF;
    if (header.width == 0 || header.width > largest || header.height == 0 || header.height > largest
        || header.bitsPerPixel == 0 || fields.at(10) != 0 || fields.at(11) != 0 || quint8(fields.at(12)) > 1)
        return {};
    return header;
}

// The bytes of width x height pixels as filtered rows: a filter byte, then the packed pixels.
qint64 png_rows_bytes(qint64 width, qint64 height, int bitsPerPixel)
{
    if (width == 0 || height == 0)
        return 0;
    const qint64 row = 1 + (width * bitsPerPixel + 7) / 8;
    return height > std::numeric_limits<qint64>::max() / row ? std::numeric_limits<qint64>::max() : height * row;
}

// The bytes the image data inflate to: one set of rows, or one for each of Adam7's seven passes.
qint64 png_data_bytes(const PngHeader &header)
{
    if (!header.interlaced)
        return png_rows_bytes(header.width, header.height, header.bitsPerPixel);
    struct Pass { int x0, y0, dx, dy; };
    static constexpr std::array<Pass, 7> passes{{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    qint64 bytes = 0;
    for (const Pass &pass : passes) {
        const qint64 width = (qint64(header.width) - pass.x0 + pass.dx - 1) / pass.dx;
        const qint64 height = (qint64(header.height) - pass.y0 + pass.dy - 1) / pass.dy;
        bytes = std::min(std::numeric_limits<qint64>::max() / 2, bytes + png_rows_bytes(width, height, header.bitsPerPixel));
    }
    return bytes;
}

// Reads over a chunk's text up to and with its zero byte, within what is left of the chunk.
void skip_text(ByteWalk &bytes, qint64 *left)
{
    for (int byte = 1; byte > 0 && *left > 0; --*left)
        byte = bytes.next();
}

// Reads over the fields of a chunk that come before its compressed text (zTXt: keyword and method;
// iTXt: keyword, flag, method, language and translated keyword; iCCP: name and method); false when
// the chunk holds no compressed text.
bool skip_to_compressed_text(ByteWalk &bytes, const QByteArray &kind, qint64 *left)
{
    if (kind != "zTXt" && kind != "iCCP" && kind != "iTXt")
        return false;
    skip_text(bytes, left);
    bool compressed = true;
    if (kind == "iTXt" && *left > 0) {
        compressed = bytes.next() == 1;
        --*left;
    }
    if (*left > 0) {
        bytes.next();   // the method, deflate
        --*left;
    }
    if (kind == "iTXt") {
        skip_text(bytes, left);
        skip_text(bytes, left);
    }
    return compressed;
}

// LZW, as GIF uses it: only the length of what each code stands for is kept.
class LzwCount
{
public:
    enum Result { Going, Ended, Beyond, Damaged };

    LzwCount(int minimumBits, qint64 pixels)
        : clear(1 << minimumBits), minimumBits(minimumBits), pixelsMax(pixels)
    {
        std::fill(lengths.begin(), lengths.begin() + clear, quint16(1));
        reset();
    }

    Result feed(quint8 byte)
    {
        bits |= quint32(byte) << bitCount;
        bitCount += 8;
        while (bitCount >= width) {
            const int code = int(bits & ((1u << width) - 1));
            bits >>= width;
            bitCount -= width;
            const Result result = take(code);
            if (result != Going)
                return result;
        }
        return Going;
    }

private:
    void reset()
    {
        next = clear + 2;
        width = minimumBits + 1;
        previous = -1;
    }

    Result take(int code)
    {
        if (code == clear) {
            reset();
            return Going;
        }
        if (code == clear + 1)
            return Ended;
        // The first code after a clear stands for one pixel; later ones for a code already made, or
        // for the one being made (the previous code and its own first pixel). Encoders make nothing
        // else.
        if (previous < 0 ? code > clear : code > next)
            return Damaged;
        pixels += previous < 0 ? 1 : code < next ? lengths.at(code) : lengths.at(previous) + 1;
        if (pixels > pixelsMax)
            return Beyond;
        if (previous >= 0 && next < kCodes) {
            lengths.at(next) = quint16(lengths.at(previous) + 1);
            if (++next == 1 << width && width < kBitsMax)
                ++width;
        }
        previous = code;
        return Going;
    }

    static constexpr int kBitsMax = 12;
    static constexpr int kCodes = 1 << kBitsMax;
    const int clear;
    const int minimumBits;
    const qint64 pixelsMax;
    std::array<quint16, kCodes> lengths{};
    qint64 pixels = 0;
    quint32 bits = 0;
    int bitCount = 0;
    int next = 0;
    int width = 0;
    int previous = -1;
};

int little_endian16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

void skip_colour_table(ByteWalk &bytes, int flags)
{
    if (flags & 0x80)
        bytes.skip(3 << ((flags & 7) + 1));
}

// The data sub-blocks of a block, up to the empty one that ends them; each piece goes to take.
template <typename Take>
void read_sub_blocks(ByteWalk &bytes, Take take)
{
    for (int size = bytes.next(); size > 0; size = bytes.next())
        take(bytes.read(size));
}

// Why a frame of width x height pixels, its code size next in bytes, may not be decoded.
QString gif_frame_refusal(ByteWalk &bytes, int width, int height)
{
    const int minimumBits = bytes.next();
    const QString damaged = QStringLiteral("a frame's data damaged");
    if (minimumBits < 1 || minimumBits > 11)
        return minimumBits < 0 ? QString() : damaged;
    LzwCount codes(minimumBits, qint64(width) * height);
    LzwCount::Result result = LzwCount::Going;
    read_sub_blocks(bytes, [&](const QByteArray &block) {
        for (int i = 0; i < block.size() && result == LzwCount::Going; ++i)
            result = codes.feed(quint8(block.at(i)));
    });
    if (result == LzwCount::Beyond)
        return QStringLiteral("a frame's data decoding beyond its %1 x %2 pixels").arg(width).arg(height);
    return result == LzwCount::Damaged ? damaged : QString();
}

// JPEG

// The next marker's code: 0xFF, any fill bytes 0xFF, then a code other than 0x00 (a stuffed 0xFF
// of coded data) and the restart markers 0xD0-0xD7 that coded data holds; -1 at the end.
int next_jpeg_marker(ByteWalk &bytes)
{
    for (int byte = bytes.next(); byte >= 0; byte = bytes.next()) {
        if (byte != 0xFF)
            continue;
        int code = bytes.next();
        while (code == 0xFF)
            code = bytes.next();
        if (code != 0x00 && !(code >= 0xD0 && code <= 0xD7))
            return code;
    }
    return -1;
}

} // namespace

QSize png_size(QIODevice *device)
{
    ByteWalk bytes(device);
    const std::optional<PngHeader> header = png_header(bytes);
    return header ? QSize(int(header->width), int(header->height)) : QSize();
}

QString png_data_refusal(QIODevice *device, qint64 textBytesMax)
{
    ByteWalk bytes(device);
    const std::optional<PngHeader> header = png_header(bytes);
    if (!header)
        return {};
    const qint64 dataBytes = png_data_bytes(*header);
    InflateCount data;
    qint64 textBytes = 0;
    qint64 length = 0;
    QByteArray kind;
    // To the end chunk, as the decoder reads them: it inflates the texts after the data too.
    while (next_chunk(bytes, &length, &kind) && kind != "IEND") {
        // The decoder takes room for a chunk as its length says, before it reads it.
        if (length + 4 > bytes.left())
            return QStringLiteral("a chunk of %1 bytes past the end of its data").arg(length);
        if (kind == "IDAT") {
            if (!data.inflate(bytes, length, dataBytes))
                return QStringLiteral("data inflating beyond the %1 bytes of its %2 x %3 pixels")
                    .arg(dataBytes).arg(header->width).arg(header->height);
        } else if (skip_to_compressed_text(bytes, kind, &length)) {
            InflateCount text;
            if (!text.inflate(bytes, length, textBytesMax - textBytes))
                return QStringLiteral("compressed texts inflating beyond %1 bytes").arg(textBytesMax);
            textBytes += text.total();
        } else {
            bytes.skip(length);
        }
        bytes.skip(4);   // the chunk's check sum
    }
    return {};
}

QSize gif_size(QIODevice *device)
{
    ByteWalk bytes(device);
    const QByteArray screen = bytes.read(13);
    if (screen.size() < 13 || !(screen.startsWith("GIF87a") || screen.startsWith("GIF89a")))
        return {};
    return QSize(little_endian16(screen, 6), little_endian16(screen, 8));
}

QString gif_data_refusal(QIODevice *device, const QSize &bound)
{
    ByteWalk bytes(device);
    const QByteArray screen = bytes.read(13);
    if (screen.size() < 13)
        return {};
    skip_colour_table(bytes, quint8(screen.at(10)));
    const qint64 framePixelsMax = GIF_BOUNDS_OF_FRAMES_MAX * qint64(bound.width()) * bound.height();
    int frames = 0;
    qint64 framePixels = 0;
    // Every frame, though a picture shows its first: what an animation holds is decoded alike.
    for (;;) {
        const int block = bytes.next();
        if (block == 0x21) {   // an extension: its label, then its data
            bytes.next();
            read_sub_blocks(bytes, [](const QByteArray &) {});
        } else if (block == 0x2C) {   // a frame: place, size, flags
            const QByteArray frame = bytes.read(9);
            if (frame.size() < 9)
                return {};
            const int width = little_endian16(frame, 4);
            const int height = little_endian16(frame, 6);
            if (width > bound.width() || height > bound.height())
                return QStringLiteral("a frame of %1 x %2 pixels, above %3 x %4")
                    .arg(width).arg(height).arg(bound.width()).arg(bound.height());
            if (++frames > GIF_FRAMES_MAX)
                return QStringLiteral("more than %1 frames").arg(GIF_FRAMES_MAX);
            framePixels += qint64(width) * height;
            if (framePixels > framePixelsMax)
                return QStringLiteral("frames of more than %1 pixels together").arg(framePixelsMax);
            skip_colour_table(bytes, quint8(frame.at(8)));
            const QString why = gif_frame_refusal(bytes, width, height);
            if (!why.isEmpty())
                return why;
        } else {   // the trailer, the end of the data, or a byte the decoder stops at
            return {};
        }
    }
}

// A progressive decoder goes over the whole picture once per scan, so their number, not the
// file's size, is what its decoding costs: one scan repeated 20,000 times is 242 KB.
int jpeg_scans(QIODevice *device, int limit)
{
    ByteWalk bytes(device);
    int scans = 0;
    for (int code = next_jpeg_marker(bytes); code >= 0 && code != 0xD9; code = next_jpeg_marker(bytes)) {
        if (code == 0xD8 || code == 0x01)   // start of image, TEM: no segment
            continue;
        const int high = bytes.next();
        const int low = bytes.next();
        if (low < 0 || (high << 8 | low) < 2)
            break;
        if (code == 0xDA && ++scans > limit)
            break;
        bytes.skip((high << 8 | low) - 2);
    }
    return scans;
}
