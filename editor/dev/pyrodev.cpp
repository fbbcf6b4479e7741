/*
 * Keeps the pyro article library in pyro_List, whose first entry is a default article that
 * delete_Pyro never removes, mirrors it in the tree, and edits it through the PyroBase pages. It
 * also tracks the firing addresses the show's cues use. addr_Keys holds the sorted
 * module<<4|channel keys, and addr_Use holds the owned AddrUse_t records at the same indexes;
 * use_At finds them by binary search. add_Pyro_Row registers addresses, mark_Pyro_Addr releases
 * them and retime_Pyro_Addrs moves their times, keeping the show table's rows and the picker's
 * cells in step.
 */
#include "pyrodev.h"

#include "excelbase.h"
#include "cellpictures.h"
#include "devtable.h"
#include "librarypage.h"
#include "pyrobase.h"
#include "ui_pyrodev.h"

#include "model/errorlog.h"
#include "model/globals.h"
#include "model/messagepresenter.h"
#include "model/openfile.h"
#include "shell/deletebeside.h"

#include <QAction>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace {

// The default article stands at index 0 of the list and is recreated there on close. Its dura of
// 1000 shows as 1.00 seconds.
Pyrodata_t makeDefaultPyro()
{
    Pyrodata_t article;
    article.art = article.name = article.supplier = QStringLiteral("default");
    article.quantity = 1;
    article.price1 = QStringLiteral("0.00");
    article.price2 = QStringLiteral("0");
    article.prefire = 0;
    article.dura = 1000;
    article.height = article.cal = article.weight = article.safe = QStringLiteral("0");
    article.color = article.type = article.fanshape = article.f_class = article.Group = article.note1 =
        article.note2 = QStringLiteral("default");
    return article;
}

QDoubleSpinBox *makeSecondsBox(QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    // Two decimals, up to 99.99 seconds, which read_Form stores as at most 99990 milliseconds.
    box->setRange(0.0, 99.99);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setStyleSheet(QStringLiteral("QDoubleSpinBox{background-color: white; border: none;}"));
    // The decimal sign is "." whatever the system's locale.
    QLocale english(QLocale::English, QLocale::UnitedStates);
    english.setNumberOptions(QLocale::OmitGroupSeparator);
    box->setLocale(english);
    return box;
}

/** addr as addr_Keys hold it: the module, then the channel (0-15). */
quint16 key_Of(const Addr_t &addr)
{
    // The module goes in the high bits and the channel in the low four: module 2, channel 5 gives
    // 37. With channels below 16, keys sort by module, then channel.
    return quint16(addr.ex << 4 | addr.ch);
}

/** The numbers key_Of() gives the addresses of 256 modules of 16 channels. */
constexpr std::size_t key_Count = 256 * 16;

/** A cue's addresses as the tables take them: channels 0 to 15 only, sorted, each once. Const,
 *  so that a loop over the list it shares with the cue reads it without copying it. */
const QVector<Addr_t> tableAddrs(const QVector<Addr_t> &addrs)
{
    // Addresses chosen in the picker come so already: then they are shared, not copied.
    const auto out_Of_Order = [](const Addr_t &a, const Addr_t &b) { return !comp_Addr(a, b); };
    // The input is returned as it is only when every channel is below 16 and each address is
    // strictly after the one before it by comp_Addr. adjacent_find finds no pair that fails
    // comp_Addr only when the list is sorted and has no repeats.
    const bool usable_As_They_Are =
        std::all_of(addrs.begin(), addrs.end(), [](const Addr_t &addr) { return addr.ch < PyroDev::hex_Digits.size(); }) &&
        std::adjacent_find(addrs.begin(), addrs.end(), out_Of_Order) == addrs.end();
    if (usable_As_They_Are)
        return addrs;
    QVector<Addr_t> usable;
    usable.reserve(addrs.size());
    for (const Addr_t &addr : addrs) {
        if (addr.ch < PyroDev::hex_Digits.size())
            usable.append(addr);
        else
            LOG_ERR(QStringLiteral("firing channel %1 of module %2 is outside 0-15").arg(addr.ch).arg(addr.ex));
    }
    // Out-of-range channels are logged and dropped, and the rest are sorted and deduplicated:
    // (1,3), (1,3), (0,20) leaves (1,3).
    std::sort(usable.begin(), usable.end(), comp_Addr);
    usable.erase(std::unique(usable.begin(), usable.end()), usable.end());
    return usable;
}

