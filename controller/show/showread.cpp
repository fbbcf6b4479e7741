/*
 * Reads one show's WAV, download and CSV files on a reading thread into a ShowRead. The three
 * files are opened together under a file-set hold, and the whole show is refused if that set was
 * cut. The download file is opened twice, for its records and for its index, and both handles must
 * be the same open file. Its header is unmasked with the key taken from it and then checked. Every
 * slot is then scanned once to build the fire map, the position bar and the fire spans, and to
 * prove that the records lie back to back and fill the file exactly.
 */
#include "show/showread.h"

#include "dotformat.h"
#include "files/file_set.h"
#include "files/outside_file.h"
#include "hw/dataroot.h"
#include "show/cuelist.h"
#include "show/dotfirespans.h"
#include "show/showfiles.h"
#include "hw/logline.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Slots between two looks at whether the reading was superseded.
constexpr int kSlotsBetweenStopChecks = 4096;

// The files of one show, opened together while no set of files is renamed in: all of one set.
struct OpenedShow
{
    QFile music;
    OutsideFile music_state = OutsideFile::Missing;
    QFile records;
    QFile index;
    OutsideFile download_state = OutsideFile::Missing;
    QFile cues;
    OutsideFile cues_state = OutsideFile::Missing;
    bool cut = false;   // its files were being replaced when the program was cut
};

// The download file at path opened twice, for its records and its index.
OutsideFile open_download_file(const QString &path, QFile &records, QFile &index)
{
    QString why;
    // An empty path is Missing without touching the file system. The index handle is opened only
    // after the records handle succeeded, and if it fails the whole file becomes Refused.
    OutsideFile opened = path.isEmpty() ? OutsideFile::Missing : open_outside_file(path, OUTSIDE_COPY_MAX, &records, &why);
    if (opened == OutsideFile::Read && open_outside_file(path, OUTSIDE_COPY_MAX, &index, &why) != OutsideFile::Read)
        opened = OutsideFile::Refused;
    // If the two handles are not the same open file, the file is refused with the reason that it
    // was replaced while it was opened.
    if (opened == OutsideFile::Read && !same_open_file(records, index)) {
        why = QStringLiteral("replaced while it was opened");
        opened = OutsideFile::Refused;
    }
    // Only Missing and Refused are logged; a successful open writes no line.
    if (opened == OutsideFile::Missing)
        LogLine() << "can't find" << path;
    else if (opened == OutsideFile::Refused)
        LogLine().noquote() << "download file refused:" << path << why;
    return opened;
}

OutsideFile open_show_file(const QString &path, QFile &file)
{
    QString why;
    const OutsideFile opened = open_outside_file(path, OUTSIDE_COPY_MAX, &file, &why);
    if (opened == OutsideFile::Refused)
        LogLine().noquote() << "show file refused:" << path << why;
    return opened;
}

void open_show_files(const QString &name, OpenedShow &files)
{
    // held lives until the function returns, so the cut check and all three opens happen while no
    // set can be renamed in.
    const FileSetsHeld held;
    files.cut = file_set_cut(korval_path(QStringLiteral("autofire")), name);
    files.music_state = open_show_file(show_file_path(name, QStringLiteral(".wav")), files.music);
    files.download_state = open_download_file(show_file_path(name, QStringLiteral(".dot2")), files.records, files.index);
    files.cues_state = open_show_file(show_file_path(name, QStringLiteral(".csv")), files.cues);
    // open_show_file logs only refusals, so a missing CSV is logged here, while a missing WAV is
    // not logged.
    if (files.cues_state == OutsideFile::Missing)
        LogLine() << "can't find" << show_file_path(name, QStringLiteral(".csv"));
}

void read_music(ShowRead &read, QFile &music)
{
    // This is set before the header is checked, so it stays true even when the music turns out
    // unplayable.
    read.music_opened = true;
    read.music = read_wav_header(music);
    if (!read.music.playable)
        return;
    // If the file cannot be kept, playable is cleared and music_start stays empty. The first read
    // covers music_ahead_bytes for a frame of channels × bits / 8 bytes, e.g. 2 × 16 / 8 = 4.
    read.music_file = MusicFile::keep(music, read.music.head_length);
    read.music.playable = read.music_file != nullptr;
    if (read.music_file)
        read.music_start = read.music_file->read(0, music_ahead_bytes(read.music.bitrate, read.music.channels * read.music.bits / 8));
}

