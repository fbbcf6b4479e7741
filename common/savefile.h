#pragma once
// Whole-file saves for both programs: the bytes go to a temporary file in the target's folder under
// a name that only these saves make, reach the disk, and take the target's name in one rename; and
// the clearing away of such temporary files that cut saves left.

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <functional>

#ifdef Q_OS_WIN
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

/** The end of every temporary file name a SaveFile writes: no program or user makes it otherwise. */
inline QString save_Temporary_Mark()
{
    return QStringLiteral(".velmora-save");
}

/** The whole names (a regular expression) of SaveFile's temporary files: a dot, the saved file's
 *  name, a dot, six letters and the mark. */
inline QString save_Temporary_Names()
{
    return QStringLiteral("\\..+\\.[A-Za-z]{6}") + QRegularExpression::escape(save_Temporary_Mark());
}

/**
 * Writes a file whole or not at all: a reader sees the old file or the new one, never a part.
 * The bytes go to the hidden temporary file ".NAME.XXXXXX.velmora-save" beside the target; commit()
 * puts them in place only when every byte reached the disk, renaming the temporary file over the
 * target (a link at the target's name is replaced, never written through). The saved file keeps
 * the mode of the file it replaces (and, saved by root, its owner), unless setPermissions() set
 * others. Until then, and after any failure, the old file stays and errorString() says why; an
 * uncommitted temporary file is removed.
 */
class SaveFile : public QIODevice
{
public:
    explicit SaveFile(const QString &name)
        : m_Name(name)
    {
    }
    ~SaveFile() override { cancelWriting(); }

    /** The name the file is saved under. */
    QString fileName() const { return m_Name; }

