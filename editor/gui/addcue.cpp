/*
 * Builds and runs the cue dialog. The constructor creates the editor widgets and puts them into
 * cells of the form tables. The create and change methods fill the pages from the menu point or
 * from the selected cues and then run the dialog. Edits leave only as cue_Insert_Sig or
 * cue_Change_Sig, carrying copies of the old and new values. The sheet methods turn cue_List and
 * the placed devices into workbook rows. init must run before the create and change methods,
 * because they reach the pyro library and the device dialog through the pointers it keeps.
 */
#include "addcue.h"

#include "elidedbutton.h"
#include "formcells.h"
#include "adddev.h"
#include "addnote.h"
#include "shell/deletebeside.h"
#include "addpyro.h"
#include "dev/dmxbase.h"
#include "dev/dmxdev.h"
#include "dev/pyrobase.h"
#include "dev/pyrodev.h"
#include "model/cuesheet.h"
#include "model/messagepresenter.h"
#include "model/reportsheets.h"
#include "model/timeformat.h"
#include "ui_addcue.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <qcustomplot.h>

#include <cmath>
#include <utility>

namespace {

// White and borderless, so the editors set into table cells look like the cells around them.
const char *editorStyle = "QWidget{background-color: #FFFFFF;border:None;}";
// Hours to milliseconds, the form shared by both start-time editors.
const char *timeFormat = "HH:mm:ss:zzz";

} // namespace

AddCue::AddCue(QWidget *parent)
    : QDialog(parent)
    , mode_Names({QStringLiteral("↑↑↑"), QStringLiteral("→"), QStringLiteral("←"),
                  QStringLiteral("→←"), QStringLiteral("←→")})
    , ui(new Ui::AddCue)
{
    ui->setupUi(this);
    ui->dmxWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->dmxSetWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->pyroSetWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // The editors must exist before they are placed. place_Editors sets them into cells before it
    // styles the tables, and style_Form_Table skips cells that hold a widget, so those cells get
    // no item.
    build_Editors();
    place_Editors();

    QFont gridFont = ui->dmxWidget->font();
    gridFont.setPixelSize(12);
    ui->dmxWidget->setFont(gridFont);
    ui->pyroWidget->setFont(gridFont);
    ui->findWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->pyroSetWidget_2->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->treeWidget->setColumnWidth(0, 270);

    // The pages are created here but wired only in init.
    dev_Page = new AddDev(this);
    pyro_Page = new AddPyro(this);
    note_Page = new AddNote(this);
    connect(ui->dmxSetWidget, &QTableWidget::cellDoubleClicked, this, &AddCue::dev_Cell_Double_Clicked);
    connect(ui->pyroSetWidget, &QTableWidget::cellDoubleClicked, this, &AddCue::pyro_Cell_Double_Clicked);
}

AddCue::~AddCue()
{
    // A closing show's records are freed beside the window going away.
    delete_Beside(std::exchange(cue_List, {}));
    delete ui;
}

void AddCue::build_Editors()
{
    const auto secondsBox = [this](double maximum) {
        auto *box = new QDoubleSpinBox(this);
        // A maximum of 0 leaves the box at Qt's default range.
        if (maximum > 0)
            box->setMaximum(maximum);
        box->setDecimals(2);
        box->setSingleStep(1);
        box->setStyleSheet(editorStyle);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // The English locale makes the decimal separator a point, whatever the system's locale.
        box->setLocale(QLocale(QLocale::English, QLocale::AnyCountry));
        return box;
    };
    // Boxes 0 to 2 of each list are duration, trigger delay and prefire. The device list gets a
    // fourth box, for the cycle.
    for (int i = 0; i < 3; ++i) {
        dev_Spin_Boxes.append(secondsBox(1000));
        pyro_Spin_Boxes.append(secondsBox(1000));
    }
    dev_Spin_Boxes.append(secondsBox(0));  // the cycle keeps the default 0 to 99.99

    const auto spinBox = [this] {
        auto *box = new QSpinBox(this);
        box->setStyleSheet(editorStyle);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return box;
    };
    quantity_Box = spinBox();
    dev_Times_Box = spinBox();

    const auto timeEdit = [this] {
        auto *edit = new QTimeEdit(this);
        edit->setStyleSheet(editorStyle);
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        edit->setDisplayFormat(timeFormat);
        return edit;
    };
    dev_Time_Edit = timeEdit();
    pyro_Time_Edit = timeEdit();

    const auto comboBox = [this] {
        auto *box = new QComboBox(this);
        box->setStyleSheet(editorStyle);
        return box;
    };
    dev_Mode_Box = comboBox();
    effect_Box = comboBox();
    pyro_Mode_Box = comboBox();
    dev_Mode_Box->addItems(mode_Names);
    pyro_Mode_Box->addItems(mode_Names);

    pyro_Btn = new ElidedButton(this);
    pyro_Btn->setStyleSheet(editorStyle);

    // These starting values match the ones create_Cue sets again each time it runs.
    dev_Times_Box->setValue(1);
    dev_Spin_Boxes[0]->setValue(1);
    dev_Spin_Boxes[1]->setValue(1);
    pyro_Spin_Boxes[1]->setValue(1);
}

