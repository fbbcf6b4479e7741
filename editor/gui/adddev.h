#pragma once

#include "model/records.h"

#include <QDialog>

class AddCue;
class QTableWidgetItem;

/** The device cue page of the cue dialog: device selection, effects and the device cue checks. */
class AddDev : public QDialog
{
    Q_OBJECT

public:
    explicit AddDev(AddCue *cue);

    /** Wires the page's buttons, the device table and the effect box. */
    void connect_Dev_Page();
    /** Selects every device of the first selected cell's type in the columns first_column, +step, ... */
    void select_Same_Type(int first_column, int step);
    void select_All() { select_Same_Type(0, 1); }
    void select_Odd() { select_Same_Type(0, 2); }
    void select_Even() { select_Same_Type(1, 2); }
    /** Follows the device table's selection: lists the reference type's effects, keeps one type selected. */
    void dev_Selection_Changed();
    /** Lists a device type's effects (durations kept with them) and its power, size, weight, safe distance. */
    void show_Dev_Type(const Devdata_t *type);
    /** Shows a cue on the page. */
    void set_Dev_Form(const Cuedata_t &cue);
    /** Reads the page into cue; false after a message when a check fails. */
    bool check_Dev_Cue(Cuedata_t &cue);
    /** Ok of the create page. */
    void create_Dev_Cue();
    /** Ok of the change page. */
    void change_Dev_Cue();
    /** Ok of the multi-change page: the fields that are not blank go into every selected device
     *  cue, and empty cues become device cues where the page allows; one change request. */
    void multi_Change_Dev_Cues();

    AddCue *add_Cue;
    DmxDev_t *ref_Dev = nullptr;
    QTableWidgetItem *ref_Item = nullptr;

private:
    void preset_Duration(int index);
    void show_Type_Cells(const QString &power, const QString &size, const QString &weight, const QString &safe);
    void fail(const char *text);
    /** The placed devices of the selected cells, sorted by start address. */
    QVector<DmxDev_t *> selected_Devices() const;
    /** Writes the page's fields that are not blank into cue and expands it; false when the
     *  result cannot play (firing start before 0, effect not of its device type). */
    bool apply_Multi_Page(Cuedata_t &cue, const QVector<DmxDev_t *> &devices) const;

    bool following_Selection = false;
};
