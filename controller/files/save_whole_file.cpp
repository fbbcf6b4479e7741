#include "files/save_whole_file.h"

#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "savefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

namespace {

bool save_whole(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "can not write" << path << file.errorString();
        return false;
    }
    if (permissions)
        file.setPermissions(permissions);
    if (file.write(data) != data.size() || !file.commit()) {
        qDebug() << "can not write" << path << file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool save_whole_file(const QString &path, const QByteArray &data)
{
    return save_whole(path, data, {});
}

bool save_whole_executable(const QString &path, const QByteArray &data)
{
    return save_whole(path, data,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

bool copy_whole_file(const QString &source, const QString &target, QString *why)
{
    QString reason;
    if (copy_File_Whole(source, target, &reason))
        return true;
    qDebug().noquote() << "copy" << source << "to" << target << "failed:" << reason;
    if (why)
        *why = reason;
    return false;
}

bool save_and_sync(const QString &path, const QByteArray &data)
{
    const bool written = save_whole_file(path, data);
    if (written)
        CommandRunner::instance().run(QStringLiteral("sync"));
    return written;
}

void remove_interrupted_saves()
{
    // The folders this program saves whole files in; the show folder also takes uploads, each
    // sent under ".NAME.part" and renamed when it arrived whole. The data root may be given as a
    // link; a folder in it that is a link is not followed.
    const QString root = QDir(data_root()).canonicalPath();
    if (root.isEmpty())
        return;
    const auto folder = [&root](const QString &name) { return root + QLatin1Char('/') + name; };
    Save_Leftovers shows = save_File_Leftovers(folder(QStringLiteral("autofire")));
    shows.names << QStringLiteral("\\..+\\.(?i:dot2|csv|wav)\\.part");
    QVector<Save_Leftovers> places = {save_File_Leftovers(root), shows,
                                      save_File_Leftovers(folder(QStringLiteral("manualfire")))};
    constexpr int kScenes = 4;   // each with the folder of its key pictures
    for (int scene = 0; scene < kScenes; ++scene)
        places << save_File_Leftovers(folder(QStringLiteral("picture%1").arg(scene)));
    remove_Leftovers(places);
}
