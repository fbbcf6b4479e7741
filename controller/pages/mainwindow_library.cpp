// The device library editor page: loading both libraries at start-up, the two library buttons,
// the library tree and the views of the selected device type and effect.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/loopjobs.h"
#include "app/startup.h"
#include "files/lib_file_process.h"
#include "hw/dataroot.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSignalBlocker>

// Keeps the two device libraries in dev[], index 0 the maker library and 1 the user library, and
// shows one of them on the editor page. At start the listed paths are read by a loop job and both
// files are taken in order. A damaged file leads to a recovery question that may reset the
// controller and reboot it. show_library picks the library shown and resets the selection; the
// tree is rebuilt only when it is stale and its page is visible. current_node and current_child
// index the selected type and effect, with -1 for none, and selected_type and selected_effect
// reach them with bounds checks.
void MainWindow::init_xml_file()
{
    // The local lists have one writer, their reading: it names the libraries, read beside the loop
    // too. The library page and the scenes show what they had until then.
    libraries_listed_wanted = true;
    reload_lists(LocalLists);
}

void MainWindow::read_listed_libraries(QString list)
{
    if (list.isEmpty()) {
        qDebug() << "Can't open xml_file_list file!";
    } else {
        // Drops the last character, so a list ending in a newline gives two names, not a third
        // empty one: "a\nb\n" becomes "a\nb" and splits into two.
        list.chop(1);
        const QStringList names = list.split(QLatin1Char('\n'));
        if (names.size() != 2) {
            qDebug() << "something wrong in xml_file_list!";
            write_info(tr("Something wrong!"), 0xFFFFFF, 5);
            return offer_library_recovery();
        }
        // A name whose path belongs to neither library is skipped, and that library keeps the path
        // it had.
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
    // Also reached when the list could not be read; the libraries are then read from the paths
    // already set.
    read_libraries({DEV_LIB_PATH_KORVAL, DEV_LIB_PATH_USER}, [this](const QVector<LibraryFile> &files) {
        // The maker library first: a damaged one is offered the recovery before the user library
        // is taken, and No leaves the user library out.
        const auto take_user_library = [this, user = files.value(1)] {
            if (!take_library_file(user))
                offer_library_recovery();
            show_libraries_read();
        };
        if (take_library_file(files.value(0)))
            return take_user_library();
        show_libraries_read();
        offer_library_recovery(take_user_library);
    });
}

void MainWindow::show_libraries_read()
{
    // The tree is filled only when the editor page is showing; otherwise it stays stale until that
    // page appears.
    show_library(lib_disp, current_page() == PageLibraryEditor);
    // A scene shown before its libraries came names their types now.
    if (current_page() == PageSuperDmx || current_page() == PageDeviceGrid) {
        update_tableWidget_super_dev(65535);
        update_tableWidget_super_cue();
    }
}

void MainWindow::offer_library_recovery(std::function<void()> yes)
{
    // The reset asks its own question; only a reset that ran is followed by the reboot.
    ask_yes_no(tr("File corruption,recovery and reboot?"), [this, yes = std::move(yes)] {
        factory_reset([this] {
            read_libraries({DEV_LIB_PATH_KORVAL, DEV_LIB_PATH_USER}, [this](const QVector<LibraryFile> &files) {
                take_library_files(files);
                on_pushButton_lib_qj_clicked();
                reboot_controller();
            });
        });
        // yes runs right after the reset call, and only under this Yes; No to this question runs
        // neither.
        if (yes)
            yes();
    });
}

void MainWindow::read_libraries(const QStringList &paths, std::function<void(const QVector<LibraryFile> &files)> read)
{
    // Each path is read in turn inside the job, so files[0] and files[1] match the order of paths,
    // maker then user. The result is passed to read.
    loop_jobs().run(LibraryReadJob, [paths](const JobStop &) {
        QVector<LibraryFile> files;
        for (const QString &path : paths)
            files << read_library_file(path);
        return files;
    }, std::move(read));
}

void MainWindow::on_pushButton_lib_qj_clicked()
{
    show_library(0);
}

void MainWindow::on_pushButton_lib_user_clicked()
{
    show_library(1);
}

void MainWindow::show_library(int library, bool fillTreeNow)
{
    current_dev_lib_path = library == 0 ? DEV_LIB_PATH_KORVAL : DEV_LIB_PATH_USER;
    lib_disp = library;
    ui->treeWidget_lib->setHeaderLabel(QFileInfo(current_dev_lib_path).fileName());
    // An empty library leaves no type selected (-1).
    current_node = dev[library].isEmpty() ? -1 : 0;
    // Marked stale before any fill, so a deferred fill happens the next time the page is shown.
    library_tree_stale = true;
    if (fillTreeNow)
        fill_library_tree();
    // No effect is shown, so none is selected: an edit of the empty fields must not reach one.
    current_child = -1;
    ui->pushButton_lib_qj->setStyleSheet(library == 0 ? style_button_selected : style_button);
    ui->pushButton_lib_user->setStyleSheet(library == 1 ? style_button_selected : style_button);

    // Only the user library can be edited; the channel count field keeps its enabled state in
    // either case.
    const bool editable = library == 1;
    for (QLineEdit *field : library_fields()) {
        field->clear();
        if (field != ui->lineEdit_channels_number)
            field->setEnabled(editable);
    }
    // The first type is marked selected: its fields show it from the page's first paint on.
    if (const device *type = selected_type())
        fill_type_fields(*type);
    update_lineEdit_SafeChannel_info();
    // child -1 leaves the effect table empty.
    update_tableWidget_effect(current_node, -1);
    ui->tableWidget_effect->setEnabled(editable);
}

void MainWindow::fill_library_tree()
{
    library_tree_stale = false;
    update_treeWidget_lib();
}

void MainWindow::fill_library_tree_when_shown()
{
    // The connection stays for the life of the window, so any later switch to the editor page
    // refills a stale tree.
    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this, [this](int page) {
        if (page == PageLibraryEditor && library_tree_stale)
            fill_library_tree();
    });
    // Thousands of types cost the start a noticeable time: the tree waits for its page.
    show_library(0, false);
}

