// The USB stick page: its eight file tables from the list files, the stick detection of the main
// loop, the stick folder choice, the unmount button and the companion rule of the scene and show
// tables. The stick's lists are written by the program itself (files/usb_file_lists.h): no stick
// name ever reaches a shell.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/dialogexec.h"
#include "app/loopjobs.h"
#include "app/numericdatemodel.h"
#include "files/outside_file.h"
#include "files/usb_file_lists.h"
#include "hw/commandrunner.h"
#include "hw/dataroot.h"
#include "hw/logline.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>

namespace {

// A table shows at most this many names.
constexpr int kMaxListRows = 128;
// Longest runs of the stick commands, ms, after which they are ended. A slow stick's script takes a
// second or two; a hung one is ended and the next second asks again.
constexpr int kPlugScriptLimitMs = 5000;
const JobKey kUsbStickJob(QStringLiteral("usb stick"));
// The plug script's report names a block device: a few bytes.
constexpr qint64 kPlugReportMax = 4096;
constexpr int kMountLimitMs = 10000;
constexpr int kUmountLimitMs = 1000;
// The keyboard (350 px) fits below a dialog this tall on the 800 px screen.
constexpr int kTouchDialogHeight = 420;

// The block device the plug script names: 3 or 4 lower-case letters and digits of the file's first
// four characters ("sdb1", "sdc" and its line end); empty for anything else.
QString stick_device_name(const QString &text)
{
    static const QRegularExpression deviceName(QStringLiteral("^[a-z0-9]{3,4}\\s*$"));
    const QString name = text.left(4);
    return deviceName.match(name).hasMatch() ? name.trimmed() : QString();
}

// Selects row of table when it holds exactly name; false when it does not.
bool select_named_row(QTableWidget *table, int row, const QString &name)
{
    QTableWidgetItem *item = row >= 0 && row < table->rowCount() ? table->item(row, 0) : nullptr;
    if (!item || item->text() != name)
        return false;
    item->setSelected(true);
    return true;
}

} // namespace

int MainWindow::usb_disk_page_open(bool open, int return_page)
{
    if (open) {
        usb_return_page = return_page;
        show_page(PageUsb);
        reload_lists(LocalLists);
    } else {
        ui->tableWidget_usb_local_xml->clearContents();
    }
    return usb_return_page;
}

void MainWindow::on_pushButton_main_file_clicked()
{
    usb_disk_page_open(true, PageHome);
}

void MainWindow::on_pushButton_auto_import_clicked()
{
    if (play_video_flag != 1)
        return refuse(tr("Reset first!"));
    if (!refuse_while_armed())
        usb_disk_page_open(true, PageAutoFire);
}

// The library editor's Export and Import both open the page; its buttons copy either way.
void MainWindow::on_pushButton_dev_export_clicked()
{
    usb_disk_page_open(true, PageLibraryEditor);
}

void MainWindow::on_pushButton_dev_import_clicked()
{
    usb_disk_page_open(true, PageLibraryEditor);
}

void MainWindow::on_pushButton_usb_disk_clicked()
{
    qDebug() << "on_pushButton_usb_disk_clicked";
}

void MainWindow::fill_file_table(QString text, QTableWidget *table)
{
    qDebug() << "tableWidget_name" << table->objectName();
    table->clearContents();
    table->setRowCount(0);
    if (text.isEmpty())
        return;
    // The lists end the last name with a line break.
    text.chop(1);
    qDebug() << "line" << text;
    const QStringList names = text.split(QLatin1Char('\n'));
    // A name too long for its row keeps its end (the kind of file) in view; the tool tip holds it whole.
    table->setTextElideMode(Qt::ElideMiddle);
    for (int row = 0; row < names.size() && table->rowCount() < kMaxListRows; ++row) {
        table->insertRow(row);
        auto *item = new QTableWidgetItem(names.at(row));
        item->setToolTip(names.at(row));
        table->setItem(row, 0, item);
    }
}

void MainWindow::fill_local_file_tables(const QStringList &texts)
{
    fill_file_tables(texts, {ui->tableWidget_usb_local_xml, ui->tableWidget_usb_local_scene,
                             ui->tableWidget_usb_local_fire, ui->tableWidget_usb_local_fire_manual});
}

