#pragma once
// The processor time of another process, such as a program a benchmark started.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <ctime>
#include <unistd.h>

/** The processor time a process has used so far, user and system, every thread's, the ended ones'
 *  too, in ms (the kernel counts in ticks); 0 when the process is gone. */
inline double cpu_Ms_Of(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command's name, which is in parentheses and may hold spaces: utime and
    // stime are the 14th and 15th of the line, the 12th and 13th after the name.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

/** The processor time a live process has used so far, every thread's, the ended ones' too, in ms
 *  to the nanosecond: the kernel's processor clock of the whole process, which keeps what its ended
 *  threads ran; 0 when the process is gone. */
inline double exact_Cpu_Ms_Of(qint64 pid)
{
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid_t(pid), &clock) != 0 || clock_gettime(clock, &used) != 0)
        return 0;
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}
