#include "files/program_file.h"

#include "savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray elf_magic = QByteArrayLiteral("\x7F" "ELF");

} // namespace

QString install_program_file(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    if (info.isSymLink() || !info.isFile())
        return QStringLiteral("no regular file ") + source;
    QFile program(source);
    if (!program.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + source + QStringLiteral(": ") + program.errorString();
    if (program.size() == 0)
        return source + QStringLiteral(" is empty");
    if (program.peek(elf_magic.size()) != elf_magic)
        return source + QStringLiteral(" is no program (no ELF header)");

    QSaveFile installed(target);
    if (!installed.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + target + QStringLiteral(": ") + installed.errorString();
    while (!program.atEnd()) {
        const QByteArray chunk = program.read(1 << 16);
        if (chunk.isEmpty() || installed.write(chunk) != chunk.size()) {
            installed.cancelWriting();
            break;
        }
    }
    installed.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                             | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                             | QFileDevice::ExeOther);
    if (!commit_Whole_File(installed))
        return QStringLiteral("cannot write ") + target + QStringLiteral(": ") + installed.errorString();
    return {};
}
