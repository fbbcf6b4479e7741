#pragma once
// A stick pulled in the middle of a copy, as the program meets it: once a count of bytes has been
// read from the files of the stick's folder, every later read of them fails with EIO, until the
// stick is given back. Include this header in one source of a test program only
// (fileinterposer.h).

#include "fileinterposer.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <mutex>
#include <set>

class StickPull : public file_interposer::Watcher
{
public:
    /** From now the files under folder are the stick's. */
    explicit StickPull(const QString &folder)
        : folder(QFile::encodeName(folder) + '/')
    {
        file_interposer::watcher = this;
    }
    ~StickPull() override { file_interposer::watcher = nullptr; }
    Q_DISABLE_COPY(StickPull)

    /** The stick gives bytes more bytes, then fails; -1 gives it back whole. */
    void pull_after(qint64 bytes)
    {
        const std::lock_guard<std::mutex> held(mutex);
        left = bytes;
        given = 0;
    }
    /** The bytes read from the stick since pull_after(). */
    qint64 read_since() const
    {
        const std::lock_guard<std::mutex> held(mutex);
        return given;
    }

    void opened(const char *path, int, int fd) override
    {
        if (fd < 0 || !QByteArray(path).startsWith(folder))
            return;
        const std::lock_guard<std::mutex> held(mutex);
        stick_files.insert(fd);
    }
    void closing(int fd) override
    {
        const std::lock_guard<std::mutex> held(mutex);
        stick_files.erase(fd);
    }
    ssize_t reading(int fd, size_t count) override
    {
        const std::lock_guard<std::mutex> held(mutex);
        if (!stick_files.count(fd))
            return ssize_t(count);
        qint64 taken = qint64(count);
        if (left >= 0) {
            taken = std::min(taken, left);
            if (taken == 0 && count > 0) {
                errno = EIO;
                return -1;
            }
            left -= taken;
        }
        given += taken;
        return ssize_t(taken);
    }

private:
    const QByteArray folder;
    mutable std::mutex mutex;
    std::set<int> stick_files;
    qint64 left = -1;
    qint64 given = 0;
};
