#pragma once
// Companion of the device dialog: fills and reads its pages, and changes the show's devices.

#include "model/records.h"

#include <QDialog>
#include <QVector>

class DmxDev;
class QTableWidget;
class QTreeWidget;

class DmxBase : public QDialog
{
    Q_OBJECT

public:
    explicit DmxBase(DmxDev *dmx);

    DmxDev *dmx() const { return dmx_Dev; }

    /** Device type page, empty, for a new user type. */
    void show_Create_Product();
    /** Device type page filled from type. */
    void show_Change_Product(const Devdata_t &type);
    /** Effect page for a new effect of type, every value 0. */
    void show_Create_Effect(const Devdata_t &type);
    /** Effect page filled from effect of type. */
    void show_Change_Effect(const Devdata_t &type, const Effect_t &effect);
    /** Save page with the file name preset. */
    void show_Save(const QString &name);
    /** Add-to-show page with the buttons of the maker (0) or user (1) library. */
    void show_Add_Page(int which);

    /** Checks the device type page and writes it into type; false (type unchanged) on a failed check. */
    bool read_Product_Form(Devdata_t &type);
    /** Checks the effect page and writes it into effect; false (effect unchanged) on a failed check. */
    bool read_Effect_Form(Effect_t &effect);

    /** Places the add page's count of devices of the type selected in tree from its start address;
     *  false, with a message, when they do not fit. */
    bool get_Add_To_Dev(QTreeWidget *tree, const QVector<Devdata_t *> &types);
    /** Rebuilds table from the placed devices, ten a row; cells of devices in selected are selected. */
    void fill_Dev_Table(QTableWidget *table, const QVector<DmxDev_t *> *selected = nullptr) const;
    /** The placed device starting at address, or null. */
    DmxDev_t *find_Dev(int address) const;
    /** Removes the devices starting at addresses, after delete_Dev; false when the designer kept them
     *  because cues use them. */
    bool remove_Devices(const QVector<int> &addresses);

private:
    void fill_Effect_Table(const Devdata_t &type, const Effect_t *effect);
    void show_Page(int page, int width, int height);

    DmxDev *dmx_Dev = nullptr;
};
