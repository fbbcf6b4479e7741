#pragma once
// input/: the on-screen keypads and keyboard, and the input context that places them beside the field
// being edited and types their keys into it.
//
// What every on-screen panel shares: a frameless tool window that stays on top and never takes the
// focus, so the field being edited keeps its focus, cursor and selection while the operator touches
// keys, and the keys lie where the panel is placed.

#include <QPointer>
#include <QSignalMapper>
#include <QWidget>

class QAbstractButton;

class InputPanel : public QWidget
{
    Q_OBJECT
public:
    InputPanel();

protected:
    /** Routes clicked() of each key to buttonClicked() with the key itself. */
    void route_keys(const QList<QAbstractButton *> &keys);
    bool event(QEvent *event) override;

    QPointer<QWidget> last_focus_widget;
    QSignalMapper signal_mapper;

protected slots:
    virtual void buttonClicked(QWidget *key) = 0;

private slots:
    void saveFocusWidget(QWidget *oldFocus, QWidget *newFocus);
};
