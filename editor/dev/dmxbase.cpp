/*
 * Fills the device dialog's pages from device types and effects, reads them back, and adds or
 * removes the show's placed devices through the DmxDev it was built with. Each show_ method sets
 * the page's widgets and then calls show_Page. show_Page selects the page in the dialog's stack
 * and hands it to run_Page, which runs it modally unless a page runner is set. The Ok buttons
 * wired in DmxDev::init then lead to read_Product_Form or read_Effect_Form. Device changes work on
 * the dialog's dev_Devices list, and the main window's device table is rebuilt after each one.
 */
#include "dmxbase.h"

#include "devlibxml.h"
#include "devplacement.h"
#include "devtable.h"
#include "dmxdev.h"
#include "libtree.h"
#include "model/errorlog.h"
#include "model/messagepresenter.h"
#include "ui_dmxdev.h"

#include <QTableWidget>

namespace {

// Sets 0 before emptying the text, so a box the user leaves alone shows nothing yet counts as 0,
// the value read_Product_Form takes as an unused row.
void blank(QSpinBox *box)
{
    box->setValue(0);
    box->clear();
}

} // namespace

DmxBase::DmxBase(DmxDev *dmx)
    : QDialog(dmx)
    , dmx_Dev(dmx)
{
}

void DmxBase::show_Page(int page, int width, int height)
{
    // Page indices used in this file are 0 device type, 1 effect, 2 save and 3 add to show;
    // run_Page applies the width and height before running the page.
    dmx_Dev->form()->stackedWidget->setCurrentIndex(page);
    dmx_Dev->run_Page(width, height);
}

void DmxBase::show_Create_Product()
{
    Ui_DmxDev *ui = dmx_Dev->form();
    // Index 0 is the create variant of the page; show_Change_Product uses index 1.
    ui->productStack->setCurrentIndex(0);
    ui->deviceline->clear();
    for (QSpinBox *box : {ui->channelNumbox, ui->passbox1, ui->passbox2, ui->passbox3, ui->valuebox1,
                          ui->valuebox2, ui->valuebox3})
        blank(box);
    show_Page(0, 400, 400);
}

void DmxBase::show_Change_Product(const Devdata_t &type)
{
    Ui_DmxDev *ui = dmx_Dev->form();
    ui->productStack->setCurrentIndex(1);
    ui->deviceline->setText(type.name);
    ui->manufactorline->setText(type.manu);
    ui->powerline->setText(type.power);
    ui->sizeline->setText(type.size);
    ui->weightline->setText(type.weight);
    ui->safeline->setText(type.safe);
    ui->channelNumbox->setValue(type.channelnum);
    const QVector<QSpinBox *> passBoxes = {ui->passbox1, ui->passbox2, ui->passbox3};
    const QVector<QSpinBox *> valueBoxes = {ui->valuebox1, ui->valuebox2, ui->valuebox3};
    // All three rows are blanked first, so rows the loop below does not fill stay empty instead of
    // keeping values from an earlier opening.
    for (int row = 0; row < 3; ++row) {
        blank(passBoxes.at(row));
        blank(valueBoxes.at(row));
    }
    int row = 0;
    // Only nonzero safe channels are listed, at most three, each by its 1-based channel number.
    // Example: safechannel {0, 255, 0, 128} gives row 1 = channel 2 with 255, row 2 = channel 4
    // with 128, and row 3 stays blank.
    for (int c = 0; c < type.safechannel.size() && row < 3; ++c) {
        if (type.safechannel.at(c) == 0)
            continue;
        passBoxes.at(row)->setValue(c + 1);
        valueBoxes.at(row)->setValue(type.safechannel.at(c));
        ++row;
    }
    show_Page(0, 400, 400);
}