    /** Opens a new temporary file for writing; mode is WriteOnly, with Unbuffered or Text. */
    bool open(OpenMode mode) override
    {
        if (isOpen() || (mode & (ReadOnly | Append)) || !(mode & WriteOnly)) {
            setErrorString(QStringLiteral("a whole-file save is opened once, for writing only"));
            return false;
        }
        const QFileInfo target(m_Name);
        if (target.isDir()) {
            setErrorString(QStringLiteral("%1 is a folder").arg(m_Name));
            return false;
        }
        m_Write_Failed = false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_Temporary.setFileName(temporary_Name(target));
            if (m_Temporary.open(WriteOnly | NewOnly | (mode & Unbuffered)))
                break;
            if (!m_Temporary.exists()) {
                setErrorString(m_Temporary.errorString());
                return false;
            }
        }
        if (!m_Temporary.isOpen()) {
            setErrorString(QStringLiteral("no free temporary name beside %1").arg(m_Name));
            return false;
        }
        m_Permissions_Set = false;
        return QIODevice::open(WriteOnly | (mode & (Unbuffered | Text)));
    }

    /** The saved file's permissions, in place of the replaced file's. */
    bool setPermissions(QFileDevice::Permissions permissions)
    {
        m_Permissions_Set = true;
        return m_Temporary.setPermissions(permissions);
    }

    /** Puts the written file in place: false (the old file kept, the reason in errorString()) when a
     *  write failed, the last buffered bytes did not fit, or the disk did not take the file. */
    bool commit()
    {
        return commit([](const std::function<bool()> &rename) { return rename(); });
    }

    /** As commit(), the target replaced through replace once the written file is on the disk:
     *  replace runs the renaming it is handed, or drops this save by not running it (a save that
     *  a newer save of the same file has overtaken), and says whether the target was replaced. */
    bool commit(const std::function<bool(const std::function<bool()> &rename)> &replace)
    {
        if (!stage())
            return false;
        bool renamed = false;
        replace([this, &renamed] { return renamed = putInPlace(); });
        if (renamed)
            return true;
        // A rename that failed has said why; one never run was dropped for a newer save.
        return m_Staged ? fail(QStringLiteral("a newer save of %1 replaced it first").arg(m_Name)) : false;
    }

    /** The first half of commit(): the written file is on the disk under its temporary name, the
     *  target not yet replaced; false as commit(). A file that stands among others to be put in
     *  place together waits so until all of them are staged. */
    bool stage()
    {
        if (!isOpen() || m_Staged)
            return m_Staged;
        // Qt's file buffer reports a failed flush of its last bytes only here.
        if (m_Write_Failed || !m_Temporary.flush() || m_Temporary.error() != QFileDevice::NoError)
            return fail(m_Temporary.errorString());
        // After the writes, which drop a set-user-ID bit of a file that its owner writes.
        if (!m_Permissions_Set)
            keep_Target_Mode();
        if (!sync_To_Disk())
            return fail(QStringLiteral("the disk did not take %1: %2").arg(m_Name, last_System_Error()));
        m_Temporary.close();
        if (m_Temporary.error() != QFileDevice::NoError)
            return fail(m_Temporary.errorString());
        m_Staged = true;
        return true;
    }

    /** The second half of commit(): the staged file takes the target's name. */
    bool putInPlace()
    {
        if (!m_Staged)
            return false;
        if (!rename_Over_Target())
            return fail(QStringLiteral("%1 not replaced: %2").arg(m_Name, last_System_Error()));
        m_Staged = false;
        QIODevice::close();
        return true;
    }

    /** The temporary file's path, while it is written or staged. */
    QString temporaryName() const { return m_Temporary.fileName(); }

    /** Drops what was written: the old file stays and commit() says false. */
    void cancelWriting()
    {
        if (isOpen())
            fail(errorString());
    }

    /** The first failure's kind; NoError while every write went through. */
    QFileDevice::FileError error() const { return m_Write_Failed ? QFileDevice::WriteError : m_Temporary.error(); }

    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_Temporary.seek(pos); }
    qint64 size() const override { return m_Temporary.size(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        const qint64 written = m_Temporary.write(data, length);
        if (written != length && !m_Write_Failed) {
            m_Write_Failed = true;
            setErrorString(m_Temporary.errorString());
        }
        return written;
    }

private:
    /** ".NAME.XXXXXX.velmora-save" beside the target; NAME is shortened where the whole would be
     *  longer than a file name may be. */
    static QString temporary_Name(const QFileInfo &target)
    {
        QString letters;
        for (int i = 0; i < 6; ++i) {
            const int letter = QRandomGenerator::global()->bounded(52);
            letters += QLatin1Char(letter < 26 ? char('a' + letter) : char('A' + letter - 26));
        }
        const QString end = QLatin1Char('.') + letters + save_Temporary_Mark();
        constexpr int kLongestName = 255;
        QString name = target.fileName();
        while (QFile::encodeName(QLatin1Char('.') + name + end).size() > kLongestName)
            name.chop(1);
        return target.absolutePath() + QStringLiteral("/.") + name + end;
    }

#ifdef Q_OS_WIN
    void keep_Target_Mode()
    {
        const QFileInfo target(m_Name);
        if (target.exists() && !target.isSymLink())
            m_Temporary.setPermissions(target.permissions());
    }
    bool sync_To_Disk() { return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(m_Temporary.handle()))); }
    bool rename_Over_Target()
    {
        return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(m_Temporary.fileName()).utf16()),
                           reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(m_Name).utf16()),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    static QString last_System_Error() { return QString::number(GetLastError()); }