/** The module a row's label names, 0 for a row without a readable label. */
int rowModule(const QTableWidget *table, int row)
{
    const QTableWidgetItem *label = table->verticalHeaderItem(row);
    bool ok = false;
    // Labels are read as hex, as module_Label writes them: "1A" gives 26.
    const int module = label ? label->text().toInt(&ok, 16) : 0;
    return ok ? module : 0;
}

/** The row of module in table, or where it belongs (false): the rows stand in the order of
 *  their modules, and a search halves them, reading a few labels, not every one before. */
bool findModuleRow(const QTableWidget *table, int module, int &row)
{
    // This is a lower-bound search. With rows labelled 00, 03 and 07 and module 5, first ends at
    // 2, where the label is 07, so the result is false with row 2, the place to insert.
    int first = 0;
    int count = table->rowCount();
    while (count > 0) {
        const int half = count / 2;
        if (rowModule(table, first + half) < module) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    row = first;
    return row < table->rowCount() && rowModule(table, row) == module;
}

QTableWidgetItem *cellItem(QTableWidget *table, int row, int column)
{
    // Gives null when there is no table or the row lies outside it, so callers may pass a missing
    // table or row -1. A missing item is created.
    if (!table || row < 0 || row >= table->rowCount() || column >= table->columnCount())
        return nullptr;
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    return item;
}

void setNamedCell(QTableWidgetItem *item, const QString &name)
{
    if (!item)
        return;
    item->setText(name);
    item->setToolTip(name);
}

void setPickerCell(QTableWidget *picker, const Addr_t &addr, const QString *name, const QColor &background)
{
    // The picker is indexed directly, with the module as row and the channel as column.
    QTableWidgetItem *item = cellItem(picker, addr.ex, addr.ch);
    if (!item)
        return;
    // With name null the text is kept and only the colour changes.
    if (name)
        setNamedCell(item, *name);
    item->setBackground(background);
}

/** The place of the first registration of (name, timecode) in use, -1 where there is none. */
int registrationOf(const AddrUse_t *use, const QString &name, int timecode)
{
    // Both lists are walked only as far as the shorter one.
    for (int i = 0; i < use->names.size() && i < use->times.size(); ++i)
        if (use->times.at(i) == timecode && use->names.at(i) == name)
            return i;
    return -1;
}

/** Removes the first registration of (name, timecode) from use. */
void forgetRegistration(AddrUse_t *use, const QString &name, int timecode)
{
    const int i = registrationOf(use, name, timecode);
    if (i < 0)
        return;
    use->names.removeAt(i);
    use->times.removeAt(i);
}

// Light grey marks an address with one registration and dark grey one with several. mark_Pyro_Addr
// turns a freed cell white.
const QColor singleUse(QStringLiteral("#DDDDDD"));
const QColor sharedUse(QStringLiteral("#808080"));

} // namespace

// "0" to "F", sixteen entries: the channel column labels and the bound on channels.
const QStringList PyroDev::hex_Digits = QStringLiteral("0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F").split(',');

QString PyroDev::module_Label(int module)
{
    // Two hex digits, the upper first: module 26 gives "1A". Modules from 256 on wrap, so 256
    // gives "00".
    return hex_Digits.at((module / 16) % 16) + hex_Digits.at(module % 16);
}

void fill_Pyro_Tree(QTreeWidget *tree, const QVector<Pyrodata_t *> &list)
{
    tree->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(list.size());
    // Each top-level item's index equals its article's list index, which top_Position relies on.
    for (const Pyrodata_t *article : list)
        items.append(new QTreeWidgetItem(QStringList(article->name)));
    tree->addTopLevelItems(items);
}

