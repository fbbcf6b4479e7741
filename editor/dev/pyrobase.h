#pragma once

#include "model/records.h"

#include <QDialog>
#include <QVector>

class PyroDev;
class QTableWidget;
class Ui_PyroDev;

/** The pyro dialog's form pages and its workbook import and export. Never shown itself:
 *  its pages open in the PyroDev window. */
class PyroBase : public QDialog
{
    Q_OBJECT

public:
    /** form and pyroDev are not owned. */
    PyroBase(Ui_PyroDev *form, PyroDev *pyroDev);
    ~PyroBase() override;

    /** Article form for a new article: only the name is cleared. */
    void show_Create();
    /** Article form filled from article. */
    void show_Change(const Pyrodata_t *article);
    /** Export page with name proposed. */
    void show_Save(const QString &name);
    /** Copies the form into article; false, leaving it unchanged, when the name is empty. */
    bool read_Form(Pyrodata_t *article);

    /** Reads the workbook at path and appends its articles to list. Tells the designer when
     *  the file is no workbook, has no articles or "description" column, or rows were refused. */
    bool load_Pyro_Xlsx(const QString &path, QVector<Pyrodata_t *> &list);
    /** Exports the library to path and shows the outcome; true when the file was written. */
    bool save_Pyro_Xlsx(const QString &path);

    /** Prepares an address table: rows labelled with modules 0 to rows-1, columns "0" to "F"
     *  stretched, an empty item in every cell. */
    void fill_Pyro_Table(QTableWidget *table, int rows);

private:
    void run_Window(int width, int height);

    Ui_PyroDev *ui;
    PyroDev *pyro_Dev;
};
