#pragma once
// "/korval/config" for settings that peers change as fast as they like: the newest values reach the
// file at most once a second. A loop pass takes them after its own work; the file is written and
// flushed to storage beside the loop (a write on a thread of its own, then the paced "sync"), since
// either may take a good part of a slot on a busy board. A power cut loses at most the changes of
// that second.

#include "app/paced_request.h"

#include <QString>
#include <QThread>

#include <memory>

class PacedConfigWrite
{
public:
    /** The minimum time between two writes of the file, ms. */
    static constexpr qint64 PaceMs = 1000;

    ~PacedConfigWrite();

    /** A setting changed: the file is written on the first pass the pace allows. */
    void ask() { write.ask(); }

    /** Once a pass, after the loop's own work: starts a write when one is due and takes its end. */
    void pass();

    /** Before the program ends or the board reboots: a change not yet written is written, and the
     *  sync is waited for. */
    void finish();

private:
    void take_written();

    PacedRequest write{PaceMs};
    std::unique_ptr<QThread> writer;   // the write under way
    bool written = false;              // its outcome, read once writer has finished
    QString write_error;
};
