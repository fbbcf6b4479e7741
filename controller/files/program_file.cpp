#include "files/program_file.h"

#include "files/program_update.h"
#include "files/save_whole_file.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray elf_magic = QByteArrayLiteral("\x7F" "ELF");

ProgramInstall refuse(ProgramInstall outcome, QString *why, const QString &reason)
{
    *why = reason;
    return outcome;
}

bool starts_as_program(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(elf_magic.size()) == elf_magic;
}

} // namespace

ProgramInstall install_program_file(const QString &source, const QString &target, QString *why)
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
    const SignedRead read = read_signed_file(source, UPDATE_SIZE_MAX, &program, &unread);
    if (read == SignedRead::Unreadable)
        return refuse(ProgramInstall::NotWritten, why, unread);
    // Checked again on the bytes read: the file may have been replaced since its first bytes were.
    if (!program.startsWith(elf_magic))
        return refuse(ProgramInstall::NoProgram, why, source + QStringLiteral(" is no program (no ELF header)"));
    if (read == SignedRead::NotSigned)
        return refuse(ProgramInstall::NotSigned, why, unread);
    if (!save_whole_executable(target, program))
        return refuse(ProgramInstall::NotWritten, why, QStringLiteral("cannot write ") + target);
    return ProgramInstall::Installed;
}
