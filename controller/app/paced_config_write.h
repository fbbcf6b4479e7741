#pragma once
// "/korval/config" for settings that peers change as fast as they like: the newest values reach the
// file at most once a second. A loop pass takes them after its own work; the file is written and
// flushed to storage beside the loop (a write on a thread of its own, then a "sync" command), since
// either may take a good part of a slot on a busy board. A power cut loses at most the changes of
// that second.

#include "app/paced_request.h"
#include "hw/background_command.h"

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

    /** Once a pass, after the loop's own work: starts a write when one is due and takes the ends
     *  of the write and of the sync. */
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
    std::unique_ptr<BackgroundCommand> sync;
    bool sync_again = false;   // written while a sync that began before ran
};
