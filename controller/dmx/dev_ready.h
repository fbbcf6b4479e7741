#pragma once
// dmx/: the ready dialog: marks the device types of the scene that show their safe values while
// the ready function runs, and starts or stops the ready function.

#include "dmx/device_flag_dialog.h"

#include <QString>

class QPushButton;

/** One device type of the scene in the ready dialog. */
struct dev_ready_table1
{
    QString name;          ///< the type's product name
    bool ready = false;    ///< the type takes part in the ready function
    int lib = 0;           ///< 0 maker library, 1 user library
    int id = 0;            ///< the type's index in that library
};

/** The ready dialog's rows, filled by the window before it shows the dialog. */
extern QList<dev_ready_table1> dev_ready_table;
/** The row check boxes (checked = ready), in row order; each belongs to its table cell. */
extern QList<QCheckBox *> checkbox_ready;

class dev_ready : public device_flag_dialog
{
    Q_OBJECT

public:
    explicit dev_ready(QWidget *parent = nullptr);

public slots:
    void on_pushButton_run_clicked();
    void on_pushButton_stop_clicked();
    void checkbox_ready_checked();

protected:
    void changeEvent(QEvent *event) override;
    int row_count() const override;
    QString row_name(int row) const override;
    bool row_on(int row) const override;
    void set_row_on(int row, bool on) override;

private:
    void retranslate();

    QPushButton *pushButton_run;
    QPushButton *pushButton_stop;
};
