/*
 * Opens and reads files from outside through one descriptor path. The descriptor-level open
 * refuses anything that is not a regular file within a size bound. The QFile overload hands that
 * descriptor to a QFile, and read_outside_file reads it whole in pieces that a stop callback can
 * cut short. same_open_file compares two open files by device and inode number.
 */
#include "files/outside_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int open_outside_file(const QString &path, qint64 size_max, qint64 *size, QString *why, bool *missing,
                      OutsideLinks links)
{
    if (missing)
        *missing = false;
    // O_NONBLOCK keeps a FIFO from holding the open. O_NOFOLLOW makes a link in the last name
    // component fail with ELOOP.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == OutsideLinks::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        if (missing)
            *missing = errno == ENOENT || errno == ENOTDIR;
        *why = errno == ELOOP && links == OutsideLinks::Refuse
                   ? QStringLiteral("a link, not a file")
                   : QStringLiteral("not opened: ") + QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    struct stat status {};
    // Measured on the descriptor, so the file checked is the file read, even if the name is
    // swapped afterwards.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        *why = QStringLiteral("no regular file");
        return -1;
    }
    if (status.st_size > size_max) {
        ::close(fd);
        *why = QStringLiteral("%1 bytes, above %2").arg(status.st_size).arg(size_max);
        return -1;
    }
    *size = status.st_size;
    return fd;
}

OutsideFile open_outside_file(const QString &path, qint64 size_max, QFile *file, QString *why)
{
    qint64 size = 0;
    bool missing = false;
    const int fd = open_outside_file(path, size_max, &size, why, &missing);
    if (fd < 0)
        return missing ? OutsideFile::Missing : OutsideFile::Refused;
    // With AutoCloseHandle the QFile closes the descriptor; when the open fails, it is closed
    // here.
    if (file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return OutsideFile::Read;
    ::close(fd);
    *why = file->errorString();
    return OutsideFile::Refused;
}

bool same_open_file(const QFile &one, const QFile &other)
{
    struct stat first {}, second {};
    return ::fstat(one.handle(), &first) == 0 && ::fstat(other.handle(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

OutsideFile read_outside_file(const QString &path, qint64 size_max, QByteArray *bytes, QString *why,
                              const std::function<bool()> &stopped, OutsideLinks links)
{
    qint64 size = 0;
    bool missing = false;
    const int fd = open_outside_file(path, size_max, &size, why, &missing, links);
    if (fd < 0)
        return missing ? OutsideFile::Missing : OutsideFile::Refused;
    constexpr qint64 piece = qint64(1) << 20;
    bytes->resize(int(size));
    qint64 done = 0;
    // Reads at most 1 MiB per call and retries on EINTR. A 0 return means the file shrank, and the
    // loop ends short.
    while (done < size && !(stopped && stopped())) {
        const ssize_t got = ::read(fd, bytes->data() + done, size_t(std::min(piece, size - done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    ::close(fd);
    // Bytes are cleared so a caller never sees part of a file. A file that grew after it was
    // measured is read only to its measured size.
    if (done != size) {
        bytes->clear();
        *why = stopped && stopped() ? QStringLiteral("reading stopped")
                                    : QStringLiteral("not read whole: %1 of %2 bytes").arg(done).arg(size);
        return OutsideFile::Refused;
    }
    return OutsideFile::Read;
}
