/*
 * Runs install_program_file on a worker thread and hands its outcome to the loop once. start()
 * records the files' identity and then either replays a stored refusal at once or launches the
 * thread. take_outcome() joins a finished thread and clears the outcome, then clears the stored
 * refusal after a success or stores this one after any other outcome.
 */
#include "files/background_program_install.h"

#include "hw/dataroot.h"

#include <QFile>

#include <sys/stat.h>

namespace {

/** Device, file number, size and times of path's entry (of the entry itself when follow is
 *  false); empty when it does not exist. */
QByteArray entry_identity(const QString &path, bool follow)
{
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if ((follow ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0)
        return QByteArrayLiteral("-");
    // A change of device, inode, size, modification or change time, or mode makes a different
    // identity.
    return QByteArray::number(qulonglong(status.st_dev)) + ':' + QByteArray::number(qulonglong(status.st_ino)) + ':'
           + QByteArray::number(qlonglong(status.st_size)) + ':' + QByteArray::number(qlonglong(status.st_mtim.tv_sec))
           + '.' + QByteArray::number(qlonglong(status.st_mtim.tv_nsec)) + ':'
           + QByteArray::number(qlonglong(status.st_ctim.tv_sec)) + '.' + QByteArray::number(qlonglong(status.st_ctim.tv_nsec))
           + ':' + QByteArray::number(uint(status.st_mode));
}

} // namespace

BackgroundProgramInstall::~BackgroundProgramInstall()
{
    // Joins the thread, so its lambda never writes into a destroyed object.
    if (worker)
        worker->wait();
}

QByteArray BackgroundProgramInstall::files_identity(const QString &source)
{
    // A link as the program file is refused whatever it names; the signature and the key are read
    // through links.
    return entry_identity(source, false) + '|' + entry_identity(source + QStringLiteral(".sig"), true) + '|'
           + entry_identity(korval_path(QStringLiteral("update_key.pem")), true);
}

void BackgroundProgramInstall::start(const QString &source, const QString &target)
{
    identity = files_identity(source);
    if (!refused_identity.isEmpty() && identity == refused_identity) {
        outcome = refused_outcome;
        outcome_why = refused_why;
        outcome_known_before = true;
        return;
    }
    outcome_known_before = false;
    // The worker writes outcome_why before outcome; take_outcome reads them only after the thread
    // has finished.
    worker.reset(QThread::create([this, source, target] {
        QString why;
        const ProgramInstall installed = install_program_file(source, target, &why);
        outcome_why = why;
        outcome = installed;
    }));
    worker->start();
}

std::optional<ProgramInstall> BackgroundProgramInstall::take_outcome(QString *why, bool *known_before)
{
    if (worker) {
        if (!worker->isFinished())
            return std::nullopt;
        // isFinished was true, so wait returns at once and the thread object can be freed.
        worker->wait();
        worker.reset();
    }
    const std::optional<ProgramInstall> taken = outcome;
    outcome.reset();
    if (!taken)
        return std::nullopt;
    *why = outcome_why;
    *known_before = outcome_known_before;
    if (*taken == ProgramInstall::Installed) {
        refused_identity.clear();
    } else {
        // The next start() with the same identity returns this outcome without reading the files.
        refused_identity = identity;
        refused_outcome = *taken;
        refused_why = outcome_why;
    }
    return taken;
}
