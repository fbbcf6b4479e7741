#pragma once
// The panic notice: a frameless modal red window shown while the panel's emergency stop is down.

#include <QDialog>

class QLabel;

class emergency_stop2 : public QDialog
{
    Q_OBJECT

public:
    explicit emergency_stop2(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *label;
};