void AddCue::place_Editors()
{
    QTableWidget *dev = ui->dmxSetWidget;
    // Each value editor sits in an odd column, with its label in the even column to its left;
    // style_Form_Table marks every even column without a widget as a label.
    dev->setCellWidget(0, 1, dev_Time_Edit);
    dev->setCellWidget(0, 3, dev_Spin_Boxes[0]);
    dev->setCellWidget(0, 5, dev_Spin_Boxes[1]);
    dev->setCellWidget(0, 7, dev_Spin_Boxes[2]);
    dev->setCellWidget(1, 1, dev_Spin_Boxes[3]);
    dev->setCellWidget(1, 3, dev_Times_Box);
    dev->setCellWidget(3, 1, dev_Mode_Box);
    dev->setCellWidget(3, 5, effect_Box);

    QTableWidget *pyro = ui->pyroSetWidget;
    pyro->setCellWidget(0, 3, quantity_Box);
    pyro->setCellWidget(4, 1, pyro_Time_Edit);
    pyro->setCellWidget(4, 3, pyro_Spin_Boxes[0]);
    pyro->setCellWidget(4, 5, pyro_Spin_Boxes[1]);
    pyro->setCellWidget(4, 7, pyro_Spin_Boxes[2]);
    pyro->setCellWidget(5, 5, pyro_Mode_Box);
    pyro->setCellWidget(5, 7, pyro_Btn);

    for (QTableWidget *table : {dev, pyro, ui->pyroSetWidget_2, ui->findWidget})
        style_Form_Table(table);
    // Row 3 of the device form also turns its odd columns 3 and 7 into labels, which leaves only
    // the mode box and the effect box as values there.
    for (int column : {2, 3, 6, 7})
        make_Label_Cell(dev->item(3, column));
    // The odd columns of this table hold values that can be seen but not edited.
    for (int row = 0; row < ui->pyroSetWidget_2->rowCount(); ++row)
        for (int column = 1; column < ui->pyroSetWidget_2->columnCount(); column += 2)
            make_Read_Only_Cell(ui->pyroSetWidget_2->item(row, column));
}

void AddCue::style_Form_Table(QTableWidget *table)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (table->cellWidget(row, column))
                continue;
            // Every cell without a widget gets an item, so later item()->setText calls, as in
            // blank_Pages, find one.
            if (!table->item(row, column))
                table->setItem(row, column, new QTableWidgetItem);
            if (column % 2 == 0)
                make_Label_Cell(table->item(row, column));
        }
    }
}

void AddCue::init(PyroDev *pyro, DmxDev *dmx, QCPAxis *time_axis)
{
    pyro_Dev = pyro;
    dmx_Dev = dmx;
    time_Axis = time_axis;
    pyro_Dev->pyro_Base->fill_Pyro_Table(ui->pyroWidget, 256);
    connect_Cancel();
    dev_Page->connect_Dev_Page();
    pyro_Page->init();
    note_Page->connect_Note_Page();
}

void AddCue::retranslate()
{
    ui->retranslateUi(this);
}