// One pass over the slots for the channel map, the position bar and the fires; false when the file
// is not the whole file its header and index describe: each record where the one before it ends,
// then the padding to a multiple of 4 and nothing more.
bool scan_slots(ShowRead &read, DotSlotReader &reader, qint64 fileSize, DotFireSpans &fires,
                const std::function<bool()> &stopped)
{
    QElapsedTimer timer;
    timer.start();
    const int rows = int(read.header.row);
    const int dmxCol = read.header.dmx_col;
    const int fireCol = read.header.fire_col;
    // Slots are spread over the position bar's 1000 buckets. With 2500 rows, slotsPerBucket is
    // 2.5, so slot 7 falls in bucket 2, and the clamp keeps rounding at the top end inside bucket
    // 999.
    const float slotsPerBucket = float(rows) / 1000.0f;
    const int bucketCount = int(sizeof read.have);
    qint64 nextRecord = reader.records_start();
    u8 raw[dotformat::INDEX_ENTRY_SIZE];
    u8 line[1024];
    for (int slot = 0; slot < rows; ++slot) {
        // The stop flag is polled at slots 0, 4096, 8192 and so on. A superseded reading therefore
        // ends within 4096 slots, and its download counts as NotWhole.
        if (slot % kSlotsBetweenStopChecks == 0 && stopped())
            return false;
        const int bucket = std::min(bucketCount - 1, int(float(slot) / slotsPerBucket));
        const quint32 entry = reader.index_entry(slot, raw);
        // An entry of 0 takes no bytes of the file, so nextRecord does not move for it. Any other
        // entry must sit exactly where the previous record ended.
        if (entry != 0 && entry != nextRecord) {
            LogLine() << "Dot file not complete: the record of slot" << slot << "is at" << entry << "not at" << nextRecord;
            return false;
        }
        if (!reader.record(entry, line))
            return false;   // logged by the reader
        // Each stored record is dmxCol + fireCol bytes long; for example, 100 DMX and 32 fire
        // columns move nextRecord on by 132.
        if (entry != 0)
            nextRecord += dmxCol + fireCol;
        for (int c = 0; c < dmxCol; ++c) {
            if (line[c])
                read.have[bucket] = 1;
        }
        for (int k = 0; k < fireCol; ++k) {
            const u8 bits = line[dmxCol + k];
            if (!bits)
                continue;
            // Two fire columns make one module: an even column k gives channels 0–7 of module k/2,
            // the odd one channels 8–15. For example, k = 5 with bits 0x01 sets bit 8 of
            // fire_map[2].
            read.fire_map[k / 2] |= u16(bits << (8 * (k % 2)));
            read.have[bucket] = 1;
        }
        fires.take_slot(slot, line + dmxCol, fireCol);
    }
    fires.finish(rows);
    // The file must end at the last record rounded up to the padding. With the padding to a
    // multiple of 4, records ending at byte 1030 need a file of exactly 1032 bytes.
    const qint64 length = (nextRecord + dotformat::GROUP_SIZE - 1) / dotformat::GROUP_SIZE * dotformat::GROUP_SIZE;
    if (fileSize != length) {
        LogLine() << "Dot file not complete:" << fileSize << "bytes, its header and index describe" << length;
        return false;
    }
    // Logs the scan's duration in milliseconds.
    LogLine() << "qtime=" << timer.elapsed();
    return true;
}

} // namespace

