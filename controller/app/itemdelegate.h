#pragma once
// The manual-fire table's cell painter: a selected cell keeps the state colour of its row instead
// of the selection colour.

#include <QItemDelegate>

class ItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit ItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
