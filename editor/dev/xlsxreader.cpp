/*
 * Reads an .xlsx package, a zip of XML parts, into a Workbook by following its relationships. read
 * finds the workbook part from the package relations, then reads that part's relations for the
 * worksheet targets and the shared strings part. Shared strings are loaded first because sheet
 * cells refer to them by index. Then the workbook part lists the sheets and each one is read, with
 * book.current set to it beforehand, since Workbook::write fills the current sheet. One cell
 * counter spans the shared strings and all sheets, and any failure ends the read with a message.
 */
#include "xlsxreader.h"

#include "workbook.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Relationship types are matched by their ending, so the namespace before it does not matter.
const QString officeDocumentType = QStringLiteral("/officeDocument");
const QString sharedStringsType = QStringLiteral("/sharedStrings");
const QString worksheetType = QStringLiteral("/worksheet");

QString relationsOf(const QString &part)
{
    const int slash = part.lastIndexOf('/');
    // For example, xl/workbook.xml gives xl/_rels/workbook.xml.rels, and the empty part of the
    // package root gives _rels/.rels.
    return part.left(slash + 1) + "_rels/" + part.mid(slash + 1) + ".rels";
}

/** A relation target as an entry name of the package. */
QString resolveTarget(const QString &part, const QString &target)
{
    if (target.startsWith('/'))
        return target.mid(1);
    // A relative target is resolved against the part's folder, so worksheets/sheet1.xml from
    // xl/workbook.xml becomes xl/worksheets/sheet1.xml. cleanPath folds any .. steps.
    return QDir::cleanPath(part.left(part.lastIndexOf('/') + 1) + target);
}

QString attributeByLocalName(const QXmlStreamReader &xml, const QString &name)
{
    // Only the local name is compared, so a prefixed attribute such as r:id is found under id.
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        if (attribute.name() == name)
            return attribute.value().toString();
    return QString();
}

/** Text stored with the _xHHHH_ escapes of the format decoded. */
QString decodeEscapes(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString result;
    int from = 0;
    QRegularExpressionMatchIterator it = escape.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += text.midRef(from, match.capturedStart() - from);
        // Each four-digit hex code becomes one UTF-16 unit, so _x0041_ turns into A. Text between
        // matches is copied unchanged.
        result += QChar(match.captured(1).toUShort(nullptr, 16));
        from = match.capturedEnd();
    }
    return result + text.midRef(from);
}

/** The text of a string item (<si> or <is>, already entered): its <t> runs, without the
 *  phonetic hints (<rPh>). Leaves the reader on the item's end. */
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    // depth counts open elements, starting at 1 for the item itself, and the loop ends when the
    // item's end tag brings it to 0. phonetic counts open rPh elements, and runs inside them are
    // dropped.
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("t")) {
                const QString run = xml.readElementText(QXmlStreamReader::SkipChildElements);
                if (phonetic == 0)
                    text += run;
                // readElementText has consumed the t end tag, so depth is left alone. For example,
                // <r><t>a</t></r><rPh><t>x</t></rPh> gives a.
                continue;
            }
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
        }
    }
    return decodeEscapes(text);
}

/** Column and row of a reference such as "AB12"; false when it is none. */
bool parseReference(const QStringRef &reference, int &row, int &column)
{
    int i = 0;
    column = 0;
    // Letters are read as a base-26 number starting from 1, so AB is 1*26+2 = 28. The loop stops
    // once the column passes max_Columns, so a long run of letters cannot overflow. The leftover
    // letters then fail the row conversion.
    while (i < reference.size() && reference.at(i).isLetter() && column <= Workbook::max_Columns)
        column = column * 26 + (reference.at(i++).toUpper().unicode() - 'A' + 1);
    bool ok = false;
    row = reference.mid(i).toInt(&ok);
    return i > 0 && ok && row >= 1 && row <= Workbook::max_Rows && column >= 1
           && column <= Workbook::max_Columns;
}

} // namespace

