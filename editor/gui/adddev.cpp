/*
 * Runs the device cue page of the cue dialog through the widgets and helpers of the owning AddCue.
 * Selecting cells in the device table looks up the reference device by its address role, lists its
 * type's effects with their preset durations and keeps the selection to that one type; choosing an
 * effect presets the duration box. The create and change buttons read the page through
 * check_Dev_Cue, expand the result with dmx_Cue_Expand and pass it to AddCue as a new cue or as a
 * single change. The multi-change button first asks AddCue about the page's prefire and duration,
 * then lets AddCue apply apply_Multi_Page to each selected cue.
 */
#include "adddev.h"

#include "addcue.h"
#include "formcells.h"
#include "model/cueexpand.h"
#include "model/messagepresenter.h"
#include "ui_addcue.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTimeEdit>

#include <algorithm>

namespace {

// Item data roles: each table cell holds its device's address for find_Dev and a type key that
// decides what counts as the same type.
const int addressRole = Qt::UserRole + 1;
const int keyRole = Qt::UserRole + 5;
// Equal to Qt::UserRole because QComboBox::addItem stores its user data there, which is how
// show_Dev_Type attaches each effect's duration.
const int durationRole = Qt::UserRole;

} // namespace

AddDev::AddDev(AddCue *cue)
    : QDialog(cue)
    , add_Cue(cue)
{
}

void AddDev::connect_Dev_Page()
{
    // AddCue's ui and effect_Box must already exist, because their pointers are read here.
    Ui::AddCue *ui = add_Cue->ui;
    connect(ui->dmxAllSeleBtn, &QPushButton::clicked, this, &AddDev::select_All);
    connect(ui->dmxOddBtn, &QPushButton::clicked, this, &AddDev::select_Odd);
    connect(ui->dmxEvenBtn, &QPushButton::clicked, this, &AddDev::select_Even);
    connect(ui->dmxClearBtn, &QPushButton::clicked, ui->dmxWidget, &QTableWidget::clearSelection);
    connect(ui->dmxWidget, &QTableWidget::itemSelectionChanged, this, &AddDev::dev_Selection_Changed);
    connect(add_Cue->effect_Box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddDev::preset_Duration);
    connect(ui->dmxCreateOkBtn, &QPushButton::clicked, this, &AddDev::create_Dev_Cue);
    connect(ui->dmxChangeOkBtn, &QPushButton::clicked, this, &AddDev::change_Dev_Cue);
    connect(ui->dmxMoreChangeOkBtn, &QPushButton::clicked, this, &AddDev::multi_Change_Dev_Cues);
}

void AddDev::preset_Duration(int index)
{
    // Clearing the effect box reports index -1; nothing is preset then.
    if (index < 0)
        return;
    const int ms = add_Cue->effect_Box->itemData(index, durationRole).toInt();
    // A zero duration leaves the box unchanged; otherwise the ms value becomes seconds, so 2500
    // shows as 2.5 in the duration box.
    if (ms != 0)
        add_Cue->dev_Spin_Boxes[0]->setValue(ms / 1000.0);
}

void AddDev::show_Type_Cells(const QString &power, const QString &size, const QString &weight, const QString &safe)
{
    QTableWidget *form = add_Cue->ui->dmxSetWidget;
    // Writes to row 2, columns 1, 3, 5 and 7 of the settings table; these cells have to exist
    // beforehand.
    form->item(2, 1)->setText(power);
    form->item(2, 3)->setText(size);
    form->item(2, 5)->setText(weight);
    form->item(2, 7)->setText(safe);
}

void AddDev::show_Dev_Type(const Devdata_t *type)
{
    QComboBox *box = add_Cue->effect_Box;
    // Clearing first means that a null type leaves an empty effect box and the type cells
    // unchanged.
    box->clear();
    if (!type)
        return;
    for (const Effect_t &effect : type->effects)
        box->addItem(effect.effectName, effect.duration);
    show_Type_Cells(type->power, type->size, type->weight, type->safe);
}

void AddDev::dev_Selection_Changed()
{
    // following_Selection is set while this method deselects cells itself, so the
    // itemSelectionChanged signals that this causes are ignored instead of running it again.
    if (following_Selection)
        return;
    QTableWidget *table = add_Cue->ui->dmxWidget;
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    // An empty selection blanks the effect list and puts single spaces in the type cells; ref_Item
    // and ref_Dev keep their last values.
    if (selected.isEmpty()) {
        add_Cue->effect_Box->clear();
        show_Type_Cells(" ", " ", " ", " ");
        return;
    }
    ref_Item = selected.first();
    add_Cue->effect_Box->clear();
    ref_Dev = add_Cue->find_Dev(ref_Item->data(addressRole).toInt());
    // A cell whose address matches no placed device leaves the effect box empty and the selection
    // untouched.
    if (!ref_Dev)
        return;
    show_Dev_Type(ref_Dev->devdata);

    // A selection holds devices of one type only: the reference cell's.
    const QString key = ref_Item->data(keyRole).toString();
    following_Selection = true;
    // A drag over cells of types A, A and B whose first cell is A keeps only the two A cells.
    for (QTableWidgetItem *item : selected)
        if (item->data(keyRole).toString() != key)
            item->setSelected(false);
    following_Selection = false;
}

