/*
 * Keeps the keypad's way of typing a date and time on top of QDateTimeEdit. begin_entry splits the
 * display format into section widths and separators, and splits the shown text into one digit part
 * per section. The key handlers type_digit, end_section and take_back edit those parts and the
 * section and typed counters, and show_entry joins them back into the line edit. Gaining focus, a
 * mouse press, or a key the base class handles that changes the text all start the entry over.
 * validate accepts only an existing date within the range, and fixup changes nothing, so a refused
 * entry stays on screen.
 */
#include "app/clockedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// The board's clock chip counts the years of this century by two digits, and a 32-bit time_t ends
// on 2038-01-19: the whole years both hold.
const QDateTime kFirst(QDate(2000, 1, 1), QTime(0, 0, 0));
const QDateTime kLast(QDate(2037, 12, 31), QTime(23, 59, 59));

} // namespace

ClockEdit::ClockEdit(QWidget *parent)
    : QDateTimeEdit(parent)
{
    setDateTimeRange(kFirst, kLast);
}

QDateTime ClockEdit::shownDateTime() const
{
    return QDateTime::fromString(text(), displayFormat());
}

QValidator::State ClockEdit::validate(QString &text, int &) const
{
    const QDateTime shown = QDateTime::fromString(text, displayFormat());
    // Any text that is not an existing date in range is Intermediate, never Invalid, so it is not
    // rejected as it is typed.
    return shown.isValid() && shown >= minimumDateTime() && shown <= maximumDateTime() ? QValidator::Acceptable
                                                                                       : QValidator::Intermediate;
}

void ClockEdit::fixup(QString &) const
{
    // Nothing typed is changed into another date.
}

void ClockEdit::begin_entry()
{
    widths.clear();
    separators.clear();
    const QString format = displayFormat();
    QString between;
    // Example: format "dd.MM.yyyy hh:mm" gives widths 2, 2, 4, 2, 2 and separators ".", ".", " ",
    // ":". A letter equal to the one before widens the current section; any other letter opens a
    // new section after the separator gathered so far.
    for (int i = 0; i < format.size(); ++i) {
        if (!format.at(i).isLetter()) {
            between += format.at(i);
        } else if (i > 0 && format.at(i - 1) == format.at(i)) {
            ++widths.last();
        } else {
            if (!widths.isEmpty())
                separators << between;
            between.clear();
            widths << 1;
        }
    }
    static const QRegularExpression notDigits(QStringLiteral("[^0-9]+"));
    // When the digit groups do not match the sections (an empty field gives one empty part), the
    // current value written in the display format is used instead.
    parts = text().split(notDigits);
    if (parts.size() != widths.size())
        parts = dateTime().toString(format).split(notDigits);
    section = 0;
    typed = 0;
}

void ClockEdit::focusInEvent(QFocusEvent *event)
{
    QDateTimeEdit::focusInEvent(event);
    begin_entry();
}

void ClockEdit::mousePressEvent(QMouseEvent *event)
{
    QDateTimeEdit::mousePressEvent(event);
    begin_entry();
}

void ClockEdit::focusOutEvent(QFocusEvent *event)
{
    // Leaving the field puts the last good value back; an entry that is refused stays to be seen.
    const QString shown = text();
    // shown is read before the base handler runs, because that handler may change the text.
    QDateTimeEdit::focusOutEvent(event);
    if (text() != shown)
        lineEdit()->setText(shown);
}

void ClockEdit::keyPressEvent(QKeyEvent *event)
{
    // Sets up an entry on the first key if neither focus nor a press has set one up.
    if (widths.isEmpty())
        begin_entry();
    const QString text = event->text();
    const QChar key = text.size() == 1 ? text.at(0) : QChar();
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        // Pads a short section first, so a day typed as "5" is checked as "05". Acceptable text
        // goes to the base class; otherwise the key is ignored and editingFinished is still
        // emitted for the refused text.
        end_section();
        QString shown = this->text();
        int position = 0;
        if (validate(shown, position) == QValidator::Acceptable)
            return QDateTimeEdit::keyPressEvent(event);
        event->ignore();
        emit editingFinished();
    } else if (key.isDigit()) {
        type_digit(key);
    } else if (!key.isNull() && QStringLiteral("-.: ").contains(key)) {
        end_section();
    } else if (event->key() == Qt::Key_Backspace) {
        take_back();
    } else {
        // Other keys edit as the clock does; the entry goes on from what they leave.
        const QString before = this->text();
        // If the base class changed the text (for example an arrow key stepping a section), the
        // entry is rebuilt from the new text; a key that changes nothing leaves the entry as it
        // was.
        QDateTimeEdit::keyPressEvent(event);
        if (this->text() != before)
            begin_entry();
    }
}

void ClockEdit::type_digit(QChar digit)
{
    // Once the last section is full, further digits are dropped until the entry starts over.
    if (section >= widths.size())
        return;
    // The first digit of a section replaces its old digits instead of being appended to them.
    if (typed == 0)
        parts[section].clear();
    parts[section] += digit;
    // With width 2, typing 1 then 2 gives "12" and moves on; 9 and 9 in the month still show "99",
    // with nothing carried.
    if (++typed == widths.at(section)) {
        ++section;
        typed = 0;
    }
    show_entry();
}

void ClockEdit::end_section()
{
    // Right after a full section the separator is the one already passed.
    if (section >= widths.size() || typed == 0)
        return;
    // Pads on the left: "7" in a width-4 year becomes "0007".
    parts[section] = parts.at(section).rightJustified(widths.at(section), QLatin1Char('0'));
    ++section;
    typed = 0;
    show_entry();
}

void ClockEdit::take_back()
{
    // With nothing typed in this section, Backspace goes back into the previous one and counts its
    // whole part as typed, so a day of "12" becomes "1" and typing goes on there.
    if (typed == 0) {
        if (section == 0)
            return;
        --section;
        typed = parts.at(section).size();
    }
    parts[section].chop(1);
    --typed;
    show_entry();
}

void ClockEdit::show_entry()
{
    // value() gives an empty string when there are fewer separators than gaps.
    QString shown = parts.value(0);
    for (int i = 1; i < parts.size(); ++i)
        shown += separators.value(i - 1) + parts.at(i);
    lineEdit()->setText(shown);
}
