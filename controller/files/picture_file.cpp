#include "files/picture_file.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>

namespace {

// Formats whose header states the size the decoder makes; a drawing (SVG) states only a size to
// draw at, whatever its content costs.
bool measured_format(const QByteArray &format)
{
    static const QSet<QByteArray> formats{"png", "jpeg", "jpg", "bmp", "gif"};
    return formats.contains(format.toLower());
}

// The bytes of a device from its start, read in pieces; the device is left where it was.
class ByteWalk
{
public:
    explicit ByteWalk(QIODevice *device) : device(device), resume(device->pos()) { device->seek(0); }
    ~ByteWalk() { device->seek(resume); }
    ByteWalk(const ByteWalk &) = delete;
    ByteWalk &operator=(const ByteWalk &) = delete;

    /** The next byte, or -1 at the end. */
    int next()
    {
        if (at == piece.size()) {
            piece = device->read(64 * 1024);
            at = 0;
            if (piece.isEmpty())
                return -1;
        }
        return quint8(piece.at(at++));
    }

    void skip(int count)
    {
        const int inPiece = std::min(count, int(piece.size()) - at);
        at += inPiece;
        if (count > inPiece)
            device->skip(count - inPiece);
    }

private:
    QIODevice *device;
    const qint64 resume;
    QByteArray piece;
    int at = 0;
};

// The next marker's code: 0xFF, any fill bytes 0xFF, then a code other than 0x00 (a stuffed 0xFF
// of coded data) and the restart markers 0xD0-0xD7 that coded data holds; -1 at the end.
int next_jpeg_marker(ByteWalk &bytes)
{
    for (int byte = bytes.next(); byte >= 0; byte = bytes.next()) {
        if (byte != 0xFF)
            continue;
        int code = bytes.next();
        while (code == 0xFF)
            code = bytes.next();
        if (code != 0x00 && !(code >= 0xD0 && code <= 0xD7))
            return code;
    }
    return -1;
}

// The scans (start-of-scan segments) of a JPEG, counted up to one more than limit. A progressive
// decoder goes over the whole picture once per scan, so their number, not the file's size, is what
// its decoding costs: one scan repeated 20,000 times is 242 KB.
int jpeg_scans(QIODevice *device, int limit)
{
    ByteWalk bytes(device);
    int scans = 0;
    for (int code = next_jpeg_marker(bytes); code >= 0 && code != 0xD9; code = next_jpeg_marker(bytes)) {
        if (code == 0xD8 || code == 0x01)   // start of image, TEM: no segment
            continue;
        const int high = bytes.next();
        const int low = bytes.next();
        if (low < 0 || (high << 8 | low) < 2)
            break;
        if (code == 0xDA && ++scans > limit)
            break;
        bytes.skip((high << 8 | low) - 2);
    }
    return scans;
}

QString reader_refusal(QImageReader &reader, const QSize &bound)
{
    if (!measured_format(reader.format()))
        return QStringLiteral("not a picture of a known kind");
    const QSize size = reader.size();
    if (!size.isValid())
        return QStringLiteral("no size in its header");
    if (size.width() > bound.width() || size.height() > bound.height())
        return QStringLiteral("%1 x %2 pixels, above %3 x %4")
            .arg(size.width()).arg(size.height()).arg(bound.width()).arg(bound.height());
    const QByteArray format = reader.format().toLower();
    if ((format == "jpeg" || format == "jpg") && jpeg_scans(reader.device(), JPEG_SCANS_MAX) > JPEG_SCANS_MAX)
        return QStringLiteral("more than %1 scans").arg(JPEG_SCANS_MAX);
    return {};
}

// One line for a refused file while it stays the same file: a key face is drawn again on every
// change of the page.
void report_refusal(const QString &path, const QString &why)
{
    static QSet<QString> reported;
    const QFileInfo info(path);
    const QString version = QStringLiteral("%1|%2|%3").arg(path).arg(info.size())
                                .arg(info.lastModified().toMSecsSinceEpoch());
    if (reported.contains(version))
        return;
    reported.insert(version);
    qWarning().noquote() << "picture refused:" << path << why;
}

} // namespace

QString picture_refusal(QIODevice *device, const QSize &bound)
{
    QImageReader reader(device);
    return reader_refusal(reader, bound);
}

bool picture_fits(const QString &path, const QSize &bound)
{
    if (!QFileInfo(path).isFile())
        return false;
    // Read by path as the style engine reads a picture a sheet names, so both take one format.
    QImageReader reader(path);
    const QString why = reader_refusal(reader, bound);
    if (why.isEmpty())
        return true;
    report_refusal(path, why);
    return false;
}

QImage load_picture(const QString &path, const QSize &bound)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The header measured is the header of the data decoded: one open file for both.
    QImageReader reader(&file);
    const QString why = reader_refusal(reader, bound);
    if (!why.isEmpty()) {
        report_refusal(path, why);
        return {};
    }
    return reader.read();
}
