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
    rows = QVariantList();
    error_Text.clear();
    Workbook book;
    if (!book.load(path)) {
        error_Text = book.error();
        LOG_ERR(error_Text);
        return false;
    }
    const CellRange range = book.usedRange();
    if (qint64(range.rowCount()) * (range.columnCount() + 1) > max_Read_Cells) {
        error_Text = QStringLiteral("%1: the used range of %2 x %3 cells is too large")
                         .arg(path).arg(range.rowCount()).arg(range.columnCount());
        LOG_ERR(error_Text);
        return false;
    }
    if (firstRow)
        *firstRow = range.first_Row;

    QVariantList sheet;
    sheet.reserve(range.rowCount());
    for (int row = range.first_Row; row <= range.last_Row; ++row) {
        QVariantList cells;
        cells.reserve(range.columnCount() + 1);
        for (int column = range.first_Column; column <= range.last_Column; ++column) {
            const QVariant value = book.cellValue(row, column);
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
    error_Text.clear();
    Workbook book;
    // A damaged file is never replaced: its other sheets could not be kept.
    bool ready = !QFileInfo::exists(path) || book.load(path);
    if (ready) {
        if (!sheet.isEmpty() && !book.selectSheet(sheet))
            book.addSheet(sheet);
        else if (book.currentSheet() < 0)
            book.addSheet(QStringLiteral("Sheet1"));
        book.clearSheet();

        const QVariantList lines = rows.toList();
        ready = lines.size() <= Workbook::max_Rows;
        for (int i = 0; ready && i < lines.size(); ++i) {
            const QVariantList cells = lines.at(i).toList();
            ready = cells.size() <= Workbook::max_Columns;
            for (int j = 0; ready && j < cells.size(); ++j)
                book.write(i + 1, j + 1, cells.at(j));
        }
        if (!ready)
            error_Text = QStringLiteral("%1: more rows or columns than a sheet holds").arg(path);
        else if (!book.save(path))
            ready = false;
    }
    if (!ready) {
        if (error_Text.isEmpty())
            error_Text = book.error();
        LOG_ERR(error_Text);
    }
    if (showResult)
        show_Result(ready, path);
    return ready;
}

void ExcelBase::show_Result(bool saved, const QString &path)
{
    QWidget *mainWindow = parentWidget();
    while (mainWindow && mainWindow->parentWidget())
        mainWindow = mainWindow->parentWidget();
    if (saved)
        MessagePresenter::information(mainWindow, QStringLiteral("success"), tr("Success,save in") + path);
    else
        MessagePresenter::critical(mainWindow, QStringLiteral("error"), tr("Fail,File storage failed"));
}
