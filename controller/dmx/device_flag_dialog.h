#pragma once
// dmx/: what the enable and the ready dialog share: one row per device type of the scene with a
// check box, the "All On" and "All Off" summary boxes, and the confirming signal.

#include <QDialog>
#include <QList>

class QCheckBox;
class QTableWidget;

class device_flag_dialog : public QDialog
{
    Q_OBJECT

public:
    /** Rebuilds the table from the row list: a name and a check box per row. */
    void update();

signals:
    /** The rows are confirmed; the window copies them into the scene. */
    void sendSignel();

public slots:
    /** Checks "All On" exactly when every row is on, "All Off" exactly when every row is off. */
    void all_on_off_process();
    void on_checkBox_all_on_clicked(bool checked);
    void on_checkBox_all_off_clicked(bool checked);

protected:
    /** boxes: the program's list of this dialog's row check boxes; rowSlot: the SLOT() each
     *  row box's clicked() reaches, which calls take_row_checkbox(). */
    device_flag_dialog(QList<QCheckBox *> &boxes, const char *rowSlot, const char *objectName, const char *tableName,
                       int height, QWidget *parent);

    virtual int row_count() const = 0;
    virtual QString row_name(int row) const = 0;
    /** The row's box shows checked. */
    virtual bool row_on(int row) const = 0;
    virtual void set_row_on(int row, bool on) = 0;

    /** The row whose box sent the click takes the box's state. */
    void take_row_checkbox();
    /** Closes as accepted and emits sendSignel(). */
    void confirm();

    QTableWidget *table;
    QCheckBox *checkBox_all_on;
    QCheckBox *checkBox_all_off;
    bool all_on = true;
    bool all_off = true;

private:
    void set_all_rows(bool on);

    QList<QCheckBox *> &row_boxes;
    const char *row_slot;
};
