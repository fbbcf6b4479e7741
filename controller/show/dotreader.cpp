/*
 * Reads and checks the header of a download file and its per-slot records. A four-byte key comes
 * from the first four header bytes. Every byte from GROUP_SIZE on is XORed with the key byte at
 * its file offset modulo GROUP_SIZE, and multibyte values are big-endian. check_dot_file checks a
 * file from outside, and dot_take_header copies checked values into the show globals.
 * DotSlotReader maps a slot through the index table to its record, and ShowSlotsFile owns a
 * descriptor and reads blocks of kBlockSlots slots through a DotSlotReader.
 */
#include "show/dotreader.h"

#include "dotformat.h"
#include "files/outside_file.h"
#include "files/save_whole_file.h"
#include "hw/logline.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace {

constexpr qint64 kMaxSlots = 3600000;
// A file's fire bytes per slot may not exceed the size of data_fire_last.
constexpr int kMaxFireBytes = int(sizeof data_fire_last);

// For example, bytes {0x01, 0x02} with size 2 give 258. size must be at most 4.
quint32 big_endian(const u8 *bytes, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// A read that goes on where the last one ended does not seek: a seek drops the file's read buffer.
bool read_at(QFile &file, qint64 offset, u8 *buffer, int length)
{
    if (file.pos() != offset && !file.seek(offset))
        return false;
    return file.read(reinterpret_cast<char *>(buffer), length) == length;
}

} // namespace

// Key byte i is header byte i XORed with byte i of SCRAMBLE_CONSTANT, counting from the low byte.
void dot_key_from(const u8 *head, u8 *key)
{
    for (int i = 0; i < 4; ++i)
        key[i] = u8(head[i] ^ ((dotformat::SCRAMBLE_CONSTANT >> (8 * i)) & 0xFF));
}

// start is the file offset of buffer[0], so any piece can be descrambled on its own. Bytes at
// offsets below GROUP_SIZE are left as they are.
void dot_xor_bytes(u8 *buffer, int length, qint64 start, const u8 *key)
{
    for (int i = 0; i < length; ++i) {
        const qint64 position = start + i;
        if (position >= dotformat::GROUP_SIZE)
            buffer[i] ^= key[position % dotformat::GROUP_SIZE];
    }
}

// header must already be descrambled. fire_col is MASK_SIZE bytes per module, and the 8-byte time
// stamp is read as a signed value.
DotHeaderValues dot_header_values(const u8 *header)
{
    using namespace dotformat;
    DotHeaderValues values;
    values.marker_ok = header[MARKER_POS] == MARKER_0 && header[MARKER_POS + 1] == MARKER_1;
    values.row = big_endian(header + SLOT_COUNT_POS, 4);
    values.dmx_col = int(big_endian(header + CHANNEL_COUNT_POS, 2));
    values.ratio = int(big_endian(header + SLOT_MS_POS, 2));
    values.fire_col = MASK_SIZE * header[MODULE_COUNT_POS];
    values.wav_delay = big_endian(header + MUSIC_OFFSET_POS, 4);
    values.version = header[VERSION_POS];
    quint64 sec = 0;
    for (int i = 0; i < 8; ++i)
        sec = (sec << 8) | header[TIME_STAMP_POS + i];
    values.sec = qint64(sec);
    return values;
}

bool dot_header_playable(const DotHeaderValues &values)
{
    // This requires at least one column, slots no shorter than SLOT_MS, and a show length of row ×
    // ratio within the longest show.
    return values.row >= 1 && values.row <= kMaxSlots && values.dmx_col <= dotformat::MAX_CHANNELS
           && values.fire_col <= kMaxFireBytes && values.dmx_col + values.fire_col > 0
           && values.ratio >= dotformat::SLOT_MS && values.row * values.ratio <= kLongestShowMs
           && values.wav_delay <= kLongestShowMs;
}

