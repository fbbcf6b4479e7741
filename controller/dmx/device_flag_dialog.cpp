/*
 * The shared base of the enable and ready dialogs. Subclasses supply the rows through four virtual
 * accessors, and the base keeps the table, the row check boxes and the two summary boxes in step
 * with them. update rebuilds the table and the caller's box list together. A row click passes
 * through the subclass slot into take_row_checkbox, and every change ends in all_on_off_process
 * recomputing the summaries. The box list is held by reference, so update clears and refills the
 * program's own list.
 */
#include "dmx/device_flag_dialog.h"

#include "dmx/dialog_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTableWidget>

device_flag_dialog::device_flag_dialog(QList<QCheckBox *> &boxes, const char *rowSlot, const char *objectName,
                                       const char *tableName, int height, QWidget *parent)
    : QDialog(parent)
    , row_boxes(boxes)
    , row_slot(rowSlot)
{
    setup_scene_dialog(*this, objectName, height);
    table = add_scene_dialog_table(*this, tableName);
    checkBox_all_on = new QCheckBox(this);
    checkBox_all_on->setObjectName(QStringLiteral("checkBox_all_on"));
    checkBox_all_on->setGeometry(20, 460, 121, 26);
    // All On starts checked to match all_on's initial true; update then sets both boxes from the
    // rows.
    checkBox_all_on->setChecked(true);
    checkBox_all_off = new QCheckBox(this);
    checkBox_all_off->setObjectName(QStringLiteral("checkBox_all_off"));
    checkBox_all_off->setGeometry(150, 460, 131, 26);
    for (QCheckBox *box : {checkBox_all_on, checkBox_all_off})
        box->setStyleSheet(scene_dialog_checkbox_sheet());
}

void device_flag_dialog::update()
{
    table->setRowCount(0);
    row_boxes.clear();
    // row_boxes is cleared together with the table, so index i of the list stays the box of table
    // row i, which take_row_checkbox and set_all_rows rely on.
    for (int row = 0; row < row_count(); ++row) {
        table->insertRow(row);
        auto *name = new QTableWidgetItem(row_name(row));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->setItem(row, 0, name);
        // The box sits in a centred, zero-margin layout inside a plain widget so that it shows in
        // the middle of the cell; setCellWidget hands the cell to the table.
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setAlignment(Qt::AlignCenter);
        auto *box = new QCheckBox;
        box->setStyleSheet(scene_dialog_checkbox_sheet());
        box->setChecked(row_on(row));
        layout->addWidget(box);
        // The string-based connection lets each subclass name its own slot.
        connect(box, SIGNAL(clicked()), this, row_slot);
        row_boxes.append(box);
        table->setCellWidget(row, 1, cell);
    }
    all_on_off_process();
}

void device_flag_dialog::all_on_off_process()
{
    // An empty list leaves both summaries unchecked; otherwise both start true, and each row
    // clears the opposite one. Example: rows on, off, on give all_on false and all_off false.
    all_on = all_off = row_count() > 0;
    for (int row = 0; row < row_count(); ++row) {
        if (row_on(row))
            all_off = false;
        else
            all_on = false;
    }
    checkBox_all_on->setChecked(all_on);
    checkBox_all_off->setChecked(all_off);
}

void device_flag_dialog::on_checkBox_all_on_clicked(bool checked)
{
    // Clicking a summary that is already true unchecks it, but all_on_off_process checks it again,
    // so the summaries only ever mirror the rows.
    if (checked && !all_on && row_count() > 0)
        set_all_rows(true);
    all_on_off_process();
}

void device_flag_dialog::on_checkBox_all_off_clicked(bool checked)
{
    if (checked && !all_off && row_count() > 0)
        set_all_rows(false);
    all_on_off_process();
}

void device_flag_dialog::set_all_rows(bool on)
{
    for (int row = 0; row < row_count(); ++row) {
        set_row_on(row, on);
        // Guards against a box list shorter than the rows, as when the rows changed since the last
        // update.
        if (row < row_boxes.size())
            row_boxes.at(row)->setChecked(on);
    }
}

void device_flag_dialog::take_row_checkbox()
{
    // sender() identifies the clicked box; a sender that is not in row_boxes gives -1 and is
    // ignored.
    const int row = row_boxes.indexOf(qobject_cast<QCheckBox *>(sender()));
    if (row < 0 || row >= row_count())
        return;
    set_row_on(row, row_boxes.at(row)->isChecked());
    all_on_off_process();
}

void device_flag_dialog::confirm()
{
    accept();
    emit sendSignel();
}