PyroDev::PyroDev(QWidget *parent)
    : QDialog(parent)
    , default_Pyro(makeDefaultPyro())
    , ui(new Ui_PyroDev)
{
    ui->setupUi(this);
    pyro_List.append(new Pyrodata_t(default_Pyro));

    // Every row but the last gets items in columns 1 and 3; the last row holds the seconds boxes
    // instead.
    for (int row = 0; row < ui->pyroSetWidget->rowCount() - 1; ++row)
        for (int column : {1, 3})
            ui->pyroSetWidget->setItem(row, column, new QTableWidgetItem);
    prefire_Box = makeSecondsBox(this);
    dura_Box = makeSecondsBox(this);
    const int lastRow = ui->pyroSetWidget->rowCount() - 1;
    ui->pyroSetWidget->setCellWidget(lastRow, 1, prefire_Box);
    ui->pyroSetWidget->setCellWidget(lastRow, 3, dura_Box);
    ui->pyroSetWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    pyro_Base = new PyroBase(ui, this);
    excel_Base = new ExcelBase(this);
    pyro_Menu = new QMenu(this);
    open_Action = new QAction(this);
    create_Action = new QAction(this);
    delete_Action = new QAction(this);
    save_Action = new QAction(this);
    close_Action = new QAction(this);
    // Texts are set here, once every action exists, since retranslate touches them all.
    retranslate();
}

PyroDev::~PyroDev()
{
    // The dialog owns every article in the list.
    qDeleteAll(pyro_List);
    // The show's address uses and the address table's cells that name them, thousands in a large
    // show, are freed beside the window going away. The table, made after this dialog, is still
    // there; its model tells no view of the cells taken.
    delete_Beside(std::exchange(addr_Use, {}));
    if (pyro_Table) {
        QVector<QTableWidgetItem *> cells;
        const QSignalBlocker quiet(pyro_Table->model());
        // Every cell and every row's header item is taken out, so the table keeps no pointer to
        // anything that is deleted.
        for (int row = 0; row < pyro_Table->rowCount(); ++row) {
            for (int column = 0; column < pyro_Table->columnCount(); ++column)
                if (QTableWidgetItem *cell = pyro_Table->takeItem(row, column))
                    cells.append(cell);
            if (QTableWidgetItem *module = pyro_Table->takeVerticalHeaderItem(row))
                cells.append(module);
        }
        delete_Beside(std::move(cells));
    }
    delete ui;
}

QTableWidget *PyroDev::show_Table() const
{
    return pyro_Table;
}

void PyroDev::init(QAction *openLibAction, QTreeWidget *tree, QTableWidget *table, QTabWidget *tabs,
                   const bool *autoWindow, const std::atomic<int> *runningCues)
{
    open_Lib_Action = openLibAction;
    pyro_Tree = tree;
    pyro_Table = table;
    pyro_Table->setItemDelegate(new CellPictureDelegate(pyro_Table));
    dev_Tab = tabs;
    auto_Window = autoWindow;
    running_Cues = runningCues;
    // The tree is filled and the table emptied to zero rows before the connections are made.
    refill_Tree();
    pyro_Base->fill_Pyro_Table(pyro_Table, 0);
    set_Connect();
}

void PyroDev::retranslate()
{
    open_Action->setText(tr("Open"));
    create_Action->setText(tr("Create"));
    delete_Action->setText(tr("Delete"));
    save_Action->setText(tr("Save Pyro Csv"));
    close_Action->setText(tr("Close"));
    ui->retranslateUi(this);
}

