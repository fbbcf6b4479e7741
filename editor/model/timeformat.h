#pragma once

#include <QString>

/** ms as "hh:mm:ss:cc" (kind 2) or "hh:mm:ss:zzz" (kind 3); empty for any other kind.
 *  Hours keep counting past 23; a negative time gets a leading "-". */
QString time_Format(qint64 ms, int kind);
/** time_Format(ms, kind) appended to text. */
void append_Time(QString &text, qint64 ms, int kind);
