#pragma once
// A script of the data root that the program runs beside its loop, held back until the test lets
// it go: what the program does while the script runs can then be looked at as long as needed.

#include "filebytes.h"

#include <QFile>
#include <QString>

class HeldScript
{
public:
    /** Puts a script at path that waits until release() (at most the tests' generous wait, should
     *  a test end without letting it go), then runs the script real. */
    HeldScript(const QString &path, const QString &real)
        : path(path)
    {
        QFile::remove(path);
        QFile::remove(path + ".real");
        QFile::remove(path + ".go");
        placed = QFile::copy(real, path + ".real")
                 && write_file(path, QByteArrayLiteral("#!/bin/sh\n"
                                                       "i=0\n"
                                                       "while [ ! -e \"$0.go\" ] && [ $i -lt 2400 ]; do sleep 0.05; i=$((i + 1)); done\n"
                                                       "exec /bin/sh \"$0.real\"\n"))
                 && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~HeldScript()
    {
        release();
        QFile::remove(path);
        QFile::remove(path + ".real");
        QFile::remove(path + ".go");
    }
    HeldScript(const HeldScript &) = delete;
    HeldScript &operator=(const HeldScript &) = delete;

    /** True when the script is in place. */
    bool isPlaced() const { return placed; }

    /** Lets the script (and every later run of it) go on. */
    void release() { write_file(path + ".go", QByteArray()); }

private:
    QString path;
    bool placed = false;
};
