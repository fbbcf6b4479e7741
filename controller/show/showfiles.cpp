#include "show/showfiles.h"

#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "app/globals.h"

#include <QDebug>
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