#else
    /** The replaced file's mode bits, set-ID bits included, as stat gives them (Qt's permissions
     *  would give root every write bit and no set-ID bit); its owner first when root saves, since
     *  a change of owner drops the set-ID bits. A link at the target's name passes nothing on. */
    void keep_Target_Mode()
    {
        struct stat target {};
        if (::lstat(QFile::encodeName(m_Name).constData(), &target) != 0 || !S_ISREG(target.st_mode))
            return;
        const int handle = m_Temporary.handle();
        if (::geteuid() == 0 && ::fchown(handle, target.st_uid, target.st_gid) != 0)
            qWarning().noquote() << "the owner of" << m_Name << "could not be kept:" << last_System_Error();
        if (::fchmod(handle, target.st_mode & 07777) != 0)
            qWarning().noquote() << "the mode of" << m_Name << "could not be kept:" << last_System_Error();
    }
    bool sync_To_Disk() { return ::fsync(m_Temporary.handle()) == 0; }
    /** The rename, then the folder's entry to the disk (a folder that cannot be synced is no failure:
     *  the file is in place). */
    bool rename_Over_Target()
    {
        if (::rename(QFile::encodeName(m_Temporary.fileName()).constData(), QFile::encodeName(m_Name).constData()) != 0)
            return false;
        const int folder = ::open(QFile::encodeName(QFileInfo(m_Name).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return true;
    }
    static QString last_System_Error() { return QString::fromLocal8Bit(std::strerror(errno)); }
#endif

    /** Drops the temporary file; errorString() says why. */
    bool fail(const QString &why)
    {
        m_Staged = false;
        m_Temporary.close();
        m_Temporary.remove();
        QIODevice::close();
        setErrorString(why);
        return false;
    }

    const QString m_Name;
    QFile m_Temporary;
    bool m_Write_Failed = false;
    bool m_Permissions_Set = false;
    bool m_Staged = false;
};

/**
 * Copies source to target through SaveFile, renamed over target when every byte was read and
 * written: target is the old file or the whole copy, and a copy cut short leaves only a temporary
 * file that the clean-up of cut saves knows. Only a regular file is copied (a pipe or a device put
 * where a file was listed would block the read). False, target kept and why set, when source could
 * not be read whole or target not written.
 */
inline bool copy_File_Whole(const QString &source, const QString &target, QString *why)
{
    const auto fail = [why](const QString &reason) {
        *why = reason;
        return false;
    };
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("no regular file"));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    SaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    // A stick pulled meanwhile ends the read early or with an error: the copy is then dropped.
    QByteArray block;
    qint64 copied = 0;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            out.cancelWriting();
            return fail(out.errorString());
        }
        copied += block.size();
    }
    if (in.error() != QFileDevice::NoError || copied != in.size()) {
        out.cancelWriting();
        return fail(in.error() != QFileDevice::NoError ? in.errorString() : QStringLiteral("source changed size"));
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

/** Where cut saves or uploads may have left temporary files: a folder and the whole names of such
 *  files there (regular expressions). */
struct Save_Leftovers
{
    QString folder;
    QStringList names;
};

/** The temporary files that SaveFile's saves cut short left in folder. */
inline Save_Leftovers save_File_Leftovers(const QString &folder)
{
    return Save_Leftovers{folder, {save_Temporary_Names()}};
}

/**
 * Removes the regular files whose names match in their folder; links, folders, devices and every
 * other name stay. A folder that is itself a link is not followed: what it names is not this
 * program's. The removed files are logged in one line.
 */
inline void remove_Leftovers(const QVector<Save_Leftovers> &places)
{
    QStringList removed;
    for (const Save_Leftovers &place : places) {
        if (QFileInfo(place.folder).isSymLink()) {
            qInfo().noquote() << "temporary files of cut saves not looked for in" << place.folder << ": a link";
            continue;
        }
        QVector<QRegularExpression> patterns;
        for (const QString &name : place.names)
            patterns << QRegularExpression(QRegularExpression::anchoredPattern(name));
        const QFileInfoList entries = QDir(place.folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const bool matches = std::any_of(patterns.cbegin(), patterns.cend(), [&entry](const QRegularExpression &p) {
                return p.match(entry.fileName()).hasMatch();
            });
            if (matches && QFile::remove(entry.filePath()))
                removed << entry.absoluteFilePath();
        }
    }
    if (!removed.isEmpty())
        qInfo().noquote() << "removed the temporary files of cut saves:" << removed.join(QStringLiteral(", "));
}
