#include "app/itemdelegate.h"

#include <QColor>

ItemDelegate::ItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell(option);
    const QVariant background = index.data(Qt::BackgroundRole);
    // A solid brush converts to its colour; any other background gives no colour.
    const QColor colour = background.canConvert<QColor>() ? background.value<QColor>() : QColor();
    if (colour.isValid() && colour != option.palette.color(QPalette::Window))
        cell.palette.setBrush(QPalette::All, QPalette::Highlight, QBrush(colour));
    QItemDelegate::paint(painter, cell, index);
}
