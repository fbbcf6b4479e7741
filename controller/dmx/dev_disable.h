#pragma once
// dmx/: the enable dialog: switches the device types of the scene on and off.

#include "dmx/device_flag_dialog.h"

#include <QString>

class QPushButton;

/** One device type of the scene in the enable dialog. */
struct disable_table1
{
    QString name;          ///< the type's product name
    bool disable = false;  ///< the type is switched off
    int lib = 0;           ///< 0 maker library, 1 user library
    int id = 0;            ///< the type's index in that library
};

/** The enable dialog's rows, filled by the window before it shows the dialog. */
extern QList<disable_table1> disable_table;
/** The row check boxes (checked = switched on), in row order; each belongs to its table cell. */
extern QList<QCheckBox *> checkbox_disable;

class dev_disable : public device_flag_dialog
{
    Q_OBJECT

public:
    explicit dev_disable(QWidget *parent = nullptr);

public slots:
    void on_pushButton_clicked();
    void checkbox_disable_checked();

protected:
    void changeEvent(QEvent *event) override;
    int row_count() const override;
    QString row_name(int row) const override;
    bool row_on(int row) const override;
    void set_row_on(int row, bool on) override;

private:
    void retranslate();

    QPushButton *pushButton;
};
