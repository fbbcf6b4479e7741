#include "show/showfiles.h"

#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "app/globals.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool plain_show_name(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && QFileInfo(name).fileName() == name && !name.contains(QLatin1Char('\\'));
}

QString show_file_path(const QString &name, const QString &extension)
{
    return korval_path(QStringLiteral("autofire/") + name + extension);
}

void write_current_proj()
{
    QFile file(korval_path(QStringLiteral("autofire/current_proj")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qDebug() << "no current_proj file!";
        return;
    }
    file.write(autofire_current_proj_name.toUtf8());
    file.close();
    CommandRunner::instance().run(QStringLiteral("sync"));
}

int delete_show_files(const std::function<bool(const QString &file)> &chosen)
{
    QDir folder(korval_path(QStringLiteral("autofire")));
    int deleted = 0;
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (chosen(file) && folder.remove(file))
            ++deleted;
    }
    return deleted;
}