void AddDev::select_Same_Type(int first_column, int step)
{
    QTableWidget *table = add_Cue->ui->dmxWidget;
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    // The first selected cell supplies the type key, and the whole selection is then replaced.
    if (selected.isEmpty()) {
        MessagePresenter::critical(add_Cue, tr("critical"), tr("Please select a device first"));
        return;
    }
    const QString key = selected.first()->data(keyRole).toString();
    table->clearSelection();
    for (int row = 0; row < table->rowCount(); ++row) {
        // Columns start at first_column and advance by step: (0,1) covers every column, (0,2)
        // covers columns 0, 2, 4 and (1,2) covers columns 1, 3, 5.
        for (int column = first_column; column < table->columnCount(); column += step) {
            QTableWidgetItem *item = table->item(row, column);
            // The whole scan ends at the first missing item in row-major order, so no later cell
            // is selected.
            if (!item)
                return;
            if (item->data(keyRole).toString() == key)
                item->setSelected(true);
        }
    }
}

void AddDev::set_Dev_Form(const Cuedata_t &cue)
{
    add_Cue->dev_Mode_Box->setCurrentIndex(cue.mode);
    add_Cue->effect_Box->clear();
    if (!cue.devices.isEmpty()) {
        show_Dev_Type(cue.devices.first()->devdata);
        add_Cue->effect_Box->setCurrentIndex(cue.effindex);
    }
    // After the effects: the cue's own duration replaces the preset of the first effect.
    AddCue::show_Time(add_Cue->dev_Time_Edit, cue.timecode);
    // Same box order that check_Dev_Cue reads: durf, inter, prefire and cycf; ms become seconds,
    // so 1500 shows as 1.5.
    const int values[] = {cue.durf, cue.inter, cue.prefire, cue.cycf};
    for (int i = 0; i < 4; ++i)
        add_Cue->dev_Spin_Boxes[i]->setValue(values[i] / 1000.0);
    add_Cue->dev_Times_Box->setValue(cue.times);
    QTableWidget *form = add_Cue->ui->dmxSetWidget;
    // Row 1, columns 5 and 7 hold position and angle, the same cells that check_Dev_Cue and
    // apply_Multi_Page read.
    form->item(1, 5)->setText(cue.position);
    form->item(1, 7)->setText(cue.angle);
}

void AddDev::fail(const char *text)
{
    // Callers pass source strings marked with QT_TR_NOOP; tr translates them here in AddDev's
    // context.
    MessagePresenter::critical(add_Cue, tr("ERROR"), tr(text));
}

bool AddDev::check_Dev_Cue(Cuedata_t &cue)
{
    // cue is filled while the checks run, so a failed check can leave it partly written; both
    // callers discard it then.
    cue.timecode = AddCue::read_Time(add_Cue->dev_Time_Edit);
    const int mode = add_Cue->dev_Mode_Box->currentIndex();
    const int effect = add_Cue->effect_Box->currentIndex();
    // -1 means the box has no current item, as when the effect box was cleared because no device
    // is selected.
    if (mode == -1 || effect == -1) {
        fail(QT_TR_NOOP("Mode or efffect error"));
        return false;
    }
    const QList<QTableWidgetItem *> selected = add_Cue->ui->dmxWidget->selectedItems();
    if (selected.isEmpty()) {
        fail(QT_TR_NOOP("Select device empty"));
        return false;
    }
    const int prefire = AddCue::to_Ms(add_Cue->dev_Spin_Boxes[2]->value());
    cue.prefire = prefire;
    // Firing starts prefire ms before the time code and must not start before 0: time 200 with
    // prefire 500 fails.
    if (cue.timecode - prefire < 0) {
        fail(QT_TR_NOOP("Time cross the line"));
        return false;
    }
    // Prefire is either 0 or at least 100 ms; values from 1 to 99 ms are refused.
    if (prefire >= 1 && prefire <= 99) {
        fail(QT_TR_NOOP("Prefire Err,Prefire must >= 0.1 or = 0"));
        return false;
    }
    const int duration = AddCue::to_Ms(add_Cue->dev_Spin_Boxes[0]->value());
    // Duration must be at least 100 ms; unlike prefire, 0 is refused too.
    if (duration <= 99) {
        fail(QT_TR_NOOP("Duration Err,Duration must >= 0.1"));
        return false;
    }
    cue.effindex = effect;
    cue.mode = mode;
    cue.durf = duration;
    cue.inter = AddCue::to_Ms(add_Cue->dev_Spin_Boxes[1]->value());
    cue.cycf = AddCue::to_Ms(add_Cue->dev_Spin_Boxes[3]->value());
    cue.times = qMax(1, add_Cue->dev_Times_Box->value());
    cue.position = cell_Text(add_Cue->ui->dmxSetWidget, 1, 5);
    cue.angle = cell_Text(add_Cue->ui->dmxSetWidget, 1, 7);

    // Cells without a placed device add nothing to the list.
    cue.devices = selected_Devices();
    cue.type = 1;
    return true;
}

