// The cue panel's five timing fields with their step buttons: they write the selected cue's
// times and counts in memory; the next action that saves the cue file takes them along.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "dmx/superdmx_scene.h"

#include <QLineEdit>

#include <cmath>

namespace {

enum TimeFieldIndex { Duration, Delay, Period, Count, GroupCount };

struct TimeField
{
    QLineEdit *Ui_MainWindow::*edit;
    int cue_table::*value;
    int decimals;   // seconds with this many decimals; -1 for a count
    int min;
    int max;        // for a count 11, shown "infinite"; typed counts go to 10
    int step;
    int idle;       // shown while no cue is selected
};

const TimeField kFields[] = {
    {&Ui_MainWindow::lineEdit_time_d, &cue_table::time_d, 1, 100, 100000000, 100, 1000},
    {&Ui_MainWindow::lineEdit_time_t, &cue_table::time_t, 2, 10, 300000, 10, 100},
    {&Ui_MainWindow::lineEdit_time_p, &cue_table::time_p, 1, 100, 300000, 100, 1000},
    {&Ui_MainWindow::lineEdit_time_c, &cue_table::time_c, -1, 1, 11, 1, 1},
    {&Ui_MainWindow::lineEdit_time_cg, &cue_table::time_cg, -1, 1, 11, 1, 1},
};

constexpr int kEndless = 11;

/** The value a field's text stands for, or -1 when it stands for none in the field's range.
 *  Seconds round to the 10 ms grid the cue engine runs on. */
int typed_value(const TimeField &field, const QString &text)
{
    bool ok = false;
    if (field.decimals < 0) {
        const int n = text.toInt(&ok);
        return ok && n >= field.min && n < kEndless ? n : -1;
    }
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return -1;
    const double ms = std::round(seconds * 100.0) * 10.0;
    return ms >= field.min && ms <= field.max ? int(ms) : -1;
}

} // namespace

void MainWindow::take_typed_cue_time(int index)
{
    const TimeField &field = kFields[index];
    QLineEdit *edit = ui->*field.edit;
    // Qt reports every focus loss: a field the operator has not typed into stores nothing.
    if (!edit->isModified())
        return;
    edit->setModified(false);
    const QList<QPoint> cells = selected_cue_cells();
    if (cells.isEmpty()) {
        edit->setText(field.decimals < 0 ? QString::number(field.idle) : MainWindow::time_proc(field.idle, field.decimals));
        write_info(tr("Select CUE first!"), 0xFFFFFF, 5);
        return;
    }
    const int value = typed_value(field, edit->text());
    for (const QPoint &cell : cells) {
        cue_table &row = cue_of_cell(cell);
        if (index == GroupCount) {
            if (!row.enable) {
                edit->setText(QStringLiteral("1"));
                continue;
            }
            if (value >= 0) {
                for (cue_table &keyRow : cue[current_cue_page * 8 + cell.y()])
                    keyRow.time_cg = value;
                continue;
            }
        } else if (value >= 0) {
            row.*field.value = value;
            continue;
        }
        const int stored = row.*field.value;
        edit->setText(field.decimals < 0 ? QString::number(stored) : MainWindow::time_proc(stored, field.decimals));
    }
}

void MainWindow::step_cue_time(int index, int direction)
{
    const TimeField &field = kFields[index];
    QLineEdit *edit = ui->*field.edit;
    const QList<QPoint> cells = selected_cue_cells();
    if (cells.isEmpty()) {
        write_info(tr("No cue selected"), 0xFF0000, 5);
        return;
    }
    for (const QPoint &cell : cells) {
        // Devices that start together have no delay between them.
        if (index == Delay && !edit->isEnabled()) {
            edit->clear();
            continue;
        }
        cue_table *key = cue[current_cue_page * 8 + cell.y()];
        cue_table &row = index == GroupCount ? key[0] : cue_of_cell(cell);
        int v = row.*field.value + direction * field.step;
        if (v > field.max)
            v = field.min;
        else if (v < field.min)
            v = field.max;
        row.*field.value = v;
        if (index == GroupCount) {
            for (int r = 1; r < CUE_ROWS; ++r)
                key[r].time_cg = v;
        }
        if (field.decimals >= 0)
            edit->setText(MainWindow::time_proc(v, field.decimals));
        else
            edit->setText(v == kEndless ? tr("infinite") : QString::number(v));
    }
}

void MainWindow::on_lineEdit_time_d_editingFinished() { take_typed_cue_time(Duration); }
void MainWindow::on_lineEdit_time_t_editingFinished() { take_typed_cue_time(Delay); }
void MainWindow::on_lineEdit_time_p_editingFinished() { take_typed_cue_time(Period); }
void MainWindow::on_lineEdit_time_c_editingFinished() { take_typed_cue_time(Count); }
void MainWindow::on_lineEdit_time_cg_editingFinished() { take_typed_cue_time(GroupCount); }
void MainWindow::on_pushButton_duration_add_clicked() { step_cue_time(Duration, 1); }
void MainWindow::on_pushButton_duration_sub_clicked() { step_cue_time(Duration, -1); }
void MainWindow::on_pushButton_delay_add_clicked() { step_cue_time(Delay, 1); }
void MainWindow::on_pushButton_delay_sub_clicked() { step_cue_time(Delay, -1); }
void MainWindow::on_pushButton_period_add_clicked() { step_cue_time(Period, 1); }
void MainWindow::on_pushButton_period_sub_clicked() { step_cue_time(Period, -1); }
void MainWindow::on_pushButton_count_add_clicked() { step_cue_time(Count, 1); }
void MainWindow::on_pushButton_count_sub_clicked() { step_cue_time(Count, -1); }
void MainWindow::on_pushButton_count_group_add_clicked() { step_cue_time(GroupCount, 1); }
void MainWindow::on_pushButton_count_group_sub_clicked() { step_cue_time(GroupCount, -1); }
