#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/** Reads entries of a zip archive (an .xlsx package) with minizip, through a QFile so that
 *  any path Qt can open works. Entries are size-checked before they are inflated. */
class ZipReader
{
public:
    /** Largest entry inflated; a bigger one is refused as damaged or hostile. */
    static constexpr qint64 max_Entry_Size = 256 * 1024 * 1024;

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    /** Opens the archive; false when the file cannot be read or is no zip archive. */
    bool open(const QString &path);
    bool contains(const QString &entry) const;
    /** The inflated content of entry; false when it is missing, too large or damaged. */
    bool read(const QString &entry, QByteArray &content) const;

private:
    QFile file;
    void *archive = nullptr;
};
