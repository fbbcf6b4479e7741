/*
 * Sets up and reads the cue dialog's form-table cells: label and read-only cells lose the editable
 * flag, and article cells go through one table pairing each cell position with a pointer to a text
 * field of Pyrodata_t. set_Article_Cells and read_Article_Cells walk that same table, so a field
 * written to a cell is read back from that cell.
 */
#include "formcells.h"

#include <QTableWidget>

namespace {

struct ArticleCell {
    int row;
    int column;
    QString Pyrodata_t::*field;
};

// Row, column and field of each of the fifteen article cells; all sit in odd columns 1 to 7 of
// rows 0 to 3, and row 0 has no cell at column 3.
const ArticleCell articleCells[] = {
    {0, 1, &Pyrodata_t::art},     {0, 5, &Pyrodata_t::supplier}, {0, 7, &Pyrodata_t::height},
    {1, 1, &Pyrodata_t::color},   {1, 3, &Pyrodata_t::type},     {1, 5, &Pyrodata_t::cal},
    {1, 7, &Pyrodata_t::fanshape}, {2, 1, &Pyrodata_t::f_class}, {2, 3, &Pyrodata_t::weight},
    {2, 5, &Pyrodata_t::safe},    {2, 7, &Pyrodata_t::Group},    {3, 1, &Pyrodata_t::price1},
    {3, 3, &Pyrodata_t::price2},  {3, 5, &Pyrodata_t::note1},    {3, 7, &Pyrodata_t::note2},
};

} // namespace

void make_Label_Cell(QTableWidgetItem *item)
{
    make_Read_Only_Cell(item);
    item->setBackground(QColor(240, 240, 240));
}

void make_Read_Only_Cell(QTableWidgetItem *item)
{
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

QString cell_Text(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

void set_Article_Cells(QTableWidget *table, const Pyrodata_t &article)
{
    for (const ArticleCell &cell : articleCells) {
        QTableWidgetItem *item = table->item(cell.row, cell.column);
        // A cell with no item yet gets one, so the table need not be filled before the first
        // article is shown.
        if (!item) {
            item = new QTableWidgetItem;
            table->setItem(cell.row, cell.column, item);
        }
        item->setText(article.*cell.field);
        item->setToolTip(item->text());  // the narrow cells cut long values short
    }
}

void read_Article_Cells(const QTableWidget *table, Pyrodata_t &article)
{
    // A cell without an item reads as an empty text, so its field is cleared rather than left as
    // it was.
    for (const ArticleCell &cell : articleCells)
        article.*cell.field = cell_Text(table, cell.row, cell.column);
}
