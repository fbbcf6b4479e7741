#pragma once
// The stick's folder dialog shows the folders' dates in numbers: Qt's file model writes them with
// the month names of the system's locale, which the window's language does not choose, and longer
// than the dialog's date column.

#include <QIdentityProxyModel>

class NumericDateModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    /** The file model's column of dates. */
    static constexpr int DateColumn = 3;

    explicit NumericDateModel(QObject *parent = nullptr);

    /** A file model's date column as "yyyy-MM-dd hh:mm"; everything else as the file model has it. */
    QVariant data(const QModelIndex &index, int role) const override;
};
