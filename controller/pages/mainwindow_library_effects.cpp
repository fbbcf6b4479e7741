// The device library editor: effects of a user library type (names, descriptions, durations,
// channel values, create and delete) and its three safe-channel slots.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "dmx/library_references.h"
#include "files/lib_file_process.h"
#include "files/scene_files.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include <cmath>

// Edits the selected effect and the safe channels of a type in the user library, writing into
// dev[] through selected_type and selected_effect and setting change_but_not_save on each accepted
// change. Each field handler first checks edited_since_filled, so a signal without typing changes
// nothing, and a rejected entry is put back to the stored value. Deleting an effect looks through
// every scene first and may ask a second question. The effect is removed, the library written and
// the scenes changed only when the selection is still the one asked about. The three safe-channel
// slots stay filled from the front, and changing a slot rewrites that channel's safe mark in every
// effect of the type.
void MainWindow::on_lineEdit_effect_name_editingFinished()
{
    QTreeWidgetItem *current = ui->treeWidget_lib->currentItem();
    dev_effect *effect = selected_effect();
    // Only an effect item of the user library takes the name, and its tree item is renamed with
    // it.
    if (!edited_since_filled(ui->lineEdit_effect_name) || !current || !current->parent() || !effect || lib_disp != 1)
        return;
    effect->effectName = ui->lineEdit_effect_name->text();
    current->setText(0, effect->effectName);
    change_but_not_save = true;
}

void MainWindow::on_lineEdit_effect_description_editingFinished()
{
    QTreeWidgetItem *current = ui->treeWidget_lib->currentItem();
    dev_effect *effect = selected_effect();
    if (!edited_since_filled(ui->lineEdit_effect_description) || !current || !current->parent() || !effect
        || lib_disp != 1)
        return;
    effect->description = ui->lineEdit_effect_description->text();
    change_but_not_save = true;
}

void MainWindow::on_lineEdit_duration_editingFinished()
{
    dev_effect *effect = selected_effect();
    if (!edited_since_filled(ui->lineEdit_duration) || !effect || lib_disp != 1)
        return;
    bool number = false;
    const double seconds = ui->lineEdit_duration->text().toDouble(&number);
    // Accepts 0 up to DEV_DURATION_MAX milliseconds, with half a millisecond of slack for
    // rounding; "1.234" is stored as 1234 ms.
    if (number && seconds >= 0 && seconds * 1000 <= DEV_DURATION_MAX + 0.5) {
        effect->duration = int(std::lround(seconds * 1000));
        change_but_not_save = true;
    }
    // Written back in every case: a rejected entry returns to the stored value, and an accepted
    // one is shown rounded, so 1234 ms reads "1.23".
    ui->lineEdit_duration->setText(QString::number(effect->duration / 1000.0, 'f', 2));
}

void MainWindow::on_tableWidget_effect_cellChanged(int row, int column)
{
    QTableWidgetItem *cell = ui->tableWidget_effect->item(row, column);
    dev_effect *effect = selected_effect();
    if (column != 1 || !cell || !effect || row >= effect->channels.size())
        return;
    dev_effect_ch &channel = effect->channels[row];
    bool number = false;
    const int value = cell->text().toInt(&number);
    // Only 0 to 255 in the user library is kept. Anything else, such as "300", or any edit in the
    // maker library, is put back under a blocker so the rewrite does not call this handler again.
    if (lib_disp == 1 && number && value >= 0 && value <= 255) {
        channel.value = value;
        change_but_not_save = true;
        return;
    }
    const QSignalBlocker blocker(ui->tableWidget_effect);
    cell->setText(QString::number(channel.value));
}

