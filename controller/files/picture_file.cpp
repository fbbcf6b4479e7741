#include "files/picture_file.h"

#include "app/loopjobs.h"

#include "files/outside_file.h"
#include "files/picture_data.h"
#include "files/picture_scale.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>


namespace {

// A file's bytes as a decoder reads them, a piece at a time: a read fails once the job that
// decodes is told to stop, and the decoding ends with it.
class JobBytes : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 readData(char *data, qint64 most) override
    {
        constexpr qint64 kPiece = 64 * 1024;
        return job_stop_requested() ? -1 : QBuffer::readData(data, std::min(most, kPiece));
    }
};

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
    // Qt's own reading of a PNG's header already inflates the texts before its data, and of a
    // GIF's walks all its frames.
    const QSize size = png ? png_size(device) : format == "gif" ? gif_size(device) : reader.size();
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

// Whether every pixel of a premultiplied picture is opaque.
bool opaque(const QImage &picture)
{
    for (int y = 0; y < picture.height() && !job_stop_requested(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// The form a pixmap of the screen keeps pixels in: handed over in it, a picture is not converted
// again on the loop's thread.
QImage screen_form(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return converted_in_rows(picture, QImage::Format_RGB32);
    QImage premultiplied = converted_in_rows(picture, QImage::Format_ARGB32_Premultiplied);
    // Premultiplied, an opaque pixel is an RGB32 pixel already.
    if (opaque(premultiplied))
        premultiplied.reinterpretAsFormat(QImage::Format_RGB32);
    return premultiplied;
}

} // namespace

QString picture_refusal(QIODevice *device, const QSize &bound)
{
    QImageReader reader(device);
    return reader_refusal(reader, bound);
}

LoadedPicture read_picture(const QString &path, const QSize &bound, const QSize &size)
{
    QByteArray bytes;
    QString why;
    switch (read_outside_file(path, picture_bytes_max(bound), &bytes, &why, job_stop_requested)) {
    case OutsideFile::Missing:
        return {};
    case OutsideFile::Refused:
        return {{}, why};
    case OutsideFile::Read:
        break;
    }
    JobBytes buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    why = reader_refusal(reader, bound);
    if (!why.isEmpty())
        return {{}, why};
    const QImage picture = reader.read();
    if (picture.isNull())
        return {{}, reader.errorString()};
    const QImage shown = screen_form(picture);
    return {size.isValid() && size != shown.size() ? smoothly_scaled(shown, size) : shown, {}};
}

QImage take_picture(const QString &path, const LoadedPicture &loaded)
{
    if (!loaded.refusal.isEmpty())
        report_refusal(path, loaded.refusal);
    return loaded.picture;
}
