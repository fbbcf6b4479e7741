#pragma once
// "autofire/current_proj", the show list's current project, saved beside the main loop: the file is
// written on a thread of its own, then the paced "sync" puts it on storage, so that neither waits in
// a pass. One save at a time; a name asked while one is saved follows it, only the newest. A touch's
// own handler and the start-up may wait for the write instead.

#include <QString>
#include <QThread>

#include <memory>
#include <optional>

class CurrentProjectFile
{
public:
    /** A save under way is finished, and a name still waiting is written (the program ends). */
    ~CurrentProjectFile();

    /** Saves entry as the current project beside the loop. */
    void save(const QString &entry);
    /** Writes entry now, waiting for the write (never from a pass of the main loop); a save beside
     *  the loop that was asked before is superseded. */
    void save_now(const QString &entry);

    /** Once a pass: takes the end of the write and starts the one that waits. */
    void pass();

private:
    void start(const QString &entry);
    void take_written();

    std::optional<QString> waiting;     // the newest name asked while a write ran
    std::unique_ptr<QThread> writer;
    bool written = false;               // the writer's outcome, read once it has finished
    QString write_log;                  // the writer's log line of a failure
};
