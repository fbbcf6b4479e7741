#include "files/picture_file.h"

#include "files/picture_data.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

namespace {

// Formats whose header states the size the decoder makes; a drawing (SVG) states only a size to
// draw at, whatever its content costs.
bool measured_format(const QByteArray &format)
{
    static const QSet<QByteArray> formats{"png", "jpeg", "jpg", "bmp", "gif"};
    return formats.contains(format.toLower());
}

QString reader_refusal(QImageReader &reader, const QSize &bound)
{
    if (!measured_format(reader.format()))
        return QStringLiteral("not a picture of a known kind");
    QIODevice *device = reader.device();
    // Beyond what the largest picture of the place takes, reading alone would cost what decoding
    // does; within it, the data walks below read no more than that.
    const qint64 bytesMax = picture_bytes_max(bound);
    if (device->size() > bytesMax)
        return QStringLiteral("%1 bytes, above %2").arg(device->size()).arg(bytesMax);
    const QByteArray format = reader.format().toLower();
    const bool png = format == "png";
    // Qt's own reading of a PNG's header already inflates the texts before its data.
    const QSize size = png ? png_size(device) : reader.size();
    if (!size.isValid())
        return QStringLiteral("no size in its header");
    if (size.width() > bound.width() || size.height() > bound.height())
        return QStringLiteral("%1 x %2 pixels, above %3 x %4")
            .arg(size.width()).arg(size.height()).arg(bound.width()).arg(bound.height());
    if (png)
        return png_data_refusal(device, PICTURE_EXTRA_MAX);
    if (format == "gif")
        return gif_data_refusal(device, bound);
    if ((format == "jpeg" || format == "jpg") && jpeg_scans(device, JPEG_SCANS_MAX) > JPEG_SCANS_MAX)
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
