#include "files/save_whole_file.h"

#include <QDebug>
#include <QSaveFile>

bool save_whole_file(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "can not write" << path << file.errorString();
        return false;
    }
    // Every byte must have reached the device before the new file replaces the old one.
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        qDebug() << "can not write" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qDebug() << "can not write" << path << file.errorString();
        return false;
    }
    return true;
}