void AddCue::connect_Cancel()
{
    // This Cancel goes back to page 0 of the type stack instead of closing the dialog.
    connect(ui->cancelBtn, &QPushButton::clicked, this, [this] { ui->typesta->setCurrentIndex(0); });
    for (QPushButton *cancel : {ui->dmxCreateCancelBtn, ui->dmxChangeCancelBtn, ui->dmxMoreChangeCancelBtn,
                                ui->pyroCreateCancelBtn, ui->pyroChangeCancelBtn, ui->pyroMoreChangeCancelBtn,
                                ui->createNoteCancelBtn, ui->changeNoteCancelBtn})
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void AddCue::run_Dialog()
{
    // A runner set through set_Dialog_Runner replaces the modal exec(), so the prepared pages can
    // be driven without a blocking event loop.
    if (dialog_Runner)
        dialog_Runner(this);
    else
        exec();
    // The keys go back to where the designer was (the timeline or the cue table), Undo and Redo
    // among them, also where no window manager activates the window again.
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr)
        window->activateWindow();
}

int AddCue::to_Ms(double seconds)
{
    // Rounds to the nearest millisecond, e.g. 0.0996 s gives 99.6, which becomes 100.
    return int(std::lround(seconds * 1000));
}

void AddCue::show_Time(QTimeEdit *edit, int ms)
{
    // The editors end before 24 h; an outside time still shows as the nearest they hold.
    edit->setTime(QTime::fromMSecsSinceStartOfDay(qBound(0, ms, 24 * 3600 * 1000 - 1)));
}

int AddCue::read_Time(const QTimeEdit *edit)
{
    const QTime time = edit->time();
    return time.isValid() ? time.msecsSinceStartOfDay() : 0;
}

int AddCue::menu_Time() const
{
    if (!time_Axis)
        return 0;
    // pixelToCoord turns the menu point's x pixel into axis seconds; a point left of zero, e.g.
    // -0.3 s, gives -300 ms and is raised to 0.
    const int ms = to_Ms(time_Axis->pixelToCoord(menu_Pos.x()));
    return ms < 0 ? 0 : ms;
}

const QVector<Pyrodata_t *> &AddCue::articles() const
{
    return pyro_Dev->pyro_List;
}

DmxDev_t *AddCue::find_Dev(int address) const
{
    return dmx_Dev->dmx_Base()->find_Dev(address);
}

void AddCue::fill_Dev_Table(const QVector<DmxDev_t *> *selected)
{
    dmx_Dev->dmx_Base()->fill_Dev_Table(ui->dmxWidget, selected);
}

int AddCue::find_Pyro(const QString &name) const
{
    return pyro_Dev->find_Pyro(name);
}

void AddCue::select_Pyro_Addr(const QVector<Addr_t> *addrs)
{
    PyroDev::select_Pyro_Addr(ui->pyroWidget, addrs);
}

void AddCue::show_Tabs(int typesta_page, int dmx_page, int pyro_page)
{
    // Cue pages use 1200×500 and the note page 340×190.
    setFixedSize(1200, 500);
    ui->typesta->setCurrentIndex(typesta_page);
    // A negative page index leaves that stack as it is.
    if (dmx_page >= 0)
        ui->dmxsta->setCurrentIndex(dmx_page);
    if (pyro_page >= 0)
        ui->pyrosta->setCurrentIndex(pyro_page);
}

void AddCue::create_Cue()
{
    // Both tabs are enabled again, since change_Cue may have disabled one of them.
    ui->addsele->setTabEnabled(0, true);
    ui->addsele->setTabEnabled(1, true);
    fill_Dev_Table(nullptr);
    dev_Page->dev_Selection_Changed();
    pyro_Btn->setText(QStringLiteral("default"));
    // The article cells start with the first article, which is the default; an empty library
    // leaves the cells as they were.
    if (!articles().isEmpty())
        set_Article_Cells(ui->pyroSetWidget, *articles().first());
    show_Tabs(0, 0, 0);

    const int start = menu_Time();
    show_Time(dev_Time_Edit, start);
    show_Time(pyro_Time_Edit, start);
    ui->pyroWidget->clearSelection();

    // The dialog is reused, so the values of the last use are reset to the defaults each time.
    dev_Spin_Boxes[0]->setValue(1);
    dev_Spin_Boxes[1]->setValue(1);
    dev_Spin_Boxes[2]->setValue(0);
    dev_Spin_Boxes[3]->setValue(0);
    pyro_Spin_Boxes[0]->setValue(1);
    pyro_Spin_Boxes[1]->setValue(1);
    pyro_Spin_Boxes[2]->setValue(0);
    dev_Times_Box->setValue(1);
    quantity_Box->setValue(1);
    dev_Mode_Box->setCurrentIndex(0);
    pyro_Mode_Box->setCurrentIndex(0);
    // The article the designer picked in the library beside the timeline comes with its times.
    if (const Pyrodata_t *picked = pyro_Dev->picked_Pyro())
        pyro_Page->take_Article(*picked);
    run_Dialog();
}

