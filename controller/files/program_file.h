#pragma once
// Installing a program file that the PC put beside the controller program.

#include <QString>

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
 * target renamed over it, so that a failure leaves the old program whole. Why nothing was installed
 * goes to why. Logs nothing, so that it can run on a thread of its own.
 */
ProgramInstall install_program_file(const QString &source, const QString &target, QString *why);
