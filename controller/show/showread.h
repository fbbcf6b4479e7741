#pragma once
// A show project's files read beside the main loop: the music's header and first samples, the
// download file's header and its pass over every slot (the channel map, the position bar, the
// fires), and the cue list of its CSV twin, checked against the download file. Nothing of the loaded show is touched; the loop
// takes the result into the show's globals in a pass of its own.

#include "app/globals.h"
#include "app/loopjobs.h"
#include "show/dotreader.h"
#include "show/musicfile.h"
#include "show/wavheader.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class CueFires;
struct FireRise;
class QFile;

/** How reading a show's download file ended: loaded, missing, refused unread (no regular file, too
 *  large, or of a set cut while it was replaced), or refused for its start bytes, its header or a
 *  length that is not the whole file. */
enum class DownloadRead { Loaded, Missing, Refused, StartError, HeaderError, NotWhole };

/** What reading a show's files found. */
struct ShowRead
{
    QString name;                  ///< the project name; empty when the entry names no file

    bool music_opened = false;     ///< the ".wav" was there to read
    WavHeaderReading music;
    std::shared_ptr<const MusicFile> music_file;   ///< when the music is playable
    QByteArray music_start;        ///< its first samples

    DownloadRead download = DownloadRead::Missing;
    DotHeaderValues header;        ///< read when header.marker_ok
    QString time_stamp;            ///< the header's creation time as "File Ver" shows it
    u8 key[4] = {};
    u16 fire_map[256] = {};        ///< fire_dev_ch_used of the show
    u8 have[1000] = {};            ///< the position bar's event map
    u8 rest[512] = {};             ///< the DMX rest values
    std::shared_ptr<const ShowSlotsFile> slot_file;   ///< when loaded
    std::shared_ptr<const QVector<FireRise>> fire_rises;   ///< where each fire begins, in slot order, when loaded
    std::unique_ptr<ShowBlock> first_block;       ///< when loaded

    bool cues_read = false;        ///< the CSV twin was read into cues
    QList<autofire_cue> cues;
    std::shared_ptr<const CueFires> cue_fires;   ///< where the fires of cues begin, when read
    bool cues_match = true;        ///< false: the twin lists other fires than the download file
};

class DotFireSpans;

/** Reads the download file at path (a file from outside: only a regular file) into read (header,
 *  key, maps, handles) and its fires; stops early once stopped says so. */
DownloadRead read_download_file(const QString &path, ShowRead &read, DotFireSpans &fires,
                                const std::function<bool()> &stopped);

/** The job beside the loop that reads the selected show's files. */
inline const JobKey ShowLoadJob(QStringLiteral("show load"));

/**
 * Reads the files of project name in the show folder, opened together as one set (files/file_set.h),
 * each only as a regular file. A reading stopped early (stopped() said so) is of no use. many_rows is called once the cue list holds 2000 rows. Runs on a thread beside the
 * loop.
 */
std::unique_ptr<ShowRead> read_show_files(const QString &name, const std::function<bool()> &stopped,
                                          const std::function<void()> &many_rows);