void AddCue::create_Note()
{
    setFixedSize(340, 190);
    ui->typesta->setCurrentIndex(2);
    ui->stackedWidget->setCurrentIndex(0);
    show_Time(ui->timeEdit, menu_Time());
    run_Dialog();
}

void AddCue::change_Cue()
{
    if (sele_Cue_List.size() != 1)
        return;
    const Cuedata_t &cue = *sele_Cue_List.first();
    setFixedSize(1200, 500);
    // The lambdas hold cue by reference and are used only before run_Dialog.
    const auto showDevice = [&] {
        fill_Dev_Table(&cue.devices);
        dev_Page->set_Dev_Form(cue);
    };
    // An empty cue shows its own article too, never the one a previous use left in the cells.
    const auto showPyro = [&] {
        select_Pyro_Addr(&cue.addrs);
        set_Article_Cells(ui->pyroSetWidget, cue.pyro);
        pyro_Page->set_Pyro_Form(cue);
        pyro_Btn->setText(cue.pyro.name);
    };
    // Type 0 shows both tabs, type 1 only the device tab, type 2 only the pyro tab and type 3 the
    // note page; any other type opens the dialog unchanged.
    switch (cue.type) {
    case 0:
        showDevice();
        showPyro();
        show_Tabs(0, 1, 1);
        ui->addsele->setTabEnabled(0, true);
        ui->addsele->setTabEnabled(1, true);
        ui->addsele->setCurrentIndex(0);
        break;
    case 1:
        showDevice();
        show_Tabs(0, 1, -1);
        ui->addsele->setTabEnabled(0, true);
        ui->addsele->setCurrentIndex(0);
        ui->addsele->setTabEnabled(1, false);
        break;
    case 2:
        showPyro();
        show_Tabs(0, -1, 1);
        ui->addsele->setTabEnabled(1, true);
        ui->addsele->setCurrentIndex(1);
        ui->addsele->setTabEnabled(0, false);
        break;
    case 3:
        setFixedSize(340, 190);
        show_Time(ui->timeEdit, cue.timecode);
        // A note keeps its text in the angle field.
        ui->lineEdit->setText(cue.angle);
        ui->typesta->setCurrentIndex(2);
        ui->stackedWidget->setCurrentIndex(1);
        break;
    default:
        break;
    }
    run_Dialog();
}

void AddCue::blank_Pages()
{
    // The time is set to 0 first and then the text is cleared, so the editor shows nothing and
    // counts as blank for is_Blank.
    for (QTimeEdit *edit : {dev_Time_Edit, pyro_Time_Edit}) {
        show_Time(edit, 0);
        edit->clear();
    }
    // A cleared box has empty text, so is_Blank treats its field as one that keeps each cue's own
    // value.
    for (QDoubleSpinBox *box : dev_Spin_Boxes + pyro_Spin_Boxes)
        box->clear();
    dev_Times_Box->clear();
    quantity_Box->clear();
    // Row 1, columns 5 and 7, of the device form hold the position and angle texts.
    for (int column : {5, 7})
        ui->dmxSetWidget->item(1, column)->setText(QString());
    for (int row = 0; row < 4; ++row)
        for (int column = 1; column < 8; column += 2)
            if (QTableWidgetItem *item = ui->pyroSetWidget->item(row, column))
                item->setText(QString());
    for (int column : {1, 3})
        ui->pyroSetWidget->item(5, column)->setText(QString());
    // Index -1 shows no mode chosen.
    dev_Mode_Box->setCurrentIndex(-1);
    pyro_Mode_Box->setCurrentIndex(-1);
    effect_Box->clear();
    pyro_Btn->setText(QString());
    ui->pyroWidget->clearSelection();
}