void PyroDev::set_Connect()
{
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->CancelBtn_2, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->cancelBtn3, &QPushButton::clicked, this, &QDialog::close);
    pyro_Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pyro_Tree, &QWidget::customContextMenuRequested, this, &PyroDev::show_Menu);
    connect(open_Action, &QAction::triggered, this, &PyroDev::open_Lib);
    if (open_Lib_Action)
        connect(open_Lib_Action, &QAction::triggered, this, &PyroDev::open_Lib);
    connect(create_Action, &QAction::triggered, pyro_Base, &PyroBase::show_Create);
    connect(pyro_Tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // value() gives null for a position outside the list, and show_Change then does nothing.
        pyro_Base->show_Change(pyro_List.value(top_Position(item)));
    });
    connect(ui->createBtn, &QPushButton::clicked, this, &PyroDev::create_Pyro);
    connect(ui->changeBtn, &QPushButton::clicked, this, &PyroDev::change_Pyro);
    connect(delete_Action, &QAction::triggered, this, &PyroDev::delete_Pyro);
    connect(save_Action, &QAction::triggered, this, [this] {
        // The proposed export name is the library's file name without folders or its last
        // extension: "/x/fireworks.xlsx" gives "fireworks".
        const QString file = pyro_Lib_Path.mid(pyro_Lib_Path.lastIndexOf('/') + 1);
        pyro_Base->show_Save(file.contains('.') ? file.left(file.lastIndexOf('.')) : file);
    });
    connect(close_Action, &QAction::triggered, this, &PyroDev::close_Lib_Asked);
    connect(ui->okBtn3, &QPushButton::clicked, this, &PyroDev::save_Pyro_Lib);
}

void PyroDev::show_Menu()
{
    pyro_Menu->clear();
    pyro_Menu->addAction(open_Action);
    pyro_Menu->addAction(create_Action);
    // Delete is offered for any selection, even though delete_Pyro refuses the default article at
    // 0.
    if (!pyro_Tree->selectedItems().isEmpty())
        pyro_Menu->addAction(delete_Action);
    // Save and Close appear only when something beyond the default article is loaded.
    if (pyro_List.size() > 1) {
        pyro_Menu->addAction(save_Action);
        pyro_Menu->addAction(close_Action);
    }
    pyro_Menu->popup(QCursor::pos());
}

void PyroDev::refill_Tree()
{
    fill_Pyro_Tree(pyro_Tree, pyro_List);
}

void PyroDev::open_Lib()
{
    // The project records the path: it keeps naming the last workbook that did load.
    const QString loaded = pyro_Lib_Path;
    if (!Open_File(3, pyro_Lib_Path, parentWidget()))
        return;
    // Only a successful load brings the library page to the front.
    if (load_Lib())
        show_Library_Page(pyro_Tree);
    else
        pyro_Lib_Path = loaded;
}

void PyroDev::reload_Lib()
{
    if (!pyro_Lib_Path.isEmpty())
        load_Lib();
}

bool PyroDev::load_Lib()
{
    // Articles are appended after those already in the list, the default included; nothing is
    // cleared first.
    if (!pyro_Base->load_Pyro_Xlsx(pyro_Lib_Path, pyro_List))
        return false;
    refill_Tree();
    pyro_Tree->setHeaderLabels({pyro_Lib_Path.mid(pyro_Lib_Path.lastIndexOf('/') + 1)});
    return true;
}

void PyroDev::close_Lib()
{
    // The list is rebuilt to hold just the default article. unsaved_Pyro holds pointers to the
    // deleted articles, so it is cleared with them.
    qDeleteAll(pyro_List);
    pyro_List.clear();
    unsaved_Pyro.clear();
    pyro_Lib_Path.clear();
    pyro_List.append(new Pyrodata_t(default_Pyro));
    // pyro_Tree stays null until init.
    if (pyro_Tree) {
        refill_Tree();
        pyro_Tree->setHeaderLabels({QString()});
    }
}

void PyroDev::close_Lib_Asked()
{
    // Asks only when there are created or changed articles that are not exported.
    if (unsaved_Pyro.isEmpty()
        || confirm_Discard(tr("%n created or changed article(s) not exported yet will be lost. Close the library?",
                              nullptr, unsaved_Pyro.size())))
        close_Lib();
}

bool PyroDev::confirm_Discard(const QString &text)
{
    return MessagePresenter::confirm(parentWidget(), tr("Pyro"), text);
}

int PyroDev::top_Position(QTreeWidgetItem *item) const
{
    // Walks up to the top-level ancestor, whose index is the article's list position.
    while (item->parent())
        item = item->parent();
    return pyro_Tree->indexOfTopLevelItem(item);
}

int PyroDev::selected_Position() const
{
    const QList<QTreeWidgetItem *> selected = pyro_Tree->selectedItems();
    return selected.isEmpty() ? -1 : top_Position(selected.first());
}

