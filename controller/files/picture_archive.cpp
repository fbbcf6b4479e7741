/*
 * Unpacks the pictures of one scene from a tar archive into picture_folder. Each member must be a
 * regular file whose path ends in "picture<scene>/<plain name>", whose size is within bounds, and
 * whose header shows a picture that fits a cue key. Only then is it saved whole. A refused member
 * also removes any old picture of that name. The result is the count written, or -1 when the
 * archive cannot be opened or the folder cannot be made; a stop request, the end, damage or the
 * entry cap ends the loop early.
 */
#include "files/picture_archive.h"

#include "app/loopjobs.h"

#include "files/picture_file.h"
#include "files/save_whole_file.h"
#include "files/usb_file_lists.h"
#include "hw/logline.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

using ArchiveReader = std::unique_ptr<archive, decltype(&archive_read_free)>;

// The picture's file name when member is ".../picture<scene>/<plain name>", else why not.
QString picture_name(const QString &member, int scene, QString *why)
{
    // Absolute paths and any ".." are refused outright. "." and empty parts are dropped, so
    // "show//picture2/./k.png" gives "k.png" for scene 2, while "picture2/sub/k.png" is refused
    // because the folder before the name is "sub".
    if (member.startsWith(QLatin1Char('/'))) {
        *why = QStringLiteral("absolute path");
        return {};
    }
    QStringList parts;
    for (const QString &part : member.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            *why = QStringLiteral("leaves its folder");
            return {};
        }
        if (part != QLatin1String("."))
            parts << part;
    }
    if (parts.size() < 2 || parts.at(parts.size() - 2) != QStringLiteral("picture%1").arg(scene)
        || !plain_file_name(parts.last())) {
        *why = QStringLiteral("not a picture of scene %1").arg(scene);
        return {};
    }
    return parts.last();
}

// The member's data when it has at most PICTURE_MEMBER_MAX bytes and reads whole.
bool read_member(archive *reader, qint64 size, QByteArray *data, QString *why)
{
    // The size comes from the member's header and is checked before the buffer is sized from it.
    if (size < 0 || size > PICTURE_MEMBER_MAX) {
        *why = QStringLiteral("size %1 out of bounds").arg(size);
        return false;
    }
    data->resize(int(size));
    qint64 done = 0;
    while (done < size) {
        // archive_read_data may return fewer bytes than asked; a 0 or an error before size is
        // reached means the member is cut short.
        const la_ssize_t got = archive_read_data(reader, data->data() + done, size_t(size - done));
        if (got <= 0) {
            *why = QString::fromLocal8Bit(archive_error_string(reader) ? archive_error_string(reader) : "cut short");
            return false;
        }
        done += got;
    }
    return true;
}

// Whether data is a picture that fits a cue key, read from its header.
bool key_picture(QByteArray *data, QString *why)
{
    QBuffer picture(data);
    // picture_refusal reads the header from this buffer; an empty answer means the picture is
    // taken.
    picture.open(QIODevice::ReadOnly);
    *why = picture_refusal(&picture, BUTTON_PICTURE_MAX);
    return why->isEmpty();
}

} // namespace

int unpack_scene_pictures(const QString &archive, int scene, const QString &picture_folder)
{
    ArchiveReader reader(archive_read_new(), &archive_read_free);
    // Only the tar format is enabled.
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archive).constData(), 64 * 1024) != ARCHIVE_OK) {
        LogLine().noquote() << "picture archive not readable:" << archive << archive_error_string(reader.get());
        return -1;
    }
    // The folder is made only once the archive has opened.
    if (!QDir().mkpath(picture_folder)) {
        LogLine().noquote() << "picture folder not made:" << picture_folder;
        return -1;
    }
    int written = 0;
    archive_entry *entry = nullptr;
    // Every header counts toward the cap, including directories and skipped members, so the cap
    // bounds the work.
    for (int seen = 0; seen < PICTURE_ENTRIES_MAX; ++seen) {
        // Pictures written before the stop stay on disk.
        if (job_stop_requested())
            return written;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return written;
        // ARCHIVE_WARN still yields a usable header.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            LogLine().noquote() << "picture archive damaged:" << archive << archive_error_string(reader.get());
            return written;
        }
        const char *path = archive_entry_pathname(entry);
        const QString member = QString::fromUtf8(path ? path : "");
        QString why;
        QString name;
        // Directories are passed over silently, without a log line.
        if (archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        // A hard-link entry carries no data of its own, so it is refused like any non-regular
        // member.
        if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry))
            why = QStringLiteral("no regular file");
        else
            name = picture_name(member, scene, &why);
        if (!name.isEmpty()) {
            const QString picture = picture_folder + QLatin1Char('/') + name;
            QByteArray data;
            // Writes only after both the read and the picture check succeed.
            if (read_member(reader.get(), archive_entry_size(entry), &data, &why) && key_picture(&data, &why)) {
                if (save_whole_file(picture, data)) {
                    ++written;
                    continue;
                }
                // A failed write leaves the old file as save_whole_file left it; only a refused
                // member removes it.
                why = QStringLiteral("not written");
            } else {
                // The key then shows no picture rather than one of the scene this one replaces.
                QFile::remove(picture);
            }
        }
        LogLine().noquote() << "archive member skipped:" << member << why;
    }
    // Reached only when the cap ends the loop before the archive ends.
    LogLine().noquote() << "picture archive has more than" << PICTURE_ENTRIES_MAX << "entries, rest skipped:" << archive;
    return written;
}
