/*
 * A pass-through proxy that rewrites only the display text of a file model's date column, taken
 * from lastModified().
 */
#include "app/numericdatemodel.h"

#include <QDateTime>
#include <QFileSystemModel>

NumericDateModel::NumericDateModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

QVariant NumericDateModel::data(const QModelIndex &index, int role) const
{
    // Null for any source that is not a QFileSystemModel, whose data then passes through
    // unchanged.
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (files && role == Qt::DisplayRole && index.column() == DateColumn)
        return files->lastModified(mapToSource(index)).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    return QIdentityProxyModel::data(index, role);
}
