// The USB page's eight copy buttons and its program update. Files are copied by the program
// itself, each through a temporary file in the target folder that is renamed once it is whole:
// a stick pulled during a copy leaves the old file as it was.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/startup.h"

#include "files/lib_file_process.h"
#include "files/library_files.h"
#include "files/picture_archive.h"
#include "files/program_update.h"
#include "files/save_whole_file.h"
#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "show/dotreader.h"

#include <QDebug>
#include <QFile>
#include <QTableWidget>

namespace {

// The installer may take long, but not for ever.
constexpr int kUpdateWaitMs = 15 * 60 * 1000;

QString local_folder(const QString &below = QString())
{
    return below.isEmpty() ? data_root() : korval_path(below);
}

void sync()
{
    CommandRunner::instance().run(QStringLiteral("sync"));
}

// True when both text files of a scene can be opened.
bool check_scene_file(const QString &device_list_path, const QString &cue_file_path)
{
    bool readable = true;
    for (const QString &path : {device_list_path, cue_file_path}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qDebug() << "Can't find" << path;
            readable = false;
        }
    }
    return readable;
}

} // namespace

QStringList MainWindow::selected_file_names(QTableWidget *table, int least, int exactly)
{
    if (!usb_disk_present())
        return {};
    QStringList names;
    for (const QTableWidgetItem *item : table->selectedItems())
        names << item->text();
    if (names.isEmpty() || (exactly > 0 && names.size() != exactly)) {
        usb_info(tr("No file selected!"));
        return {};
    }
    if (names.size() < least) {
        usb_info(tr("Missing file!"));
        return {};
    }
    return names;
}

QStringList MainWindow::copy_report(const QStringList &copied, const QStringList &failed, const QString &failure) const
{
    const QString comma = QStringLiteral(", ");
    QStringList lines;
    if (!copied.isEmpty())
        lines << tr("Copy %1 complete").arg(copied.join(comma));
    if (!failed.isEmpty())
        lines << failure.arg(failed.join(comma));
    return lines;
}

void MainWindow::copy_usb_files(const QString &from_folder, const QStringList &names, const QString &to_folder)
{
    usb_info(tr("Starting copy,please wait."));
    QStringList copied, failed;
    for (const QString &name : names) {
        const bool whole = copy_whole_file(from_folder + QLatin1Char('/') + name, to_folder + QLatin1Char('/') + name);
        (whole ? copied : failed) << name;
    }
    usb_info(copy_report(copied, failed, tr("Copy %1 failed")).join(QLatin1Char('\n')));
}

void MainWindow::copy_to_stick(QTableWidget *table, const QString &from_folder, int least)
{
    const QStringList names = selected_file_names(table, least);
    if (names.isEmpty())
        return;
    copy_usb_files(from_folder, names, usb_opt_path);
    refill_usb_file_tables(usb_opt_path);
    sync();
}

void MainWindow::on_pushButton_usb_xml_L2U_clicked()
{
    copy_to_stick(ui->tableWidget_usb_local_xml, local_folder(), 1);
}

void MainWindow::on_pushButton_usb_scene_L2U_clicked()
{
    copy_to_stick(ui->tableWidget_usb_local_scene, local_folder(), 1);
}

void MainWindow::on_pushButton_usb_fire_L2U_clicked()
{
    copy_to_stick(ui->tableWidget_usb_local_fire, local_folder(QStringLiteral("autofire")), 2);
}

void MainWindow::on_pushButton_usb_fire_L2U_manual_clicked()
{
    copy_to_stick(ui->tableWidget_usb_local_fire_manual, local_folder(QStringLiteral("manualfire")), 1);
}

void MainWindow::on_pushButton_usb_xml_U2L_clicked()
{
    const QStringList names = selected_file_names(ui->tableWidget_usb_usb_xml, 1);
    if (names.isEmpty())
        return;
    usb_info(tr("Starting copy,please wait."));
    QStringList copied, failed, misnamed;
    for (const QString &name : names) {
        if (library_kind(name) < 0)
            misnamed << name;
        else
            (import_library(name) ? copied : failed) << name;
    }
    QStringList report = copy_report(copied, failed, tr("Copy %1 fail"));
    if (!misnamed.isEmpty())
        report.prepend(tr("File name wrong."));
    usb_info(report.join(QLatin1Char('\n')));
    const bool replaced = !copied.isEmpty();
    refill_local_file_tables();
    // The scenes name devices of the old library: they are emptied only when a library changed.
    if (replaced) {
        clean_all_scenes();
        on_pushButton_lib_qj_clicked();
        on_pushButton_main_superdmx_clicked();
        show_page(PageUsb);
    }
    sync();
}

