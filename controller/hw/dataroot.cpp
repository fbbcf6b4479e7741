#include "hw/dataroot.h"

#include <QByteArray>

QString data_root()
{
    const QByteArray root = qgetenv("TESSARON_ROOT");
    QString path = root.isEmpty() ? QStringLiteral("/korval") : QString::fromLocal8Bit(root);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString korval_path(const QString &relative)
{
    return data_root() + "/" + relative;
}

QString usb_mount_path()
{
    const QString root = data_root();
    return root == QLatin1String("/korval") ? QStringLiteral("/mnt/usb") : root + "/mnt/usb";
}