void MainWindow::update_treeWidget_lib()
{
    // Blocked so that clearing and refilling the tree sends no currentItemChanged, which would
    // overwrite the selection and the fields.
    const QSignalBlocker blocker(ui->treeWidget_lib);
    ui->treeWidget_lib->clear();
    // The items are built outside the tree and added in one call: a library of thousands of
    // types then costs the tree's model one insertion, not one per item.
    QList<QTreeWidgetItem *> typeItems;
    typeItems.reserve(dev[lib_disp].size());
    for (const device &type : dev[lib_disp]) {
        auto *typeItem = new QTreeWidgetItem(QStringList(type.productName));
        // Each effect item is parented to its type item here, so it enters the tree together with
        // it.
        for (const dev_effect &effect : type.effects)
            new QTreeWidgetItem(typeItem, QStringList(effect.effectName));
        typeItems << typeItem;
    }
    ui->treeWidget_lib->addTopLevelItems(typeItems);
    mark_shown_library_item();
}

void MainWindow::mark_shown_library_item()
{
    QTreeWidget *tree = ui->treeWidget_lib;
    // Setting the current item under the blocker skips on_treeWidget_lib_currentItemChanged, which
    // would fill the fields again.
    const QSignalBlocker blocker(tree);
    QTreeWidgetItem *typeItem = selected_type() ? tree->topLevelItem(current_node) : nullptr;
    // With an effect selected, its item is shown; otherwise the type item is. With no type
    // selected, the tree has no current item.
    QTreeWidgetItem *shown = typeItem && selected_effect() ? typeItem->child(current_child) : typeItem;
    if (shown && shown != typeItem)
        typeItem->setExpanded(true);
    tree->setCurrentItem(shown);
    if (shown)
        shown->setSelected(true);
}

void MainWindow::on_treeWidget_lib_itemClicked(QTreeWidgetItem *item, int)
{
    // Effect items neither expand nor collapse here.
    if (item->parent())
        return;
    if (item->isExpanded()) {
        item->setExpanded(false);
        return;
    }
    // Only a second click on the same type expands it. row_old holds the row of the last click, so
    // clicking row 3 after row 1 only collapses, and clicking row 3 again expands it.
    ui->treeWidget_lib->collapseAll();
    const int row = ui->treeWidget_lib->currentIndex().row();
    if (row == row_old)
        item->setExpanded(true);
    row_old = row;
}

