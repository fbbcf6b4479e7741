#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <memory>

class ZipReader;

/** An entry being inflated as it is read; reading ends (-1) at its end, when it is damaged or
 *  when the archive's budget is spent, and then failed() tells the last two apart from the end. */
class ZipEntryDevice : public QIODevice
{
public:
    explicit ZipEntryDevice(ZipReader &zip);
    ~ZipEntryDevice() override;

    bool isSequential() const override { return true; }
    bool atEnd() const override { return finished; }
    /** True when reading stopped before the entry's end; errorString() says why. */
    bool failed() const { return broken; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 fail(const QString &why);

    ZipReader &zip;
    bool finished = false;
    bool broken = false;
};

/** Reads entries of a zip archive (an .xlsx package) with minizip, through a QFile so that
 *  any path Qt can open works. Entries are inflated piece by piece as they are read, against
 *  one budget for the whole archive, so a small hostile file cannot inflate into gigabytes. */
class ZipReader
{
public:
    /** Bytes inflated from all entries together; reading stops with an error past it. */
    static constexpr qint64 max_Inflated = 128 * 1024 * 1024;

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    /** Opens the archive; false when the file cannot be read or is no zip archive. */
    bool open(const QString &path);
    bool contains(const QString &entry) const;
    /** The entry as a device that inflates while it is read (one entry at a time); it fails
     *  (read gives -1, errorString says why) when the entry is damaged or the budget is spent.
     *  nullptr when the entry is missing. */
    std::unique_ptr<ZipEntryDevice> entry(const QString &name);
    /** The whole inflated content of entry; false when it is missing, damaged or over the budget. */
    bool read(const QString &entry, QByteArray &content);

private:
    friend class ZipEntryDevice;

    QFile file;
    void *archive = nullptr;
    qint64 inflated = 0;
};