QString dot_time_stamp_text(qint64 sec)
{
    // Years 1 to 9999: seconds and milliseconds of them fit 64 bits with room to spare.
    constexpr qint64 kFirstSecond = -62135596800LL;
    constexpr qint64 kLastSecond = 253402300799LL;
    if (sec < kFirstSecond || sec > kLastSecond) {
        LogLine() << "dot file time stamp out of range:" << sec;
        return QString();
    }
    // A stamp outside that range gives an empty text and a log line.
    return QDateTime::fromMSecsSinceEpoch(sec * 1000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool check_dot_file(const QString &path)
{
    QFile file;
    QString why;
    if (open_outside_file(path, OUTSIDE_COPY_MAX, &file, &why) != OutsideFile::Read) {
        LogLine() << "can't find" << path << why;
        return false;
    }
    LogLine() << "file length" << file.size();
    u8 header[dotformat::HEADER_SIZE];
    // Only the header is needed, so the file is closed right after reading it.
    const bool complete = file.read(reinterpret_cast<char *>(header), sizeof header) == sizeof header;
    file.close();
    if (!complete) {
        LogLine() << "File start not 0x55 and 0xAA!";
        return false;
    }
    u8 key[4];
    dot_key_from(header, key);
    // The first four bytes are what the key comes from, so they are left as read.
    dot_xor_bytes(header + 4, dotformat::HEADER_SIZE - 4, 4, key);
    const DotHeaderValues values = dot_header_values(header);
    // The checks run in this order: marker, playable values, version. The first that fails logs
    // and returns false.
    if (!values.marker_ok) {
        LogLine() << "File start not 0x55 and 0xAA!";
        return false;
    }
    if (!dot_header_playable(values)) {
        LogLine() << "Dot row col error!";
        return false;
    }
    if (values.version != dotformat::VERSION) {
        LogLine() << "Version not 0x02!";
        return false;
    }
    return true;
}

void dot_take_header(const DotHeaderValues &values)
{
    dot_row = int(values.row);
    dot_dmx_col = values.dmx_col;
    dot_ratio = values.ratio;
    dot_fire_col = values.fire_col;
    // The music delay is rounded down to a whole multiple of SLOT_MS.
    dot_wav_delay = int(values.wav_delay - values.wav_delay % dotformat::SLOT_MS);
    dot_version = values.version;
    dot_sec = values.sec;
    dot_len_max = dot_row * dot_ratio;
}

void dot_forget_show()
{
    // dot_version and dot_sec are kept.
    dot_row = 0;
    dot_dmx_col = 0;
    dot_fire_col = 0;
    dot_ratio = 0;
    dot_len_max = 0;
    dot_wav_delay = 0;
}

bool dot_read_rest_values(QFile &file, const u8 *key, int dmx_col, u8 *rest)
{
    // These dmx_col values follow the header directly.
    if (!read_at(file, dotformat::HEADER_SIZE, rest, dmx_col))
        return false;
    dot_xor_bytes(rest, dmx_col, dotformat::HEADER_SIZE, key);
    return true;
}

DotSlotReader::DotSlotReader(QFile &records, QFile &index, const u8 *key, qint64 slot_count, int dmx_col,
                             int fire_col)
    : records(records), index(index), key(key), slot_count(slot_count), dmx_col(dmx_col), fire_col(fire_col)
{
}

qint64 DotSlotReader::records_start() const
{
    // The index starts at index_Pos(dmx_col) with one entry per slot, and the records follow it.
    return dotformat::index_Pos(dmx_col) + qint64(dotformat::INDEX_ENTRY_SIZE) * slot_count;
}

quint32 DotSlotReader::index_entry(int slot, u8 *raw)
{
    const qint64 offset = dotformat::index_Pos(dmx_col) + qint64(dotformat::INDEX_ENTRY_SIZE) * slot;
    // A failed read gives entry 0, which record() reads as an empty slot.
    if (!read_at(index, offset, raw, dotformat::INDEX_ENTRY_SIZE))
        return 0;
    dot_xor_bytes(raw, dotformat::INDEX_ENTRY_SIZE, offset, key);
    return big_endian(raw, dotformat::INDEX_ENTRY_SIZE);
}

bool DotSlotReader::record(quint32 entry, u8 *line)
{
    const int length = dmx_col + fire_col;
    // Zeroing first makes an empty slot (entry 0) read as all zero, and leaves zeros after a
    // failure.
    std::memset(line, 0, size_t(length));
    if (entry == 0)
        return true;
    // A record must lie after the index and end within the file.
    if (entry < records_start() || entry + qint64(length) > records.size()) {
        LogLine() << "Dot file not complete: record at" << entry << "outside the file";
        return false;
    }
    if (!read_at(records, entry, line, length)) {
        LogLine() << "bug" << entry << length;
        std::memset(line, 0, size_t(length));
        return false;
    }
    dot_xor_bytes(line, length, entry, key);
    return true;
}

ShowSlotsFile::ShowSlotsFile(int fd, const u8 *key, const DotHeaderValues &values)
    : fd(fd), slot_count(values.row), dmx_col(values.dmx_col), fire_col(values.fire_col)
{
    // The four key bytes are copied, so the object keeps no pointer to the caller's key.
    std::copy(key, key + 4, this->key);
}

ShowSlotsFile::~ShowSlotsFile()
{
    // The descriptor belongs to this object and is closed with it.
    if (fd >= 0)
        ::close(fd);
}

ShowBlock ShowSlotsFile::read_block(int block) const
{
    ShowBlock read;
    read.block = block;
    QFile file;
    // DontCloseHandle leaves the descriptor open when this QFile goes away.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        LogLine() << "can't read the show's slots:" << file.errorString();
        return read;
    }
    // One handle for index and records: the reader seeks between them.
    DotSlotReader reader(file, file, key, slot_count, dmx_col, fire_col);
    u8 raw[dotformat::INDEX_ENTRY_SIZE];
    const int first = block * kBlockSlots;
    // The last block may be partial. Lines past slot_count keep ShowBlock's defaults.
    for (int line = 0; line < kBlockSlots && first + line < slot_count; ++line)
        reader.record(reader.index_entry(first + line, raw), read.lines[line]);
    // The fire bytes of the slot just before the block give a block its starting state. Block 0
    // keeps the default fires_before.
    if (first > 0) {
        u8 before[1024];
        reader.record(reader.index_entry(first - 1, raw), before);
        std::copy(before + dmx_col, before + dmx_col + fire_col, read.fires_before);
    }
    return read;
}