void MainWindow::fill_file_tables(const QStringList &texts, const std::array<QTableWidget *, 4> &tables)
{
    for (size_t kind = 0; kind < tables.size(); ++kind)
        fill_file_table(texts.value(int(kind)), tables[kind]);
}

// The tables show what they had until the newest listing was written and read back.
void MainWindow::refill_usb_file_tables(const QString &folder)
{
    loop_jobs().run(StickListsJob, [folder](const JobStop &) {
        write_usb_file_lists(folder);
        return read_usb_file_lists();
    }, [this](const QStringList &texts) {
        fill_file_tables(texts, {ui->tableWidget_usb_usb_xml, ui->tableWidget_usb_usb_scene, ui->tableWidget_usb_usb_fire,
                                 ui->tableWidget_usb_usb_fire_manual});
    });
}

bool MainWindow::file_lists_under_way() const
{
    return loop_jobs().busy(StickListsJob) || loop_jobs().busy(ShowListReloadJob);
}

void MainWindow::usb_info(const QString &text)
{
    write_info(text, 0xFFFFFF, 5);
}

bool MainWindow::usb_disk_present()
{
    // After Usb_out the mount folder is the controller's own: nothing may be copied into it.
    const bool present = have_usb_disk && !usb_unmounted;
    if (!present)
        usb_info(tr("No usb disk!"));
    return present;
}

// The stick's commands run beside the loop, one at a time: a detection starts when the last one of
// them has ended.
void MainWindow::run_usb_command(const QString &program, const QStringList &arguments, int limit_ms,
                                 const std::function<void(int exit_code)> &ended)
{
    loop_jobs().run(kUsbStickJob, [program, arguments, limit_ms](const JobStop &stop) {
        return CommandRunner::instance().runInJob(program, arguments, limit_ms, stop.as_function());
    }, ended);
}

bool MainWindow::usb_command_under_way() const
{
    return loop_jobs().busy(kUsbStickJob);
}

void MainWindow::usb_disk_detect()
{
    // The plug script reports the stick in "upan", read with its end.
    loop_jobs().run(kUsbStickJob, [script = korval_path(QStringLiteral("usb_disk_plug")),
                                       report = korval_path(QStringLiteral("upan"))](const JobStop &stop) {
        StickReport plugged;
        plugged.exit_code =
            CommandRunner::instance().runInJob(QStringLiteral("/bin/sh"), {script}, kPlugScriptLimitMs, stop.as_function());
        QByteArray text;
        QString why;
        const OutsideFile read = read_outside_file(report, kPlugReportMax, &text, &why);
        if (read == OutsideFile::Refused)
            LogLine().noquote() << "Can't open the file!" << why;
        plugged.reported = read == OutsideFile::Read && !text.isEmpty();
        plugged.text = QString::fromUtf8(text.left(64));
        return plugged;
    }, [this](const StickReport &plugged) { usb_disk_plug_ended(plugged); });
}

void MainWindow::usb_disk_plug_ended(const StickReport &plugged)
{
    qDebug() << "run usb_disk_plug=" << plugged.exit_code;
    // The detection belongs to the page: a report that comes after the page was left is not acted on.
    if (current_page() != PageUsb)
        return;
    if (have_usb_disk && !plugged.reported)
        return usb_disk_gone();
    if (have_usb_disk || !plugged.reported)
        return;

    const QString &text = plugged.text;
    const QString device = stick_device_name(text);
    if (device.isEmpty()) {
        qDebug().noquote() << "upan holds no device name, nothing mounted:" << text.left(16).toUtf8().toPercentEncoding();
        return;
    }
    const QStringList arguments{QStringLiteral("-t"), QStringLiteral("vfat"), QStringLiteral("-o"), QStringLiteral("utf8"),
                                QStringLiteral("/dev/") + device, usb_mount_path()};
    qDebug() << arguments;
    run_usb_command(QStringLiteral("mount"), arguments, kMountLimitMs,
                    [this](int exit_code) { usb_disk_mount_ended(exit_code); });
}

// Taken on whatever page shows by then: the stick is mounted either way.
void MainWindow::usb_disk_mount_ended(int exit_code)
{
    qDebug() << "mount=" << exit_code;
    if (exit_code != 0)
        return;
    have_usb_disk = true;
    usb_unmounted = false;
    ui->pushButton_auto_usb_out->setEnabled(true);
    usb_info(tr("USB in"));
    ui->label_usb->show();
    ui->label_usb->setEnabled(true);
    ui->pushButton_usb_path->show();
    refill_usb_file_tables(usb_opt_path);
}

