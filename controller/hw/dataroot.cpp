/*
 * Resolves the data root: fixed /korval on the board, elsewhere $TESSARON_ROOT or /korval, with
 * trailing slashes cut, e.g. /tmp/r// becomes /tmp/r while / stays /.
 */
#include "hw/dataroot.h"

#include "hw/platform.h"

#include <QByteArray>

QString data_root()
{
    if (on_board())
        return QStringLiteral("/korval");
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
    return on_board() ? QStringLiteral("/mnt/usb") : data_root() + "/mnt/usb";
}
