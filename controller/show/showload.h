#pragma once
// Loading a show beside the main loop: the selected project's files are read on a thread of their
// own (show/showread.h), one reading at a time, and the loop takes the result in a later pass. A
// selection made while one is read supersedes it: that reading is stopped and its result dropped,
// so the newest selection is the show that loads.

#include "show/showread.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

class ShowLoad
{
public:
    /** A reading under way is stopped and waited for. */
    ~ShowLoad();

    /** Reads the files of project name beside the loop; a reading asked or under way before is
     *  superseded. */
    void ask(const QString &name);

    /** No show is to load: what was asked and what is read is dropped. */
    void drop();

    /** True from ask() until the newest reading was taken or dropped. */
    bool under_way() const { return asked.has_value() || reading != nullptr; }

    /** Once a pass: the newest reading once it has ended (its superseded ones are dropped, logged),
     *  or nullptr; starts the reading asked last once the one before has ended. */
    std::unique_ptr<ShowRead> take_read();

    /** True, once, when the reading under way has read a long cue list (2000 rows). */
    bool take_many_rows();

private:
    /** One reading and what the loop and the thread share of it. */
    struct Reading
    {
        QString name;
        std::atomic_bool stopped{false};   // superseded or dropped: its result is not taken
        std::atomic_bool many_rows{false};
        bool many_rows_told = false;
        std::unique_ptr<ShowRead> read;   // written by the thread, read once it has finished
        std::unique_ptr<QThread> thread;
    };

    void start(const QString &name);

    std::optional<QString> asked;       // the newest selection, waiting for the reading before
    std::unique_ptr<Reading> reading;   // the reading under way
};
