/*
 * Moves article data between Pyrodata_t records and the value table of the PyroDev form, and opens
 * the form's pages at a fixed size. It also carries workbook rows to and from the article list
 * through ExcelBase, pyro_Read_Xlsx and pyro_Xlsx_Rows. The formCells table drives both
 * show_Change and read_Form, so each field listed there is shown and read back at the same cell.
 */
#include "pyrobase.h"

#include "excelbase.h"
#include "pagesize.h"
#include "pyrodev.h"
#include "pyroxlsx.h"
#include "ui_pyrodev.h"

#include "model/messagepresenter.h"

#include <QDoubleSpinBox>

namespace {

/** Where each text field of an article stands in the form's value columns. */
struct FormCell {
    int row;
    int column;
    // A member pointer into Pyrodata_t, applied with ->* to read or write the field.
    QString Pyrodata_t::*field;
};

// Sixteen text fields in rows 0 to 7, columns 1 and 3. The seconds boxes sit in a row of their
// own.
const FormCell formCells[] = {
    {0, 1, &Pyrodata_t::art},      {0, 3, &Pyrodata_t::name},     {1, 1, &Pyrodata_t::supplier},
    {1, 3, &Pyrodata_t::height},   {2, 1, &Pyrodata_t::color},    {2, 3, &Pyrodata_t::type},
    {3, 1, &Pyrodata_t::cal},      {3, 3, &Pyrodata_t::fanshape}, {4, 1, &Pyrodata_t::f_class},
    {4, 3, &Pyrodata_t::weight},   {5, 1, &Pyrodata_t::safe},     {5, 3, &Pyrodata_t::Group},
    {6, 1, &Pyrodata_t::price1},   {6, 3, &Pyrodata_t::price2},   {7, 1, &Pyrodata_t::note1},
    {7, 3, &Pyrodata_t::note2},
};

/** Longest list of refused rows shown in one message. */
constexpr int shownRefusals = 20;

} // namespace

PyroBase::PyroBase(Ui_PyroDev *form, PyroDev *pyroDev)
    : QDialog(pyroDev)
    , ui(form)
    , pyro_Dev(pyroDev)
{
}

PyroBase::~PyroBase() = default;

void PyroBase::run_Window(int width, int height)
{
    // The size is fixed for the page that is current now, so the stacks must be switched before
    // this call.
    fix_Page_Size(pyro_Dev, QSize(width, height));
    // Window-modal: the main window takes no input while the form is open.
    pyro_Dev->open();
}

void PyroBase::show_Create()
{
    // Only the name cell is cleared; the other cells keep whatever they last held.
    ui->pyroSetWidget->item(0, 3)->setText(QString());
    ui->stackedWidget->setCurrentWidget(ui->page_3);
    ui->pyrostack->setCurrentWidget(ui->page);
    run_Window(700, 252);
}

void PyroBase::show_Change(const Pyrodata_t *article)
{
    if (!article)
        return;
    for (const FormCell &cell : formCells)
        ui->pyroSetWidget->item(cell.row, cell.column)->setText(article->*cell.field);
    // prefire and dura are held in milliseconds and shown in seconds: 1500 shows as 1.50.
    pyro_Dev->prefire_Box->setValue(article->prefire / 1000.0);
    pyro_Dev->dura_Box->setValue(article->dura / 1000.0);
    ui->stackedWidget->setCurrentWidget(ui->page_3);
    ui->pyrostack->setCurrentWidget(ui->page_2);
    run_Window(700, 252);
}

void PyroBase::show_Save(const QString &name)
{
    ui->stackedWidget->setCurrentWidget(ui->page_4);
    ui->xml_Pathline->setText(name);
    run_Window(300, 120);
}

bool PyroBase::read_Form(Pyrodata_t *article)
{
    if (ui->pyroSetWidget->item(0, 3)->text().isEmpty()) {
        MessagePresenter::critical(pyro_Dev, tr("Error"), tr("Name is empty"));
        return false;
    }
    for (const FormCell &cell : formCells)
        article->*cell.field = ui->pyroSetWidget->item(cell.row, cell.column)->text();
    article->name.replace('\n', ' ');
    // Seconds are turned back into rounded milliseconds: 1.25 becomes 1250.
    article->prefire = qRound(pyro_Dev->prefire_Box->value() * 1000);
    article->dura = qRound(pyro_Dev->dura_Box->value() * 1000);
    return true;
}

bool PyroBase::load_Pyro_Xlsx(const QString &path, QVector<Pyrodata_t *> &list)
{
    QWidget *window = pyro_Dev->parentWidget();
    QVariant rows;
    // Stays 1 if read_Xlsx does not set it.
    int firstRow = 1;
    if (!pyro_Dev->excel_Base->read_Xlsx(path, rows, &firstRow)) {
        MessagePresenter::warning(window, tr("warning"), tr("%1 is not a readable workbook.").arg(path));
        return false;
    }
    QStringList refused;
    if (!pyro_Read_Xlsx(rows, list, &refused, firstRow)) {
        // The message is chosen by row count alone. Fewer than two rows means a header at most, so
        // there are no articles; otherwise the header row is reported as lacking the column.
        const QString text = rows.toList().size() < 2
                                 ? tr("%1 holds no articles: the first sheet row must be the header.")
                                 : tr("%1 has no \"description\" column in its first row.");
        MessagePresenter::warning(window, tr("warning"), text.arg(path));
        return false;
    }
    if (!refused.isEmpty()) {
        // With 25 refused rows, 20 are listed and "and 5 more rows" follows. With 20 or fewer,
        // hidden is zero or less and nothing is added.
        const int hidden = refused.size() - shownRefusals;
        refused = refused.mid(0, shownRefusals);
        if (hidden > 0)
            refused.append(tr("and %1 more rows").arg(hidden));
        MessagePresenter::warning(window, tr("warning"),
                                  tr("These rows of %1 were not read:\n%2").arg(path, refused.join('\n')));
    }
    return true;
}

bool PyroBase::save_Pyro_Xlsx(const QString &path)
{
    QVariant rows;
    pyro_Xlsx_Rows(rows, pyro_Dev->pyro_List);
    // An empty sheet name writes into the workbook's current sheet, and showResult true lets
    // ExcelBase report the outcome.
    return pyro_Dev->excel_Base->write_Xlsx(path, rows, true, QString());
}

void PyroBase::fill_Pyro_Table(QTableWidget *table, int rows)
{
    // At most 256 rows, for modules 0 to 255, which module_Label names with two hex digits.
    rows = qBound(0, rows, 256);
    QStringList labels;
    for (int module = 0; module < rows; ++module)
        labels.append(PyroDev::module_Label(module));
    table->setRowCount(rows);
    table->setColumnCount(PyroDev::hex_Digits.size());
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            table->setItem(row, column, new QTableWidgetItem);
    table->setVerticalHeaderLabels(labels);
    table->setHorizontalHeaderLabels(PyroDev::hex_Digits);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}
