#pragma once
// Reading the cue table's cells as its view shows them.

#include <QAbstractItemView>
#include <QBrush>
#include <QModelIndex>

inline QModelIndex table_Cell(const QAbstractItemView *table, int row, int column)
{
    return table->model()->index(row, column);
}

inline QString cell_Text(const QAbstractItemView *table, int row, int column)
{
    return table_Cell(table, row, column).data().toString();
}

/** The brush of role (background or text) the cell is painted with. */
inline QColor cell_Colour(const QAbstractItemView *table, int row, int column, int role)
{
    return table_Cell(table, row, column).data(role).value<QBrush>().color();
}
