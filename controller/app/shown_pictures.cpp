// The resource reader of kept pictures is a static image plugin of this file.
#define QT_STATICPLUGIN

#include "app/shown_pictures.h"

#include "app/loopjobs.h"
#include "files/picture_file.h"

#include <QIODevice>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QResource>
#include <QtEndian>
#include <QtPlugin>

namespace {

// Kept names resolve as ":/shown/<number>.shown".
const QString kFolder = QStringLiteral("/shown");
// The registered file's data is this text followed by the picture's number, and the reader finds
// the picture by it.
const QByteArray kMagic = QByteArrayLiteral("shown picture ");

// The hash the resource system files names by.
quint32 resource_name_hash(const QString &name)
{
    // For example, the name "A" (0x41) gives 0x41: no bits reach the top nibble to fold back.
    quint32 hash = 0;
    for (const QChar c : name) {
        hash = (hash << 4) + c.unicode();
        hash ^= (hash & 0xf0000000) >> 23;
        hash &= 0x0fffffff;
    }
    return hash;
}

void append_be(QByteArray &bytes, quint32 value, int size)
{
    // Writes the lowest size bytes, most significant first. For example, value 0x0102 with size 2
    // appends 0x01 then 0x02.
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

/** Resource data (the first layout rcc writes) of one file, name, holding data: a header, the
 *  tree of the root folder and the file, the file's name, its data. */
QByteArray resource_of(const QString &name, const QByteArray &data)
{
    // The header is "qres", the version, and the offsets of tree, data and names, 4 bytes each: 20
    // bytes. Each of the two nodes takes 14 bytes. So the tree sits at 20 and the names at 48. For
    // "1.shown" the name entry is 2 + 4 + 7 * 2 = 20 bytes, which puts the data at 68.
    constexpr int kHeader = 20, kNode = 14;
    QByteArray names;
    append_be(names, quint32(name.size()), 2);
    append_be(names, resource_name_hash(name), 4);
    for (const QChar c : name)
        append_be(names, c.unicode(), 2);
    QByteArray tree;
    // Name and data offsets in the nodes are relative to the start of their sections. So both
    // nodes' 0 point at the one name and the one data entry.
    append_be(tree, 0, 4);   // the root: its name, unused
    append_be(tree, 2, 2);   // a folder
    append_be(tree, 1, 4);   // of one file
    append_be(tree, 1, 4);   // at node 1
    append_be(tree, 0, 4);   // the file: its name
    append_be(tree, 0, 2);   // not compressed
    append_be(tree, 0, 2);   // any country
    append_be(tree, 1, 2);   // language C
    append_be(tree, 0, 4);   // its data
    QByteArray resource("qres");
    append_be(resource, 1, 4);
    append_be(resource, kHeader, 4);
    append_be(resource, kHeader + 2 * kNode + names.size(), 4);
    append_be(resource, kHeader + 2 * kNode, 4);
    // The data section is a 4-byte length followed by the bytes.
    resource += tree + names;
    append_be(resource, quint32(data.size()), 4);
    return resource + data;
}

/** Reads a kept picture's resource: the picture itself, from memory. */
class ShownPictureHandler : public QImageIOHandler
{
public:
    bool canRead() const override
    {
        // peek() leaves the bytes for read().
        if (!device() || device()->peek(kMagic.size()) != kMagic)
            return false;
        setFormat("shown");
        return true;
    }

    bool read(QImage *image) override
    {
        const QByteArray data = device()->readAll();
        *image = shown_pictures().picture(data.mid(kMagic.size()).toInt());
        return !image->isNull();
    }
};

class ShownPicturePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "shown_picture.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override
    {
        // An explicit "shown" is always readable. Any other named format is refused. Without a
        // format, the magic decides.
        if (format == "shown")
            return CanRead;
        if (!format.isEmpty() || !device || !device->isOpen())
            return {};
        return device->peek(kMagic.size()) == kMagic ? CanRead : Capabilities();
    }

    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        auto *handler = new ShownPictureHandler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

} // namespace

// Registers the static plugin, so the image reader finds "shown" with no plugin file on disk.
Q_IMPORT_PLUGIN(ShownPicturePlugin)

QString ShownPictures::keep(const QImage &picture)
{
    // next only grows, so each keep gets a fresh name, even after forget().
    const int number = next++;
    const QString file = QStringLiteral("%1.shown").arg(number);
    Kept &kept = pictures[number];
    kept.picture = picture;
    kept.resource = resource_of(file, kMagic + QByteArray::number(number));
    // The resource points into kept.resource's bytes, which stay in place while the entry lives.
    QResource::registerResource(reinterpret_cast<const uchar *>(kept.resource.constData()), kFolder);
    return QLatin1Char(':') + kFolder + QLatin1Char('/') + file;
}

void ShownPictures::forget(const QString &name)
{
    const QString prefix = QLatin1Char(':') + kFolder + QLatin1Char('/');
    if (!name.startsWith(prefix))
        return;
    // For example, ":/shown/3.shown" becomes "3.shown", then "3", then 3. A name that is not a
    // number gives 0, which is never found.
    const int number = name.mid(prefix.size()).section(QLatin1Char('.'), 0, 0).toInt();
    const auto kept = pictures.find(number);
    if (kept == pictures.end())
        return;
    // Unregistered before erase, so the registered bytes outlive their registration.
    QResource::unregisterResource(reinterpret_cast<const uchar *>(kept->resource.constData()), kFolder);
    pictures.erase(kept);
}

QImage ShownPictures::picture(int number) const
{
    // A missing number gives a default Kept, whose picture is null.
    return pictures.value(number).picture;
}

ShownPictures &shown_pictures()
{
    // Made on first use and kept until the program ends.
    static ShownPictures kept;
    return kept;
}

void ask_picture(const JobKey &key, const QString &path, const QSize &bound, std::function<void(const QImage &)> arrived,
                 const QSize &size)
{
    // read_picture runs on the job's thread. take_picture and arrived run with its result when the
    // job's end is taken.
    loop_jobs().run(key, [path, bound, size](const JobStop &) { return read_picture(path, bound, size); },
                    [path, arrived = std::move(arrived)](const LoadedPicture &loaded) { arrived(take_picture(path, loaded)); });
}

#include "shown_pictures.moc"
