// The USB page's eight copy buttons and its program update. Files are copied by the program
// itself, beside the loop, each through a temporary file in the target folder that is renamed once
// it is whole: a stick pulled during a copy leaves the old file as it was. What the stick brings is
// read only as regular files: a FIFO there would hold its reader until something writes to it.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/files_writer.h"
#include "app/paced_command.h"
#include "app/startup.h"
#include "files/lib_file_process.h"
#include "files/library_files.h"
#include "files/outside_file.h"
#include "files/picture_archive.h"
#include "files/program_update.h"
#include "files/save_whole_file.h"
#include "files/stick_copy.h"
#include "hw/dataroot.h"
#include "hw/logline.h"
#include "show/dotreader.h"

#include <QFile>
#include <QTableWidget>

#include <utility>

namespace {

// One copy after the other: a copy that runs ends before the next begins.
const JobKey kCopyJob(QStringLiteral("stick copy"), JobRules().one_after_another());
const JobKey kUpdateJob(QStringLiteral("program update"));
// The installer may take long, but not for ever.
constexpr int kUpdateWaitMs = 15 * 60 * 1000;

QString local_folder(const QString &below = QString())
{
    return below.isEmpty() ? data_root() : korval_path(below);
}

// True when both text files of a scene can be opened.
bool check_scene_file(const QString &device_list_path, const QString &cue_file_path)
{
    bool readable = true;
    for (const QString &path : {device_list_path, cue_file_path}) {
        QFile file;
        QString why;
        if (open_outside_file(path, OUTSIDE_DATA_MAX, &file, &why) != OutsideFile::Read) {
            LogLine() << "Can't find" << path << why;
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

bool MainWindow::stick_copy_under_way() const
{
    return loop_jobs().busy(kCopyJob) || manual_fire_files.busy();
}

void MainWindow::run_stick_copy(std::function<StickCopy()> copy, ListsAfterCopy lists,
                                std::function<void(const StickCopy &)> copied, FilesWriter *writer)
{
    usb_info(tr("Starting copy,please wait."));
    auto take = [this, copied = std::move(copied), lists](const StickCopy &made) {
        // The lists of the side copied to are read anew by their own writers.
        if (!made.refused) {
            sync_storage();
            if (lists == ListsAfterCopy::Stick) {
                // A stick pulled meanwhile has emptied its tables.
                if (have_usb_disk && !usb_unmounted)
                    refill_usb_file_tables(usb_opt_path);
            } else {
                reload_lists(lists == ListsAfterCopy::Local ? LocalLists : LocalLists | ShowList);
            }
        }
        copied(made);
    };
    // Into files that have a writer of their own, the copy is one of its steps.
    if (writer) {
        return writer->run([copy = std::move(copy), take = std::move(take)]() -> FilesWriter::Done {
            const StickCopy made = copy();
            return {[take, made] { take(made); }, false};
        });
    }
    loop_jobs().run(kCopyJob, [copy = std::move(copy)](const JobStop &) { return copy(); }, std::move(take));
}

void MainWindow::show_copied(const StickCopy &copy)
{
    usb_info(copy_report(copy.copied(), copy.failed(), tr("Copy %1 failed")).join(QLatin1Char('\n')));
}

void MainWindow::copy_to_stick(QTableWidget *table, const QString &from_folder, int least,
                               std::function<QString(const QString &)> set_of)
{
    const QStringList names = selected_file_names(table, least);
    if (names.isEmpty())
        return;
    const QString stick = usb_opt_path;
    run_stick_copy(
        [names, from_folder, stick, set_of] {
            return set_of ? StickCopy::of_sets(names, from_folder, stick, set_of)
                          : StickCopy::of_files(names, from_folder, stick);
        },
        ListsAfterCopy::Stick, [this](const StickCopy &copy) { show_copied(copy); });
}

void MainWindow::on_pushButton_usb_xml_L2U_clicked()
{
    copy_to_stick(ui->tableWidget_usb_local_xml, local_folder(), 1);
}

void MainWindow::on_pushButton_usb_scene_L2U_clicked()
{
    copy_to_stick(ui->tableWidget_usb_local_scene, local_folder(), 1, scene_set_of);
}

void MainWindow::on_pushButton_usb_fire_L2U_clicked()
{
    copy_to_stick(ui->tableWidget_usb_local_fire, local_folder(QStringLiteral("autofire")), 2, show_set_of);
}

void MainWindow::on_pushButton_usb_fire_L2U_manual_clicked()
{
    copy_to_stick(ui->tableWidget_usb_local_fire_manual, local_folder(QStringLiteral("manualfire")), 1);
}

void MainWindow::on_pushButton_usb_xml_U2L_clicked()
{
    const QStringList selected = selected_file_names(ui->tableWidget_usb_usb_xml, 1);
    if (selected.isEmpty())
        return;
    QStringList names, misnamed;
    for (const QString &name : selected)
        (library_kind(name) < 0 ? misnamed : names) << name;
    const QString stick = usb_opt_path;
    // The new file is written before the old ones of its kind go, and read at once.
    run_stick_copy(
        [names, stick] {
            StickCopy copy;
            for (const QString &name : names)
                copy.files.append({name, replace_library_file(stick + QLatin1Char('/') + name, name)});
            return copy;
        },
        ListsAfterCopy::Local, [this, misnamed](const StickCopy &copy) { take_library_import(copy, misnamed); });
}

void MainWindow::take_library_import(const StickCopy &copy, const QStringList &misnamed)
{
    QStringList report = copy_report(copy.copied(), copy.failed(), tr("Copy %1 fail"));
    if (!misnamed.isEmpty())
        report.prepend(tr("File name wrong."));
    usb_info(report.join(QLatin1Char('\n')));
    if (copy.copied().isEmpty())
        return;
    QStringList paths;
    for (const QString &name : copy.copied())
        paths << korval_path(name);
    // The page shows what it had until the new libraries were read beside the loop.
    read_libraries(paths, [this, paths](const QVector<LibraryFile> &files) {
        take_library_files(files);
        for (const QString &path : paths)
            (library_of_path(path) == 0 ? DEV_LIB_PATH_KORVAL : DEV_LIB_PATH_USER) = path;
        // The scenes name devices of the old library: they are emptied only when a library changed.
        const int shown = current_page();
        clean_all_scenes();
        on_pushButton_lib_qj_clicked();
        on_pushButton_main_superdmx_clicked();
        show_page(shown);
    });
}

void MainWindow::on_pushButton_usb_scene_U2L_clicked()
{
    const QStringList names = selected_file_names(ui->tableWidget_usb_usb_scene, 3, 3);
    if (names.isEmpty())
        return;
    const QString first = names.first();
    const int scene = first.size() > 7 ? first.at(7).digitValue() : -1;
    if (scene < 0 || scene > 3)
        return write_info(tr("Scene file not support!"), 0xFF0000, 5);
    const QString stick = usb_opt_path;
    const QString root = local_folder();
    run_stick_copy(
        [names, stick, root, scene] {
            StickCopy copy;
            copy.refused = !check_scene_file(stick + QStringLiteral("/sys_dev%1.lib").arg(scene),
                                             stick + QStringLiteral("/sys_cue%1.lib").arg(scene));
            if (copy.refused)
                return copy;
            copy = StickCopy::of_sets(names, stick, root, scene_set_of);
            // The new scene's pictures are unpacked here too, each measured before it is written.
            const QString archive = korval_path(QStringLiteral("sys_pic%1.lib").arg(scene));
            if (copy.failed().isEmpty() && QFile::exists(archive))
                unpack_scene_pictures(archive, scene, korval_path(QStringLiteral("picture%1").arg(scene)));
            return copy;
        },
        ListsAfterCopy::LocalAndShows, [this](const StickCopy &copy) {
            if (copy.refused)
                return write_info(tr("Scene file not support!"), 0xFF0000, 5);
            show_copied(copy);
        });
}

void MainWindow::on_pushButton_usb_fire_U2L_clicked()
{
    const QStringList names = selected_file_names(ui->tableWidget_usb_usb_fire, 2);
    if (names.isEmpty())
        return;
    const QString stick = usb_opt_path;
    const QString shows = local_folder(QStringLiteral("autofire"));
    run_stick_copy(
        [names, stick, shows] {
            StickCopy copy;
            for (const QString &name : names) {
                if (name.endsWith(QLatin1String(".dot2")) && !check_dot_file(stick + QLatin1Char('/') + name)) {
                    copy.refused = true;
                    return copy;
                }
            }
            return StickCopy::of_sets(names, stick, shows, show_set_of);
        },
        ListsAfterCopy::LocalAndShows, [this](const StickCopy &copy) {
            if (copy.refused)
                return write_info(tr("Dot file not support!"), 0xFF0000, 5);
            usb_info(copy.failed().isEmpty() ? tr("Copy all complete!") : tr("Copy failed,try again"));
        });
}

void MainWindow::on_pushButton_usb_fire_U2L_manual_clicked()
{
    const QStringList names = selected_file_names(ui->tableWidget_usb_usb_fire_manual, 1, 1);
    if (names.isEmpty())
        return;
    const QString stick = usb_opt_path;
    const QString scenes = local_folder(QStringLiteral("manualfire"));
    run_stick_copy(
        [names, stick, scenes] { return StickCopy::of_files(names, stick, scenes); }, ListsAfterCopy::Local,
        [this, name = names.first()](const StickCopy &copy) {
            show_copied(copy);
            if (current_manual_fire_scene >= 0
                && name == QStringLiteral("manual_fire_scene%1.xml").arg(current_manual_fire_scene))
                return read_manual_fire_scene();
            show_manual_fire_scene_anew();
        },
        &manual_fire_files);
}

void MainWindow::on_pushButton_usb_update_clicked()
{
    // One update at a time, until its installer has ended.
    if (!usb_disk_present() || loop_jobs().busy(kUpdateJob) || !staged_installer.isEmpty() || update_installing)
        return;
    const QString folder = usb_opt_path;
    const QString installed = korval_path(QStringLiteral("update"));
    // The stick's files are read as regular files only, beside the loop: a FIFO there would hold
    // its reader until something writes to it.
    loop_jobs().run(kUpdateJob, [folder, installed](const JobStop &) { return stage_update(folder, installed); },
                    [this, installed](UpdateStaging staged) { take_update_staging(staged, installed); });
}

void MainWindow::take_update_staging(UpdateStaging staged, const QString &installed)
{
    switch (staged) {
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
    staged_installer = installed;
}

void MainWindow::start_staged_installer()
{
    update_installing = true;
    run_usb_command(std::exchange(staged_installer, QString()), {}, kUpdateWaitMs, [this](int exit_code) {
        update_installing = false;
        update_installer_ended(exit_code);
    });
}

void MainWindow::update_installer_ended(int exit_code)
{
    if (exit_code != 0)
        return usb_info(tr("Something wrong in updata file"));
    sync_storage();
    // The update has ended: the question says how. Taken in a pass, it does not hold the loop while
    // it waits for its answer.
    usb_info(QString());
    ask_yes_no(tr("Update complete, reboot?"), [] { reboot_controller(); });
}
