#include "files/save_whole_file.h"

#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "savefile.h"

#include <QDebug>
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
    auto fail = [&](const QString &reason) {
        qDebug().noquote() << "copy" << source << "to" << target << "failed:" << reason;
        if (why)
            *why = reason;
        return false;
    };
    // Only a regular file: a pipe or device put where a file was listed would block the read.
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("no regular file"));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    SaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    // A stick pulled meanwhile ends the read early or with an error: the copy is then dropped.
    QByteArray block;
    qint64 copied = 0;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            out.cancelWriting();
            return fail(out.errorString());
        }
        copied += block.size();
    }
    if (in.error() != QFileDevice::NoError || copied != in.size()) {
        out.cancelWriting();
        return fail(in.error() != QFileDevice::NoError ? in.errorString() : QStringLiteral("source changed size"));
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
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
    // sent under ".NAME.part" and renamed when it arrived whole.
    Save_Leftovers shows = save_File_Leftovers(korval_path(QStringLiteral("autofire")));
    shows.names << QStringLiteral("\\..+\\.(?i:dot2|csv|wav)\\.part");
    QVector<Save_Leftovers> places = {save_File_Leftovers(data_root()), shows,
                                      save_File_Leftovers(korval_path(QStringLiteral("manualfire")))};
    constexpr int kScenes = 4;   // each with the folder of its key pictures
    for (int scene = 0; scene < kScenes; ++scene)
        places << save_File_Leftovers(korval_path(QStringLiteral("picture%1").arg(scene)));
    remove_Leftovers(places);
}
