#pragma once
// Rows of the report workbooks' sheets, built from the show's cues and placed devices. Every sheet
// is a QVariantList of rows, each row a QVariantList of texts and integers; row 1 holds the titles,
// translated when the rows are built.

#include "records.h"

#include <QString>
#include <QVariant>
#include <QVector>

/** One firing address of one article in the bill of materials. */
struct BomRow_t {
    int count = 0;  ///< items fired from the address
    QString text;   ///< the address label
};

/** The cue workbook's "dmx" sheet: one row per placed device, in the list's order. */
QVariant dmx_Sheet_Rows(const QVector<DmxDev_t *> &devices);

/** The cue workbook's "pyro" sheet from the "cue" sheet's rows: one row per address of every
 *  pyro row, ordered by firing address (rows sharing an address keep their cue order). */
void pyro_Sheet(const QVariant &cueRows, QVariant &rows);

/** The build workbook's "dmx" sheet: one row per device type (same content key), in the order of
 *  each type's first device, with its start addresses and count. */
QVariant dev_Build_Rows(const QVector<DmxDev_t *> &devices);

/** The build workbook's "pyro" sheet, the bill of materials: one row per article name, in the order
 *  the names first turn up among the pyro cues, with its items per firing address and in total. */
QVariant bom_Sheet_Rows(const QVector<Cuedata_t *> &cues);
