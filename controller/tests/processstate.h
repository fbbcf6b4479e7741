#pragma once
// Whether a process a test's script started has ended, read from /proc.

#include <QByteArray>
#include <QFile>

/** The process pid has ended: gone, or a zombie nobody waits for (an orphan in a container whose
 *  first process reaps nothing). */
inline bool process_ended(const QByteArray &pid)
{
    QFile stat("/proc/" + pid.trimmed() + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}