const Pyrodata_t *PyroDev::picked_Pyro() const
{
    const int position = pyro_Tree ? selected_Position() : -1;
    // Null when there is no tree, no selection, or a position past the list.
    return position >= 0 && position < pyro_List.size() ? pyro_List.at(position) : nullptr;
}

void PyroDev::create_Pyro()
{
    auto *article = new Pyrodata_t;
    if (!pyro_Base->read_Form(article)) {
        delete article;
        return;
    }
    // The article goes in at the selected position, before the selected article. With no selection
    // (-1) or the default selected (0), qBound gives 1, just after the default article.
    const int position = qBound(1, selected_Position(), pyro_List.size());
    pyro_List.insert(position, article);
    unsaved_Pyro.insert(article);
    refill_Tree();
    close();
}

void PyroDev::change_Pyro()
{
    const int position = selected_Position();
    if (position < 0 || position >= pyro_List.size())
        return;
    Pyrodata_t *article = pyro_List.at(position);
    if (!pyro_Base->read_Form(article))
        return;
    // A change to the default article at 0 is not counted as unsaved.
    if (position > 0)
        unsaved_Pyro.insert(article);
    // Only the changed item's text is updated, not the whole tree.
    pyro_Tree->topLevelItem(position)->setText(0, article->name);
    close();
}

bool PyroDev::delete_Pyro()
{
    const int position = selected_Position();
    // No selection and the default article at 0 are both refused.
    if (position <= 0 || position >= pyro_List.size())
        return false;
    Pyrodata_t *article = pyro_List.at(position);
    if (unsaved_Pyro.contains(article)
        && !confirm_Discard(tr("\"%1\" was created or changed and is not exported yet. Delete it?").arg(article->name)))
        return false;
    // The article leaves unsaved_Pyro before it is deleted. The list entry and the tree item are
    // removed at the same position to stay aligned.
    unsaved_Pyro.remove(article);
    pyro_List.removeAt(position);
    delete article;
    delete pyro_Tree->takeTopLevelItem(position);
    return true;
}

void PyroDev::save_Pyro_Lib()
{
    QString name = ui->xml_Pathline->text();
    if (name.trimmed().isEmpty())
        name = QStringLiteral("empty");
    // The name becomes part of a file name inside the project: no folders, no reserved signs.
    static const QString reserved = QStringLiteral("\\/:*?\"<>|");
    if (std::any_of(name.cbegin(), name.cend(),
                    [](QChar c) { return reserved.contains(c) || c.category() == QChar::Other_Control; })) {
        MessagePresenter::critical(this, tr("Error"),
                                   tr("A file name must not contain any of %1").arg(reserved));
        return;
    }
    // The file name is label_19's text, then the name, then label_20's text, in the project's xml
    // folder.
    const QString path = project_Folder() + "/xml/" + ui->label_19->text() + name + ui->label_20->text();
    // Unsaved marks are cleared only when the workbook was written; the form closes either way.
    if (pyro_Base->save_Pyro_Xlsx(path)) {
        unsaved_Pyro.clear();
        refill_Tree();
    }
    close();
}

int PyroDev::find_Pyro(const QString &name) const
{
    // A linear search by exact name; when names repeat, the first and lowest index wins.
    for (int i = 0; i < pyro_List.size(); ++i)
        if (pyro_List.at(i)->name == name)
            return i;
    return -1;
}

bool PyroDev::find_Module_Row(int module, int &row) const
{
    return findModuleRow(pyro_Table, module, row);
}

AddrUse_t *PyroDev::use_At(const Addr_t &addr, int &place) const
{
    const quint16 key = key_Of(addr);
    // lower_bound on the sorted keys gives place, where the key is or where it would be inserted.
    // Callers insert at place, which keeps addr_Keys sorted and addr_Use aligned with it.
    const auto at = std::lower_bound(addr_Keys.cbegin(), addr_Keys.cend(), key);
    place = int(at - addr_Keys.cbegin());
    // The two vectors share indexes, so addr_Use.at(place) is the record for the key.
    return at != addr_Keys.cend() && *at == key ? addr_Use.at(place) : nullptr;
}

