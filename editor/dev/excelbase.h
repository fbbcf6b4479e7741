#pragma once

#include <QDialog>
#include <QVariant>
#include <QVector>

class Workbook;

/** The rows of one named sheet (a QVariantList of QVariantLists). */
struct SheetRows {
    QString name;
    QVariant rows;
};

/** The editor's one workbook object: reads a sheet into rows of cell values and writes
 *  rows into a named sheet of a workbook. Never shown. */
class ExcelBase : public QDialog
{
    Q_OBJECT

public:
    /** Largest used range read into rows (rows x columns). */
    static constexpr qint64 max_Read_Cells = 4 * 1024 * 1024;

    explicit ExcelBase(QWidget *parent = nullptr);
    ~ExcelBase() override;

    /** Fills rows (a QVariantList of QVariantLists) from the used range of the workbook's
     *  current sheet: one value per column (text, number, or empty text where a cell has
     *  none) and one extra empty text at the end of every row. A readable workbook without
     *  cells gives no rows. False, with no rows, when the file is missing or no readable
     *  workbook. firstRow, when given, receives the sheet row of the first row. */
    bool read_Xlsx(const QString &path, QVariant &rows, int *firstRow = nullptr);

    /** Writes rows (a QVariantList of QVariantLists) from cell A1 on into the sheet called
     *  sheet (added when missing; the current sheet when sheet is empty), replacing what
     *  that sheet held; the workbook's other sheets are kept. Text is written as text,
     *  numbers as numbers. With showResult the outcome is shown in a message box. */
    bool write_Xlsx(const QString &path, const QVariant &rows, bool showResult, const QString &sheet);

    /** Writes a new workbook of sheets, in their order, the first one current, replacing path in
     *  one step: a failed write leaves the earlier file as it was. With showResult the outcome is
     *  shown in a message box. */
    bool write_Xlsx_Book(const QString &path, const QVector<SheetRows> &sheets, bool showResult);

private:
    bool write_Sheet(const QString &path, const QVariant &rows, const QString &sheet);
    bool write_Book(const QString &path, const QVector<SheetRows> &sheets);
    /** Fills the workbook's current sheet from A1 on; false when rows do not fit a sheet. */
    static bool fill_Sheet(Workbook &book, const QString &path, const QVariant &rows);
    static bool save(Workbook &book, const QString &path);
    void show_Result(bool saved, const QString &path);
};
