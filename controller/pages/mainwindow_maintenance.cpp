// The settings page's two maintenance actions: emptying the four scenes and the factory reset,
// which the start-up scan of the device libraries offers as well.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/paced_command.h"
#include "files/lib_file_process.h"
#include "files/library_files.h"
#include "files/save_whole_file.h"
#include "hw/dataroot.h"
#include "show/showfiles.h"

#include <QDebug>

#include <algorithm>

void MainWindow::on_pushButton_setup_clean_scene_clicked()
{
    if (!message_yes_no(tr("Clean scene?")))
        return;
    clean_all_scenes();
    sync_storage();
    write_info(tr("Clean scene success"), 0xFFFFFF, 5);
}

void MainWindow::on_pushButton_setup_recovery_clicked()
{
    if (factory_reset())
        read_libraries({DEV_LIB_PATH_KORVAL, DEV_LIB_PATH_USER}, [this] { on_pushButton_lib_qj_clicked(); });
}

bool MainWindow::factory_reset()
{
    if (!message_yes_no(tr("Factory reset?")))
        return false;
    // The factory libraries are written before anything is removed: a failure changes nothing.
    const auto fail = [this](const QString &failure) {
        write_info(failure, 0xFFFFFF, 5);
        message(failure);
        return false;
    };
    const FactoryRestore restored = restore_factory_libraries();
    if (restored == FactoryRestore::NoFactoryCopies)
        return fail(tr("Can't find manufactor file,failed!"));
    if (restored == FactoryRestore::Failed)
        return fail(tr("Recovery failed!"));
    DEV_LIB_PATH_KORVAL = korval_path(QStringLiteral("dev_KORVAL_manufactor.xml"));
    DEV_LIB_PATH_USER = korval_path(QStringLiteral("dev_USER_manufactor.xml"));
    clean_all_scenes();

    const int deleted = delete_show_files([](const QString &file) {
        return file.endsWith(QLatin1String(".dot2")) || file.endsWith(QLatin1String(".csv"))
            || file.endsWith(QLatin1String(".wav"));
    });
    qDebug() << "factory reset deleted" << deleted << "show files";
    reload_show_list();
    const bool emptied = empty_manual_fire_scenes();
    sync_storage();
    if (!emptied)
        return fail(tr("Recovery failed!"));
    write_info(tr("Recovery success"), 0xFFFFFF, 5);
    return true;
}

bool MainWindow::empty_manual_fire_scenes()
{
    make_manual_fire_folder();   // the start-up recovery runs before the constructor makes it
    bool emptied = true;
    for (const QString &path : qAsConst(manual_fire_scene_path))
        emptied &= save_whole_file(path, QByteArrayLiteral("\n"));
    ui->tableWidget_manual_fire->setRowCount(0);
    manual_fire_scene.clear();
    std::fill(std::begin(manual_selected), std::end(manual_selected), -1);
    return emptied;
}
