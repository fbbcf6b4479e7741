/*
 * Moves sheet data between workbook files and nested QVariant lists of rows of cell values, and
 * writes failures to the error log. Reading takes a file's used range. Writing either replaces one
 * sheet of a file while keeping its other sheets, or builds a new book of several sheets. Either
 * way of writing can report its result in a message box on the top window.
 */
#include "excelbase.h"

#include "workbook.h"

#include "model/errorlog.h"
#include "model/messagepresenter.h"

#include <QFileInfo>

ExcelBase::ExcelBase(QWidget *parent)
    : QDialog(parent)
{
}

ExcelBase::~ExcelBase() = default;

bool ExcelBase::read_Xlsx(const QString &path, QVariant &rows, int *firstRow)
{
    // rows is left as an empty list on every failure.
    rows = QVariantList();
    Workbook book;
    if (!book.load(path)) {
        LOG_ERR(book.error());
        return false;
    }
    const CellRange range = book.usedRange();
    // The cap counts the extra column added to each row. The product is taken in 64 bits so a
    // large range cannot overflow int.
    if (qint64(range.rowCount()) * (range.columnCount() + 1) > max_Read_Cells) {
        LOG_ERR(QStringLiteral("%1: the used range of %2 x %3 cells is too large")
                    .arg(path).arg(range.rowCount()).arg(range.columnCount()));
        return false;
    }
    // firstRow gives the sheet row of the first list entry, so callers can map entries back to
    // sheet rows.
    if (firstRow)
        *firstRow = range.first_Row;

    QVariantList sheet;
    sheet.reserve(range.rowCount());
    for (int row = range.first_Row; row <= range.last_Row; ++row) {
        QVariantList cells;
        cells.reserve(range.columnCount() + 1);
        for (int column = range.first_Column; column <= range.last_Column; ++column) {
            const QVariant value = book.cellValue(row, column);
            // Empty cells become empty strings, and each row ends with one more empty string: a
            // used range of 2 rows by 3 columns gives two lists of 4 entries.
            cells.append(value.isValid() ? value : QVariant(QString()));
        }
        cells.append(QString());
        sheet.append(QVariant(cells));
    }
    rows = sheet;
    return true;
}

bool ExcelBase::write_Xlsx(const QString &path, const QVariant &rows, bool showResult, const QString &sheet)
{
    const bool saved = write_Sheet(path, rows, sheet);
    if (showResult)
        show_Result(saved, path);
    return saved;
}

bool ExcelBase::write_Sheet(const QString &path, const QVariant &rows, const QString &sheet)
{
    Workbook book;
    // A damaged file is never replaced: its other sheets could not be kept.
    if (QFileInfo::exists(path) && !book.load(path)) {
        LOG_ERR(book.error());
        return false;
    }
    // A named sheet is selected, or added if missing. Without a name the current sheet is used, or
    // Sheet1 is added when the book has none. Only that sheet is cleared.
    if (!sheet.isEmpty() && !book.selectSheet(sheet))
        book.addSheet(sheet);
    else if (book.currentSheet() < 0)
        book.addSheet(QStringLiteral("Sheet1"));
    book.clearSheet();
    return fill_Sheet(book, path, rows) && save(book, path);
}

bool ExcelBase::write_Xlsx_Book(const QString &path, const QVector<SheetRows> &sheets, bool showResult)
{
    const bool saved = write_Book(path, sheets);
    if (showResult)
        show_Result(saved, path);
    return saved;
}

bool ExcelBase::write_Book(const QString &path, const QVector<SheetRows> &sheets)
{
    // A new book is built, so any file already at path is replaced, and nothing is saved if any
    // sheet fails to fit.
    Workbook book;
    for (const SheetRows &sheet : sheets) {
        book.addSheet(sheet.name);
        if (!fill_Sheet(book, path, sheet.rows))
            return false;
    }
    if (!sheets.isEmpty())
        book.selectSheet(sheets.first().name);
    return save(book, path);
}

bool ExcelBase::fill_Sheet(Workbook &book, const QString &path, const QVariant &rows)
{
    const QVariantList lines = rows.toList();
    // Each row's size is checked before its cells are written, and cells go to 1-based positions.
    // On a failure the callers return false without saving the book.
    bool fits = lines.size() <= Workbook::max_Rows;
    for (int i = 0; fits && i < lines.size(); ++i) {
        const QVariantList cells = lines.at(i).toList();
        fits = cells.size() <= Workbook::max_Columns;
        for (int j = 0; fits && j < cells.size(); ++j)
            book.write(i + 1, j + 1, cells.at(j));
    }
    if (!fits)
        LOG_ERR(QStringLiteral("%1: more rows or columns than a sheet holds").arg(path));
    return fits;
}

bool ExcelBase::save(Workbook &book, const QString &path)
{
    if (!book.save(path)) {
        LOG_ERR(book.error());
        return false;
    }
    return true;
}

void ExcelBase::show_Result(bool saved, const QString &path)
{
    // Messages are placed on the topmost parent instead of the dialog.
    QWidget *mainWindow = parentWidget();
    while (mainWindow && mainWindow->parentWidget())
        mainWindow = mainWindow->parentWidget();
    if (saved)
        MessagePresenter::information(mainWindow, tr("success"), tr("Success,save in") + QLatin1Char(' ') + path);
    else
        MessagePresenter::critical(mainWindow, tr("error"), tr("Fail,File storage failed"));
}
