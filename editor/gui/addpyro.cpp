/*
 * Runs the pyro cue page of the cue dialog: choosing an article, picking addresses and building
 * pyro cues through the owning AddCue's widgets. A search page lists AddCue's articles in a tree,
 * and each call of show_Pyro_List rebuilds the tree from search_List, so tree positions index into
 * that list. The find cells narrow the list field by field with case-insensitive substring
 * matches. Taking an article copies its cells, name, duration and prefire into the cue form. The
 * create, change and multi-change buttons read the form and expand their results with
 * pyro_Cue_Expand; further helpers pass added, removed and retimed cues to PyroDev's address
 * table.
 */
#include "addpyro.h"

#include "addcue.h"
#include "dev/pyrodev.h"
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

// One find cell and the matcher that filters on its text.
struct SearchField {
    int row;
    int column;
    AddPyro::ArticleMatch match;
};

// Eight find cells: name, art, supplier and height in row 0, then color, type, calibre and
// duration in row 1, each in an odd column; clear_Find and search_Pyro both walk this table.
const SearchField searchFields[] = {
    {0, 1, &AddPyro::match_Name},  {0, 3, &AddPyro::match_Art},  {0, 5, &AddPyro::match_Supplier},
    {0, 7, &AddPyro::match_Height}, {1, 1, &AddPyro::match_Color}, {1, 3, &AddPyro::match_Type},
    {1, 5, &AddPyro::match_Calibre}, {1, 7, &AddPyro::match_Duration},
};

/** ms as seconds with two decimals: 1500 is "1.50". */
QString seconds_Text(int ms)
{
    return QString::number(ms / 1000.0, 'f', 2);
}

bool contains_Text(const QString &field, const QString &text)
{
    // search_Pyro passes only texts that are not empty.
    return field.contains(text, Qt::CaseInsensitive);
}

} // namespace

AddPyro::AddPyro(AddCue *cue)
    : QDialog(cue)
    , add_Cue(cue)
{
}

void AddPyro::init()
{
    // Loads the article list before the page is wired.
    search_List = add_Cue->articles();
    connect_Pyro_Page();
}

void AddPyro::connect_Pyro_Page()
{
    Ui::AddCue *ui = add_Cue->ui;
    connect(add_Cue->pyro_Btn, &QPushButton::clicked, this, &AddPyro::open_Search_Page);
    connect(ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, &AddPyro::show_Found_Article);
    connect(ui->findBtn, &QPushButton::clicked, this, &AddPyro::search_Pyro);
    connect(ui->resetBtn, &QPushButton::clicked, this, &AddPyro::reset_Find);
    connect(ui->okBtn, &QPushButton::clicked, this, &AddPyro::take_Found_Article);
    connect(ui->pyroWidget, &QTableWidget::itemClicked, this, &AddPyro::pick_Grid_Article);
    connect(ui->pyroCreateOkBtn, &QPushButton::clicked, this, &AddPyro::create_Pyro_Cue);
    connect(ui->pyroChangeOkBtn, &QPushButton::clicked, this, &AddPyro::change_Pyro_Cue);
    connect(ui->pyroMoreChangeOkBtn, &QPushButton::clicked, this, &AddPyro::multi_Change_Pyro_Cues);
}

void AddPyro::show_Pyro_List(int select)
{
    Ui::AddCue *ui = add_Cue->ui;
    // Page 1 of typesta shows the search list; take_Found_Article switches back to page 0.
    ui->typesta->setCurrentIndex(1);
    ui->treeWidget->clear();
    // The columns follow the order of searchFields, and the duration is shown as the same seconds
    // text that match_Duration searches.
    for (const Pyrodata_t *article : qAsConst(search_List)) {
        ui->treeWidget->addTopLevelItem(new QTreeWidgetItem(
            {article->name, article->art, article->supplier, article->height, article->color, article->type,
             article->cal, seconds_Text(article->dura)}));
    }
    // An index outside the list gives no item, and nothing is selected.
    if (QTreeWidgetItem *item = ui->treeWidget->topLevelItem(select))
        item->setSelected(true);
}

void AddPyro::open_Search_Page()
{
    search_List = add_Cue->articles();
    const QString name = add_Cue->pyro_Btn->text();
    int index = 0;
    // The last article whose name equals the button's text is preselected, or row 0 when none
    // does.
    for (int i = 0; i < search_List.size(); ++i)
        if (search_List[i]->name == name)
            index = i;
    show_Pyro_List(index);
    clear_Find();
}

void AddPyro::reset_Pyro_List()
{
    search_List = add_Cue->articles();
    show_Pyro_List(0);
}

void AddPyro::reset_Find()
{
    reset_Pyro_List();
    clear_Find();
}