void AddCue::change_More_Cue()
{
    const Cuedata_t *devRef = nullptr;
    const Cuedata_t *pyroRef = nullptr;
    // The first device cue and the first pyro cue become the references that the others are
    // compared with.
    for (const Cuedata_t *cue : qAsConst(sele_Cue_List)) {
        if (cue->type == 1 && !devRef)
            devRef = cue;
        if (cue->type == 2 && !pyroRef)
            pyroRef = cue;
    }
    // A field is shown only when every cue of the reference's kind holds the reference's value.
    const auto shared = [this](const Cuedata_t *ref, auto field) {
        if (!ref)
            return false;
        for (const Cuedata_t *cue : qAsConst(sele_Cue_List))
            if (cue->type == ref->type && !(field(*cue) == field(*ref)))
                return false;
        return true;
    };
    // A cue without devices compares as an empty key.
    const auto devKey = [](const Cuedata_t &c) { return c.devices.isEmpty() ? QString() : c.devices.first()->key; };

    fill_Dev_Table(nullptr);
    dev_Page->dev_Selection_Changed();
    show_Tabs(0, 2, 2);
    ui->addsele->setTabEnabled(0, true);
    ui->addsele->setTabEnabled(1, true);
    blank_Pages();

    if (devRef) {
        // The device type is shown only when every device cue's first device has the same key.
        // Only then is the effect index worth showing, and the box shows no choice unless all of
        // them share it.
        if (shared(devRef, devKey) && !devRef->devices.isEmpty()) {
            dev_Page->show_Dev_Type(devRef->devices.first()->devdata);
            effect_Box->setCurrentIndex(-1);
            if (shared(devRef, [](const Cuedata_t &c) { return c.effindex; }))
                effect_Box->setCurrentIndex(devRef->effindex);
        }
        if (shared(devRef, [](const Cuedata_t &c) { return c.mode; }))
            dev_Mode_Box->setCurrentIndex(devRef->mode);
        if (shared(devRef, [](const Cuedata_t &c) { return c.timecode; }))
            show_Time(dev_Time_Edit, devRef->timecode);
        dev_Spin_Boxes[0]->clear();
        // The order matches dev_Spin_Boxes. Values are stored in ms and shown in seconds, e.g.
        // 1500 shows as 1.5.
        const QVector<int Cuedata_t::*> devSeconds = {&Cuedata_t::durf, &Cuedata_t::inter, &Cuedata_t::prefire,
                                                      &Cuedata_t::cycf};
        for (int i = 0; i < devSeconds.size(); ++i) {
            const auto field = devSeconds[i];
            if (shared(devRef, [field](const Cuedata_t &c) { return c.*field; }))
                dev_Spin_Boxes[i]->setValue(devRef->*field / 1000.0);
        }
        if (shared(devRef, [](const Cuedata_t &c) { return c.times; }))
            dev_Times_Box->setValue(devRef->times);
        if (shared(devRef, [](const Cuedata_t &c) { return c.position; }))
            ui->dmxSetWidget->item(1, 5)->setText(devRef->position);
        if (shared(devRef, [](const Cuedata_t &c) { return c.angle; }))
            ui->dmxSetWidget->item(1, 7)->setText(devRef->angle);
    }
    if (pyroRef) {
        if (shared(pyroRef, [](const Cuedata_t &c) { return c.timecode; }))
            show_Time(pyro_Time_Edit, pyroRef->timecode);
        // The same fields as on the device side, without the cycle, which pyro_Spin_Boxes lacks.
        const QVector<int Cuedata_t::*> pyroSeconds = {&Cuedata_t::durf, &Cuedata_t::inter, &Cuedata_t::prefire};
        for (int i = 0; i < pyroSeconds.size(); ++i) {
            const auto field = pyroSeconds[i];
            if (shared(pyroRef, [field](const Cuedata_t &c) { return c.*field; }))
                pyro_Spin_Boxes[i]->setValue(pyroRef->*field / 1000.0);
        }
        if (shared(pyroRef, [](const Cuedata_t &c) { return c.position; }))
            ui->pyroSetWidget->item(5, 1)->setText(pyroRef->position);
        if (shared(pyroRef, [](const Cuedata_t &c) { return c.angle; }))
            ui->pyroSetWidget->item(5, 3)->setText(pyroRef->angle);
        if (shared(pyroRef, [](const Cuedata_t &c) { return c.mode; }))
            pyro_Mode_Box->setCurrentIndex(pyroRef->mode);
        if (shared(pyroRef, [](const Cuedata_t &c) { return c.pyro.name; }))
            pyro_Btn->setText(pyroRef->pyro.name);
    }
    // The pyro tab opens first only when the selection has pyro cues but no device cues.
    ui->addsele->setCurrentIndex(!devRef && pyroRef ? 1 : 0);
    run_Dialog();
}