void MainWindow::on_pushButton_effect_create_clicked()
{
    if (refuse_maker_library())
        return;
    QTreeWidget *tree = ui->treeWidget_lib;
    device *type = selected_type();
    if (!type) {
        write_info(tr("No device selected."), 0xFFFFFF, 5);
        return;
    }
    dev_effect effect;
    // Numbered after the count: a type with three effects gets "new_effect_4".
    effect.effectName = tr("new_effect_") + QString::number(type->effects.size() + 1);
    effect.duration = 1;
    effect.description = tr("None");
    // One channel record per channel of the type, with the safe marks and values copied from the
    // type's slots.
    for (int c = 1; c <= type->channelNum; ++c) {
        dev_effect_ch channel;
        for (int slot = 0; slot < 3; ++slot) {
            if (type->safe_ch[slot] == c) {
                channel.is_safe = true;
                channel.safe_value = type->safe_ch_value[slot];
            }
        }
        effect.channels << channel;
    }
    type->effects << effect;

    QTreeWidgetItem *typeItem = tree->topLevelItem(current_node);
    tree->setCurrentItem(typeItem);
    typeItem->setExpanded(true);
    auto *effectItem = new QTreeWidgetItem(typeItem, QStringList(effect.effectName));
    // Making the new item current runs on_treeWidget_lib_currentItemChanged, which fills its
    // fields and table.
    tree->setCurrentItem(effectItem);
    write_info(tr("The effect is created successfully. Please edit the value now."), 0xFFFFFF, 5);
    change_but_not_save = true;
}

void MainWindow::on_pushButton_effect_delete_clicked()
{
    if (refuse_maker_library())
        return;
    const device *type = selected_type();
    const dev_effect *effect = selected_effect();
    if (!effect) {
        write_info(tr("No effect selected."), 0xFFFFFF, 5);
        return;
    }
    // type is non-null here, because selected_effect returns non-null only when a type is
    // selected.
    if (type->effects.size() <= 1) {
        write_info(tr("The last effect can't be deleted.\nModify it or delete this device."), 0xFFFFFF, 5);
        return;
    }
    ask_yes_no(tr("Delete ") + type->productName + QLatin1Char('.') + effect->effectName + QLatin1Char('?'),
               [this] { delete_selected_effect(); });
}

void MainWindow::delete_selected_effect()
{
    // The link may empty the library while a question waits.
    if (!selected_type() || !selected_effect())
        return;
    const int library = lib_disp;
    // The indices are kept by value because the scene reading and the question run later, when the
    // selection may have moved.
    const int typeIndex = current_node;
    const int removed = current_child;
    stop_output_for_library_edit(true);
    // Every scene is looked through before the question, so that No leaves every file as it was.
    read_every_scene([=](const ScenesForChange &scenes) {
        if (any_scene(scenes, true, [=] { return cues_use_effect(library, typeIndex, removed); }))
            ask_yes_no(tr("This effect used in some cue,delete it?"), [=] { remove_effect(library, typeIndex, removed); });
        else
            remove_effect(library, typeIndex, removed);
    });
}

void MainWindow::remove_effect(int library, int typeIndex, int removed)
{
    device *type = selected_type();
    // Acts only when the same effect of the same type and library is still selected.
    if (!type || !selected_effect() || lib_disp != library || current_node != typeIndex || current_child != removed)
        return;
    const dev_effect kept = type->effects.at(removed);
    type->effects.removeAt(removed);
    // A failed write puts the effect back at its index, so memory matches the file.
    if (!write_shown_library()) {
        type->effects.insert(removed, kept);
        return;
    }
    const auto change = [=] { return remove_cue_effect(library, typeIndex, removed); };
    change();   // the scene in memory at once, the files once they are read
    read_every_scene([this, change](const ScenesForChange &scenes) { change_every_scene(scenes, false, true, change); });

    QTreeWidget *tree = ui->treeWidget_lib;
    {
        // The tree makes the effect above (or, for the first, the one below) current.
        const QSignalBlocker blocker(tree);
        if (QTreeWidgetItem *typeItem = tree->topLevelItem(typeIndex))
            delete typeItem->child(removed);
    }
    // Called directly because the blocker kept the tree from signalling its new current item.
    on_treeWidget_lib_currentItemChanged(tree->currentItem(), nullptr);
}

