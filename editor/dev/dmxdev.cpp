/*
 * Runs the device library dialog and keeps the show's placed devices, which it owns and deletes in
 * clear_Dev and in its destructor. The constructor builds the DmxBase helper and the two library
 * trees on it. init must then be called with the main window's widgets before pages, the device
 * table or key handling are used. Each device table cell carries its device's start address under
 * address_Role, which selection, running display and deletion look up. Device changes rebuild that
 * table through DmxBase.
 */
#include "dmxdev.h"

#include "dmxbase.h"
#include "cellpictures.h"
#include "devtable.h"
#include "krvltree.h"
#include "pagesize.h"
#include "usertree.h"
#include "ui_dmxdev.h"

#include "model/reportsheets.h"

#include <QAction>
#include <QTreeWidget>
#include <algorithm>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Item data of a device table cell: the start address of its device.
constexpr int address_Role = Qt::UserRole + 1;

} // namespace

DmxDev::DmxDev(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DmxDev)
{
    ui->setupUi(this);
    // base is parented to the dialog and created before the trees, which are built on it.
    base = new DmxBase(this);
    krvl = new Krvl_Tree(base);
    user = new User_Tree(base);
    table_Menu = new QMenu(this);
    table_Menu->setObjectName(QStringLiteral("tableMenu"));
    delete_Action = new QAction(QStringLiteral("delete"), this);
}

DmxDev::~DmxDev()
{
    // The dialog owns the placed devices, so they are deleted with it.
    qDeleteAll(dev_Devices);
    delete ui;
}

void DmxDev::init(QTreeWidget *korvalTree, QTreeWidget *userTree, QAction *openKorvalLib, QAction *openUserLib,
                  QTableWidget *dmxWidget, QTabWidget *devtab, const bool *autoFlag,
                  const std::atomic<int> *runningCues)
{
    krvl->init(korvalTree, openKorvalLib);
    user->init(userTree, openUserLib);
    dmx_Widget = dmxWidget;
    dev_Tab = devtab;
    auto_Flag = autoFlag;
    running_Cues = runningCues;
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dmx_Widget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dmx_Widget->setContextMenuPolicy(Qt::CustomContextMenu);
    dmx_Widget->setItemDelegate(new CellPictureDelegate(dmx_Widget));

    // Every cancel button closes the dialog, which ends the modal run started by run_Page.
    for (QPushButton *cancel : {ui->cancelBtn3, ui->changeEffectCancelBtn, ui->createEffectCancelBtn,
                                ui->changeProductCancelBtn, ui->createProductCancelBtn, ui->krvlCancelBtn,
                                ui->userCancelBtn})
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(dmx_Widget, &QWidget::customContextMenuRequested, this, &DmxDev::show_Menu);
    connect(delete_Action, &QAction::triggered, this, &DmxDev::delete_Sele_Dev);
    connect(ui->krvlOkBtn, &QPushButton::clicked, this, &DmxDev::add_Krvl_Dev);
    connect(ui->userOkBtn, &QPushButton::clicked, this, &DmxDev::add_User_Dev);
    connect(ui->createProductOkBtn, &QPushButton::clicked, user, &User_Tree::create_Product);
    connect(ui->changeProductOkBtn, &QPushButton::clicked, user, &User_Tree::change_Product);
    connect(ui->createEffectOkBtn, &QPushButton::clicked, user, &User_Tree::create_Effect);
    connect(ui->changeEffectOkBtn, &QPushButton::clicked, user, &User_Tree::change_Effect);
    connect(ui->okBtn3, &QPushButton::clicked, user, &User_Tree::save_User_Lib);
}

void DmxDev::retranslate()
{
    ui->retranslateUi(this);
    delete_Action->setText(tr("Delete"));
    krvl->retranslate();
    user->retranslate();
}

int DmxDev::cues_Using(const QVector<DmxDev_t *> &devices) const
{
    // Without a cue list no cue is counted, so removing devices asks for no confirmation.
    if (!cue_List)
        return 0;
    // A cue counts once however many of the devices it drives; only cues of type 1 are checked.
    return static_cast<int>(std::count_if(cue_List->begin(), cue_List->end(), [&devices](const Cuedata_t *cue) {
        return cue->type == 1 && std::any_of(cue->devices.begin(), cue->devices.end(),
                                             [&devices](DmxDev_t *device) { return devices.contains(device); });
    }));
}

void DmxDev::dev_Build_Sheet(QVariant &rows) const
{
    rows = dev_Build_Rows(dev_Devices);
}

void DmxDev::run_Page(int width, int height)
{
    fix_Page_Size(this, QSize(width, height));
    // A set runner replaces exec(), so pages can be driven without a modal loop.
    if (page_Runner)
        page_Runner(this);
    else
        exec();
}

void DmxDev::add_Dev(const LibTree *tree)
{
    // On failure the page stays open with its message already shown; on success the table is
    // rebuilt and the page closed.
    if (!base->get_Add_To_Dev(tree->tree(), tree->types()))
        return;
    base->fill_Dev_Table(dmx_Widget);
    close();
}

