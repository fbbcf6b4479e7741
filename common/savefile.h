#pragma once
// Committing a whole-file write made through QSaveFile, for both programs.

#include <QSaveFile>

/**
 * Puts the written file in place only when every byte reached the disk. Qt 5.15's
 * QSaveFile::commit() misses a failed flush of its last buffered bytes (a full disk leaves an
 * empty or cut file and commit() says true), so the buffer is flushed and the device's error
 * checked first. On failure nothing is committed, the old file stays and errorString() says why.
 */
inline bool commit_Whole_File(QSaveFile &file)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