void MainWindow::usb_disk_gone()
{
    usb_info(tr("USB out"));
    ui->label_file_EXsource->setText(tr("USB Disk"));
    // A stick pulled while mounted leaves its mount behind: detach it lazily.
    run_usb_command(QStringLiteral("umount"), {QStringLiteral("-l"), usb_mount_path()}, kUmountLimitMs,
                    [](int exit_code) { qDebug() << "umount=" << exit_code; });
    refill_usb_file_tables(QString());
    ui->label_usb->hide();
    ui->pushButton_usb_path->hide();
    have_usb_disk = false;
    usb_unmounted = false;
    ui->pushButton_auto_usb_out->setEnabled(true);
}

void MainWindow::on_pushButton_auto_usb_out_clicked()
{
    if (!usb_disk_present())
        return;
    // A detection or mount under way is not stopped for it: the operator tries again.
    if (usb_command_under_way())
        return usb_info(tr("USB disk is busy! Try again later."));
    ui->pushButton_auto_usb_out->setEnabled(false);
    run_usb_command(QStringLiteral("umount"), {usb_mount_path()}, kUmountLimitMs,
                    [this](int exit_code) { usb_unmount_ended(exit_code); });
}

void MainWindow::usb_unmount_ended(int exit_code)
{
    qDebug() << "umount=" << exit_code;
    if (exit_code != 0) {
        ui->pushButton_auto_usb_out->setEnabled(true);
        return usb_info(tr("USB disk is busy! Try again later."));
    }
    usb_unmounted = true;
    usb_info(tr("USB save pull out"));
    // Nothing of the stick is used any more: its indicator goes dark and its folder cannot be chosen.
    ui->label_usb->setEnabled(false);
    ui->label_usb->hide();
    ui->pushButton_usb_path->hide();
    refill_usb_file_tables(QString());
}

// The dialog leaves the loop running while the operator chooses: its answer is taken when given.
void MainWindow::on_pushButton_usb_path_clicked()
{
    if (!usb_disk_present())
        return;
    const QString mount = usb_mount_path();
    usb_folder_dialog = std::make_unique<QFileDialog>(nullptr, tr("open path"), mount, QStringLiteral("File(*)"));
    QFileDialog *dialog = usb_folder_dialog.get();
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setViewMode(QFileDialog::Detail);
    fit_for_touch(*dialog);
    // Its answer is taken once; the dialog itself stays until the next choice or the window's end.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        dialog->disconnect(this);
        if (result == QDialog::Accepted)
            take_chosen_usb_folder(dialog->selectedFiles());
    });
    open_dialog(*dialog);
}

void MainWindow::take_chosen_usb_folder(const QStringList &chosen)
{
    qDebug() << "size=" << chosen.size();
    qDebug() << "m_fileNames" << chosen;
    // The stick may have gone while the operator chose.
    if (chosen.isEmpty() || !usb_disk_present())
        return;
    // The stick is the only folder the copies may use: the choice must lie inside the mount.
    const QString mount = usb_mount_path();
    const QString stick = QDir(mount).canonicalPath();
    const QString folder = QFileInfo(chosen.first()).canonicalFilePath();
    if (stick.isEmpty() || folder.isEmpty() || (folder != stick && !folder.startsWith(stick + QLatin1Char('/')))) {
        qDebug().noquote() << "folder outside the stick refused:" << chosen.first();
        return write_info(tr("Choose a folder of the USB disk!"), 0xFF0000, 5);
    }
    const QString below = folder.mid(stick.size());
    usb_opt_path = mount + below;
    ui->label_file_EXsource->setText(tr("USB Disk") + QLatin1Char(' ') + below);
    // All four stick tables follow the folder, so that each copies from the folder it shows.
    refill_usb_file_tables(usb_opt_path);
}