void AddCue::init_Empty_Cue(Cuedata_t &cue) const
{
    cue.type = 0;
    cue.x = menu_Pos.x();
    cue.y = menu_Pos.y();
    cue.mode = 0;
    cue.effindex = 0;
    // A copy of the default article, or an empty record when the library has no articles.
    cue.pyro = articles().isEmpty() ? Pyrodata_t() : *articles().first();
    // 1000 ms is the 1 s that the form's duration and delay boxes start at.
    cue.durf = 1000;
    cue.inter = 1000;
    cue.cycf = 0;
    cue.prefire = 0;
    cue.times = 1;
    cue.angle.clear();
    cue.position.clear();
}

void AddCue::emit_New_Cue(Cuedata_t *cue)
{
    cue->x = menu_Pos.x();
    cue->y = menu_Pos.y();
    close();
    QVector<Cuedata_t *> data{cue};
    emit cue_Insert_Sig(data);
}

void AddCue::emit_Single_Change(Cuedata_t value)
{
    Cuedata_t *shown = sele_Cue_List.first();
    keep_View_Items(value, *shown);
    // The timeline place is taken from the cue that is shown, so a single change never moves it.
    value.x = shown->x;
    value.y = shown->y;
    QVector<Cuedata_t *> showdata{shown};
    QVector<Cuedata_t> newdata{value};
    // olddata holds the cue as it was before the signal, next to the new value.
    QVector<Cuedata_t> olddata{*shown};
    emit cue_Change_Sig(showdata, newdata, olddata);
    close();
}

bool AddCue::is_Blank(const QAbstractSpinBox *box)
{
    // Blank means empty text, not zero; a box that shows 0 is not blank.
    return box->text().isEmpty();
}

const char *AddCue::multi_Page_Problem(const QDoubleSpinBox *prefire, const QDoubleSpinBox *duration)
{
    const int prefire_Ms = to_Ms(prefire->value());
    // A prefire of 1 to 99 ms is refused and 0 passes, e.g. 0.05 s gives 50 and is refused, while
    // 0.1 s gives 100 and passes; a duration of 0.09 s gives 90 and is refused.
    if (!is_Blank(prefire) && prefire_Ms >= 1 && prefire_Ms <= 99)
        return QT_TRANSLATE_NOOP("AddDev", "Prefire Err,Prefire must >= 0.1 or = 0");
    if (!is_Blank(duration) && to_Ms(duration->value()) <= 99)
        return QT_TRANSLATE_NOOP("AddDev", "Duration Err,Duration must >= 0.1");
    return nullptr;
}

