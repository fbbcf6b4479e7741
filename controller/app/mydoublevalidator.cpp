/*
 * Replaces QDoubleValidator's check with a stricter one: only an empty text may be Intermediate,
 * so a keystroke that leaves the range or the decimals is refused.
 */
#include "app/mydoublevalidator.h"

myDoubleValidator::myDoubleValidator(QObject *parent)
    : QDoubleValidator(parent)
{
}

QValidator::State myDoubleValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    if (input.isEmpty())
        return Intermediate;
    bool ok = false;
    const double value = input.toDouble(&ok);
    if (!ok)
        return Invalid;
    const int point = input.indexOf(QLatin1Char('.'));
    // Counts digits after the point. With decimals() 2, "1.234" has its point at 1 and 5 - 1 - 1 =
    // 3 digits, so it is Invalid. A leading "." is not counted.
    if (point > 0 && input.size() - point - 1 > decimals())
        return Invalid;
    if (!(value >= bottom() && value <= top()))
        return Invalid;
    return Acceptable;
}
