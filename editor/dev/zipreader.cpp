#include "zipreader.h"

#include <minizip/unzip.h>

namespace {

// minizip's file functions over the QIODevice passed as its "file name".
voidpf ZCALLBACK openDevice(voidpf, const void *device, int)
{
    return const_cast<void *>(device);
}

uLong ZCALLBACK readDevice(voidpf, voidpf stream, void *buffer, uLong size)
{
    const qint64 got = static_cast<QIODevice *>(stream)->read(static_cast<char *>(buffer), qint64(size));
    return got < 0 ? 0 : uLong(got);
}

uLong ZCALLBACK writeDevice(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK tellDevice(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<QIODevice *>(stream)->pos());
}

long ZCALLBACK seekDevice(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *device = static_cast<QIODevice *>(stream);
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = device->size();
    return device->seek(base + qint64(offset)) ? 0 : -1;
}

int ZCALLBACK closeDevice(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK deviceError(voidpf, voidpf)
{
    return 0;
}

} // namespace

ZipReader::~ZipReader()
{
    if (archive)
        unzClose(archive);
}

bool ZipReader::open(const QString &path)
{
    if (archive) {
        unzClose(archive);
        archive = nullptr;
    }
    file.close();
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    zlib_filefunc64_def functions{openDevice, readDevice, writeDevice, tellDevice,
                                  seekDevice, closeDevice, deviceError, nullptr};
    archive = unzOpen2_64(static_cast<QIODevice *>(&file), &functions);
    return archive != nullptr;
}

bool ZipReader::contains(const QString &entry) const
{
    return archive && unzLocateFile(archive, entry.toUtf8().constData(), 1) == UNZ_OK;
}

bool ZipReader::read(const QString &entry, QByteArray &content) const
{
    content.clear();
    if (!contains(entry))
        return false;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.uncompressed_size > ZPOS64_T(max_Entry_Size))
        return false;
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return false;

    // The declared size is only a hint: reserve a little, stop at the limit whatever it says.
    content.reserve(int(qMin<ZPOS64_T>(info.uncompressed_size, 16 * 1024 * 1024)));
    char buffer[65536];
    int got = 0;
    while ((got = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0) {
        if (content.size() + qint64(got) > max_Entry_Size) {
            got = -1;
            break;
        }
        content.append(buffer, got);
    }
    // unzCloseCurrentFile checks the CRC once the whole entry was read.
    const bool whole = got == 0 && unzCloseCurrentFile(archive) == UNZ_OK;
    if (got != 0)
        unzCloseCurrentFile(archive);
    return whole;
}
