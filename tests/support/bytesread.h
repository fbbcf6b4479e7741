#pragma once
// What the read calls of this process, or of the calling thread, have returned so far.

#include <QFile>
#include <QRegularExpression>
#include <QString>

/** Bytes read so far as the io file at path counts them; -1 when it cannot be read. */
inline qint64 bytes_read_as_counted_in(const QString &path)
{
    QFile io(path);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch read = QRegularExpression(QStringLiteral("rchar: (\\d+)")).match(QString::fromLatin1(io.readAll()));
    return read.hasMatch() ? read.captured(1).toLongLong() : -1;
}

inline qint64 bytes_read_by_this_process()
{
    return bytes_read_as_counted_in(QStringLiteral("/proc/self/io"));
}

/** Counts the read of the count itself too: compare two spans that each take one. */
inline qint64 bytes_read_by_this_thread()
{
    return bytes_read_as_counted_in(QStringLiteral("/proc/thread-self/io"));
}