void DmxBase::fill_Effect_Table(const Devdata_t &type, const Effect_t *effect)
{
    QTableWidget *table = dmx_Dev->form()->tableWidget;
    // clearContents deletes the old items before the row count is set to the type's channel count;
    // the table takes ownership of each new item.
    table->clearContents();
    table->setRowCount(type.channelnum);
    for (int c = 0; c < type.channelnum; ++c) {
        auto *value = new QTableWidgetItem;
        // An int in EditRole lets the cell be edited as a number. QVector::value returns 0 for
        // channels past the effect's content, so a short content shows as 0 in the remaining rows.
        value->setData(Qt::EditRole, effect ? effect->content.value(c, 0) : 0);
        table->setItem(c, 0, value);
        const int safeValue = type.safechannel.value(c, 0);
        auto *safe = new QTableWidgetItem(QString::number(safeValue));
        // The safe column leaves out ItemIsEditable, so it only shows the type's safe value,
        // checked when that value is nonzero.
        safe->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        safe->setCheckState(safeValue != 0 ? Qt::Checked : Qt::Unchecked);
        table->setItem(c, 1, safe);
    }
}

void DmxBase::show_Create_Effect(const Devdata_t &type)
{
    Ui_DmxDev *ui = dmx_Dev->form();
    ui->effectStack->setCurrentIndex(0);
    ui->effectline->clear();
    fill_Effect_Table(type, nullptr);
    show_Page(1, 400, 400);
}

void DmxBase::show_Change_Effect(const Devdata_t &type, const Effect_t &effect)
{
    Ui_DmxDev *ui = dmx_Dev->form();
    ui->effectStack->setCurrentIndex(1);
    ui->effectline->setText(effect.effectName);
    ui->descriptionline->setText(effect.description);
    // Durations are held in milliseconds and shown in seconds: 1500 ms shows as 1.5.
    ui->durationBox->setValue(effect.duration / 1000.0);
    fill_Effect_Table(type, &effect);
    show_Page(1, 400, 400);
}

void DmxBase::show_Save(const QString &name)
{
    dmx_Dev->form()->xml_Pathline->setText(name);
    show_Page(2, 300, 120);
}

void DmxBase::show_Add_Page(int which)
{
    Ui_DmxDev *ui = dmx_Dev->form();
    ui->stackedWidget_2->setCurrentIndex(which);
    // The start address is preset from the devices already placed in the show.
    ui->dmxBox->setValue(next_Free_Address(dmx_Dev->dev_Devices));
    show_Page(3, 300, 140);
}

bool DmxBase::read_Product_Form(Devdata_t &type)
{
    Ui_DmxDev *ui = dmx_Dev->form();
    QString error;
    const int channels = ui->channelNumbox->value();
    // Checks run in order and only the first failure is shown; nothing is written into type until
    // all of them pass. Example: 8 channels with a pass box at 9 fails the last check.
    if (ui->deviceline->text().isEmpty())
        error = tr("Device name empty");
    else if (channels == 0)
        error = tr("Channel num is 0");
    else if (qMax(ui->passbox1->value(), qMax(ui->passbox2->value(), ui->passbox3->value())) > channels)
        error = tr("Pass value > channel num");
    if (!error.isEmpty()) {
        MessagePresenter::critical(dmx_Dev, tr("Error"), error);
        return false;
    }

    type.name = ui->deviceline->text();
    type.manu = ui->manufactorline->text();
    type.power = ui->powerline->text();
    type.size = ui->sizeline->text();
    type.weight = ui->weightline->text();
    type.safe = ui->safeline->text();
    type.channelnum = channels;
    // fill resizes to the channel count and zeroes every entry, so the safe values come only from
    // the three rows below.
    type.safechannel.fill(0, channels);
    // Effects follow the new channel count: resize drops the values of removed channels and adds 0
    // for new ones.
    for (Effect_t &effect : type.effects)
        effect.content.resize(channels);
    const QVector<QPair<QSpinBox *, QSpinBox *>> rows = {
        {ui->passbox1, ui->valuebox1}, {ui->passbox2, ui->valuebox2}, {ui->passbox3, ui->valuebox3}};
    for (const auto &row : rows) {
        // A row counts only when both its channel and its value are nonzero. The channel is
        // 1-based, so pass 3 writes index 2, and the check above keeps it within the count. When
        // two rows name the same channel, the later row wins.
        if (row.first->value() != 0 && row.second->value() != 0)
            type.safechannel[row.first->value() - 1] = row.second->value();
    }
    return true;
}

