#pragma once
// A library table's cells painted from pictures kept for each look: bringing a library page to
// the front repaints every cell in view, and the style lays out and shapes each cell's text
// three times for it.

#include <QCache>
#include <QFont>
#include <QImage>
#include <QStyledItemDelegate>

class CellPictureDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    /** The kept picture of cell, made where missing, or null where it cannot stand for the cell. */
    const QImage *picture_For(const QPainter *painter, const QStyleOptionViewItem &cell,
                              const QModelIndex &index) const;
    QImage picture_Of(const QStyleOptionViewItem &cell, const QModelIndex &index, const QImage &device,
                      const QColor &ground) const;

    /** The font of the last cell looked at and its key. */
    mutable QFont keyed_Font;
    mutable QString font_Key;
    /** Pictures by look; a picture costs its bytes, the looks of a few pages of cells in all. */
    mutable QCache<QByteArray, QImage> pictures{8 << 20};
};
