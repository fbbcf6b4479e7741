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
#include <QDir>

#include <algorithm>

void MainWindow::on_pushButton_setup_clean_scene_clicked()
{
    ask_yes_no(tr("Clean scene?"), [this] {
        clean_all_scenes();
        sync_storage();
        write_info(tr("Clean scene success"), 0xFFFFFF, 5);
    });
}

void MainWindow::on_pushButton_setup_recovery_clicked()
{
    factory_reset([this] {
        read_libraries({DEV_LIB_PATH_KORVAL, DEV_LIB_PATH_USER}, [this](const QVector<LibraryFile> &files) {
            take_library_files(files);
            on_pushButton_lib_qj_clicked();
        });
    });
}

struct MainWindow::FactoryReset
{
    FactoryRestore restored = FactoryRestore::Failed;
    int deleted_shows = 0;
    bool emptied = false;   // the manual-fire scenes
};

// The files are written and removed beside the loop: a reset of 500 shows takes seconds of the
// storage's time. The manual-fire scenes are emptied by their one writer, after what it was asked
// to write before.
void MainWindow::factory_reset(std::function<void()> reset)
{
    ask_yes_no(tr("Factory reset?"), [this, reset = std::move(reset)] {
        manual_fire_files.run([this, reset, scenes = manual_fire_scene_path]() -> FilesWriter::Done {
            FactoryReset made;
            // The factory libraries are written before anything is removed: a failure changes nothing.
            made.restored = restore_factory_libraries();
            if (made.restored == FactoryRestore::Restored) {
                made.deleted_shows = delete_show_files([](const QString &file) {
                    return file.endsWith(QLatin1String(".dot2")) || file.endsWith(QLatin1String(".csv"))
                        || file.endsWith(QLatin1String(".wav"));
                });
                made.emptied = QDir().mkpath(korval_path(QStringLiteral("manualfire")));
                for (const QString &path : scenes)
                    made.emptied = save_whole_file(path, QByteArrayLiteral("\n")) && made.emptied;
            }
            return {[this, reset, made] { take_factory_reset(made, reset); }, made.restored == FactoryRestore::Restored};
        });
    });
}

void MainWindow::take_factory_reset(const FactoryReset &made, const std::function<void()> &reset)
{
    const auto fail = [this](const QString &failure) {
        write_info(failure, 0xFFFFFF, 5);
        message(failure);
    };
    if (made.restored == FactoryRestore::NoFactoryCopies)
        return fail(tr("Can't find manufactor file,failed!"));
    if (made.restored == FactoryRestore::Failed)
        return fail(tr("Recovery failed!"));
    DEV_LIB_PATH_KORVAL = korval_path(QStringLiteral("dev_KORVAL_manufactor.xml"));
    DEV_LIB_PATH_USER = korval_path(QStringLiteral("dev_USER_manufactor.xml"));
    clean_all_scenes();
    qDebug() << "factory reset deleted" << made.deleted_shows << "show files";
    reload_show_list();
    ui->tableWidget_manual_fire->setRowCount(0);
    manual_fire_scene.clear();
    std::fill(std::begin(manual_selected), std::end(manual_selected), -1);
    sync_storage();
    if (!made.emptied)
        return fail(tr("Recovery failed!"));
    write_info(tr("Recovery success"), 0xFFFFFF, 5);
    reset();
}
