#pragma once
// A whole file read or written at once: what a program wrote, or a file laid out for it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

/** The bytes of the file at path; unreadable when it cannot be read (absent, say). */
inline QByteArray file_bytes(const QString &path, const QByteArray &unreadable = QByteArray())
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : unreadable;
}

/** The bytes of the file at path, or "<missing>": a comparison then tells an absent file from an
 *  empty one. */
inline QByteArray file_bytes_or_missing(const QString &path)
{
    return file_bytes(path, QByteArrayLiteral("<missing>"));
}

/** Writes bytes as the whole file at path, its folder made first where it is missing; true when
 *  all of them were written. */
inline bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}