void MainWindow::on_treeWidget_lib_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // The old item loses both selection and background, so only one row looks selected.
    if (previous) {
        previous->setSelected(false);
        previous->setBackground(0, QBrush(Qt::transparent));
    }
    if (!current)
        return;
    QTreeWidget *tree = ui->treeWidget_lib;
    if (QTreeWidgetItem *typeItem = current->parent()) {
        current_node = tree->indexOfTopLevelItem(typeItem);
        current->setSelected(true);
        typeItem->setSelected(false);
        current_child = typeItem->indexOfChild(current);
        const device *type = selected_type();
        const dev_effect *effect = selected_effect();
        // Nothing is filled when the indices fall outside dev.
        if (!type || !effect)
            return;
        fill_type_fields(*type);
        fill_effect_fields(*effect);
    } else {
        current_node = tree->indexOfTopLevelItem(current);
        // Clears a selection left on the first type item, so that item does not stay marked beside
        // the new one.
        if (current_node >= 0 && tree->topLevelItem(0)->isSelected())
            tree->topLevelItem(0)->setSelected(false);
        current->setSelected(true);
        current_child = -1;
        const device *type = selected_type();
        if (!type)
            return;
        fill_type_fields(*type);
        for (QLineEdit *field : {ui->lineEdit_effect_name, ui->lineEdit_duration, ui->lineEdit_effect_description})
            field->clear();
    }
    update_lineEdit_SafeChannel_info();
    update_tableWidget_effect(current_node, current_child);
}

// The six fields that show_library and show_no_library_type clear together.
QList<QLineEdit *> MainWindow::library_fields() const
{
    return {ui->lineEdit_product_name, ui->lineEdit_manufacturer, ui->lineEdit_channels_number,
            ui->lineEdit_duration, ui->lineEdit_effect_name, ui->lineEdit_effect_description};
}

void MainWindow::show_no_library_type()
{
    for (QLineEdit *field : library_fields())
        field->clear();
    current_child = -1;
    update_lineEdit_SafeChannel_info();
    update_tableWidget_effect(current_node, current_child);
}

void MainWindow::fill_type_fields(const device &type)
{
    ui->lineEdit_product_name->setText(type.productName);
    ui->lineEdit_manufacturer->setText(type.manufactor);
    ui->lineEdit_channels_number->setText(QString::number(type.channelNum));
}

void MainWindow::fill_effect_fields(const dev_effect &effect)
{
    ui->lineEdit_effect_name->setText(effect.effectName);
    // Durations are held in milliseconds and shown in seconds with two decimals: 1500 shows as
    // "1.50".
    ui->lineEdit_duration->setText(QString::number(effect.duration / 1000.0, 'f', 2));
    ui->lineEdit_effect_description->setText(effect.description);
}

device *MainWindow::selected_type() const
{
    // Null for an out-of-range library or type index, including -1. Callers must test the result
    // before use.
    if (lib_disp < 0 || lib_disp > 1 || current_node < 0 || current_node >= dev[lib_disp].size())
        return nullptr;
    return &dev[lib_disp][current_node];
}

dev_effect *MainWindow::selected_effect() const
{
    device *type = selected_type();
    if (!type || current_child < 0 || current_child >= type->effects.size())
        return nullptr;
    return &type->effects[current_child];
}

QLineEdit *MainWindow::safe_channel_field(int slot) const
{
    QLineEdit *const fields[3] = {ui->lineEdit_SafeChannel_num_0, ui->lineEdit_SafeChannel_num_1,
                                  ui->lineEdit_SafeChannel_num_2};
    // slot must be 0, 1 or 2; the array index is not checked.
    return fields[slot];
}

QLineEdit *MainWindow::safe_value_field(int slot) const
{
    QLineEdit *const fields[3] = {ui->lineEdit_SafeChannel_value_0, ui->lineEdit_SafeChannel_value_1,
                                  ui->lineEdit_SafeChannel_value_2};
    return fields[slot];
}