bool MainWindow::import_library(const QString &name)
{
    // The new file is written before the old ones of its kind go, and read at once.
    if (!replace_library_file(usb_opt_path + QLatin1Char('/') + name, name))
        return false;
    QString &path = library_kind(name) == 0 ? DEV_LIB_PATH_KORVAL : DEV_LIB_PATH_USER;
    path = korval_path(name);
    lib_file_process->read_lib_file(path);
    return true;
}

void MainWindow::on_pushButton_usb_scene_U2L_clicked()
{
    const QStringList names = selected_file_names(ui->tableWidget_usb_usb_scene, 3, 3);
    if (names.isEmpty())
        return;
    const QString first = names.first();
    const int scene = first.size() > 7 ? first.at(7).digitValue() : -1;
    if (scene < 0 || scene > 3
        || !check_scene_file(usb_opt_path + QStringLiteral("/sys_dev%1.lib").arg(scene),
                             usb_opt_path + QStringLiteral("/sys_cue%1.lib").arg(scene)))
        return write_info(tr("Scene file not support!"), 0xFF0000, 5);
    copy_usb_files(usb_opt_path, names, local_folder());
    refill_local_file_tables();
    updata_autofire_file();
    const QString archive = korval_path(QStringLiteral("sys_pic%1.lib").arg(scene));
    if (QFile::exists(archive))
        unpack_scene_pictures(archive, scene, korval_path(QStringLiteral("picture%1").arg(scene)));
    sync();
}

void MainWindow::on_pushButton_usb_fire_U2L_clicked()
{
    const QStringList names = selected_file_names(ui->tableWidget_usb_usb_fire, 2);
    if (names.isEmpty())
        return;
    for (const QString &name : names) {
        if (name.endsWith(QLatin1String(".dot2")) && !check_dot_file(usb_opt_path + QLatin1Char('/') + name))
            return write_info(tr("Dot file not support!"), 0xFF0000, 5);
    }
    usb_info(tr("Starting copy,please wait."));
    bool all_copied = true;
    for (const QString &name : names)
        all_copied &= copy_whole_file(usb_opt_path + QLatin1Char('/') + name,
                                      local_folder(QStringLiteral("autofire")) + QLatin1Char('/') + name);
    usb_info(all_copied ? tr("Copy all complete!") : tr("Copy failed,try again"));
    refill_local_file_tables();
    updata_autofire_file();
    sync();
}

void MainWindow::on_pushButton_usb_fire_U2L_manual_clicked()
{
    const QStringList names = selected_file_names(ui->tableWidget_usb_usb_fire_manual, 1, 1);
    if (names.isEmpty())
        return;
    const QString name = names.first();
    copy_usb_files(usb_opt_path, names, local_folder(QStringLiteral("manualfire")));
    refill_local_file_tables();
    sync();
    if (current_manual_fire_scene >= 0
        && name == QStringLiteral("manual_fire_scene%1.xml").arg(current_manual_fire_scene))
        return read_manual_fire_scene();
    show_manual_fire_scene_anew();
}

void MainWindow::on_pushButton_usb_update_clicked()
{
    if (!usb_disk_present())
        return;
    const QString installed = korval_path(QStringLiteral("update"));
    switch (stage_update(usb_opt_path, installed)) {
    case UpdateStaging::NoFile:
        return usb_info(tr("No update file"));
    case UpdateStaging::NotSigned:
        return write_info(tr("Update file not signed"), 0xFF0000, 5);
    case UpdateStaging::CopyFailed:
        return write_info(tr("Copy updata file fail"), 0xFF0000, 5);
    case UpdateStaging::Staged:
        break;
    }
    usb_info(tr("Starting update,please wait."));
    if (CommandRunner::instance().run(installed, {}, kUpdateWaitMs) != 0)
        return usb_info(tr("Something wrong in updata file"));
    sync();
    // The update has ended: the question says how.
    usb_info(QString());
    if (message_yes_no(tr("Update complete, reboot?")))
        reboot_controller();
}
