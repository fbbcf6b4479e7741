#include "timeformat.h"

namespace {

/** Appends value in decimal, with leading zeros up to width digits. */
void append_Digits(QString &text, quint64 value, int width)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = count; i < width; ++i)
        text += QLatin1Char('0');
    while (count > 0)
        text += QLatin1Char(digits[--count]);
}

} // namespace

QString time_Format(qint64 ms, int kind)
{
    if (kind != 2 && kind != 3)
        return QString();
    // Unsigned, so that the lowest qint64 has a magnitude too.
    const quint64 t = ms < 0 ? 0 - quint64(ms) : quint64(ms);
    // Written digit by digit: every label and table row of a show asks for its time.
    QString text;
    text.reserve(16);
    if (ms < 0)
        text += QLatin1Char('-');
    append_Digits(text, t / 3600000, 2);
    text += QLatin1Char(':');
    append_Digits(text, (t / 60000) % 60, 2);
    text += QLatin1Char(':');
    append_Digits(text, (t / 1000) % 60, 2);
    text += QLatin1Char(':');
    append_Digits(text, kind == 2 ? (t % 1000) / 10 : t % 1000, kind == 2 ? 2 : 3);
    return text;
}
