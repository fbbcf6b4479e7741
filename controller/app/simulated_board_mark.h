#pragma once
// The mark in the title bar that tells the operator the program runs on the simulated board: no
// radio, panel link, audio or command of this window reaches real hardware.

#include <QLabel>

class SimulatedBoardMark : public QLabel
{
    Q_OBJECT

public:
    /** Shown at once in the title bar of window (its central widget). */
    explicit SimulatedBoardMark(QWidget *titleBar);

protected:
    void changeEvent(QEvent *event) override;
};
