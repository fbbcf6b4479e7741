/*
 * Holds an .xlsx workbook as sparse cell maps and moves it to and from disk. Each sheet maps row
 * to column to value, both counted from 1, and keeps only non-empty cells. current picks the sheet
 * that the cell operations act on. load lets XlsxReader, a friend, fill sheets directly. save
 * writes all sheets through libxlsxwriter into a temporary file and then copies that file to the
 * target through SaveFile.
 */
#include "workbook.h"

#include "xlsxreader.h"
#include "savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace {

/** Writes one value into a libxlsxwriter sheet (row and column from 0). */
lxw_error writeCell(lxw_worksheet *sheet, int row, int column, const QVariant &value)
{
    // Every numeric type is written as a double number cell, and anything else, QString included,
    // as UTF-8 text.
    switch (value.userType()) {
    case QMetaType::Bool:
        return worksheet_write_boolean(sheet, lxw_row_t(row), lxw_col_t(column), value.toBool(), nullptr);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value.toDouble(), nullptr);
    default:
        return worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                      value.toString().toUtf8().constData(), nullptr);
    }
}

} // namespace

bool Workbook::fail(const QString &text)
{
    error_Text = text;
    return false;
}

bool Workbook::load(const QString &path)
{
    sheets.clear();
    current = -1;
    error_Text.clear();
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("%1 does not exist").arg(path));
    XlsxReader reader;
    QString error;
    if (!reader.read(path, *this, error)) {
        // The reader may have appended sheets before it failed, so the state is reset again and a
        // failed load leaves no sheets.
        sheets.clear();
        current = -1;
        return fail(error);
    }
    return true;
}

bool Workbook::save(const QString &path)
{
    error_Text.clear();
    // An empty workbook gets Sheet1, which addSheet also makes current.
    if (sheets.isEmpty())
        addSheet(QStringLiteral("Sheet1"));

    // libxlsxwriter writes by file name; the finished file is then put in place whole.
    QTemporaryFile scratch;
    // The temporary file is opened only to reserve a unique name, then closed so libxlsxwriter can
    // write by name. The QTemporaryFile object still removes the file when save returns.
    if (!scratch.open())
        return fail(QStringLiteral("no temporary file: %1").arg(scratch.errorString()));
    const QByteArray scratchName = QFile::encodeName(scratch.fileName());
    scratch.close();

    lxw_workbook *book = workbook_new(scratchName.constData());
    if (!book)
        return fail(QStringLiteral("cannot start a workbook"));
    lxw_error result = LXW_NO_ERROR;
    for (int i = 0; i < sheets.size() && result == LXW_NO_ERROR; ++i) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, sheets.at(i).name.toUtf8().constData());
        if (!sheet) {
            result = LXW_ERROR_SHEETNAME_ALREADY_USED;
            error_Text = QStringLiteral("sheet name %1 is not allowed").arg(sheets.at(i).name);
            break;
        }
        if (i == current)
            worksheet_activate(sheet);
        const auto &rows = sheets.at(i).rows;
        for (auto row = rows.cbegin(); row != rows.cend() && result == LXW_NO_ERROR; ++row)
            for (auto cell = row->cbegin(); cell != row->cend() && result == LXW_NO_ERROR; ++cell)
                result = writeCell(sheet, row.key() - 1, cell.key() - 1, cell.value());
    }
    // The book is closed even after an error. Its own error counts only when nothing failed
    // before.
    const lxw_error closed = workbook_close(book);
    if (result == LXW_NO_ERROR)
        result = closed;
    if (result != LXW_NO_ERROR)
        return fail(error_Text.isEmpty() ? QString::fromUtf8(lxw_strerror(result)) : error_Text);

    QFile written(scratch.fileName());
    SaveFile target(path);
    // A short write counts as failure, and commit is reached only after the whole scratch file was
    // written.
    if (!written.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)
        || target.write(written.readAll()) != written.size() || !target.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, target.errorString()));
    return true;
}

bool Workbook::selectSheet(const QString &name)
{
    for (int i = 0; i < sheets.size(); ++i) {
        if (sheets.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            current = i;
            return true;
        }
    }
    return false;
}

void Workbook::addSheet(const QString &name)
{
    Sheet sheet;
    sheet.name = name;
    sheets.append(sheet);
    current = sheets.size() - 1;
}

CellRange Workbook::usedRange() const
{
    CellRange range;
    if (current < 0 || sheets.at(current).rows.isEmpty())
        return range;
    const auto &rows = sheets.at(current).rows;
    range.first_Row = rows.firstKey();
    range.last_Row = rows.lastKey();
    // The column bounds start inverted and narrow over every row. No stored row is empty, since
    // write drops such rows. For example, rows 2 {3, 5} and 4 {1} give rows 2..4 and columns 1..5.
    range.first_Column = max_Columns;
    range.last_Column = 1;
    for (const auto &row : rows) {
        range.first_Column = qMin(range.first_Column, row.firstKey());
        range.last_Column = qMax(range.last_Column, row.lastKey());
    }
    return range;
}

QVariant Workbook::cellValue(int row, int column) const
{
    if (current < 0)
        return QVariant();
    return sheets.at(current).rows.value(row).value(column);
}

void Workbook::write(int row, int column, const QVariant &value)
{
    // Cells outside 1..max_Rows by 1..max_Columns are ignored without notice.
    if (current < 0 || row < 1 || row > max_Rows || column < 1 || column > max_Columns)
        return;
    auto &rows = sheets[current].rows;
    if (!value.isValid() || (value.userType() == QMetaType::QString && value.toString().isEmpty())) {
        auto found = rows.find(row);
        if (found != rows.end()) {
            found->remove(column);
            // A row left without cells is removed, so usedRange never meets an empty row.
            if (found->isEmpty())
                rows.erase(found);
        }
        return;
    }
    rows[row].insert(column, value);
}

void Workbook::clearSheet()
{
    if (current >= 0)
        sheets[current].rows.clear();
}
