/*
 * Packs a scene's cue-key pictures into a ustar archive written through a SaveFile, so the archive
 * only takes its new content when commit succeeds. write_picture_archive hands the open SaveFile
 * to libarchive as the client data of write_to_save_file. It then writes a folder member and, in
 * name order, one regular member per file named p followed by digits. Only after that does it
 * close the archive and commit. Any failure logs one line and returns before commit.
 */
#include "files/picture_archive_writer.h"

#include "files/archive_member_time.h"
#include "files/outside_file.h"
#include "files/picture_file.h"
#include "savefile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

struct ArchiveFree {
    void operator()(archive *tar) const { archive_write_free(tar); }
};
struct EntryFree {
    void operator()(archive_entry *entry) const { archive_entry_free(entry); }
};

// libarchive's write callback: a short write becomes -1, so libarchive reports an error instead of
// carrying on with a partial block.
la_ssize_t write_to_save_file(archive *, void *file, const void *buffer, size_t length)
{
    const qint64 written = static_cast<SaveFile *>(file)->write(static_cast<const char *>(buffer), qint64(length));
    return written == qint64(length) ? la_ssize_t(written) : -1;
}

bool write_member(archive *tar, const QString &name, const QFileInfo &info, const QByteArray &data)
{
    // The unique_ptr frees the entry on every return, the early false included.
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    const QByteArray path = name.toUtf8();
    archive_entry_set_pathname(entry.get(), path.constData());
    set_archive_member_time(entry.get(), info.lastModified().toSecsSinceEpoch());
    if (info.isDir()) {
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        archive_entry_set_perm(entry.get(), 0755);
    } else {
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // A folder gets no size, so its data must be empty; the folder member is written with {}.
        archive_entry_set_size(entry.get(), data.size());
    }
    if (archive_write_header(tar, entry.get()) != ARCHIVE_OK)
        return false;
    // Empty data writes no body. Otherwise the whole count must come back, e.g. 1000 for a
    // 1000-byte picture.
    return data.isEmpty() || archive_write_data(tar, data.constData(), size_t(data.size())) == data.size();
}

} // namespace

bool write_picture_archive(const QString &archivePath, const QString &folder, const QString &memberFolder)
{
    auto fail = [&archivePath](const QString &why) {
        qWarning().noquote() << "picture archive" << archivePath << "not written:" << why;
        return false;
    };
    const QDir pictures(folder);
    if (!pictures.exists())
        return fail(QStringLiteral("no folder ") + folder);

    SaveFile file(archivePath);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    std::unique_ptr<archive, ArchiveFree> tar(archive_write_new());
    if (archive_write_set_format_ustar(tar.get()) != ARCHIVE_OK
        || archive_write_open(tar.get(), &file, nullptr, write_to_save_file, nullptr) != ARCHIVE_OK)
        return fail(QString::fromUtf8(archive_error_string(tar.get())));

    if (!write_member(tar.get(), memberFolder + QLatin1Char('/'), QFileInfo(folder), {}))
        return fail(QString::fromUtf8(archive_error_string(tar.get())));
    // Only the pictures: a save interrupted by a power cut may leave a temporary file beside them.
    static const QRegularExpression pictureName(QStringLiteral("^p\\d+$"));
    // Sorting by name keeps the member order the same for the same folder.
    const QFileInfoList entries = pictures.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (!pictureName.match(info.fileName()).hasMatch())
            continue;
        QByteArray data;
        QString why;
        // The bound is picture_bytes_max(512 x 512) = 8 × 262,144 + 1,048,576 = 3,145,728 bytes. A
        // picture that cannot be read this way fails the whole archive.
        if (read_outside_file(info.filePath(), picture_bytes_max(BUTTON_PICTURE_MAX), &data, &why) != OutsideFile::Read)
            return fail(info.filePath() + QLatin1String(": ") + why);
        if (!write_member(tar.get(), memberFolder + QLatin1Char('/') + info.fileName(), info, data))
            return fail(QString::fromUtf8(archive_error_string(tar.get())));
    }
    // Closing writes the last blocks and the trailer through the callback, so it must come before
    // commit.
    if (archive_write_close(tar.get()) != ARCHIVE_OK)
        return fail(QString::fromUtf8(archive_error_string(tar.get())));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
