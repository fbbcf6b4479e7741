#pragma once
// The cells of a device table (the main window's and the cue dialog's): one cell per placed
// device, ten a row, each carrying the device's start address and key.

#include "model/records.h"

#include <QVector>

class QTableWidget;
class QTableWidgetItem;

/** Rebuilds table from devices in list order; cells of devices whose address is in selected are selected. */
void fill_Dev_Cells(QTableWidget *table, const QVector<DmxDev_t *> &devices,
                    const QVector<DmxDev_t *> *selected = nullptr);

/** The first of devices starting at address, or null. */
DmxDev_t *find_Dev_At(const QVector<DmxDev_t *> &devices, int address);

/** Colours a cell of the show's device or pyro table while the preview runs a cue on it (red,
 *  black text), or back to the table's own look. */
void show_Running(QTableWidgetItem *cell, bool running);
