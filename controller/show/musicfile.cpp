/*
 * Keeps a descriptor of its own on the checked music file, so the jobs beside the loop read
 * samples by offset whatever the loader's QFile does later. music_ahead_bytes sizes each read.
 */
#include "show/musicfile.h"

#include "hw/logline.h"

#include <QFile>

#include <unistd.h>

int music_ahead_bytes(int byte_rate, int frame_bytes)
{
    if (byte_rate <= 0 || frame_bytes <= 0)
        return 0;
    const qint64 bytes = qint64(byte_rate) * kMusicAheadMs / 1000;
    // 176400 bytes a second with 4-byte frames gives 352800 bytes; the division rounds down to
    // whole frames.
    return int(bytes / frame_bytes * frame_bytes);
}

std::shared_ptr<const MusicFile> MusicFile::keep(const QFile &file, qint64 samples_start)
{
    // The duplicate is closed only by the destructor.
    const int fd = file.handle() >= 0 ? ::dup(file.handle()) : -1;
    if (fd < 0)
        return nullptr;
    return std::shared_ptr<const MusicFile>(new MusicFile(fd, samples_start, qMax<qint64>(0, file.size() - samples_start)));
}

MusicFile::MusicFile(int fd, qint64 samples_start, qint64 samples)
    : fd(fd), samples_start(samples_start), samples(samples)
{
}

MusicFile::~MusicFile()
{
    ::close(fd);
}

QByteArray MusicFile::read(qint64 from, int length) const
{
    QFile file;
    // DontCloseHandle leaves fd open for later reads; each read seeks anew from samples_start.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !file.seek(samples_start + from)) {
        LogLine() << "can't read the music at" << from << file.errorString();
        return {};
    }
    return file.read(length);
}
