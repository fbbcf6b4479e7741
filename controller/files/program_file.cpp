/*
 * Installs a program file uploaded beside the controller program over a target, refusing it at the
 * first failed check: a regular file that is no link, not larger than UPDATE_SIZE_MAX, starting
 * with the ELF bytes, with a signature file beside it, then read once and verified. The bytes that
 * were verified are the bytes written, whole, through save_whole_executable. install_program_files
 * first builds an identity of the program's, signature's and key's entries from their stat data.
 * When that matches the last install's identity, it returns the last outcome without reading
 * anything.
 */
#include "files/program_file.h"

#include "files/outside_file.h"
#include "files/program_update.h"
#include "files/save_whole_file.h"
#include "hw/dataroot.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The four bytes every ELF file begins with, compared both before the read and on the bytes read.
const QByteArray elf_magic = QByteArrayLiteral("\x7F" "ELF");

// Sets why, which must not be null, and hands back outcome, so that each refusal is a single
// return.
ProgramInstall refuse(ProgramInstall outcome, QString *why, const QString &reason)
{
    *why = reason;
    return outcome;
}

// A file shorter than the magic reads fewer bytes and compares unequal, so an empty file counts as
// no program; the reason for an open failure is dropped.
bool starts_as_program(const QString &path)
{
    QFile file;
    QString why;
    return open_outside_file(path, UPDATE_SIZE_MAX, &file, &why) == OutsideFile::Read
           && file.read(elf_magic.size()) == elf_magic;
}

/** Device, file number, size, times and mode of path's entry (of the entry itself when follow is
 *  false); "-" when it does not exist. */
QByteArray entry_identity(const QString &path, bool follow)
{
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    // Any stat failure, a missing file included, gives "-", so a signature that appears or
    // vanishes still changes the identity.
    if ((follow ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0)
        return QByteArrayLiteral("-");
    // Times carry nanoseconds and the change time, so a rewrite within the same second or a chmod
    // also makes another identity.
    return QByteArray::number(qulonglong(status.st_dev)) + ':' + QByteArray::number(qulonglong(status.st_ino)) + ':'
           + QByteArray::number(qlonglong(status.st_size)) + ':' + QByteArray::number(qlonglong(status.st_mtim.tv_sec))
           + '.' + QByteArray::number(qlonglong(status.st_mtim.tv_nsec)) + ':'
           + QByteArray::number(qlonglong(status.st_ctim.tv_sec)) + '.' + QByteArray::number(qlonglong(status.st_ctim.tv_nsec))
           + ':' + QByteArray::number(uint(status.st_mode));
}

} // namespace

QByteArray program_files_identity(const QString &source)
{
    // A link as the program file is refused whatever it names; the signature and the key are read
    // through links.
    return entry_identity(source, false) + '|' + entry_identity(source + QStringLiteral(".sig"), true) + '|'
           + entry_identity(korval_path(QStringLiteral("update_key.pem")), true);
}

// The checks that need only the file's metadata or first bytes come first, so a large unsigned or
// foreign file is never read whole.
ProgramInstall install_program_file(const QString &source, const QString &target, QString *why,
                                    const std::function<bool()> &stopped)
{
    const QFileInfo info(source);
    if (info.isSymLink() || !info.isFile())
        return refuse(ProgramInstall::NoProgram, why, QStringLiteral("no regular file ") + source);
    if (info.size() > UPDATE_SIZE_MAX)
        return refuse(ProgramInstall::NotWritten, why, QStringLiteral("%1 too large: %2 bytes").arg(source).arg(info.size()));
    if (!starts_as_program(source))
        return refuse(ProgramInstall::NoProgram, why, source + QStringLiteral(" is no program (no ELF header)"));
    if (!QFileInfo(source + QStringLiteral(".sig")).isFile())
        return refuse(ProgramInstall::NotSigned, why, source + QStringLiteral(" is not signed: no ") + source + QStringLiteral(".sig"));
    QByteArray program;
    QString unread;
    const SignedRead read = read_signed_file(source, UPDATE_SIZE_MAX, &program, &unread, stopped);
    if (read == SignedRead::Unreadable)
        return refuse(ProgramInstall::NotWritten, why, unread);
    // Checked again on the bytes read: the file may have been replaced since its first bytes were.
    if (!program.startsWith(elf_magic))
        return refuse(ProgramInstall::NoProgram, why, source + QStringLiteral(" is no program (no ELF header)"));
    if (read == SignedRead::NotSigned)
        return refuse(ProgramInstall::NotSigned, why, unread);
    // stopped may be empty; it is only called when it is set.
    if (stopped && stopped())
        return refuse(ProgramInstall::NotWritten, why, QStringLiteral("install of %1 stopped").arg(source));
    if (!save_whole_executable(target, program))
        return refuse(ProgramInstall::NotWritten, why, QStringLiteral("cannot write ") + target);
    return ProgramInstall::Installed;
}

ProgramInstallDone install_program_files(const QString &source, const QString &target,
                                         const std::optional<ProgramInstallDone> &last,
                                         const std::function<bool()> &stopped)
{
    ProgramInstallDone done;
    // The identity is taken before reading, so files replaced during this install make a different
    // identity and are installed again next time.
    done.identity = program_files_identity(source);
    if (last && last->identity == done.identity) {
        done.outcome = last->outcome;
        done.why = last->why;
        done.known_before = true;
        return done;
    }
    done.outcome = install_program_file(source, target, &done.why, stopped);
    return done;
}