void AddDev::create_Dev_Cue()
{
    Cuedata_t value;
    if (!check_Dev_Cue(value))
        return;
    auto *cue = new Cuedata_t(value);
    dmx_Cue_Expand(cue);
    add_Cue->emit_New_Cue(cue);
}

void AddDev::change_Dev_Cue()
{
    Cuedata_t value;
    // A change applies only when exactly one cue is selected; otherwise the checked value is
    // dropped without a message.
    if (!check_Dev_Cue(value) || add_Cue->sele_Cue_List.size() != 1)
        return;
    dmx_Cue_Expand(&value);
    add_Cue->emit_Single_Change(value);
}

QVector<DmxDev_t *> AddDev::selected_Devices() const
{
    QVector<DmxDev_t *> devices;
    for (const QTableWidgetItem *item : add_Cue->ui->dmxWidget->selectedItems())
        if (DmxDev_t *dev = add_Cue->find_Dev(item->data(addressRole).toInt()))
            devices.append(dev);
    // Ordering by start address makes the first device, whose type the effect index is checked
    // against, independent of the click order.
    std::sort(devices.begin(), devices.end(), comp_Dev_Addr);
    return devices;
}

bool AddDev::apply_Multi_Page(Cuedata_t &cue, const QVector<DmxDev_t *> &devices) const
{
    // An empty selection keeps the cue's own devices; each field below follows the same rule,
    // where blank means keep.
    if (!devices.isEmpty())
        cue.devices = devices;
    // A time of 0 counts as blank, so this page cannot move cues to time 0.
    if (const int start = AddCue::read_Time(add_Cue->dev_Time_Edit))
        cue.timecode = start;
    // Same order as dev_Spin_Boxes.
    int Cuedata_t::*const seconds[] = {&Cuedata_t::durf, &Cuedata_t::inter, &Cuedata_t::prefire, &Cuedata_t::cycf};
    for (int i = 0; i < 4; ++i)
        if (!AddCue::is_Blank(add_Cue->dev_Spin_Boxes[i]))
            cue.*seconds[i] = AddCue::to_Ms(add_Cue->dev_Spin_Boxes[i]->value());
    // A device cue repeats at least once, as on the create and change pages.
    if (!AddCue::is_Blank(add_Cue->dev_Times_Box))
        cue.times = qMax(1, add_Cue->dev_Times_Box->value());
    const QString position = cell_Text(add_Cue->ui->dmxSetWidget, 1, 5);
    if (!position.isEmpty())
        cue.position = position;
    const QString angle = cell_Text(add_Cue->ui->dmxSetWidget, 1, 7);
    if (!angle.isEmpty())
        cue.angle = angle;
    if (!add_Cue->dev_Mode_Box->currentText().isEmpty())
        cue.mode = add_Cue->dev_Mode_Box->currentIndex();
    if (!add_Cue->effect_Box->currentText().isEmpty())
        cue.effindex = add_Cue->effect_Box->currentIndex();
    // Page fields and fields kept from the cue can clash: a cue with prefire 800 moved to time 500
    // fails here and is not expanded.
    if (cue.timecode - cue.prefire < 0 || cue.devices.isEmpty() || cue.effindex < 0 ||
        cue.effindex >= cue.devices.first()->devdata->effects.size())
        return false;
    dmx_Cue_Expand(&cue);
    return true;
}

void AddDev::multi_Change_Dev_Cues()
{
    // A non-null result is a message to show, and no cue changes then.
    if (const char *problem = AddCue::multi_Page_Problem(add_Cue->dev_Spin_Boxes[2], add_Cue->dev_Spin_Boxes[0])) {
        fail(problem);
        return;
    }
    const QVector<DmxDev_t *> devices = selected_Devices();
    const int start = AddCue::read_Time(add_Cue->dev_Time_Edit);
    // can_Convert is true only when the page has a mode, an effect, at least one device and a
    // firing start that is not before 0.
    const bool can_Convert = add_Cue->dev_Mode_Box->currentIndex() != -1 &&
                             add_Cue->effect_Box->currentIndex() != -1 && !devices.isEmpty() &&
                             start - AddCue::to_Ms(add_Cue->dev_Spin_Boxes[2]->value()) >= 0;
    // 1 is the device cue type; the lambda borrows devices, which lives until multi_Change_Cues
    // returns.
    add_Cue->multi_Change_Cues(1, can_Convert, [&](Cuedata_t &cue) { return apply_Multi_Page(cue, devices); });
}