void AddCue::multi_Change_Cues(quint8 kind, bool can_Convert, const std::function<bool(Cuedata_t &)> &apply)
{
    QVector<Cuedata_t> olddata;
    QVector<Cuedata_t> newdata;
    // Four entries on the first line after "timecode:", five on each later one.
    QString warning = QStringLiteral("timecode:");
    // The warning grows past this length only once some cue has been refused.
    const int bare_Length = warning.size();
    int refused_Count = 0;
    olddata.reserve(sele_Cue_List.size());
    newdata.reserve(sele_Cue_List.size());
    for (const Cuedata_t *cue : qAsConst(sele_Cue_List)) {
        olddata.append(*cue);
        newdata.append(*cue);
        Cuedata_t &value = newdata.last();
        // An empty cue is refused when it may not be converted.
        bool refused = cue->type == 0 && !can_Convert;
        // The type is set before apply, so apply sees the target kind. Cues of other types are
        // neither changed nor refused.
        if (cue->type == kind || (cue->type == 0 && can_Convert)) {
            value.type = kind;
            if (!apply(value)) {
                // A failed apply restores the whole record, type included.
                value = *cue;
                refused = true;
            }
        }
        if (refused) {
            // The fifth refused cue (count 4) starts the second line and the tenth (count 9)
            // starts the third.
            if (refused_Count++ % 5 == 4)
                warning += QLatin1Char('\n');
            warning += time_Format(cue->timecode, 3) + QLatin1Char(',');
        }
    }
    if (warning.size() > bare_Length)
        MessagePresenter::warning(this, tr("warning"), warning + QStringLiteral("err!"));
    // Every selected cue goes out, the ones left unchanged with equal new and old values.
    emit cue_Change_Sig(sele_Cue_List, newdata, olddata);
    close();
}

void AddCue::dev_Cell_Double_Clicked(int row, int column)
{
    // Only the multi-change page (stack index 2) reacts, and only to its label cells in even
    // columns.
    if (ui->dmxsta->currentIndex() != 2 || column % 2 != 0)
        return;
    // row * 10 + column codes a label cell, e.g. row 1, column 2 gives 12, the times label. Codes
    // 2, 4 and 6 pick boxes 0, 1 and 2 (cell / 2 - 1), and 10 picks the cycle box 3.
    const int cell = row * 10 + column;
    switch (cell) {
    case 0:
        show_Time(dev_Time_Edit, 0);
        dev_Time_Edit->clear();
        break;
    case 2:
    case 4:
    case 6:
    case 10:
        dev_Spin_Boxes[cell == 10 ? 3 : cell / 2 - 1]->clear();
        break;
    case 12:
        dev_Times_Box->setValue(0);
        dev_Times_Box->clear();
        break;
    case 30:
        dev_Mode_Box->setCurrentIndex(-1);
        break;
    case 34:
        effect_Box->setCurrentIndex(-1);
        break;
    // These labels in row 3 have no field of their own beside them, so there is nothing to blank.
    case 32:
    case 36:
        break;
    default:
        // Other labels blank the text cell to their right, e.g. 14 blanks the position at (1, 5)
        // and 16 the angle at (1, 7).
        if (QTableWidgetItem *value = ui->dmxSetWidget->item(row, column + 1))
            value->setText(QString());
        break;
    }
}

void AddCue::pyro_Cell_Double_Clicked(int row, int column)
{
    if (ui->pyrosta->currentIndex() != 2 || column % 2 != 0)
        return;
    const int cell = row * 10 + column;
    switch (cell) {
    case 40:
        show_Time(pyro_Time_Edit, 0);
        break;
    case 42:
    case 44:
    case 46:
        // 42, 44 and 46 pick boxes 0, 1 and 2: duration, trigger delay and prefire.
        pyro_Spin_Boxes[(cell - 42) / 2]->clear();
        break;
    case 54:
        pyro_Mode_Box->setCurrentIndex(-1);
        break;
    case 56:
        pyro_Btn->setText(QString());
        break;
    // The label at (0, 2) belongs to the quantity box at (0, 3).
    case 2:
        quantity_Box->clear();
        break;
    default:
        // E.g. 50 blanks the position at (5, 1) and 52 the angle at (5, 3).
        if (QTableWidgetItem *value = ui->pyroSetWidget->item(row, column + 1))
            value->setText(QString());
        break;
    }
}

void AddCue::cue_Sheet(QVariant &rows) const
{
    rows = cue_Sheet_Rows(cue_List);
}

void AddCue::dmx_Sheet(QVariant &rows) const
{
    // Before init has kept a device dialog, the sheet is built from an empty device list.
    rows = dmx_Dev ? dmx_Sheet_Rows(dmx_Dev->dev_List()) : dmx_Sheet_Rows({});
}

void AddCue::bom_Sheet(QVariant &rows) const
{
    rows = bom_Sheet_Rows(cue_List);
}
