/*
 * Enable dialog that plugs the disable_table rows into device_flag_dialog. The base builds the row
 * boxes into checkbox_disable and routes each row click back through checkbox_disable_checked.
 */
#include "dmx/dev_disable.h"

#include "dmx/dialog_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QTableWidget>

QList<disable_table1> disable_table;
QList<QCheckBox *> checkbox_disable;

// The base is fully constructed first, so the initializer can parent the button to this dialog.
dev_disable::dev_disable(QWidget *parent)
    : device_flag_dialog(checkbox_disable, SLOT(checkbox_disable_checked()), "dev_disable", "tableWidget_disable", 500, parent)
    , pushButton(add_scene_dialog_button(*this, "pushButton", 300, 450))
{
    retranslate();
    QMetaObject::connectSlotsByName(this);
}

void dev_disable::on_pushButton_clicked()
{
    confirm();
}

void dev_disable::checkbox_disable_checked()
{
    take_row_checkbox();
}

void dev_disable::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

int dev_disable::row_count() const
{
    return disable_table.size();
}

QString dev_disable::row_name(int row) const
{
    return disable_table.at(row).name;
}

bool dev_disable::row_on(int row) const
{
    // Rows store disable while the base speaks of on; the negation here and in set_row_on makes a
    // checked box mean enabled.
    return !disable_table.at(row).disable;
}

void dev_disable::set_row_on(int row, bool on)
{
    disable_table[row].disable = !on;
}

void dev_disable::retranslate()
{
    setWindowTitle(tr("Dialog"));
    table->horizontalHeaderItem(0)->setText(tr("name"));
    table->horizontalHeaderItem(1)->setText(tr("enable"));
    pushButton->setText(tr("OK"));
    // The summary boxes belong to the base but get their texts here, together with this dialog's
    // own.
    checkBox_all_on->setText(tr("All On"));
    checkBox_all_off->setText(tr("All Off"));
}
