#include "files/save_whole_file.h"

#include "app/loopjobs.h"
#include "app/paced_command.h"
#include "files/file_set.h"
#include "files/outside_file.h"
#include "hw/dataroot.h"
#include "hw/logline.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <algorithm>

namespace {

bool save_whole(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions,
                const SaveTurn &turn = {})
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LogLine() << "can not write" << path << file.errorString();
        return false;
    }
    if (permissions)
        file.setPermissions(permissions);
    if (file.write(data) != data.size() || !file.commit(turn)) {
        LogLine() << "can not write" << path << file.errorString();
        return false;
    }
    return true;
}

} // namespace

SaveTurn SaveTurn::next(const std::shared_ptr<SaveTurns> &turns)
{
    SaveTurn turn;
    turn.turns = turns;
    turn.number = ++turns->given;
    return turn;
}

bool SaveTurn::operator()(const std::function<bool()> &rename) const
{
    if (!turns)
        return rename();
    const std::lock_guard<std::mutex> lock(turns->mutex);
    if (number < turns->replaced)
        return false;
    const bool renamed = rename();
    if (renamed)
        turns->replaced = number;
    return renamed;
}

bool save_whole_file(const QString &path, const QByteArray &data, const SaveTurn &turn)
{
    return save_whole(path, data, {}, turn);
}

bool save_whole_executable(const QString &path, const QByteArray &data)
{
    return save_whole(path, data,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

bool copy_outside_file_into(const QString &source, SaveFile &out, QString *why)
{
    QFile in;
    if (open_outside_file(source, OUTSIDE_COPY_MAX, &in, why) != OutsideFile::Read)
        return false;
    if (!out.isOpen() && !out.open(QIODevice::WriteOnly)) {
        *why = out.errorString();
        return false;
    }
    // A stick pulled meanwhile ends the read early or with an error: the copy is then dropped. A
    // block takes a few milliseconds even from a slow stick, so a stopped job ends soon.
    const qint64 size = in.size();
    QByteArray block;
    qint64 copied = 0;
    while (copied < size) {
        if (job_stop_requested()) {
            *why = QStringLiteral("copy stopped");
            return false;
        }
        block = in.read(std::min<qint64>(128 * 1024, size - copied));
        if (block.isEmpty())
            break;
        if (out.write(block) != block.size()) {
            *why = out.errorString();
            return false;
        }
        copied += block.size();
    }
    if (in.error() != QFileDevice::NoError || copied != size) {
        *why = in.error() != QFileDevice::NoError ? in.errorString() : QStringLiteral("source changed size");
        return false;
    }
    return true;
}

bool copy_whole_file(const QString &source, const QString &target, QString *why)
{
    QString reason;
    SaveFile out(target);
    if (copy_outside_file_into(source, out, &reason) && out.commit())
        return true;
    if (reason.isEmpty())
        reason = out.errorString();
    LogLine().noquote() << "copy" << source << "to" << target << "failed:" << reason;
    if (why)
        *why = reason;
    return false;
}

bool save_and_sync(const QString &path, const QByteArray &data)
{
    const bool written = save_whole_file(path, data);
    if (written)
        sync_storage();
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
    // A set cut between its renames is completed first: its staged files are temporary files too.
    complete_cut_file_sets({root, folder(QStringLiteral("autofire"))});
    Save_Leftovers shows = save_File_Leftovers(folder(QStringLiteral("autofire")));
    shows.names << QStringLiteral("\\..+\\.(?i:dot2|csv|wav)\\.part");
    QVector<Save_Leftovers> places = {save_File_Leftovers(root), shows,
                                      save_File_Leftovers(folder(QStringLiteral("manualfire")))};
    constexpr int kScenes = 4;   // each with the folder of its key pictures
    for (int scene = 0; scene < kScenes; ++scene)
        places << save_File_Leftovers(folder(QStringLiteral("picture%1").arg(scene)));
    remove_Leftovers(places);
}
