// The device library editor: device types of the user library: names, Save, create, delete and
// the channel count, with the scenes kept naming the right types.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/dialogexec.h"
#include "dmx/library_references.h"
#include "dmx/superdmx_scene.h"
#include "files/lib_file_process.h"
#include "files/scene_files.h"

#include <QDebug>
#include <QInputDialog>

void MainWindow::on_lineEdit_product_name_editingFinished()
{
    device *type = selected_type();
    if (!edited_since_filled(ui->lineEdit_product_name) || !type || lib_disp != 1)
        return;
    type->productName = ui->lineEdit_product_name->text();
    update_treeWidget_lib();
    change_but_not_save = true;
}

void MainWindow::on_lineEdit_manufacturer_editingFinished()
{
    device *type = selected_type();
    if (!edited_since_filled(ui->lineEdit_manufacturer) || !type || lib_disp != 1)
        return;
    type->manufactor = ui->lineEdit_manufacturer->text();
    change_but_not_save = true;
}

bool MainWindow::write_shown_library()
{
    if (lib_file_process->write_lib_file(current_dev_lib_path))
        return true;
    write_info(tr("Library save failed!"), 0xFF0000, 5);
    return false;
}

void MainWindow::on_pushButton_dev_save_clicked()
{
    if (refuse_maker_library())
        return;
    if (write_shown_library())
        change_but_not_save = false;
}

void MainWindow::on_pushButton_dev_create_clicked()
{
    if (refuse_maker_library())
        return;
    const QString range = tr("Number of channels range: [1,") + QString::number(DEV_CHANNELS_MAX) + QLatin1String("]");
    write_info(range, 0xFFFFFF, 5);
    auto *ask = new QInputDialog;
    ask->setWindowTitle(tr("QInputDialog"));
    ask->setLabelText(tr("Number of channels :"));
    ask->setInputMode(QInputDialog::IntInput);
    ask->setIntRange(1, DEV_CHANNELS_MAX);
    ask->setIntStep(1);
    ask->setIntValue(4);
    ask->move(350, 200);
    // With a frame of its own a button is drawn flat in its colour, not in the style's lighter bevel.
    ask->setStyleSheet(QStringLiteral("QPushButton{font:%1pt;color:rgb(%2);background-color:rgb(%3);"
                                      "border:1px solid rgb(%6);border-radius:5px;min-height:40px;min-width:90px;}"
                                      "QLabel{font:%4pt;color:rgb(0,0,0);}"
                                      // A spin box's own rule sizes its number: its line edit follows the box.
                                      "QSpinBox{font:%5pt;color:rgb(0,0,0);min-height:40px;"
                                      "selection-color:rgb(255,255,255);selection-background-color:rgb(0,70,140);}")
                           .arg(theme_font_size)
                           .arg(text_colour(), button_colour())
                           .arg(theme_font_size)
                           .arg(theme_font_size)
                           .arg(frame_colour()));
    ask_dialog(ask, this, [this, ask, range](int result) {
        if (result != QDialog::Accepted) {
            write_info(range, 0xFFFFFF, 5);
            return;
        }
        create_type(ask->intValue());
    });
}

void MainWindow::create_type(int channels)
{
    ui->treeWidget_lib->collapseAll();

    QList<device> &library = dev[1];
    device type;
    type.productName = tr("new_device_") + QString::number(library.size() + 1);
    type.channelNum = channels;
    dev_effect effect;
    effect.effectName = tr("new_effect_1");
    effect.duration = 1;
    effect.description = tr("None");
    for (int c = 0; c < type.channelNum; ++c)
        effect.channels << dev_effect_ch();
    type.effects << effect;
    const int position = current_node < 0 ? library.size() : qMin(current_node, library.size());
    library.insert(position, type);
    // The library file and the scenes change together, so that no scene ever names a type of
    // a library that exists only in memory.
    if (!write_shown_library()) {
        library.removeAt(position);
        return;
    }
    if (current_node >= 0) {
        const auto shift = [position] { return shift_user_type_ids(position); };
        shift();   // the scene in memory at once, the files once they are read
        read_every_scene([this, shift](const ScenesForChange &scenes) { change_every_scene(scenes, true, false, shift); });
    }
    current_node = position;
    current_child = 0;

    update_treeWidget_lib();
    on_treeWidget_lib_currentItemChanged(ui->treeWidget_lib->currentItem(), nullptr);
}

void MainWindow::on_pushButton_dev_delete_clicked()
{
    if (refuse_maker_library())
        return;
    const device *type = selected_type();
    if (!type) {
        write_info(tr("No device selected."), 0xFFFFFF, 5);
        return;
    }
    ask_yes_no(tr("Delete ") + type->productName + QLatin1Char('?'), [this] { delete_selected_type(); });
}

