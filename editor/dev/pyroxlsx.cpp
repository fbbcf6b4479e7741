/*
 * Converts between a workbook's rows, handed over as a QVariant list of row lists, and the pyro
 * article library. Reading takes the first row as titles, finds each field's column by a wildcard
 * pattern, and appends one new article per row that has a description; writing emits
 * pyro_Xlsx_Titles and then one row per article after position 0. The pyroColumns table drives
 * both directions, so the column order and the field mapping live in one place. Times are held in
 * ms and appear as seconds in the sheet, and names lose line feeds and commas on both paths.
 */
#include "pyroxlsx.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <memory>

namespace {

/** One workbook column, in the order of the titles: the pattern that finds it and the
 *  article field it holds (a text field, or a time in ms shown as seconds). */
struct PyroColumn {
    const char *pattern;
    QString Pyrodata_t::*text;
    // Each entry sets exactly one of text and ms.
    int Pyrodata_t::*ms;
};

// Must stay in the order of pyro_Xlsx_Titles, since the writer emits cells in this order under
// those titles; e.g. "prefire *" matches "prefire in frame".
const PyroColumn pyroColumns[] = {
    {"artnr", &Pyrodata_t::art, nullptr},
    {"description", &Pyrodata_t::name, nullptr},
    {"supplier", &Pyrodata_t::supplier, nullptr},
    {"price 1", &Pyrodata_t::price1, nullptr},
    {"price 2", &Pyrodata_t::price2, nullptr},
    {"prefire *", nullptr, &Pyrodata_t::prefire},
    {"duration *", nullptr, &Pyrodata_t::dura},
    {"Height *", &Pyrodata_t::height, nullptr},
    {"Color", &Pyrodata_t::color, nullptr},
    {"Type", &Pyrodata_t::type, nullptr},
    {"Calibre *", &Pyrodata_t::cal, nullptr},
    {"Fanshape", &Pyrodata_t::fanshape, nullptr},
    {"Classification", &Pyrodata_t::f_class, nullptr},
    {"Weight *", &Pyrodata_t::weight, nullptr},
    {"Safety *", &Pyrodata_t::safe, nullptr},
    {"Group", &Pyrodata_t::Group, nullptr},
    {"Note 1", &Pyrodata_t::note1, nullptr},
    {"Note 2", &Pyrodata_t::note2, nullptr},
};
// This entry's column is found by the exact title "description", not by its pattern.
constexpr int descriptionColumn = 1;

/** A whole-title, case-insensitive match where "*" stands for any run and "?" for one character. */
QRegularExpression wildcard(const QString &pattern)
{
    // Every other character is escaped, so "." or "(" in a pattern is literal; anchoring makes
    // "Group" refuse "Group 2", and the case option lets it match "group".
    QString expression;
    for (const QChar c : pattern) {
        if (c == '*')
            expression += QLatin1String(".*");
        else if (c == '?')
            expression += '.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

/** A cell as text; numbers in plain decimal form (no exponent). */
QString cellText(const QVariant &cell)
{
    // With 'f' and shortest precision, 1500.0 gives "1500" and 0.00001 gives "0.00001".
    if (cell.userType() == QMetaType::Double)
        return QString::number(cell.toDouble(), 'f', QLocale::FloatingPointShortest);
    return cell.toString();
}

/** A seconds cell as ms rounded to the nearest ms; text that is no number counts 0.
 *  False for negative, infinite or too large values. */
bool cellMs(const QVariant &cell, int &ms)
{
    double seconds = 0;
    if (cell.userType() == QMetaType::QString) {
        bool ok = false;
        seconds = cell.toString().toDouble(&ok);
        if (!ok)
            seconds = 0;
    } else {
        seconds = cell.toDouble();
    }
    // Rounds to the nearest ms, e.g. 0.0015 s gives 2; NaN or infinite input fails the isfinite
    // test, and any negative input is refused, however small.
    const double rounded = std::round(seconds * 1000);
    if (!std::isfinite(rounded) || seconds < 0 || rounded > std::numeric_limits<int>::max())
        return false;
    ms = int(rounded);
    return true;
}

QString tr(const char *text)
{
    // Uses the "PyroBase" context, so these texts share that class's translations.
    return QCoreApplication::translate("PyroBase", text);
}

/** A name as the workbook keeps it: line feeds become blanks, then commas become dots. */
QString pyro_Clean_Name(const QString &name)
{
    QString clean = name;
    return clean.replace('\n', ' ').replace(',', '.');
}

/** ms as seconds with exactly two decimals ("1.50" for 1500), rounded half away from zero. */
QString pyro_Seconds_Text(int ms)
{
    // Rounds the magnitude half up to centiseconds: 1505 gives "1.51" and -1505 gives "-1.51",
    // while -4 rounds to 0 and shows "0.00" without a minus.
    const qint64 centis = qAbs(qint64(ms)) / 10 + (qAbs(qint64(ms)) % 10 >= 5 ? 1 : 0);
    return QStringLiteral("%1%2.%3")
        .arg(ms < 0 && centis > 0 ? QStringLiteral("-") : QString())
        .arg(centis / 100)
        .arg(centis % 100, 2, 10, QChar('0'));
}

} // namespace

const QStringList pyro_Xlsx_Titles = QStringLiteral(
    "artnr,description,supplier,price 1,price 2,prefire in frame,duration in SEC,Height mtr,Color,Type,"
    "Calibre mm,Fanshape,Classification,Weight in gram,Safety distance in mtr,Group,Note 1,Note 2").split(',');

bool pyro_Read_Xlsx(const QVariant &rows, QVector<Pyrodata_t *> &list, QStringList *refused, int firstRow)
{
    const QVariantList lines = rows.toList();
    // A sheet with no data row adds nothing and reports false.
    if (lines.size() < 2)
        return false;
    QStringList header;
    for (const QVariant &cell : lines.first().toList())
        header.append(cellText(cell));
    // An exact, case-sensitive match; without that title the sheet is refused.
    const int description = header.indexOf(QStringLiteral("description"));
    if (description < 0)
        return false;

    // Columns without a matching title read the empty cell each row ends with.
    constexpr int columnCount = int(sizeof pyroColumns / sizeof pyroColumns[0]);
    int positions[columnCount];
    for (int i = 0; i < columnCount; ++i) {
        if (i == descriptionColumn) {
            positions[i] = description;
            continue;
        }
        const QRegularExpression title = wildcard(QLatin1String(pyroColumns[i].pattern));
        positions[i] = header.size() - 1;
        // The first matching title from the left wins.
        for (int h = 0; h < header.size(); ++h) {
            if (title.match(header.at(h)).hasMatch()) {
                positions[i] = h;
                break;
            }
        }
    }

    for (int r = 1; r < lines.size(); ++r) {
        const QVariantList cells = lines.at(r).toList();
        // A cell past the row's end reads as an empty string, so short rows give empty fields.
        const auto cell = [&cells](int position) { return cells.value(position, QString()); };
        // Rows without a description are skipped without any report.
        if (cellText(cell(description)).isEmpty())
            continue;

        // Freed automatically when the row is refused; release hands ownership to the list.
        auto article = std::make_unique<Pyrodata_t>();
        QString problem;
        for (int i = 0; i < columnCount; ++i) {
            const PyroColumn &column = pyroColumns[i];
            if (column.text) {
                (*article).*column.text = cellText(cell(positions[i]));
            } else if (!cellMs(cell(positions[i]), (*article).*column.ms)) {
                // The first bad time stops the row, e.g. "prefire in frame -1 is negative or too
                // large".
                problem = tr("%1 %2 is negative or too large").arg(header.value(positions[i]),
                                                                   cellText(cell(positions[i])));
                break;
            }
        }
        if (!problem.isEmpty()) {
            if (refused)
                refused->append(tr("Row %1 (%2): %3").arg(firstRow + r).arg(cellText(cell(description)), problem));
            continue;
        }
        article->name = pyro_Clean_Name(article->name);
        list.append(article.release());
    }
    return true;
}

bool pyro_Xlsx_Rows(QVariant &rows, QVector<Pyrodata_t *> &list)
{
    QVariantList lines;
    lines.reserve(list.size());
    QVariantList titles;
    for (const QString &title : pyro_Xlsx_Titles)
        titles.append(title);
    lines.append(QVariant(titles));

    // Position 0 is left out of the sheet.
    for (int i = 1; i < list.size(); ++i) {
        Pyrodata_t *article = list.at(i);
        // Cleaned in place, so the library keeps the name the sheet holds.
        article->name = pyro_Clean_Name(article->name);
        QVariantList cells;
        cells.reserve(pyro_Xlsx_Titles.size());
        for (const PyroColumn &column : pyroColumns)
            cells.append(column.text ? (*article).*column.text : pyro_Seconds_Text((*article).*column.ms));
        lines.append(QVariant(cells));
    }
    rows = lines;
    return true;
}