void PyroDev::add_Pyro_Row(const QVector<Addr_t> &addrs, const QString &name, int timecode,
                           QTableWidget *showTable, QTableWidget *picker)
{
    // p is set by each use_At call before it is read.
    int p = 0;
    for (const Addr_t &addr : tableAddrs(addrs)) {
        if (AddrUse_t *use = use_At(addr, p)) {
            // An address already in use gains a registration, and its cells keep the name they
            // already show.
            ++use->count;
            use->times.append(timecode);
            use->names.append(name);
            // The cell turned to a shared address's colour with the second registration.
            if (use->count == 2)
                setPickerCell(picker, addr, nullptr, sharedUse);
            continue;
        }

        int row = -1;
        // A new address whose module has no row gets one in the show table, inserted where
        // findModuleRow says so that module order holds, with an empty item in each column.
        if (showTable && !findModuleRow(showTable, addr.ex, row)) {
            showTable->insertRow(row);
            showTable->setVerticalHeaderItem(row, new QTableWidgetItem(module_Label(addr.ex)));
            for (int column = 0; column < showTable->columnCount(); ++column)
                showTable->setItem(row, column, new QTableWidgetItem);
        }
        // Key and record go in at the same place. The record starts with count 1 and one
        // registration of (timecode, name).
        addr_Use.insert(p, new AddrUse_t{name, 1, addr.ex, addr.ch, {timecode}, {name}});
        addr_Keys.insert(p, key_Of(addr));

        if (QTableWidgetItem *cell = cellItem(showTable, row, addr.ch)) {
            setNamedCell(cell, name);
            // preview_Role starts at 0; set_Pyro_Show counts running cues there.
            cell->setData(preview_Role, 0);
            cell->setTextAlignment(Qt::AlignCenter);
        }
        setPickerCell(picker, addr, &name, singleUse);
    }
}

void PyroDev::mark_Pyro_Addr(const QVector<Addr_t> &addrs, const QString &name, int timecode,
                             QTableWidget *showTable, QTableWidget *picker)
{
    int p = 0;
    for (const Addr_t &addr : tableAddrs(addrs)) {
        // Addresses that were never registered are skipped.
        AddrUse_t *use = use_At(addr, p);
        if (!use)
            continue;

        // With more than one user, one registration is dropped and the address stays in use.
        if (use->count > 1) {
            --use->count;
            forgetRegistration(use, name, timecode);
            // The cells name the article of the oldest registration left: the one that took the
            // address first may have just gone, as a change of its article releases it.
            const QString *shown = nullptr;
            // The cells are renamed only when the oldest remaining name differs from first_Name.
            // Otherwise shown stays null and only the colour is updated.
            if (!use->names.isEmpty() && use->names.first() != use->first_Name) {
                use->first_Name = use->names.first();
                shown = &use->first_Name;
                int row = 0;
                if (showTable && findModuleRow(showTable, addr.ex, row))
                    setNamedCell(cellItem(showTable, row, addr.ch), *shown);
            }
            // Going from two registrations to one turns the cell back to light grey.
            setPickerCell(picker, addr, shown, use->count == 1 ? singleUse : sharedUse);
            continue;
        }

        // The last user releases the address: key and record are removed at the same place, then
        // the record is freed.
        addr_Use.removeAt(p);
        addr_Keys.removeAt(p);
        delete use;
        int row = 0;
        if (showTable && findModuleRow(showTable, addr.ex, row)) {
            setNamedCell(cellItem(showTable, row, addr.ch), QString());
            bool rowShowsText = false;
            for (int column = 0; column < showTable->columnCount() && !rowShowsText; ++column)
                rowShowsText = showTable->item(row, column) && !showTable->item(row, column)->text().isEmpty();
            // A module row in which no cell shows text is removed from the show table.
            if (!rowShowsText)
                showTable->removeRow(row);
        }
        const QString none;
        setPickerCell(picker, addr, &none, Qt::white);
    }
}

