// The device library editor page: loading both libraries at start-up.

#include "app/mainwindow.h"

#include "files/lib_file_process.h"
#include "hw/commandrunner.h"
#include "hw/dataroot.h"

#include <QDebug>
#include <QFile>

void MainWindow::init_xml_file()
{
    CommandRunner::instance().run(korval_path(QStringLiteral("read_local_sh")));
    QFile list(korval_path(QStringLiteral("xml_file_list")));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't open xml_file_list file!";
    } else {
        QString text = QString::fromUtf8(list.readAll());
        text.chop(1);
        const QStringList names = text.split(QLatin1Char('\n'));
        if (names.size() != 2) {
            qDebug() << "something wrong in xml_file_list!";
            write_info(tr("Something wrong!"), 0xFFFFFF, 5);
            if (!offer_library_recovery())
                return;
        } else {
            for (const QString &name : names) {
                const QString path = korval_path(name);
                const int library = library_of_path(path);
                if (library == 0)
                    DEV_LIB_PATH_KORVAL = path;
                else if (library == 1)
                    DEV_LIB_PATH_USER = path;
            }
            qDebug() << "DEV_LIB_PATH_KORVAL" << DEV_LIB_PATH_KORVAL;
            qDebug() << "DEV_LIB_PATH_USER" << DEV_LIB_PATH_USER;
        }
    }
    if (!lib_file_process->read_lib_file(DEV_LIB_PATH_KORVAL) && !offer_library_recovery())
        return;
    if (!lib_file_process->read_lib_file(DEV_LIB_PATH_USER))
        offer_library_recovery();
}

bool MainWindow::offer_library_recovery()
{
    if (!message_yes_no(tr("File corruption,recovery and reboot?")))
        return false;
    // The reset asks its own question; only a reset that ran is followed by the reboot.
    if (factory_reset())
        CommandRunner::instance().run(QStringLiteral("reboot"));
    return true;
}