void AddPyro::clear_Find()
{
    for (const SearchField &field : searchFields)
        add_Cue->ui->findWidget->item(field.row, field.column)->setText(QString());
}

void AddPyro::filter_Pyro_List(const QString &text, ArticleMatch match)
{
    // Keeps only the articles the matcher accepts; filters applied in turn combine, so a name of
    // "rock" and then a color of "red" leave only articles matching both.
    search_List.erase(std::remove_if(search_List.begin(), search_List.end(),
                                     [&](const Pyrodata_t *article) { return !match(*article, text); }),
                      search_List.end());
}

void AddPyro::search_Pyro()
{
    // Each search starts again from the full article list, so removing a find text widens the
    // result.
    search_List = add_Cue->articles();
    for (const SearchField &field : searchFields) {
        const QString text = cell_Text(add_Cue->ui->findWidget, field.row, field.column);
        if (!text.isEmpty())
            filter_Pyro_List(text, field.match);
    }
    show_Pyro_List(0);
}

bool AddPyro::match_Name(const Pyrodata_t &article, const QString &text) { return contains_Text(article.name, text); }
bool AddPyro::match_Art(const Pyrodata_t &article, const QString &text) { return contains_Text(article.art, text); }
bool AddPyro::match_Supplier(const Pyrodata_t &article, const QString &text)
{
    return contains_Text(article.supplier, text);
}
bool AddPyro::match_Height(const Pyrodata_t &article, const QString &text)
{
    return contains_Text(article.height, text);
}
bool AddPyro::match_Color(const Pyrodata_t &article, const QString &text) { return contains_Text(article.color, text); }
bool AddPyro::match_Type(const Pyrodata_t &article, const QString &text) { return contains_Text(article.type, text); }
bool AddPyro::match_Calibre(const Pyrodata_t &article, const QString &text) { return contains_Text(article.cal, text); }
bool AddPyro::match_Duration(const Pyrodata_t &article, const QString &text)
{
    // Matches against the two-decimal seconds text, so 1500 ms is found by "1.5" or "1.50" but not
    // by "1500".
    return contains_Text(seconds_Text(article.dura), text);
}

void AddPyro::take_Article(const Pyrodata_t &article)
{
    // The article's duration and prefire, in ms, fill duration box 0 and prefire box 2 as seconds.
    set_Article_Cells(add_Cue->ui->pyroSetWidget, article);
    add_Cue->pyro_Btn->setText(article.name);
    add_Cue->pyro_Spin_Boxes[0]->setValue(article.dura / 1000.0);
    add_Cue->pyro_Spin_Boxes[2]->setValue(article.prefire / 1000.0);
}

void AddPyro::pick_Grid_Article(QTableWidgetItem *cell)
{
    // An empty cell holds no article; the cell text is looked up as an article name, and a name
    // that is not found changes nothing.
    if (!cell || cell->text().isEmpty())
        return;
    const int index = add_Cue->find_Pyro(cell->text());
    if (index != -1)
        take_Article(*add_Cue->articles().at(index));
}

void AddPyro::take_Found_Article()
{
    QTreeWidget *tree = add_Cue->ui->treeWidget;
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    // The selected tree row indexes search_List, which holds the same order as the tree.
    const int position = selected.isEmpty() ? -1 : tree->indexOfTopLevelItem(selected.first());
    if (position >= 0 && position < search_List.size())
        take_Article(*search_List[position]);
    else if (!add_Cue->articles().isEmpty())
        take_Article(*add_Cue->articles().first());
    // Page 0 is the cue form.
    add_Cue->ui->typesta->setCurrentIndex(0);
}

void AddPyro::show_Found_Article()
{
    QTreeWidget *tree = add_Cue->ui->treeWidget;
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    if (selected.isEmpty())
        return;
    const int position = tree->indexOfTopLevelItem(selected.first());
    // Guards against a tree that no longer matches search_List.
    if (position < 0 || position >= search_List.size())
        return;
    const Pyrodata_t &article = *search_List[position];
    set_Article_Cells(add_Cue->ui->pyroSetWidget_2, article);
    // The side table also shows the prefire as seconds, at row 0, column 3.
    add_Cue->ui->pyroSetWidget_2->item(0, 3)->setText(seconds_Text(article.prefire));
}

void AddPyro::set_Pyro_Form(const Cuedata_t &cue)
{
    add_Cue->pyro_Mode_Box->setCurrentIndex(cue.mode);
    AddCue::show_Time(add_Cue->pyro_Time_Edit, cue.timecode);
    add_Cue->pyro_Spin_Boxes[0]->setValue(cue.durf / 1000.0);
    add_Cue->pyro_Spin_Boxes[1]->setValue(cue.inter / 1000.0);
    add_Cue->pyro_Spin_Boxes[2]->setValue(cue.prefire / 1000.0);
    // The quantity comes from the cue's article record.
    add_Cue->quantity_Box->setValue(cue.pyro.quantity);
    add_Cue->ui->pyroSetWidget->item(5, 1)->setText(cue.position);
    add_Cue->ui->pyroSetWidget->item(5, 3)->setText(cue.angle);
}

