#include "timeformat.h"

QString time_Format(qint64 ms, int kind)
{
    if (kind != 2 && kind != 3)
        return QString();
    const QString sign = ms < 0 ? QStringLiteral("-") : QString();
    // Unsigned, so that the lowest qint64 has a magnitude too.
    const quint64 t = ms < 0 ? 0 - quint64(ms) : quint64(ms);
    const quint64 fraction = kind == 2 ? (t % 1000) / 10 : t % 1000;
    return sign + QStringLiteral("%1:%2:%3:%4")
                      .arg(t / 3600000, 2, 10, QChar('0'))
                      .arg((t / 60000) % 60, 2, 10, QChar('0'))
                      .arg((t / 1000) % 60, 2, 10, QChar('0'))
                      .arg(fraction, kind == 2 ? 2 : 3, 10, QChar('0'));
}
