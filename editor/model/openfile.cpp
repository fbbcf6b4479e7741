#include "openfile.h"

#include "errorlog.h"
#include "filepicker.h"
#include "globals.h"
#include "messagepresenter.h"
#include "savefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray contentHash(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo infoA(a);
    const QFileInfo infoB(b);
    if (infoA.canonicalFilePath() == infoB.canonicalFilePath())
        return true;
    if (infoA.size() != infoB.size())
        return false;
    const QByteArray hashA = contentHash(a);
    return !hashA.isEmpty() && hashA == contentHash(b);
}

/** target with n inserted before its extension (".xlsx" for the pyro kind, 4 characters otherwise). */
QString numberedName(const QString &target, int kind, int n)
{
    const int extension = kind == 3 ? 5 : 4;
    QString name = target;
    return name.insert(qMax(0, name.size() - extension), QString::number(n));
}

} // namespace

bool Open_File(int kind, QString &path, QWidget *parent)
{
    if (kind < 0 || kind > 3)
        return false;

    const QString folder = project_Folder() + "/" + file_Folder.at(kind) + "/";
    const QString chosen = FilePicker::current().openFileName(parent, QCoreApplication::translate("Open_File", "Open_File"), folder,
                                                              file_Filter.at(kind));
    if (chosen.isEmpty())
        return false;

    // The designer's file is kept as is: an equal file already in the project is reused,
    // any other file of that name is never overwritten.
    const QString base = folder + chosen.mid(chosen.lastIndexOf('/') + 1);
    QString target = base;
    for (int n = 1; QFileInfo::exists(target) && !sameFile(chosen, target); ++n)
        target = numberedName(base, kind, n);

    // Copied as the saves write: a copy cut short leaves no file that the next opening keeps.
    QString why;
    if (!QFileInfo::exists(target) && !copy_File_Whole(chosen, target, &why)) {
        const QString text = QCoreApplication::translate("Open_File", "Copy %1 to %2 failed").arg(chosen, target);
        LOG_ERR(text + QStringLiteral(": ") + why);
        MessagePresenter::critical(parent, QCoreApplication::translate("Open_File", "critical"), text);
        return false;
    }
    path = target;
    return true;
}
