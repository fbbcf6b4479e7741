#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

/** The used cells of a sheet, rows and columns counted from 1; empty when no cell holds a value. */
struct CellRange {
    int first_Row = 0;
    int first_Column = 0;
    int last_Row = -1;
    int last_Column = -1;

    bool isEmpty() const { return last_Row < first_Row || last_Column < first_Column; }
    int rowCount() const { return isEmpty() ? 0 : last_Row - first_Row + 1; }
    int columnCount() const { return isEmpty() ? 0 : last_Column - first_Column + 1; }
};

/** An .xlsx workbook held as cell values: text (QString), numbers (double) and booleans.
 *  Loading reads every worksheet; saving writes them all back (values only: formats,
 *  formulas other than their last results, charts and pictures are not kept). */
class Workbook
{
public:
    static constexpr int max_Rows = 1048576;
    static constexpr int max_Columns = 16384;

    /** Reads the workbook at path; false, with error(), when it is missing or no readable workbook. */
    bool load(const QString &path);
    /** Writes the workbook to path in one step (an earlier file is replaced only by a whole new one). */
    bool save(const QString &path);
    QString error() const { return error_Text; }

    /** Index of the current sheet, -1 while the workbook has none. */
    int currentSheet() const { return current; }
    /** Makes the sheet called name current (names compare without case, as in spreadsheets). */
    bool selectSheet(const QString &name);
    /** Adds an empty sheet and makes it current. */
    void addSheet(const QString &name);

    // The operations below act on the current sheet; they do nothing while there is none.
    CellRange usedRange() const;
    /** The cell's value; an invalid QVariant for a cell that holds none. */
    QVariant cellValue(int row, int column) const;
    /** Sets a cell (row and column from 1, within the sheet's bounds); an invalid or
     *  empty-text value removes it. */
    void write(int row, int column, const QVariant &value);
    void clearSheet();

private:
    struct Sheet {
        QString name;
        QMap<int, QMap<int, QVariant>> rows;
    };

    bool fail(const QString &text);

    QVector<Sheet> sheets;
    int current = -1;
    QString error_Text;

    friend class XlsxReader;
};
