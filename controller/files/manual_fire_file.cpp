// The manual-fire scene files: one empty ID element per firing row inside Root. Rows come from
// sticks and hand-edited files too, so a row is checked as the page checks a typed cell before it
// can reach the fire queue.

#include "files/lib_file_process.h"

#include "app/globals.h"
#include "files/outside_file.h"
#include "files/save_whole_file.h"
#include "hw/logline.h"
#include "show/manual_fire_rows.h"

#include <QCoreApplication>
#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Addresses and points are read as hex and the rest as decimal, matching manual_file_text. A
// missing or unreadable number becomes 0, and group_up is set only by the exact text "true". state
// always starts at 0.
Manual_fire_scene read_manual_row(const QXmlStreamAttributes &attributes)
{
    const auto number = [&attributes](const char *name, int base) {
        return attributes.value(QLatin1String(name)).toInt(nullptr, base);
    };
    Manual_fire_scene row;
    row.describe = attributes.value(QLatin1String("describe")).toString();
    row.key_time = number("key_time", 10);
    row.addr_start = number("addr_start", 16);
    row.addr_end = number("addr_end", 16);
    row.point_start = number("point_start", 16);
    row.point_end = number("point_end", 16);
    row.dir = number("dir", 10);
    row.interval_time = number("interval_time", 10);
    row.group_up = attributes.value(QLatin1String("group_up")) == QLatin1String("true");
    row.state = 0;
    return row;
}

/** A left-out row (1-based, file order) and why. */
struct LeftOut
{
    // Both first and last are 1-based and inclusive, so {5, 7} covers rows 5, 6 and 7.
    int first;
    int last;
    QString reason;
};

/** "3 (reason)", "5-7 (reason)": rows in a row with one reason share an entry. */
QStringList left_out_entries(const QList<LeftOut> &rows)
{
    QStringList entries;
    for (const LeftOut &entry : rows) {
        // A single row gives "3"; a run gives "5-7".
        const QString numbers = entry.first == entry.last ? QString::number(entry.first)
                                                          : QStringLiteral("%1-%2").arg(entry.first).arg(entry.last);
        entries << QStringLiteral("%1 (%2)").arg(numbers, entry.reason);
    }
    return entries;
}

QString left_out_text(const QStringList &entries)
{
    return QCoreApplication::translate("MainWindow", "Rows left out: %1").arg(entries.join(QStringLiteral(", ")));
}

/** Keeps the rows that can be fired, at most 512, in kept; returns the others. */
QList<LeftOut> keep_fireable_rows(const QList<Manual_fire_scene> &rows, QList<Manual_fire_scene> &kept)
{
    QList<LeftOut> leftOut;
    // Built once; it is the reason for every row past the cap.
    const QString full = QCoreApplication::translate("MainWindow", "Failed,Max row is %1").arg(MANUAL_FIRE_ROWS_MAX);
    for (int i = 0; i < rows.size(); ++i) {
        // The check works on a copy, and the copy is what is kept. A kept row whose interval
        // differs from the file's is logged as cut.
        Manual_fire_scene row = rows.at(i);
        QString reason = manual_fire_row_problem(row);
        // Only rows that pass the check fill the cap, so a bad row never takes one of the 512
        // places.
        if (reason.isEmpty() && kept.size() >= MANUAL_FIRE_ROWS_MAX)
            reason = full;
        if (reason.isEmpty()) {
            if (row.interval_time != rows.at(i).interval_time)
                LogLine() << "read_manual_file: row" << i + 1 << "interval" << rows.at(i).interval_time << "cut to"
                         << row.interval_time;
            kept << row;
            continue;
        }
        // Merges a run. Example: rows 5, 6 and 7 fail for one reason. Index 4 adds {5,5}. At index
        // 5 the last entry ends at 5 == i, so it becomes {5,6}. Index 6 makes it {5,7}, which
        // prints "5-7 (reason)".
        if (!leftOut.isEmpty() && leftOut.last().last == i && leftOut.last().reason == reason)
            leftOut.last().last = i + 1;
        else
            leftOut << LeftOut{i + 1, i + 1, reason};
    }
    return leftOut;
}

} // namespace

QByteArray manual_file_text()
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    // Writes XML version 1.0 and marks the document standalone.
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("Root"));
    for (const Manual_fire_scene &row : manual_fire_scene) {
        xml.writeEmptyElement(QStringLiteral("ID"));
        xml.writeAttribute(QStringLiteral("describe"), row.describe);
        xml.writeAttribute(QStringLiteral("key_time"), QString::number(row.key_time));
        // Addresses are padded to two hex digits and points are not; the reader parses both with
        // base 16.
        xml.writeAttribute(QStringLiteral("addr_start"), QStringLiteral("%1").arg(row.addr_start, 2, 16, QLatin1Char('0')));
        xml.writeAttribute(QStringLiteral("addr_end"), QStringLiteral("%1").arg(row.addr_end, 2, 16, QLatin1Char('0')));
        xml.writeAttribute(QStringLiteral("point_start"), QString::number(row.point_start, 16));
        xml.writeAttribute(QStringLiteral("point_end"), QString::number(row.point_end, 16));
        xml.writeAttribute(QStringLiteral("dir"), QString::number(row.dir));
        xml.writeAttribute(QStringLiteral("interval_time"), QString::number(row.interval_time));
        xml.writeAttribute(QStringLiteral("group_up"), row.group_up ? QStringLiteral("true") : QStringLiteral("false"));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return data;
}

ManualFireFile read_manual_fire_file(const QString &path)
{
    QByteArray data;
    QString why;
    // Missing returns all flags false: a scene never saved. Refused sets exists but not opened, so
    // the scene in memory stays as it was.
    switch (read_outside_file(path, OUTSIDE_DATA_MAX, &data, &why)) {
    case OutsideFile::Missing:
        return {};
    case OutsideFile::Refused: {
        LogLine().noquote() << "read_manual_file" << path << why << "return false";
        ManualFireFile read;
        read.exists = true;
        return read;
    }
    case OutsideFile::Read:
        break;
    }
    return manual_fire_file_of(path, data);
}

ManualFireFile manual_fire_file_of(const QString &path, const QByteArray &data)
{
    ManualFireFile read;
    read.exists = true;
    read.opened = true;
    QList<Manual_fire_scene> rows;
    bool xmlFailed = false;
    // The factory recovery empties a scene to a line feed: no rows, and nothing wrong.
    if (!data.trimmed().isEmpty()) {
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            // Every ID start element counts, at any depth, and other elements are ignored. Reading
            // ends at the end or at the first error, keeping the rows before it.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("ID"))
                rows << read_manual_row(xml.attributes());
        }
        xmlFailed = xml.hasError();
        if (xmlFailed)
            LogLine() << "read_manual_file" << path << xml.errorString();
    }
    // Rows read before damaged XML are still checked and kept.
    const QList<LeftOut> leftOut = keep_fireable_rows(rows, read.rows);
    if (!leftOut.isEmpty()) {
        const QStringList entries = left_out_entries(leftOut);
        LogLine().noquote() << path << left_out_text(entries);
        // The status line holds two lines: it names the first entry, the log all of them.
        read.refusals = left_out_text(entries.size() == 1 ? entries : QStringList{entries.first(), QStringLiteral("…")});
    }
    // opened but not whole: the rows before the damage still replace the scene.
    if (xmlFailed) {
        LogLine() << "read_manual_file" << "return false";
        return read;
    }
    LogLine() << "read_manual_file" << "return true";
    read.whole = true;
    return read;
}
