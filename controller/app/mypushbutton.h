#pragma once
// The cue keys' push button: a double click emits doubleClicked() instead of pressing the key a
// second time.

#include <QPushButton>

class mypushbutton : public QPushButton
{
    Q_OBJECT

public:
    explicit mypushbutton(QWidget *parent = nullptr);

signals:
    /** A double click with the left button alone held. */
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
