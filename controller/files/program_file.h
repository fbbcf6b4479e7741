#pragma once
// Installing a program file that the PC put beside the controller program.

#include "app/loopjobs.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

/** What an install came to. */
enum class ProgramInstall {
    Installed,
    NoProgram,    ///< no regular, non-empty ELF file at the source
    NotSigned,    ///< its signature is missing or does not verify: nothing written
    NotWritten,   ///< unreadable, too large, or the target could not be replaced
};

/**
 * Replaces the program at target with the program file at source: only a regular, non-empty ELF
 * file whose detached signature (source + ".sig") verifies against the update key is taken. A file
 * larger than UPDATE_SIZE_MAX is refused by its size, and one without a signature file before it is
 * read; otherwise it is read once, and the bytes checked are written through a temporary file beside
 * target renamed over it, so that a failure leaves the old program whole. An install that stopped()
 * ends (beside the loop, the program quitting) writes nothing. Why nothing was installed goes to
 * why. Logs nothing.
 */
ProgramInstall install_program_file(const QString &source, const QString &target, QString *why,
                                    const std::function<bool()> &stopped = {});

/** The job beside the loop that installs the program the PC uploaded. The jobs of the key run one
 *  after the other, at most once a second: each leaves its outcome to the next. */
inline const JobKey ProgramInstallJob(QStringLiteral("program install"), JobRules().paced(1000).one_after_another());

/** An install as it ended, and what its files were. */
struct ProgramInstallDone
{
    ProgramInstall outcome = ProgramInstall::NoProgram;
    QString why;            ///< why nothing was installed
    QByteArray identity;    ///< program_files_identity() of its files
    bool known_before = false;   ///< the files were those of the install before, unchanged since
};

/** The install of source over target beside the loop, as install_program_file() makes it; files
 *  that are those of last, unchanged since, are not read again: last's outcome is theirs. */
ProgramInstallDone install_program_files(const QString &source, const QString &target,
                                         const std::optional<ProgramInstallDone> &last,
                                         const std::function<bool()> &stopped);

/** What the files of an install at source are (the program file's own entry, its signature's and
 *  the update key's: place on the disk, size, times, mode): changed files make another. */
QByteArray program_files_identity(const QString &source);
