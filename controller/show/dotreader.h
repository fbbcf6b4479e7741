#pragma once
// Reading the download file (".dot2"): the descrambling key, the header and its checks, the slot
// records, and the loaded show's blocks of slots as the jobs beside the loop read them.

#include "app/globals.h"

#include <QString>

class QFile;

/** The longest show the player can step through: the clock, the music offset and the show
 *  length share an int of milliseconds. Times read from a show's files stay within it. */
constexpr qint64 kLongestShowMs = 0x7FFFFFFF / 2;

/** The header values of a download file, after descrambling. */
struct DotHeaderValues
{
    bool marker_ok = false;  ///< bytes 4-5 are 0x55 0xAA
    qint64 row = 0;          ///< slot count
    int dmx_col = 0;         ///< DMX channels per slot N
    int ratio = 0;           ///< slot length, ms
    int fire_col = 0;        ///< fire-mask bytes per slot, 2 x module count
    qint64 wav_delay = 0;    ///< music offset, ms
    u8 version = 0;
    qint64 sec = 0;          ///< creation time, the editor's local seconds
};

/** The four key bytes of a file whose first stored bytes are head. */
void dot_key_from(const u8 *head, u8 *key);
/** XORs length bytes read from file offset start with key (bytes 0-3 of the file stay as they are). */
void dot_xor_bytes(u8 *buffer, int length, qint64 start, const u8 *key);

/** The values of a descrambled 28-byte header. */
DotHeaderValues dot_header_values(const u8 *header);
/** True when the values describe a show the player can step through: 1 to 3,600,000 slots, N and
 *  the fire bytes within 512 and not both 0, a slot length of at least 40 ms, and a show length and
 *  music offset within kLongestShowMs. */
bool dot_header_playable(const DotHeaderValues &values);
/** The creation time sec as "yyyy-MM-dd hh:mm:ss" in local time; empty (and logged) for a time
 *  stamp no calendar holds. */
QString dot_time_stamp_text(qint64 sec);

/** True when path is a readable download file whose header passes the checks (version 2 included);
 *  it is read as a file from outside (only a regular file). */
bool check_dot_file(const QString &path);

/** Reads the slot index entries and slot records of one download file, descrambled with its key,
 *  through two handles on it: one for the index, one for the records, so that a pass over every
 *  slot reads both sequentially. */
class DotSlotReader
{
public:
    /** The handles stay the caller's; key is the file's four key bytes. */
    DotSlotReader(QFile &records, QFile &index, const u8 *key, qint64 slot_count, int dmx_col, int fire_col);

    /** Offset of the first slot record: after the header, the rest values and the index. */
    qint64 records_start() const;
    /** The index entry of slot, its descrambled bytes in raw (4 bytes); 0 for an empty slot or
     *  when it cannot be read. */
    quint32 index_entry(int slot, u8 *raw);
    /** Reads the record at file offset entry into line (N + F bytes); an empty slot (entry 0) gives
     *  zeros. False, and logged, when the record lies outside the file's record area or could not
     *  be read whole; line is then zeros. */
    bool record(quint32 entry, u8 *line);

private:
    QFile &records;
    QFile &index;
    const u8 *key;
    qint64 slot_count;
    int dmx_col;
    int fire_col;
};

/** Reads the N rest values of a download file into rest, descrambled with key; false on a short
 *  read. */
bool dot_read_rest_values(QFile &file, const u8 *key, int dmx_col, u8 *rest);

/** The slots a block holds: the player keeps two blocks and reads the next beside the loop. */
constexpr int kBlockSlots = 16;

/** One block of the loaded show's slots as a job beside the loop read it: its 16 slot lines (N DMX
 *  values, then the fire masks; zeros past the show's end) and the fire masks of the slot before
 *  its first (zeros before slot 0), which a start on its first slot needs. */
struct ShowBlock
{
    int block = -1;
    u8 fires_before[512] = {};
    u8 lines[kBlockSlots][1024] = {};
};

/** The loaded show's download file as the block jobs read it: a handle of its own on the very file
 *  the loader checked, its key and its dimensions. The jobs of one key read it one at a time. */
class ShowSlotsFile
{
public:
    /** Takes fd. */
    ShowSlotsFile(int fd, const u8 *key, const DotHeaderValues &values);
    ~ShowSlotsFile();
    Q_DISABLE_COPY(ShowSlotsFile)

    /** The slots of block; a record that cannot be read whole stays zeros, and is logged. */
    ShowBlock read_block(int block) const;

private:
    int fd;
    u8 key[4];
    qint64 slot_count;
    int dmx_col;
    int fire_col;
};

/** Takes values into the loaded show's globals (dot_row, dot_dmx_col, ... dot_len_max). */
void dot_take_header(const DotHeaderValues &values);
/** Forgets the loaded show: no slots, no channels; Play then refuses. */
void dot_forget_show();
