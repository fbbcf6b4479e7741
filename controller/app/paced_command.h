#pragma once
// A shell command that what peers ask for would run far more often than it is needed ("sync" after
// each setting or scene written, "amixer" for each volume): it runs beside the loop, one at a time
// and at most once a pace, with the newest arguments asked for. A command asked while one runs or
// before the pace has passed waits, and a later ask replaces what waits.

#include "app/paced_request.h"
#include "hw/background_command.h"

#include <QString>
#include <QStringList>

#include <memory>

class PacedCommand
{
public:
    /** The minimum time between the starts of two commands, ms. */
    static constexpr qint64 PaceMs = 1000;

    PacedCommand() = default;
    PacedCommand(const PacedCommand &) = delete;
    PacedCommand &operator=(const PacedCommand &) = delete;

    /** The command is wanted with these arguments: it starts now when the pace allows and none
     *  runs, else on a later pass(), replacing what waited. */
    void ask(const QString &program, const QStringList &arguments = {});

    /** Once a pass: takes the end of the command that runs and starts the one that waits when due. */
    void pass();

    /** Before the program ends or the board reboots: the command that runs is waited for, and the
     *  newest one that waits runs now to its end; the next ask starts at once. */
    void finish();

    /** finish() with this command as the newest asked for. */
    void run_now(const QString &program, const QStringList &arguments = {});

    /** True while a command runs or waits. */
    bool busy() const { return running || waiting.waiting(); }

private:
    void start_when_due();

    PacedRequest waiting{PaceMs};
    QString program;   // of the newest command asked for
    QStringList arguments;
    std::unique_ptr<BackgroundCommand> running;
};

/** The "sync" that flushes the files written for peers' commands to storage, paced. */
PacedCommand &paced_sync();