void AddPyro::fail(const char *text)
{
    MessagePresenter::critical(add_Cue, tr("ERROR"), tr(text));
}

bool AddPyro::check_Pyro_Cue(Cuedata_t &cue)
{
    cue.timecode = AddCue::read_Time(add_Cue->pyro_Time_Edit);
    const int prefire = AddCue::to_Ms(add_Cue->pyro_Spin_Boxes[2]->value());
    cue.prefire = prefire;
    // Pyro cues play once: times is forced to 1 and cycf to 0 before any check.
    cue.times = 1;
    cue.cycf = 0;
    // Same rule as on the device page: firing may not start before 0, so time 300 with prefire 500
    // fails.
    if (cue.timecode - prefire < 0) {
        fail(QT_TR_NOOP("Time cross the line"));
        return false;
    }
    const QList<QTableWidgetItem *> selected = add_Cue->ui->pyroWidget->selectedItems();
    if (selected.isEmpty()) {
        fail(QT_TR_NOOP("Select device empty"));
        return false;
    }
    if (add_Cue->pyro_Mode_Box->currentIndex() == -1) {
        fail(QT_TR_NOOP("Mode error"));
        return false;
    }
    if (prefire >= 1 && prefire <= 99) {
        fail(QT_TR_NOOP("Prefire Err,Prefire must >= 0.1 or = 0"));
        return false;
    }
    const int duration = AddCue::to_Ms(add_Cue->pyro_Spin_Boxes[0]->value());
    cue.durf = duration;
    if (duration <= 99) {
        fail(QT_TR_NOOP("Duration Err,Duration must >= 0.1"));
        return false;
    }
    cue.mode = add_Cue->pyro_Mode_Box->currentIndex();
    // The article is rebuilt from the form: first the cells, then the quantity, the entered
    // duration and prefire, and the button's name overwrite what the cells gave.
    Pyrodata_t article;
    read_Article_Cells(add_Cue->ui->pyroSetWidget, article);
    article.quantity = add_Cue->quantity_Box->value();
    article.dura = duration;
    article.prefire = prefire;
    article.name = add_Cue->pyro_Btn->text();

    cue.inter = AddCue::to_Ms(add_Cue->pyro_Spin_Boxes[1]->value());
    cue.position = cell_Text(add_Cue->ui->pyroSetWidget, 5, 1);
    cue.angle = cell_Text(add_Cue->ui->pyroSetWidget, 5, 3);
    // Each address is a selected grid cell's row and column.
    cue.addrs = selected_Addrs();
    cue.pyro = article;
    cue.type = 2;
    return true;
}

void AddPyro::create_Pyro_Cue()
{
    Cuedata_t value;
    if (!check_Pyro_Cue(value))
        return;
    auto *cue = new Cuedata_t(value);
    pyro_Cue_Expand(cue);
    add_Cue->emit_New_Cue(cue);
}

void AddPyro::change_Pyro_Cue()
{
    Cuedata_t value;
    if (!check_Pyro_Cue(value) || add_Cue->sele_Cue_List.size() != 1)
        return;
    // An empty article name, as before any article was taken, is replaced by the first article of
    // the list, whose values also replace those read from the form.
    if (value.pyro.name.isEmpty() && !add_Cue->articles().isEmpty())
        value.pyro = *add_Cue->articles().first();
    pyro_Cue_Expand(&value);
    add_Cue->emit_Single_Change(value);
}

void AddPyro::add_Cue_Addr(const Cuedata_t &cue)
{
    PyroDev *pyro = add_Cue->pyro_Dev;
    pyro->add_Pyro_Row(cue.addrs, cue.pyro.name, cue.timecode, pyro->show_Table(), add_Cue->ui->pyroWidget);
}

void AddPyro::remove_Cue_Addr(const Cuedata_t &cue)
{
    PyroDev *pyro = add_Cue->pyro_Dev;
    pyro->mark_Pyro_Addr(cue.addrs, cue.pyro.name, cue.timecode, pyro->show_Table(), add_Cue->ui->pyroWidget);
}

