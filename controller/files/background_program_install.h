#pragma once
// The PC link's program install beside the loop: the program file is read, its signature checked
// and the program written on a thread of its own, up to 256 MB that would hold the loop for
// seconds; the loop starts it and takes its outcome on a later pass. One install at a time. A
// refused file is remembered with what it is (its size, times and place on the disk, and its
// signature's and the key's), so that the same files asked for again are refused at once, unread.

#include "files/program_file.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <memory>
#include <optional>

class BackgroundProgramInstall
{
public:
    /** An install still running is waited for. */
    ~BackgroundProgramInstall();

    /** True from start() until its outcome was taken. */
    bool busy() const { return worker || outcome; }

    /** Starts installing source over target; the outcome of files refused before and unchanged
     *  since is ready at once. Only when not busy(). */
    void start(const QString &source, const QString &target);

    /** Once the install has ended: its outcome, once, and why nothing was installed; nothing
     *  while it runs or when none was started. */
    std::optional<ProgramInstall> take_outcome(QString *why, bool *known_before);

private:
    /** What the files of an install are: changed files make another. */
    static QByteArray files_identity(const QString &source);

    std::unique_ptr<QThread> worker;
    std::optional<ProgramInstall> outcome;   // set by the worker, read once it has finished
    QString outcome_why;
    bool outcome_known_before = false;
    QByteArray identity;           // of the files being installed
    QByteArray refused_identity;   // of the files refused last
    ProgramInstall refused_outcome = ProgramInstall::NotSigned;
    QString refused_why;
};
