#pragma once
// The show's music file as the jobs beside the loop read it, ahead of the audio feed.

#include <QByteArray>
#include <QtGlobal>

#include <memory>

class QFile;

/** How far ahead of the feed the music is read: a read asks for this much, and the next is asked
 *  once less than half of it is left. */
constexpr int kMusicAheadMs = 2000;

/** Bytes of kMusicAheadMs of music of byte_rate bytes a second, on whole frames; 0 for none. */
int music_ahead_bytes(int byte_rate, int frame_bytes);

/** A handle of its own on the music file the loader checked, and where its samples start. The
 *  jobs of one key read it one at a time. */
class MusicFile
{
public:
    /** A handle on file, whose samples start at byte samples_start; null when none could be had. */
    static std::shared_ptr<const MusicFile> keep(const QFile &file, qint64 samples_start);
    ~MusicFile();
    Q_DISABLE_COPY(MusicFile)

    /** Bytes of samples the file held when it was kept. */
    qint64 length() const { return samples; }
    /** Up to length bytes of the samples from byte from; fewer at the file's end, none when they
     *  cannot be read (logged). */
    QByteArray read(qint64 from, int length) const;

private:
    MusicFile(int fd, qint64 samples_start, qint64 samples);

    int fd;
    qint64 samples_start;
    qint64 samples;
};