void DmxDev::add_Krvl_Dev()
{
    add_Dev(krvl);
}

void DmxDev::add_User_Dev()
{
    add_Dev(user);
}

void DmxDev::select_Dev(const QVector<DmxDev_t *> *devices, bool select)
{
    // The selection is cleared even when devices is null, which simply leaves it empty.
    dmx_Widget->clearSelection();
    dev_Tab->setCurrentIndex(0);
    if (devices)
        dmx_Widget->selectionModel()->select(device_Cells(*devices),
                                             select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

QItemSelection DmxDev::device_Cells(const QVector<DmxDev_t *> &devices) const
{
    QItemSelection cells;
    // Walks the table cells row by row and the devices in step, taking both as ascending by
    // address, like a merge. Example: devices at 1 and 20 with cells 1, 10, 20, 30: cell 1
    // matches, cell 10 is passed, cell 20 matches, then no devices remain and the walk ends.
    int next = 0;
    for (int row = 0; row < dmx_Widget->rowCount(); ++row) {
        for (int column = 0; column < dmx_Widget->columnCount(); ++column) {
            const QTableWidgetItem *cell = dmx_Widget->item(row, column);
            // An empty cell marks the end of the filled cells.
            if (!cell)
                return cells;
            const int address = cell->data(address_Role).toInt();
            // Devices whose address is below the cell's have no cell of their own and are passed
            // over.
            while (next < devices.size() && devices.at(next)->address < address)
                ++next;
            if (next == devices.size())
                return cells;
            if (devices.at(next)->address == address) {
                const QModelIndex index = dmx_Widget->model()->index(row, column);
                cells.select(index, index);
                ++next;
            }
        }
    }
    return cells;
}

void DmxDev::set_Dev_Show(int address, bool showflag)
{
    // Only the first cell with the address is updated, and the scan stops at an empty cell.
    for (int row = 0; row < dmx_Widget->rowCount(); ++row) {
        for (int column = 0; column < dmx_Widget->columnCount(); ++column) {
            QTableWidgetItem *cell = dmx_Widget->item(row, column);
            if (!cell)
                return;
            if (cell->data(address_Role).toInt() != address)
                continue;
            cell->setSelected(false);
            // use_Count_Role counts overlapping running uses. The cell is drawn as running while
            // any use remains, and is reset only when the count falls to 0, never below it.
            int count = cell->data(use_Count_Role).toInt();
            if (showflag) {
                ++count;
                show_Running(cell, true);
                // In Auto mode the device tab is brought forward only when exactly one cue is
                // running.
                if (auto_Flag && *auto_Flag && running_Cues && *running_Cues == 1)
                    dev_Tab->setCurrentIndex(0);
            } else if (--count < 1) {
                count = 0;
                show_Running(cell, false);
            }
            cell->setData(use_Count_Role, count);
            return;
        }
    }
}

void DmxDev::delete_Sele_Dev()
{
    const QList<QTableWidgetItem *> cells = dmx_Widget->selectedItems();
    if (cells.isEmpty())
        return;
    QVector<int> addresses;
    // Several cells of one device may give the same address; remove_Devices takes each device
    // once.
    for (const QTableWidgetItem *cell : cells)
        addresses << cell->data(address_Role).toInt();
    base->remove_Devices(addresses);
}

void DmxDev::show_Menu(const QPoint &)
{
    if (dmx_Widget->selectedItems().isEmpty())
        return;
    // The menu is rebuilt on each request, holding only the delete action.
    table_Menu->clear();
    table_Menu->addAction(delete_Action);
    table_Menu->popup(QCursor::pos());
}

void DmxDev::clear_Dev()
{
    // Receivers are told before the devices are deleted; dmx_Widget stays null until init is
    // called.
    emit delete_Dev(&dev_Devices);
    qDeleteAll(dev_Devices);
    dev_Devices.clear();
    if (dmx_Widget) {
        dmx_Widget->clearContents();
        dmx_Widget->setRowCount(0);
    }
}

bool DmxDev::key_Pressed(int key, const QWidget *focus)
{
    const bool add = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!add && key != Qt::Key_Delete)
        return false;
    // Return opens the add page of a focused tree, and Delete removes its selection. On the user
    // tree, a selected item with a parent is an effect and a top-level item is a product.
    if (focus == krvl->tree()) {
        add ? krvl->add_To_Dev_Page() : krvl->delete_Product();
    } else if (focus == user->tree()) {
        const QList<QTreeWidgetItem *> items = user->tree()->selectedItems();
        if (add)
            user->add_To_Dev_Page();
        else if (!items.isEmpty() && items.first()->parent())
            user->delete_Effect();
        else if (!items.isEmpty())
            user->delete_Product();
    } else if (focus == dmx_Widget && !add) {
        delete_Sele_Dev();
    } else {
        return false;
    }
    return true;
}
