/*
 * Reads entries of a zip archive with minizip, whose file callbacks are routed to a QFile that
 * ZipReader owns. ZipReader::open installs the callbacks and opens the archive. entry() makes the
 * named entry minizip's current one and wraps it in a ZipEntryDevice, which inflates on each read
 * and adds the bytes to the reader's shared inflated total. Minizip keeps one current entry per
 * archive, so a device has to reach its end or be destroyed before the next entry is opened.
 * read() drains one device into a byte array.
 */
#include "zipreader.h"

#include <minizip/unzip.h>

#include <algorithm>

namespace {

// minizip's file functions over the QIODevice passed as its "file name".
voidpf ZCALLBACK openDevice(voidpf, const void *device, int)
{
    // The QFile passed to unzOpen2_64 as the file name comes back here and is the stream handle
    // for every other callback; it is already open, so nothing is opened.
    return const_cast<void *>(device);
}

uLong ZCALLBACK readDevice(voidpf, voidpf stream, void *buffer, uLong size)
{
    const qint64 got = static_cast<QIODevice *>(stream)->read(static_cast<char *>(buffer), qint64(size));
    // A failed QIODevice read (-1) reaches minizip as zero bytes read.
    return got < 0 ? 0 : uLong(got);
}

uLong ZCALLBACK writeDevice(voidpf, voidpf, const void *, uLong)
{
    // The archive is only read, so a write reports that no bytes were written.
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
    // Offsets from the current position or the end become an absolute position for
    // QIODevice::seek, e.g. SEEK_END with offset 0 on a 5000-byte file seeks to 5000; -1 tells
    // minizip the seek failed.
    return device->seek(base + qint64(offset)) ? 0 : -1;
}

int ZCALLBACK closeDevice(voidpf, voidpf)
{
    // The QFile is closed by ZipReader, not by minizip.
    return 0;
}

int ZCALLBACK deviceError(voidpf, voidpf)
{
    return 0;
}

} // namespace

ZipEntryDevice::ZipEntryDevice(ZipReader &zip) : zip(zip)
{
    // The base QIODevice must be open for read() to reach readData, so the device opens itself and
    // can be read at once.
    QIODevice::open(QIODevice::ReadOnly);
}

ZipEntryDevice::~ZipEntryDevice()
{
    // A device dropped mid-entry still closes minizip's current entry; once finished, readData or
    // fail has already closed it.
    if (!finished)
        unzCloseCurrentFile(zip.archive);
}

qint64 ZipEntryDevice::readData(char *data, qint64 maxSize)
{
    if (finished)
        return -1;
    if (maxSize <= 0)
        return 0;
    const qint64 room = ZipReader::max_Inflated - zip.inflated;
    if (room <= 0)
        return fail(QStringLiteral("the workbook inflates to more than %1 MB")
                        .arg(ZipReader::max_Inflated / (1024 * 1024)));
    // Each pull is capped by the caller's size, the budget left and 1 MiB; with 10 bytes of budget
    // left, a 65536-byte request inflates at most 10, so the total never passes max_Inflated.
    const int got = unzReadCurrentFile(zip.archive, data, unsigned(std::min({maxSize, room, qint64(1 << 20)})));
    // A negative result is a minizip error code, put into the message.
    if (got < 0)
        return fail(QStringLiteral("the entry is damaged (%1)").arg(got));
    if (got == 0) {
        // unzCloseCurrentFile checks the CRC once the whole entry was read.
        finished = true;
        if (unzCloseCurrentFile(zip.archive) != UNZ_OK) {
            broken = true;
            setErrorString(QStringLiteral("the entry is damaged (checksum)"));
        }
        // -1 is the QIODevice end of data; broken is what tells a bad checksum apart from a clean
        // end.
        return -1;
    }
    zip.inflated += got;
    return got;
}

qint64 ZipEntryDevice::fail(const QString &why)
{
    setErrorString(why);
    // Setting finished means the destructor does not close the entry a second time.
    unzCloseCurrentFile(zip.archive);
    finished = true;
    broken = true;
    return -1;
}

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
    // The budget counts from zero for each archive that is opened.
    inflated = 0;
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
    // The 1 asks minizip for a case-sensitive match. A match also makes this entry the current
    // one, which entry() relies on.
    return archive && unzLocateFile(archive, entry.toUtf8().constData(), 1) == UNZ_OK;
}

std::unique_ptr<ZipEntryDevice> ZipReader::entry(const QString &name)
{
    if (!contains(name) || unzOpenCurrentFile(archive) != UNZ_OK)
        return nullptr;
    return std::make_unique<ZipEntryDevice>(*this);
}

bool ZipReader::read(const QString &name, QByteArray &content)
{
    content.clear();
    const std::unique_ptr<ZipEntryDevice> device = entry(name);
    if (!device)
        return false;
    char buffer[65536];
    qint64 got = 0;
    while ((got = device->read(buffer, sizeof buffer)) > 0)
        content.append(buffer, int(got));
    // The loop stops at the first read that returns 0 or -1; failed() then tells a damaged or
    // over-budget entry apart from a complete one.
    return !device->failed();
}