void MainWindow::set_safe_mark(int channel, bool safe, int value)
{
    // Dereferenced without a check, so a type must be selected.
    device &type = *selected_type();
    for (dev_effect &effect : type.effects) {
        if (channel < 1 || channel > effect.channels.size())
            continue;
        // Channels are 1-based: channel 3 is record index 2. Effects with fewer records are
        // skipped.
        effect.channels[channel - 1].is_safe = safe;
        effect.channels[channel - 1].safe_value = safe ? value : 0;
    }
    // The box is ticked only while an effect's table is shown.
    if (current_child >= 0 && channel >= 1 && channel <= int(checkbox_safe.size()) && checkbox_safe[channel - 1])
        checkbox_safe[channel - 1]->setChecked(safe);
}

void MainWindow::unset_safe_slot(int slot)
{
    device &type = *selected_type();
    if (type.safe_ch[slot] > 0)
        set_safe_mark(type.safe_ch[slot], false, 0);
    // The filled slots after this one move up by one, and the last filled slot is cleared: {2, 5,
    // 7} with slot 0 unset becomes {5, 7, 0}.
    int last = slot;
    for (; last < 2 && type.safe_ch[last + 1] > 0; ++last) {
        type.safe_ch[last] = type.safe_ch[last + 1];
        type.safe_ch_value[last] = type.safe_ch_value[last + 1];
    }
    type.safe_ch[last] = type.safe_ch_value[last] = 0;
    update_lineEdit_SafeChannel_info();
}

void MainWindow::safe_channel_edited(int slot)
{
    QLineEdit *field = safe_channel_field(slot);
    device *type = selected_type();
    if (!edited_since_filled(field) || !type)
        return;
    const QString stored = type->safe_ch[slot] > 0 ? QString::number(type->safe_ch[slot]) : QString();
    if (refuse_maker_library()) {
        field->setText(stored);
        return;
    }
    bool number = false;
    const int channel = field->text().toInt(&number);
    // Accepted only from 1 to channelNum and when no other slot holds the channel; with eight
    // channels, "9" brings the range message with "[1, 8]".
    bool accepted = number && channel >= 1 && channel <= type->channelNum;
    // One channel in two slots would lose its mark when either slot lets it go.
    for (int other = 0; other < 3; ++other)
        accepted = accepted && (other == slot || type->safe_ch[other] != channel);
    if (accepted) {
        // The channel this slot held before loses its mark in every effect.
        if (type->safe_ch[slot] > 0)
            set_safe_mark(type->safe_ch[slot], false, 0);
        type->safe_ch[slot] = channel;
        // A newly set slot starts at 255.
        type->safe_ch_value[slot] = 255;
        safe_value_field(slot)->setText(QStringLiteral("255"));
        safe_value_field(slot)->setEnabled(true);
        // The next slot opens for input.
        if (slot < 2)
            safe_channel_field(slot + 1)->setEnabled(true);
        set_safe_mark(channel, true, 255);
        change_but_not_save = true;
    } else if (field->text().isEmpty()) {
        unset_safe_slot(slot);
        change_but_not_save = true;
    } else {
        write_info(tr("This device safe channel range:[1, ") + QString::number(type->channelNum) + QLatin1Char(']'),
                   0xFFFFFF, 5);
        field->setText(stored);
    }
}

void MainWindow::safe_value_edited(int slot)
{
    QLineEdit *field = safe_value_field(slot);
    device *type = selected_type();
    if (!edited_since_filled(field) || !type)
        return;
    const QString stored = QString::number(type->safe_ch_value[slot]);
    if (refuse_maker_library()) {
        field->setText(stored);
        return;
    }
    bool number = false;
    const int value = field->text().toInt(&number);
    // A value needs a channel in its slot and must be 0 to 255; anything else is put back.
    if (!number || value < 0 || value > 255 || type->safe_ch[slot] <= 0) {
        field->setText(stored);
        return;
    }
    type->safe_ch_value[slot] = value;
    // The new value reaches that channel's record in every effect of the type.
    set_safe_mark(type->safe_ch[slot], true, value);
    change_but_not_save = true;
}
