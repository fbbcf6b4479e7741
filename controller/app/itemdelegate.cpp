#include "app/itemdelegate.h"

#include <QBrush>
#include <QColor>

ItemDelegate::~ItemDelegate() = default;

void ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    // A colour, or what converts to one (a solid brush); anything else is no colour.
    const QColor colour = index.data(Qt::BackgroundRole).value<QColor>();
    if (colour.isValid() && colour != option.palette.color(QPalette::Window))
        cell.palette.setBrush(QPalette::Highlight, QBrush(colour));
    QItemDelegate::paint(painter, cell, index);
}
