#pragma once
// files/: every file from outside (what a USB stick or a peer brings, and the data root's shows,
// scenes, libraries, manual-fire scenes, lists and pictures) is opened here alone, and only when
// it is a regular file of a bounded size. It is opened without waiting (a FIFO or a device named
// like the file would hold the reader until something writes to it) and measured on the open
// descriptor, so that the file measured is the file read.

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

/** Largest show file (download file, music, cue list) and largest copy from outside, bytes. */
constexpr qint64 OUTSIDE_COPY_MAX = qint64(2) << 30;
/** Largest data file from outside (a device library, a scene file, a manual-fire scene, a file
 *  list), bytes. */
constexpr qint64 OUTSIDE_DATA_MAX = qint64(64) << 20;

/** What opening or reading a file from outside came to. */
enum class OutsideFile {
    Read,      ///< a regular file within the bound: opened, or read whole
    Missing,   ///< no file of that name
    Refused,   ///< no regular file, larger than the bound, a link where none is taken, or not read whole
};

/** Whether the file's own name may be a symbolic link (the folders above it always may). */
enum class OutsideLinks { Follow, Refuse };

/** Opens path for reading when it is a regular file of at most size_max bytes: the descriptor
 *  (the caller closes it) and its size; -1 with why (the file not named in it; missing set when
 *  there is no such file) otherwise. */
int open_outside_file(const QString &path, qint64 size_max, qint64 *size, QString *why, bool *missing = nullptr,
                      OutsideLinks links = OutsideLinks::Follow);

/** open_outside_file into file (for reading; it closes the descriptor). */
OutsideFile open_outside_file(const QString &path, qint64 size_max, QFile *file, QString *why);

/** True when both open files are one file (the same device and file number). */
bool same_open_file(const QFile &one, const QFile &other);

/** Reads path whole into bytes when it is a regular file of at most size_max bytes; why it was not
 *  read goes to why (the file not named in it). A piece at a time: a reading that stopped() ends
 *  (beside the loop, when its result is no longer wanted) is Refused. Logs nothing: it runs beside
 *  the loop. */
OutsideFile read_outside_file(const QString &path, qint64 size_max, QByteArray *bytes, QString *why,
                              const std::function<bool()> &stopped = {}, OutsideLinks links = OutsideLinks::Follow);
