#pragma once

#include <QPushButton>
#include <QStyleOptionButton>

/** A push button that draws its text cut short with "…" where it is too narrow for it; text()
 *  stays whole, and the button's tool tip then shows it. */
class ElidedButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    /** The text as the button draws it now. */
    QString shown_Text() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QStyleOptionButton button_Option() const;
};
