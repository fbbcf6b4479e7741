#include "csvtwin.h"

#include "model/errorlog.h"
#include "savefile.h"


QString csv_Twin_Path(const QString &dotPath)
{
    const int dot = dotPath.lastIndexOf('.');
    return (dot < 0 ? dotPath : dotPath.left(dot)) + QStringLiteral(".csv");
}

QStringList clean_Csv_Row(const QVariantList &row)
{
    QStringList fields;
    fields.reserve(row.size());
    for (const QVariant &value : row) {
        QString text = value.toString();
        text.replace(',', ';').replace('\n', ' ').replace('\r', ' ');
        fields << text;
    }
    return fields;
}

bool write_Csv(const QString &path, const QList<QStringList> &rows)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG_ERR(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    QByteArray text;
    for (const QStringList &row : rows)
        text += row.join(',').toUtf8() + '\n';
    if (file.write(text) != text.size() || !commit_Whole_File(file)) {
        LOG_ERR(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}