// Each cue is paired with its old time by position, and the longer list is cut to the length of
// the shorter. The records hold pointers into the cues, so the cues must stay alive during
// retime_Pyro_Addrs.
void AddPyro::retime_Cues_Addr(const QVector<Cuedata_t *> &cues, const QVector<int> &old_Times)
{
    QVector<PyroDev::Retiming> retimings;
    retimings.reserve(cues.size());
    for (int i = 0; i < cues.size() && i < old_Times.size(); ++i) {
        const Cuedata_t *cue = cues.at(i);
        retimings.append({&cue->addrs, &cue->pyro.name, old_Times.at(i), cue->timecode});
    }
    add_Cue->pyro_Dev->retime_Pyro_Addrs(retimings);
}

QVector<Addr_t> AddPyro::selected_Addrs() const
{
    QVector<Addr_t> addrs;
    for (const QTableWidgetItem *cell : add_Cue->ui->pyroWidget->selectedItems())
        addrs.append(Addr_t{quint8(cell->row()), quint8(cell->column())});
    // Sorting with comp_Addr makes the address order independent of the click order.
    std::sort(addrs.begin(), addrs.end(), comp_Addr);
    return addrs;
}

bool AddPyro::apply_Multi_Page(Cuedata_t &cue, const QVector<Addr_t> &addrs) const
{
    QTableWidget *form = add_Cue->ui->pyroSetWidget;
    // A time of 0 counts as blank here too, so cues keep their own time.
    if (const int start = AddCue::read_Time(add_Cue->pyro_Time_Edit))
        cue.timecode = start;
    const QVector<QDoubleSpinBox *> &boxes = add_Cue->pyro_Spin_Boxes;
    if (!AddCue::is_Blank(boxes[2]))
        cue.prefire = cue.pyro.prefire = AddCue::to_Ms(boxes[2]->value());
    if (!add_Cue->pyro_Mode_Box->currentText().isEmpty())
        cue.mode = add_Cue->pyro_Mode_Box->currentIndex();
    // Only text cells that are not empty overwrite the article's fields; empty cells keep the
    // values the cue already has.
    Pyrodata_t cells;
    read_Article_Cells(form, cells);
    QString Pyrodata_t::*const texts[] = {&Pyrodata_t::art,     &Pyrodata_t::supplier, &Pyrodata_t::height,
                                          &Pyrodata_t::color,   &Pyrodata_t::type,     &Pyrodata_t::cal,
                                          &Pyrodata_t::fanshape, &Pyrodata_t::f_class, &Pyrodata_t::weight,
                                          &Pyrodata_t::safe,    &Pyrodata_t::Group,    &Pyrodata_t::price1,
                                          &Pyrodata_t::price2,  &Pyrodata_t::note1,    &Pyrodata_t::note2};
    for (QString Pyrodata_t::*text : texts)
        if (!(cells.*text).isEmpty())
            cue.pyro.*text = cells.*text;
    if (!AddCue::is_Blank(add_Cue->quantity_Box))
        cue.pyro.quantity = add_Cue->quantity_Box->value();
    if (!AddCue::is_Blank(boxes[0]))
        cue.durf = cue.pyro.dura = AddCue::to_Ms(boxes[0]->value());
    if (!add_Cue->pyro_Btn->text().isEmpty())
        cue.pyro.name = add_Cue->pyro_Btn->text();
    if (!AddCue::is_Blank(boxes[1]))
        cue.inter = AddCue::to_Ms(boxes[1]->value());
    const QString position = cell_Text(form, 5, 1);
    if (!position.isEmpty())
        cue.position = position;
    const QString angle = cell_Text(form, 5, 3);
    if (!angle.isEmpty())
        cue.angle = angle;
    if (!addrs.isEmpty())
        cue.addrs = addrs;
    // Values kept from the cue can clash with the page: a kept prefire of 800 with the time moved
    // to 500 fails, and the cue is not expanded.
    if (cue.timecode - cue.prefire < 0)
        return false;
    pyro_Cue_Expand(&cue);
    return true;
}

void AddPyro::multi_Change_Pyro_Cues()
{
    if (const char *problem =
            AddCue::multi_Page_Problem(add_Cue->pyro_Spin_Boxes[2], add_Cue->pyro_Spin_Boxes[0])) {
        fail(problem);
        return;
    }
    const QVector<Addr_t> addrs = selected_Addrs();
    const int start = AddCue::read_Time(add_Cue->pyro_Time_Edit);
    // A cue can be converted only when firing starts no earlier than 0, addresses are chosen and a
    // mode is set; no article is required.
    const bool can_Convert = start - AddCue::to_Ms(add_Cue->pyro_Spin_Boxes[2]->value()) >= 0 &&
                             !addrs.isEmpty() && add_Cue->pyro_Mode_Box->currentIndex() != -1;
    // 2 is the pyro cue type; the lambda borrows addrs, which lives until multi_Change_Cues
    // returns.
    add_Cue->multi_Change_Cues(2, can_Convert, [&](Cuedata_t &cue) { return apply_Multi_Page(cue, addrs); });
}
