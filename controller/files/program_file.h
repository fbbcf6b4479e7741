#pragma once
// Installing a program file that the PC put beside the controller program.

#include <QString>

/**
 * Replaces the program at target with the program file at source: only a regular, non-empty ELF
 * file is taken, copied into a temporary file beside target and renamed over it, so that a
 * failure leaves the old program whole. Returns an empty text, or why nothing was installed.
 */
QString install_program_file(const QString &source, const QString &target);