bool DmxBase::read_Effect_Form(Effect_t &effect)
{
    Ui_DmxDev *ui = dmx_Dev->form();
    if (ui->effectline->text().isEmpty()) {
        MessagePresenter::critical(dmx_Dev, tr("Error"), tr("Effect name empty"));
        return false;
    }
    effect.effectName = ui->effectline->text();
    effect.description = ui->descriptionline->text();
    effect.duration = seconds_To_Ms(ui->durationBox->value());
    effect.content.clear();
    const QTableWidget *table = ui->tableWidget;
    // content is rebuilt from the table, one entry per row; a missing item, or text that is not a
    // number, reads as 0.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, 0);
        // A DMX channel carries one byte: typed values beyond it are held at its limits.
        effect.content << qBound(0, item ? item->text().toInt() : 0, 255);
    }
    return true;
}

bool DmxBase::get_Add_To_Dev(QTreeWidget *tree, const QVector<Devdata_t *> &types)
{
    const Devdata_t *type = selected_Type(tree, types);
    // With no selected type this returns false without showing a message.
    if (!type)
        return false;
    Ui_DmxDev *ui = dmx_Dev->form();
    // Each failed result shows a message. Returning false keeps DmxDev::add_Dev from refilling the
    // table and closing the page.
    switch (dmx_Dev->place_Dev(*type, ui->dmxBox->value(), ui->numBox->value())) {
    case PlaceResult::Placed:
        return true;
    case PlaceResult::BadStart:
        MessagePresenter::critical(dmx_Dev, tr("critical"), tr("Dmx start address must be 1 to 512"));
        return false;
    case PlaceResult::CrossLine:
        MessagePresenter::critical(dmx_Dev, tr("critical"), tr("Dmx cross the line"));
        LOG_ERR(QStringLiteral("Dmx cross the line"));
        return false;
    case PlaceResult::Overlap:
        LOG_ERR(QStringLiteral("DMX设置出错"));
        MessagePresenter::critical(dmx_Dev, tr("critical"), tr("Dmx set error"));
        return false;
    }
    // Reached only for a result outside the cases listed above.
    return false;
}

void DmxBase::fill_Dev_Table(QTableWidget *table, const QVector<DmxDev_t *> *selected) const
{
    fill_Dev_Cells(table, dmx_Dev->dev_Devices, selected);
}

DmxDev_t *DmxBase::find_Dev(int address) const
{
    return find_Dev_At(dmx_Dev->dev_Devices, address);
}

bool DmxBase::remove_Devices(const QVector<int> &addresses)
{
    QVector<DmxDev_t *> removed;
    // Addresses that do not start a placed device are skipped. A device named by several addresses
    // is taken once, so it is never deleted twice.
    for (int address : addresses) {
        DmxDev_t *device = find_Dev(address);
        if (device && !removed.contains(device))
            removed << device;
    }
    const int usedBy = dmx_Dev->cues_Using(removed);
    // The confirmation is asked only when at least one device cue uses a device being removed;
    // declining leaves the list and the table as they were.
    if (usedBy > 0
        && !MessagePresenter::confirm(dmx_Dev, tr("Delete"),
                                      tr("%1 cue(s) use these devices; cues left without a device are deleted "
                                         "with them. Delete the devices?").arg(usedBy)))
        return false;
    // The devices leave the list first, then delete_Dev lets receivers drop their pointers, and
    // only after that are they deleted, so receivers never see freed devices.
    for (DmxDev_t *device : removed)
        dmx_Dev->dev_Devices.removeOne(device);
    emit dmx_Dev->delete_Dev(&removed);
    qDeleteAll(removed);
    // The table is rebuilt with no selection, since the cells of the removed devices are gone.
    fill_Dev_Table(dmx_Dev->dmx_Widget);
    return true;
}