void MainWindow::update_lineEdit_SafeChannel_info()
{
    const device *type = selected_type();
    if (!type) {
        for (int slot = 0; slot < 3; ++slot) {
            safe_channel_field(slot)->clear();
            safe_value_field(slot)->clear();
        }
        return;
    }
    // Filled slots stay at the front. The first empty slot is left open for a new channel, with
    // its value field off, and every slot after it is cleared and disabled. With safe_ch {5, 0,
    // 0}, slot 0 shows 5, slot 1 takes input and slot 2 is locked.
    bool freeSlotSeen = false;
    for (int slot = 0; slot < 3; ++slot) {
        QLineEdit *channel = safe_channel_field(slot);
        QLineEdit *value = safe_value_field(slot);
        if (!freeSlotSeen && type->safe_ch[slot] > 0) {
            channel->setText(QString::number(type->safe_ch[slot]));
            value->setText(QString::number(type->safe_ch_value[slot]));
            channel->setEnabled(true);
            value->setEnabled(true);
            continue;
        }
        channel->clear();
        value->clear();
        channel->setEnabled(!freeSlotSeen);
        value->setEnabled(false);
        freeSlotSeen = true;
    }
}

void MainWindow::update_tableWidget_effect(int node, int child)
{
    QTableWidget *table = ui->tableWidget_effect;
    // Showing the values is no edit of them.
    const QSignalBlocker blocker(table);
    table->setRowCount(0);
    // The old rows and their boxes are gone, so no old pointer is left for set_safe_mark to use.
    checkbox_safe.fill(nullptr);
    if (child < 0 || lib_disp < 0 || lib_disp > 1 || node < 0 || node >= dev[lib_disp].size())
        return;
    const device &type = dev[lib_disp].at(node);
    if (child >= type.effects.size())
        return;
    const dev_effect &effect = type.effects.at(child);
    // Rows stop at the channel count or at the number of checkbox slots, whichever is smaller. A
    // channel without a stored record shows a default-constructed one.
    const int rows = qMin(type.channelNum, int(checkbox_safe.size()));
    table->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        const int channel = i + 1;
        const dev_effect_ch record = effect.channels.value(i);

        auto *number = new QTableWidgetItem(QString::number(channel));
        // Only the value column stays editable, and its edits reach
        // on_tableWidget_effect_cellChanged.
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        number->setTextAlignment(Qt::AlignCenter);
        table->setItem(i, 0, number);

        QString valueText = QString::number(record.value);
        if (record.is_safe) {
            int slot = 0;
            while (slot < 3 && type.safe_ch[slot] != channel)
                ++slot;
            if (slot == 3)
                valueText = QString::number(channel);
            else if (type.safe_ch_value[slot] == record.value)
                valueText = QStringLiteral("0");
        }
        auto *value = new QTableWidgetItem(valueText);
        value->setTextAlignment(Qt::AlignCenter);
        table->setItem(i, 1, value);

        auto *box = new QCheckBox;
        box->setStyleSheet(QStringLiteral(
            "QCheckBox::indicator {width: 25px; height: 25px;} "
            "QCheckBox::indicator:unchecked {image: url(:/checkbox_p.png);} "
            "QCheckBox::indicator:checked {image: url(:/checkbox.png);}"));
        // The box only shows the safe mark; marks change through the safe-channel fields.
        box->setEnabled(false);
        box->setChecked(record.is_safe);
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(box, 0, Qt::AlignCenter);
        table->setCellWidget(i, 2, cell);
        // Kept so that set_safe_mark can tick the box of a shown channel; channel n sits at index
        // n − 1.
        checkbox_safe[i] = box;
    }
}

bool MainWindow::edited_since_filled(QLineEdit *field)
{
    // setText clears the modified flag, so only typing since the last fill counts. Clearing the
    // flag here makes a second editingFinished without typing do nothing.
    if (!field->isModified())
        return false;
    field->setModified(false);
    return true;
}

bool MainWindow::refuse_maker_library()
{
    if (lib_disp != 0)
        return false;
    write_info(tr("Lib KORVAL can not be edited."), 0xFFFFFF, 5);
    return true;
}

void MainWindow::remove_device_libraries(const QString &pattern, int library)
{
    // The files are matched here, not by a shell.
    QDir root(data_root());
    // Matching hidden and system files are removed too. A file that cannot be removed is logged,
    // and the rest are still removed.
    for (const QString &name : root.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!root.remove(name))
            qDebug() << "cannot remove" << root.filePath(name);
    }
    // The library in memory is emptied even if a file stayed.
    dev[library].clear();
}
