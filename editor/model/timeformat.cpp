#include "timeformat.h"

namespace {

/** Writes value in decimal at out, with leading zeros up to width digits; gives the end. */
QChar *put_Digits(QChar *out, quint64 value, int width)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = count; i < width; ++i)
        *out++ = QLatin1Char('0');
    while (count > 0)
        *out++ = QLatin1Char(digits[--count]);
    return out;
}

} // namespace

void append_Time(QString &text, qint64 ms, int kind)
{
    if (kind != 2 && kind != 3)
        return;
    // Unsigned, so that the lowest qint64 has a magnitude too.
    const quint64 t = ms < 0 ? 0 - quint64(ms) : quint64(ms);
    // Written digit by digit into one piece: every label and table row of a show asks for its time.
    QChar written[32];
    QChar *out = written;
    if (ms < 0)
        *out++ = QLatin1Char('-');
    out = put_Digits(out, t / 3600000, 2);
    *out++ = QLatin1Char(':');
    out = put_Digits(out, (t / 60000) % 60, 2);
    *out++ = QLatin1Char(':');
    out = put_Digits(out, (t / 1000) % 60, 2);
    *out++ = QLatin1Char(':');
    out = put_Digits(out, kind == 2 ? (t % 1000) / 10 : t % 1000, kind == 2 ? 2 : 3);
    text.append(written, int(out - written));
}

QString time_Format(qint64 ms, int kind)
{
    QString text;
    text.reserve(16);
    append_Time(text, ms, kind);
    return text;
}
