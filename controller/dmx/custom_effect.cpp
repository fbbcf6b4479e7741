/*
 * A dialog that lists each device of one cue with a combo box of its library type's effects, and
 * reads the chosen indices back. fill records which cue it was built for and rebuilds the rows.
 * chosen_effects walks the same rows in order, so its list lines up with the cue's dev_id entries.
 * The OK button accepts the dialog and then emits sendSignel.
 */
#include "dmx/custom_effect.h"

#include "dmx/dialog_form.h"
#include "dmx/superdmx_scene.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

custom_effect::custom_effect(QWidget *parent)
    : QDialog(parent)
{
    setup_scene_dialog(*this, "custom_effect", 500);
    tableWidget_custom = add_scene_dialog_table(*this, "tableWidget_custom");
    QFont font = tableWidget_custom->font();
    font.setPointSize(14);
    tableWidget_custom->setFont(font);
    pushButton = add_scene_dialog_button(*this, "pushButton", 300, 450);
    // retranslate writes into the header items that add_scene_dialog_table created, so it must run
    // after the table and the button exist.
    retranslate();
    QMetaObject::connectSlotsByName(this);
}

void custom_effect::fill(int key, int row)
{
    filled_key = key;
    filled_row = row;
    // Dropping to zero rows deletes the previous rows' items and combo boxes before the new ones
    // are inserted.
    tableWidget_custom->setRowCount(0);
    const cue_table &entry = cue[key][row];
    for (int r = 0; r < entry.dev_id.size(); ++r) {
        const device_super *patched = scene_device(entry.dev_id.at(r));
        // A device number that names no patched device, or whose type the libraries lack, still
        // gets a row: its name part after the number is empty and its box lists no effects.
        const device *type = patched ? library_type(*patched) : nullptr;
        tableWidget_custom->insertRow(r);
        auto *name = new QTableWidgetItem(QString::number(entry.dev_id.at(r)) + QLatin1String(". ")
                                          + (type ? type->productName : QString()));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tableWidget_custom->setItem(r, 0, name);
        auto *effects = new QComboBox;
        if (type) {
            for (const dev_effect &effect : type->effects)
                effects->addItem(effect.effectName);
        }
        // A missing selection defaults to the first effect; on an empty box the index stays -1.
        effects->setCurrentIndex(entry.effect_select.value(r, 0));
        tableWidget_custom->setCellWidget(r, 1, effects);
    }
}

QList<int> custom_effect::chosen_effects() const
{
    QList<int> chosen;
    for (int r = 0; r < tableWidget_custom->rowCount(); ++r) {
        const auto *effects = qobject_cast<QComboBox *>(tableWidget_custom->cellWidget(r, 1));
        // A box left at -1 because it lists no effects, or a cell without a combo box, both yield
        // 0 through the max.
        chosen << std::max(effects ? effects->currentIndex() : 0, 0);
    }
    return chosen;
}

void custom_effect::on_pushButton_clicked()
{
    // accept runs before the signal, so receivers see the dialog already accepted.
    accept();
    emit sendSignel();
}

void custom_effect::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void custom_effect::retranslate()
{
    setWindowTitle(tr("Dialog"));
    tableWidget_custom->horizontalHeaderItem(0)->setText(tr("device"));
    tableWidget_custom->horizontalHeaderItem(1)->setText(tr("effect"));
    pushButton->setText(tr("OK"));
}
