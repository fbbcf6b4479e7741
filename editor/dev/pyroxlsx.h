#pragma once
// The pyro article workbook: a header row whose titles name the columns, one article a row,
// prefire and duration in seconds.

#include "model/records.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

/** The 18 column titles the export writes. */
extern const QStringList pyro_Xlsx_Titles;

/** Turns sheet rows (as ExcelBase::read_Xlsx gives them) into articles appended to list,
 *  which owns them. False, adding nothing, when there are fewer than two rows or no
 *  "description" title. Rows with a negative or unusable prefire or duration are skipped;
 *  each is described in refused, naming its sheet row (firstRow is the sheet row of the
 *  header). */
bool pyro_Read_Xlsx(const QVariant &rows, QVector<Pyrodata_t *> &list, QStringList *refused = nullptr,
                    int firstRow = 1);

/** The export rows of list: the titles, then every article but the default one at
 *  position 0, all as text. Names are cleaned in the list too. Always true. */
bool pyro_Xlsx_Rows(QVariant &rows, QVector<Pyrodata_t *> &list);