namespace {

DownloadRead read_opened_download_file(QFile &records, QFile &index, const QString &path, ShowRead &read,
                                       DotFireSpans &fires, const std::function<bool()> &stopped)
{
    u8 header[dotformat::HEADER_SIZE] = {};
    if (records.read(reinterpret_cast<char *>(header), sizeof header) != qint64(sizeof header))
        return DownloadRead::StartError;
    // The key is taken from the raw header bytes, and only the bytes after the first four are
    // XORed with it before the values are parsed.
    dot_key_from(header, read.key);
    dot_xor_bytes(header + 4, dotformat::HEADER_SIZE - 4, 4, read.key);
    read.header = dot_header_values(header);
    // A header without its marker is a StartError. One whose values cannot play is a HeaderError,
    // and for that case time_stamp is already set.
    if (!read.header.marker_ok)
        return DownloadRead::StartError;
    read.time_stamp = dot_time_stamp_text(read.header.sec);
    if (!dot_header_playable(read.header))
        return DownloadRead::HeaderError;
    DotSlotReader reader(records, index, read.key, read.header.row, read.header.dmx_col, read.header.fire_col);
    // The records begin after the index, so a file shorter than that cannot even hold the index.
    if (records.size() < reader.records_start()) {
        LogLine() << "Dot file not complete:" << records.size() << "bytes, its index ends at" << reader.records_start();
        return DownloadRead::NotWhole;
    }
    if (!dot_read_rest_values(records, read.key, read.header.dmx_col, read.rest)) {
        LogLine() << "Dot file not complete: rest values";
        return DownloadRead::NotWhole;
    }
    if (!scan_slots(read, reader, records.size(), fires, stopped))
        return DownloadRead::NotWhole;
    // records is a local QFile closed when its owner goes out of scope, so a duplicated descriptor
    // is handed to ShowSlotsFile for the later block reads. A failed dup is reported as Missing.
    const int handle = ::dup(records.handle());
    if (handle < 0) {
        LogLine() << "can't keep a handle on" << path << strerror(errno);
        return DownloadRead::Missing;
    }
    read.slot_file = std::make_shared<const ShowSlotsFile>(handle, read.key, read.header);
    // Block 0 is read here, on the reading thread, so the loop can hold it on a rewind without
    // waiting for a block job.
    read.first_block = std::make_unique<ShowBlock>(read.slot_file->read_block(0));
    return DownloadRead::Loaded;
}

} // namespace

DownloadRead read_download_file(const QString &path, ShowRead &read, DotFireSpans &fires,
                                const std::function<bool()> &stopped)
{
    QFile records;
    QFile index;
    // Unlike read_show_files, this opens the file on its own, without the file-set hold or the cut
    // check.
    switch (open_download_file(path, records, index)) {
    case OutsideFile::Missing:
        return DownloadRead::Missing;
    case OutsideFile::Refused:
        return DownloadRead::Refused;
    case OutsideFile::Read:
        break;
    }
    return read_opened_download_file(records, index, path, read, fires, stopped);
}

std::unique_ptr<ShowRead> read_show_files(const QString &name, const std::function<bool()> &stopped,
                                          const std::function<void()> &many_rows)
{
    auto read = std::make_unique<ShowRead>();
    read->name = name;
    // An empty name returns at once, with nothing opened and download left Missing.
    if (name.isEmpty()) {
        LogLine() << "can't find a show without a name";
        return read;
    }
    OpenedShow files;
    open_show_files(name, files);
    // A cut set is refused before any file is read, so even a readable WAV leaves music_opened
    // false.
    if (files.cut) {
        // Half of it may be of the set that was renamed in: none of it is taken.
        LogLine() << "show" << name << "was cut while its files were replaced: not loaded";
        read->download = DownloadRead::Refused;
        return read;
    }
    if (files.music_state == OutsideFile::Read)
        read_music(*read, files.music);
    DotFireSpans fires;
    switch (files.download_state) {
    case OutsideFile::Missing:
        read->download = DownloadRead::Missing;
        break;
    case OutsideFile::Refused:
        read->download = DownloadRead::Refused;
        break;
    case OutsideFile::Read:
        read->download = read_opened_download_file(files.records, files.index,
                                                   show_file_path(name, QStringLiteral(".dot2")), *read, fires, stopped);
        break;
    }
    // fire_rises exist only for a Loaded download; a stopped or incomplete scan leaves them null.
    if (read->download == DownloadRead::Loaded)
        read->fire_rises = std::make_shared<const QVector<FireRise>>(fires.take_rises());
    read->cues_read = files.cues_state == OutsideFile::Read;
    if (read->cues_read) {
        read_autofire_cue_list(files.cues, read->cues, many_rows, stopped);
        // Without a valid header marker, the cue times are converted with SLOT_MS as the ratio.
        read->cue_fires = std::make_shared<const CueFires>(read->cues, read->header.marker_ok ? read->header.ratio : dotformat::SLOT_MS);
    }
    // The comparison needs both a full scan's fire spans and the cue list; if either is missing,
    // cues_match stays true.
    if (read->download == DownloadRead::Loaded && read->cues_read) {
        const QString difference = fires.difference(*read->cue_fires, read->header.ratio);
        if (!difference.isEmpty()) {
            LogLine().noquote() << "cue list and download file differ:" << difference;
            read->cues_match = false;
        }
    }
    return read;
}
