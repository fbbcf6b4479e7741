#pragma once
// The settings page's clock, typed as the keypad types it: the digits of each section stay as they
// are typed, a full section steps on to the next, and '-', '.', ':' or a blank end a section typed
// short. A section is never carried into the next, and what is typed is shown as it is, a date that
// does not exist too, so that the operator sees what is refused. The clock takes the years the
// board's clock can hold.

#include <QDateTimeEdit>
#include <QStringList>

class ClockEdit : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit ClockEdit(QWidget *parent = nullptr);

    /** The date and time the field shows, outside the range too; invalid when no such date and time
     *  exists. */
    QDateTime shownDateTime() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    /** Acceptable only for a date and time that exists within the range; any other text the clock
     *  shows stays as it is. */
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;

private:
    /** A new entry from the first section, over what the field shows. */
    void begin_entry();
    void type_digit(QChar digit);
    void end_section();
    void take_back();
    void show_entry();

    QVector<int> widths;      // of the display format's sections
    QStringList separators;   // between them
    QStringList parts;        // the sections shown
    int section = 0;          // the one being typed; widths.size() when all are
    int typed = 0;            // digits typed into it
};
