#pragma once
// files/: a file that a USB stick or a peer brings is read only when it is a regular file of a
// bounded size. It is opened without waiting (a FIFO or a device named like the file would hold
// the reader until something writes to it) and measured on the open descriptor, so that the file
// measured is the file read.

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

/** What opening or reading a file from outside came to. */
enum class OutsideFile {
    Read,      ///< a regular file within the bound, read whole
    Missing,   ///< no file of that name
    Refused,   ///< no regular file, larger than the bound, or not read whole
};

/** Opens path for reading when it is a regular file of at most size_max bytes: the descriptor
 *  (the caller closes it) and its size; -1 with why (the file not named in it; missing set when
 *  there is no such file) otherwise. */
int open_outside_file(const QString &path, qint64 size_max, qint64 *size, QString *why, bool *missing = nullptr);

/** open_outside_file into file (for reading; it closes the descriptor); false with why. */
bool open_outside_file(const QString &path, qint64 size_max, QFile *file, QString *why);

/** Reads path whole into bytes when it is a regular file of at most size_max bytes; why it was not
 *  read goes to why (the file not named in it). A piece at a time: a reading that stopped() ends
 *  (beside the loop, when its result is no longer wanted) is Refused. Logs nothing: it runs beside
 *  the loop. */
OutsideFile read_outside_file(const QString &path, qint64 size_max, QByteArray *bytes, QString *why,
                              const std::function<bool()> &stopped = {});
