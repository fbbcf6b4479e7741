#pragma once
// Cells of the cue dialog's form tables: labels, plain text cells and the article cells.

#include "model/records.h"

class QTableWidget;
class QTableWidgetItem;

/** A label cell: read-only on a light grey background. */
void make_Label_Cell(QTableWidgetItem *item);
/** A value cell the user cannot edit. */
void make_Read_Only_Cell(QTableWidgetItem *item);
/** The text of a cell; empty when the cell has no item. */
QString cell_Text(const QTableWidget *table, int row, int column);
/** Writes an article's fifteen text fields into the article cells (rows 0 to 3) of a form table. */
void set_Article_Cells(QTableWidget *table, const Pyrodata_t &article);
/** Reads the fifteen article cells of a form table into article's text fields. */
void read_Article_Cells(const QTableWidget *table, Pyrodata_t &article);
