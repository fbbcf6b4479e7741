#include "files/save_whole_file.h"

#include "savefile.h"

#include <QDebug>

bool save_whole_file(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "can not write" << path << file.errorString();
        return false;
    }
    if (file.write(data) != data.size() || !commit_Whole_File(file)) {
        qDebug() << "can not write" << path << file.errorString();
        return false;
    }
    return true;
}
