/*
 * Builds and writes the download file's CSV twin: row values are cleaned into fields and joined
 * into UTF-8 lines, and the whole text is written through SaveFile in one go.
 */
#include "csvtwin.h"

#include "model/errorlog.h"
#include "savefile.h"


QString csv_Twin_Path(const QString &dotPath)
{
    // Without a dot, ".csv" is appended: "show" gives "show.csv", as does "show.dot".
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

void append_Csv_Line(QByteArray &text, const QStringList &fields)
{
    text += fields.join(',').toUtf8();
    text += '\n';
}

bool write_Csv(const QString &path, const QList<QStringList> &rows)
{
    QByteArray text;
    for (const QStringList &row : rows)
        append_Csv_Line(text, row);
    return write_Csv_Text(path, text);
}

bool write_Csv_Text(const QString &path, const QByteArray &text)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG_ERR(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    // A short write or a failed commit is logged with the file's error text and gives false.
    if (file.write(text) != text.size() || !file.commit()) {
        LOG_ERR(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}