bool XlsxReader::read(const QString &path, Workbook &book, QString &error)
{
    if (!zip.open(path)) {
        error = QStringLiteral("cannot open %1 as a zip package").arg(path);
        return false;
    }
    // Cleared so nothing from an earlier read carries over.
    shared_Strings.clear();
    cells = 0;

    QHash<QString, QString> rootTargets;
    QString unused;
    if (!readRelations(QStringLiteral(""), rootTargets, unused)) {
        error = QStringLiteral("no package relations");
        return false;
    }
    // Without an officeDocument relation, xl/workbook.xml is assumed.
    const QString workbookPart = rootTargets.value(officeDocumentType, QStringLiteral("xl/workbook.xml"));

    QHash<QString, QString> sheetTargets;
    QString sharedStringsPart;
    if (!readRelations(workbookPart, sheetTargets, sharedStringsPart)) {
        error = QStringLiteral("no workbook relations");
        return false;
    }
    // Without a shared strings part, sheets still load, but any cell of type s fails as a missing
    // shared string.
    if (!sharedStringsPart.isEmpty() && zip.contains(sharedStringsPart)
        && !readSharedStrings(sharedStringsPart, error))
        return false;

    QStringList sheetParts;
    int activeTab = 0;
    if (!readWorkbook(workbookPart, book, sheetParts, activeTab, sheetTargets, error))
        return false;
    for (int i = 0; i < sheetParts.size(); ++i) {
        book.current = i;
        if (!readSheet(sheetParts.at(i), book, error))
            return false;
    }
    // The active tab becomes current, bounded to the sheets kept: activeTab 5 with three sheets
    // gives 2.
    book.current = book.sheets.isEmpty() ? -1 : qBound(0, activeTab, book.sheets.size() - 1);
    return true;
}

std::unique_ptr<ZipEntryDevice> XlsxReader::openPart(const QString &entry, QString &error)
{
    std::unique_ptr<ZipEntryDevice> device = zip.entry(entry);
    if (!device)
        error = QStringLiteral("part %1 is missing or damaged").arg(entry);
    return device;
}

bool XlsxReader::readWhole(const QString &entry, const QXmlStreamReader &xml, const ZipEntryDevice &device,
                           QString &error)
{
    if (device.failed())
        error = QStringLiteral("%1: %2").arg(entry, device.errorString());
    else if (xml.hasError())
        error = QStringLiteral("%1: %2").arg(entry, xml.errorString());
    // A device failure is reported before the parser's error. An empty error means the part was
    // read whole.
    return error.isEmpty();
}

bool XlsxReader::countCell(const QString &entry, QString &error)
{
    // cells is shared by the shared strings and every sheet, so max_Cells bounds the whole
    // workbook.
    if (++cells <= max_Cells)
        return true;
    error = QStringLiteral("%1: the workbook holds more than %2 cells").arg(entry).arg(max_Cells);
    return false;
}

bool XlsxReader::readRelations(const QString &part, QHash<QString, QString> &targets, QString &sharedStrings)
{
    QString error;
    const std::unique_ptr<ZipEntryDevice> device = openPart(relationsOf(part), error);
    if (!device)
        return false;
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString type = attributes.value(QStringLiteral("Type")).toString();
        const QString target = resolveTarget(part, attributes.value(QStringLiteral("Target")).toString());
        // Only the workbook, shared strings and worksheet relations are kept. Worksheets are keyed
        // by their relation Id, which the workbook's sheet elements refer to.
        if (type.endsWith(officeDocumentType))
            targets.insert(officeDocumentType, target);
        else if (type.endsWith(sharedStringsType))
            sharedStrings = target;
        else if (type.endsWith(worksheetType))
            targets.insert(attributes.value(QStringLiteral("Id")).toString(), target);
    }
    return readWhole(relationsOf(part), xml, *device, error);
}

