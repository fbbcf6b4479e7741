#include "files/program_file.h"

#include "files/program_update.h"
#include "files/save_whole_file.h"

#include <QDebug>
#include <QFileInfo>

namespace {

const QByteArray elf_magic = QByteArrayLiteral("\x7F" "ELF");

ProgramInstall refuse(ProgramInstall outcome, const QString &why)
{
    qDebug().noquote() << "program not installed:" << why;
    return outcome;
}

} // namespace

ProgramInstall install_program_file(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    if (info.isSymLink() || !info.isFile())
        return refuse(ProgramInstall::NoProgram, QStringLiteral("no regular file ") + source);
    QByteArray program;
    const SignedRead read = read_signed_file(source, UPDATE_SIZE_MAX, &program);
    if (read == SignedRead::Unreadable)
        return refuse(ProgramInstall::NotWritten, QStringLiteral("cannot read ") + source);
    if (!program.startsWith(elf_magic))
        return refuse(ProgramInstall::NoProgram, source + QStringLiteral(" is no program (no ELF header)"));
    if (read == SignedRead::NotSigned)
        return refuse(ProgramInstall::NotSigned, source + QStringLiteral(" is not signed"));
    if (!save_whole_executable(target, program))
        return refuse(ProgramInstall::NotWritten, QStringLiteral("cannot write ") + target);
    return ProgramInstall::Installed;
}
