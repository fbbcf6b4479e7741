#pragma once
// The cell painter of the manual fire table: a selected cell keeps its row's colour.

#include <QItemDelegate>

class ItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    ~ItemDelegate() override;

    /** Paints the cell with its own background colour as the selection colour, unless it has
     *  none or the palette's window colour. */
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