void MainWindow::delete_selected_type()
{
    // The link may have emptied the library while the question waited.
    const device *type = selected_type();
    if (!type)
        return;
    const int library = lib_disp;
    const int removed = current_node;
    const device kept = *type;
    dev[library].removeAt(removed);
    if (!write_shown_library()) {
        dev[library].insert(removed, kept);
        return;
    }
    stop_output_for_library_edit(false);
    const auto remove = [library, removed] { return remove_scene_type(library, removed, true); };
    remove();   // the scene in memory at once, the files once they are read
    read_every_scene([this, remove](const ScenesForChange &scenes) { change_every_scene(scenes, true, true, remove); });
    current_node = qMin(removed, dev[library].size() - 1);
    current_child = -1;
    update_treeWidget_lib();
    // The fields show the type that takes the deleted one's place, so that an edit lands in it.
    if (QTreeWidgetItem *shown = ui->treeWidget_lib->currentItem())
        on_treeWidget_lib_currentItemChanged(shown, nullptr);
    else
        show_no_library_type();
}

void MainWindow::on_lineEdit_channels_number_editingFinished()
{
    QLineEdit *field = ui->lineEdit_channels_number;
    device *type = selected_type();
    if (!edited_since_filled(field) || !type)
        return;
    const QString stored = QString::number(type->channelNum);
    if (refuse_maker_library()) {
        field->setText(stored);
        return;
    }
    bool number = false;
    const int channels = field->text().toInt(&number);
    if (!number || channels < 1 || channels > DEV_CHANNELS_MAX) {
        write_info(QStringLiteral("This machine support channels number range:[1~%1]").arg(DEV_CHANNELS_MAX),
                   0xFF0000, 5);
        field->setText(stored);
        return;
    }
    if (channels == type->channelNum || channels == i_old) {
        write_info(tr("Nothing changed"), 0xFFFFFF, 5);
        return;
    }
    i_old = channels;
    ask_yes_no(QStringLiteral("Change channels number to %1?").arg(channels), [this, channels] {
        const device *asked = selected_type();
        if (!asked)
            return;   // the link emptied the library while the question waited
        i_old = 0;
        if (channels < asked->channelNum)
            narrow_type(channels);
        else
            widen_type(channels);
    });
}

void MainWindow::narrow_type(int channels)
{
    device &type = *selected_type();
    for (dev_effect &effect : type.effects)
        effect.channels = effect.channels.mid(0, channels);
    for (int slot = 0; slot < 3; ++slot) {
        if (type.safe_ch[slot] > channels)
            type.safe_ch[slot] = type.safe_ch_value[slot] = 0;
    }
    update_lineEdit_SafeChannel_info();
    type.channelNum = channels;
    update_tableWidget_effect(current_node, current_child);
    change_but_not_save = true;
}

void MainWindow::widen_type(int channels)
{
    const int library = lib_disp;
    const int widened = current_node;
    stop_output_for_library_edit(true);
    // The scenes' devices of this type would overlap their neighbours: they leave the scenes.
    read_every_scene([this, library, widened, channels](const ScenesForChange &scenes) {
        if (!any_scene(scenes, false, [library, widened] { return scene_uses_type(library, widened); }))
            return widen_selected_type(channels);
        ask_yes_no(QStringLiteral("this device used,delete ?"), [this, library, widened, channels] {
            if (!selected_type())
                return;   // the link emptied the library while the question waited
            // The scenes as they are once the answer came.
            read_every_scene([this, library, widened, channels](const ScenesForChange &now) {
                change_every_scene(now, true, true, [library, widened] { return remove_scene_type(library, widened, false); });
                widen_selected_type(channels);
            });
        }, [this] {
            if (const device *type = selected_type())
                ui->lineEdit_channels_number->setText(QString::number(type->channelNum));
        });
    });
}

void MainWindow::widen_selected_type(int channels)
{
    device *type = selected_type();
    if (!type)
        return;
    for (dev_effect &effect : type->effects) {
        while (effect.channels.size() < channels)
            effect.channels << dev_effect_ch();
    }
    type->channelNum = channels;
    update_tableWidget_effect(current_node, current_child);
    change_but_not_save = true;
}

void MainWindow::read_user_library_again()
{
    // Edits left unsaved after the warning are thrown away, so that neither the DMX output nor
    // a later Save takes them. The page waits for the file, read beside the loop.
    library_edits_warned = false;
    ui->page_3->setEnabled(false);
    loop_jobs().run(UserLibraryReadJob, [path = DEV_LIB_PATH_USER](const JobStop &) {
        return read_library_file(path);
    }, [this, path = DEV_LIB_PATH_USER](const LibraryFile &read) {
        ui->page_3->setEnabled(true);
        if (!take_library_file(read))
            qDebug() << "the user library could not be read again:" << path;
        show_library(lib_disp);
    });
}
