/*
 * Builds and queries the cells of a device table. fill_Dev_Cells lays devices into rows of
 * cells_Per_Row, find_Dev_At looks a device up by start address, and show_Running recolours one
 * cell.
 */
#include "devtable.h"

#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int cells_Per_Row = 10;

} // namespace

void fill_Dev_Cells(QTableWidget *table, const QVector<DmxDev_t *> &devices, const QVector<DmxDev_t *> *selected)
{
    table->clearContents();
    // Rows round up: 23 devices take three rows, the last holding three cells.
    table->setRowCount((devices.size() + cells_Per_Row - 1) / cells_Per_Row);
    for (int i = 0; i < devices.size(); ++i) {
        const DmxDev_t *device = devices.at(i);
        const QString name = device->devdata ? device->devdata->name : QString();
        auto *item = new QTableWidgetItem(name + QStringLiteral(" _") + QString::number(device->address));
        item->setToolTip(item->text());
        item->setData(Qt::UserRole + 1, device->address);
        item->setData(Qt::UserRole + 4, 0);
        item->setData(Qt::UserRole + 5, device->key);
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(i / cells_Per_Row, i % cells_Per_Row, item);
        // Selection matches by address rather than by pointer, so a list holding other objects for
        // the same devices still selects them.
        if (selected && std::any_of(selected->begin(), selected->end(),
                                    [device](const DmxDev_t *s) { return s->address == device->address; }))
            item->setSelected(true);
    }
}

DmxDev_t *find_Dev_At(const QVector<DmxDev_t *> &devices, int address)
{
    // A linear search; the first device at the address wins.
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [address](const DmxDev_t *device) { return device->address == address; });
    return found == devices.end() ? nullptr : *found;
}

void show_Running(QTableWidgetItem *cell, bool running)
{
    // Black text reads on the red (5.3:1); the table's white would not (4.0:1).
    cell->setBackground(running ? QColor(Qt::red) : QColor(QStringLiteral("#484d52")));
    cell->setForeground(running ? QBrush(Qt::black) : QBrush());
}