bool XlsxReader::readWorkbook(const QString &entry, Workbook &book, QStringList &sheetParts, int &activeTab,
                              const QHash<QString, QString> &sheetTargets, QString &error)
{
    const std::unique_ptr<ZipEntryDevice> device = openPart(entry, error);
    if (!device)
        return false;
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("workbookView")) {
            activeTab = xml.attributes().value(QStringLiteral("activeTab")).toInt();
        } else if (xml.name() == QLatin1String("sheet")) {
            // Chart sheets and other non-worksheets have no cells to keep.
            const QString part = sheetTargets.value(attributeByLocalName(xml, QStringLiteral("id")));
            if (part.isEmpty())
                continue;
            // book.sheets and sheetParts grow together, so part i belongs to sheet i. This holds
            // because load clears the sheets before reading.
            Workbook::Sheet sheet;
            sheet.name = xml.attributes().value(QStringLiteral("name")).toString();
            book.sheets.append(sheet);
            sheetParts.append(part);
        }
    }
    return readWhole(entry, xml, *device, error);
}

bool XlsxReader::readSharedStrings(const QString &entry, QString &error)
{
    const std::unique_ptr<ZipEntryDevice> device = openPart(entry, error);
    if (!device)
        return false;
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
            if (!countCell(entry, error))
                return false;
            shared_Strings.append(readStringItem(xml));
        }
    }
    return readWhole(entry, xml, *device, error);
}

bool XlsxReader::readSheet(const QString &entry, Workbook &book, QString &error)
{
    const std::unique_ptr<ZipEntryDevice> device = openPart(entry, error);
    if (!device)
        return false;
    QXmlStreamReader xml(device.get());
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            const int given = xml.attributes().value(QStringLiteral("r")).toInt();
            // A row without r follows the previous row. The column restarts at 0, so the first
            // cell without r lands in column 1.
            row = given > 0 ? given : row + 1;
            column = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        if (!countCell(entry, error))
            return false;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString type = attributes.value(QStringLiteral("t")).toString();
        // A reference sets both row and column, and a cell without one takes the next column. For
        // example, <row r="3"><c r="B3"/><c/> puts the cells at B3 and C3.
        if (attributes.hasAttribute(QStringLiteral("r"))) {
            if (!parseReference(attributes.value(QStringLiteral("r")), row, column)) {
                error = QStringLiteral("%1: bad cell reference %2")
                            .arg(entry, attributes.value(QStringLiteral("r")).toString());
                return false;
            }
        } else {
            ++column;
        }
        // This also catches a cell before any row element (row 0) and counted rows or columns past
        // the sheet's bounds.
        if (row < 1 || row > Workbook::max_Rows || column > Workbook::max_Columns) {
            error = QStringLiteral("%1: cell outside the sheet").arg(entry);
            return false;
        }

        QString raw;
        QVariant value;
        // Reads the cell's children up to its end tag: v holds the stored value and is holds an
        // inline string. Others, such as a formula, are skipped, so only the last result is kept.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v"))
                raw = xml.readElementText();
            else if (xml.name() == QLatin1String("is"))
                value = readStringItem(xml);
            else
                xml.skipCurrentElement();
        }
        // s indexes the shared strings, b is true only for 1, str and e keep their text, and
        // inlineStr uses the is text. Any other type, a plain number included, becomes a double
        // when raw parses as one and stays text otherwise.
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = raw.toInt(&ok);
            if (!ok || index < 0 || index >= shared_Strings.size()) {
                error = QStringLiteral("%1: shared string %2 does not exist").arg(entry, raw);
                return false;
            }
            value = shared_Strings.at(index);
        } else if (type == QLatin1String("b")) {
            value = raw.trimmed() == QLatin1String("1");
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            value = decodeEscapes(raw);
        } else if (type != QLatin1String("inlineStr") && !raw.isEmpty()) {
            bool ok = false;
            const double number = raw.toDouble(&ok);
            value = ok ? QVariant(number) : QVariant(raw);
        }
        // A cell without a value is not stored, and Workbook::write also drops empty text.
        if (value.isValid())
            book.write(row, column, value);
    }
    return readWhole(entry, xml, *device, error);
}
