/*
 * Replaces a set of files as a unit. Each new file is copied and staged under a temporary name,
 * and a record pairing staged and final names is saved. All files are then renamed in while one
 * process-wide mutex is held, and the record is removed only when every rename succeeded. At
 * start-up complete_cut_file_sets finishes the renames that leftover records still list.
 * FileSetsHeld locks the same mutex, so a reader holding it never sees a set half renamed.
 */
#include "files/file_set.h"

#include "app/loopjobs.h"
#include "files/outside_file.h"
#include "files/save_whole_file.h"
#include "files/usb_file_lists.h"
#include "savefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::mutex &set_renames()
{
    // A function-local static, so the mutex exists before its first use from anywhere.
    static std::mutex renames;
    return renames;
}

/** The end of the name of a set's record of renames. */
const QString kRecordEnd = QStringLiteral(".velmora-set");
/** A record holds a line a file; far less than this. */
constexpr qint64 kRecordMax = 64 * 1024;

QString record_path(const QString &folder, const QString &set_name)
{
    // Example: folder /d and set show give /d/.show.velmora-set, a hidden file.
    return folder + QStringLiteral("/.") + set_name + kRecordEnd;
}

FileSetReplacement refused(const QString &name, const QString &why)
{
    return {false, name, why};
}

bool rename_in(const QString &folder, const QString &staged, const QString &name)
{
    return std::rename(QFile::encodeName(folder + QLatin1Char('/') + staged).constData(),
                       QFile::encodeName(folder + QLatin1Char('/') + name).constData())
           == 0;
}

} // namespace

FileSetsHeld::FileSetsHeld()
    : held(set_renames())
{
}

FileSetReplacement replace_file_set(const QString &set_name, const QStringList &names, const QString &from,
                                    const QString &to)
{
    std::vector<std::unique_ptr<SaveFile>> staged;
    for (const QString &name : names) {
        auto file = std::make_unique<SaveFile>(to + QLatin1Char('/') + name);
        QString why;
        // Any failure returns before anything is renamed, so every old file stays.
        if (!copy_outside_file_into(from + QLatin1Char('/') + name, *file, &why))
            return refused(name, why);
        if (!file->stage())
            return refused(name, file->errorString());
        staged.push_back(std::move(file));
    }
    // Checked once after all copies, before anything on the disk is renamed.
    if (job_stop_requested())
        return refused(QString(), QStringLiteral("copy stopped"));
    QByteArray record;
    // One line per file: the temporary name, a tab and the final name, both without the folder.
    for (const auto &file : staged)
        record += QFile::encodeName(QFileInfo(file->temporaryName()).fileName()) + '\t'
                  + QFile::encodeName(QFileInfo(file->fileName()).fileName()) + '\n';

    // The lock is taken only for the record and the renames, not for the slow copies.
    const FileSetsHeld held;
    const QString recordPath = record_path(to, set_name);
    // Without the record, a cut during the renames could not be completed, so nothing is renamed.
    if (!save_whole_file(recordPath, record))
        return refused(QString(), QStringLiteral("no record of the renames written in ") + to);
    QStringList notRenamed;
    // Every file is tried even after one fails, and the record stays, so file_set_cut reports the
    // set as cut.
    for (const auto &file : staged) {
        if (!file->putInPlace())
            notRenamed << file->errorString();
    }
    if (!notRenamed.isEmpty())
        return refused(QString(), notRenamed.join(QStringLiteral("; ")));
    QFile::remove(recordPath);
    return {true, {}, {}};
}

bool file_set_cut(const QString &folder, const QString &set_name)
{
    return QFileInfo::exists(record_path(folder, set_name));
}

void complete_cut_file_sets(const QStringList &folders)
{
    // Matches a dot, at least one character and then the record end, as in .show.velmora-set.
    static const QRegularExpression recordName(QStringLiteral("^\\..+") + QRegularExpression::escape(kRecordEnd) + '$');
    for (const QString &folder : folders) {
        // Links are left out, so a record is never read through one.
        const QFileInfoList records = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo &entry : records) {
            if (!recordName.match(entry.fileName()).hasMatch())
                continue;
            QByteArray text;
            QString why;
            if (read_outside_file(entry.filePath(), kRecordMax, &text, &why) != OutsideFile::Read) {
                qWarning().noquote() << "record of a cut set not read:" << entry.filePath() << why;
                continue;
            }
            // Each line: the staged file's name, a tab, the name it takes. A staged file that is
            // gone was renamed before the cut.
            bool complete = true;
            QStringList made;
            for (const QByteArray &line : text.split('\n')) {
                const QList<QByteArray> parts = line.split('\t');
                // Lines without exactly one tab are skipped, among them the empty part after the
                // last newline.
                if (parts.size() != 2)
                    continue;
                const QString staged = QFile::decodeName(parts.at(0));
                const QString name = QFile::decodeName(parts.at(1));
                // Only plain names are renamed, and only when the staged name starts with a dot
                // followed by the final name; other lines are passed over.
                if (!plain_file_name(staged) || !plain_file_name(name) || !staged.startsWith(QLatin1Char('.') + name))
                    continue;
                if (!QFileInfo::exists(folder + QLatin1Char('/') + staged))
                    continue;
                if (rename_in(folder, staged, name))
                    made << name;
                else
                    complete = false;
            }
            // A failed rename keeps the record, so the next start tries again and file_set_cut
            // stays true.
            if (complete)
                QFile::remove(entry.filePath());
            qInfo().noquote() << "a set of files cut while it was renamed in" << folder << (complete ? "completed:" : "left half made:")
                              << made.join(QStringLiteral(", "));
        }
    }
}
