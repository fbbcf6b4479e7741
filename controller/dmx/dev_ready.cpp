/*
 * Ready dialog that plugs dev_ready_table into device_flag_dialog and adds Run and Stop buttons.
 * Both buttons set the global safe_ch_key_flag_ready before confirming, so whoever receives
 * sendSignel sees the chosen mode together with the rows.
 */
#include "dmx/dev_ready.h"

#include "dmx/dialog_form.h"
#include "dmx/superdmx_scene.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QTableWidget>

QList<dev_ready_table1> dev_ready_table;
QList<QCheckBox *> checkbox_ready;

dev_ready::dev_ready(QWidget *parent)
    : device_flag_dialog(checkbox_ready, SLOT(checkbox_ready_checked()), "dev_ready", "tableWidget_ready", 552, parent)
    , pushButton_run(add_scene_dialog_button(*this, "pushButton_run", 300, 450))
    , pushButton_stop(add_scene_dialog_button(*this, "pushButton_stop", 300, 500))
{
    retranslate();
    QMetaObject::connectSlotsByName(this);
}

void dev_ready::on_pushButton_run_clicked()
{
    // The flag is written before confirm, so it is already set when sendSignel reaches its
    // receivers.
    safe_ch_key_flag_ready = true;
    confirm();
}

void dev_ready::on_pushButton_stop_clicked()
{
    safe_ch_key_flag_ready = false;
    confirm();
}

void dev_ready::checkbox_ready_checked()
{
    take_row_checkbox();
}

void dev_ready::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

int dev_ready::row_count() const
{
    return dev_ready_table.size();
}

QString dev_ready::row_name(int row) const
{
    return dev_ready_table.at(row).name;
}

bool dev_ready::row_on(int row) const
{
    // ready maps straight onto the box state, unlike the enable dialog's inverted disable field.
    return dev_ready_table.at(row).ready;
}

void dev_ready::set_row_on(int row, bool on)
{
    dev_ready_table[row].ready = on;
}

void dev_ready::retranslate()
{
    setWindowTitle(tr("Dialog"));
    table->horizontalHeaderItem(0)->setText(tr("Name"));
    table->horizontalHeaderItem(1)->setText(tr("Ready"));
    pushButton_run->setText(tr("Run"));
    pushButton_stop->setText(tr("Stop"));
    checkBox_all_on->setText(tr("All On"));
    checkBox_all_off->setText(tr("All Off"));
}
