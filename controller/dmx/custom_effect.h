#pragma once
// dmx/: the custom-effect dialog: one effect per device of a cue.

#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;

class custom_effect : public QDialog
{
    Q_OBJECT

public:
    explicit custom_effect(QWidget *parent = nullptr);

    /** Rebuilds the table for cue[key][row]: per device its number and type name, and a box of
     *  its type's effects showing the cue's effect. */
    void fill(int key, int row);
    /** Key and row of the cue the table was filled for; -1 before the first fill. */
    int cue_key() const { return filled_key; }
    int cue_row() const { return filled_row; }
    /** The effect chosen in each table row, 0 where a box lists no effect. */
    QList<int> chosen_effects() const;

signals:
    /** "OK": the window stores the chosen effects into the cue. */
    void sendSignel();

public slots:
    void on_pushButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QTableWidget *tableWidget_custom;
    QPushButton *pushButton;
    int filled_key = -1;
    int filled_row = -1;
};