void PyroDev::retime_Pyro_Addrs(const QVector<Retiming> &retimings)
{
    // An address's entry and its times lie apart in memory, each address's apart from the
    // others': all entries are found first, then each address's times are asked for some
    // addresses ahead of their turn, so that the reads of many overlap instead of waiting in
    // turn, as a move of thousands of pyro cues retimes them all.
    struct Found {
        AddrUse_t *use;
        const Retiming *retiming;
    };
    std::vector<Found> found;
    found.reserve(std::size_t(retimings.size()));
    // Every address has a number below key_Count: each is found in a table of all of them,
    // made once for the batch.
    std::vector<int> place_Of_Key(key_Count, -1);
    // The table holds only while addr_Keys is unchanged, and this method changes only times and
    // names, not keys.
    for (int place = 0; place < addr_Keys.size(); ++place)
        place_Of_Key[addr_Keys.at(place)] = place;
    for (const Retiming &retiming : retimings) {
        for (const Addr_t &addr : tableAddrs(*retiming.addrs)) {
            const int place = place_Of_Key[key_Of(addr)];
            if (place < 0)
                continue;
            AddrUse_t *use = addr_Use.at(place);
            __builtin_prefetch(use);
            found.push_back({use, &retiming});
        }
    }
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The times of the entry eight steps ahead are fetched early; the last eight entries fetch
        // nothing.
        if (i + ahead < found.size()) {
            const AddrUse_t *next = found[i + ahead].use;
            __builtin_prefetch(next->times.constData());
        }
        AddrUse_t *use = found[i].use;
        const Retiming &retiming = *found[i].retiming;
        // As a release and a new registration leave it: the cue is registered for the new time.
        const int entry = registrationOf(use, *retiming.name, retiming.old_Time);
        if (entry >= 0) {
            use->times[entry] = retiming.new_Time;
        } else {
            use->times.append(retiming.new_Time);
            use->names.append(*retiming.name);
        }
    }
}

void PyroDev::select_Pyro_Addr(QTableWidget *picker, const QVector<Addr_t> *addrs)
{
    // The selection is cleared first, so a null addrs leaves nothing selected.
    picker->clearSelection();
    if (!addrs)
        return;
    for (const Addr_t &addr : tableAddrs(*addrs))
        picker->setRangeSelected(QTableWidgetSelectionRange(addr.ex, addr.ch, addr.ex, addr.ch), true);
}

void PyroDev::select_Pyro(const QVector<Addr_t> &addrs, bool select)
{
    pyro_Table->clearSelection();
    dev_Tab->setCurrentIndex(1);
    // The cells change in one step: the table takes in and tells one change of its selection.
    QItemSelection cells;
    for (const Addr_t &addr : tableAddrs(addrs)) {
        int row = 0;
        // Addresses whose module has no row in the show table are left out.
        if (findModuleRow(pyro_Table, addr.ex, row)) {
            const QModelIndex cell = pyro_Table->model()->index(row, addr.ch);
            cells.select(cell, cell);
        }
    }
    pyro_Table->selectionModel()->select(cells, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void PyroDev::set_Pyro_Show(int ex, int ch, bool on)
{
    int row = 0;
    // A module or channel out of range, or a module without a row, does nothing.
    if (ex < 0 || ex > 255 || ch < 0 || ch >= hex_Digits.size() || !find_Module_Row(ex, row))
        return;
    QTableWidgetItem *cell = pyro_Table->item(row, ch);
    if (!cell)
        return;
    if (cell->isSelected())
        cell->setSelected(false);
    // preview_Role counts overlapping runs: two ons and one off leave 1, and the cell shows
    // running until the count falls to 0. Further offs keep it at 0.
    int running = cell->data(preview_Role).toInt();
    if (on) {
        ++running;
        show_Running(cell, true);
    } else if (--running <= 0) {
        running = 0;
        show_Running(cell, false);
    }
    cell->setData(preview_Role, running);
    // With the auto window flag set, the tab switches to index 1 only when exactly one cue is
    // running.
    if (on && auto_Window && *auto_Window && running_Cues && running_Cues->load(std::memory_order_relaxed) == 1)
        dev_Tab->setCurrentIndex(1);
}

int PyroDev::module_Count() const
{
    // addr_Use is sorted by key, so its last record has the highest module: a last address in
    // module 3 gives 4.
    return addr_Use.isEmpty() ? 0 : addr_Use.last()->module + 1;
}