void MainWindow::fit_for_touch(QFileDialog &dialog) const
{
    // The upper half of the screen, with rows and buttons a finger hits: the keyboard for its path
    // field goes below it, off the list.
    dialog.setGeometry(QRect(geometry().topLeft(), QSize(width(), kTouchDialogHeight)));
    dialog.setStyleSheet(QStringLiteral("QWidget{font-size:15pt;}"
                                        "QAbstractItemView::item{min-height:44px;}"
                                        "QPushButton,QToolButton,QComboBox,QLineEdit{min-height:44px;}"
                                        "QToolButton{min-width:44px;}"));
    // Only the stick may be chosen: the places beside the list would lead off it.
    if (QWidget *places = dialog.findChild<QWidget *>(QStringLiteral("sidebar")))
        places->hide();
    for (QToolButton *tool : dialog.findChildren<QToolButton *>())
        tool->setIconSize(QSize(32, 32));
    dialog.setProxyModel(new NumericDateModel(&dialog));
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        // A date's digits differ in width from day to day: its column follows what it shows.
        list->header()->setSectionResizeMode(NumericDateModel::DateColumn, QHeaderView::ResizeToContents);
    }
}

void MainWindow::on_tableWidget_usb_local_scene_cellClicked(int row, int)
{
    select_scene_companions(ui->tableWidget_usb_local_scene, row);
}

void MainWindow::on_tableWidget_usb_usb_scene_cellClicked(int row, int)
{
    select_scene_companions(ui->tableWidget_usb_usb_scene, row);
}

void MainWindow::on_tableWidget_usb_local_fire_cellClicked(int row, int)
{
    select_show_companions(ui->tableWidget_usb_local_fire, row);
}

void MainWindow::on_tableWidget_usb_usb_fire_cellClicked(int row, int)
{
    select_show_companions(ui->tableWidget_usb_usb_fire, row);
}

// A scene's device list, cue file and picture archive stand in three neighbouring rows.
void MainWindow::select_scene_companions(QTableWidget *table, int row)
{
    QTableWidgetItem *touched = table->item(row, 0);
    if (!touched || !touched->isSelected())
        return;
    const QString name = touched->text();
    struct Companion
    {
        const char *kind;
        int offset;
    };
    Companion companions[2];
    const QString head = name.left(7);
    if (head == QLatin1String("sys_dev"))
        companions[0] = {"cue", 1}, companions[1] = {"pic", 2};
    else if (head == QLatin1String("sys_cue"))
        companions[0] = {"dev", -1}, companions[1] = {"pic", 1};
    else if (head == QLatin1String("sys_pic"))
        companions[0] = {"cue", -1}, companions[1] = {"dev", -2};
    else
        return;
    for (const Companion &companion : companions) {
        const QString wanted = name.left(4) + QLatin1String(companion.kind) + name.mid(7);
        if (!select_named_row(table, row + companion.offset, wanted)) {
            usb_info(QStringLiteral("Can't find %1").arg(wanted));
            touched->setSelected(false);
        }
    }
}

// A show's ".csv", ".dot2" and ".wav" files stand in three neighbouring rows, in that order.
void MainWindow::select_show_companions(QTableWidget *table, int row)
{
    QTableWidgetItem *touched = table->item(row, 0);
    if (!touched || !touched->isSelected())
        return;
    const bool stick = table == ui->tableWidget_usb_usb_fire;
    const QString name = touched->text();
    const bool dot = name.endsWith(QLatin1String(".dot2"));
    const bool wav = name.endsWith(QLatin1String(".wav"));
    const QString base = name.left(name.size() - (dot ? 5 : 4));
    struct Companion
    {
        const char *extension;
        int offset;
    };
    Companion companions[2];
    if (dot)
        companions[0] = {".wav", 1}, companions[1] = {".csv", -1};
    else if (wav)
        companions[0] = {".dot2", -1}, companions[1] = {".csv", -2};
    else
        companions[0] = {".dot2", 1}, companions[1] = {".wav", 2};
    for (const Companion &companion : companions) {
        const QString wanted = base + QLatin1String(companion.extension);
        const int at = row + companion.offset;
        if (select_named_row(table, at, wanted))
            continue;
        const bool dotCompanion = qstrcmp(companion.extension, ".dot2") == 0;
        if (stick && dotCompanion && (at < 0 || at >= table->rowCount()))
            usb_info(tr("Can't find .dot2"));
        else
            usb_info(QStringLiteral("Can't find %1").arg(wanted));
        // The controller's table lets go of a ".wav" without its ".dot2"; the stick's keeps all.
        if (!stick && wav && dotCompanion)
            touched->setSelected(false);
    }
}
