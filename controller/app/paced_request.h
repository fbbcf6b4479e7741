#pragma once
// Work that peers may ask for far faster than it is needed (a setting written to its file, the show
// files reloaded, the mixer set): a request asked while one waits is merged into it, and the loop
// runs the work after its own, at most once a pace of the machine's own monotonic time (what it
// spares is time of the machine, whatever the show's clock does).

#include <QElapsedTimer>

class PacedRequest
{
public:
    explicit PacedRequest(qint64 pace_ms)
        : pace_ms(pace_ms)
    {
    }

    /** The work is wanted; a request that waits already takes this one in. */
    void ask() { asked = true; }

    /** True when the work waits for its turn. */
    bool waiting() const { return asked; }

    /** True, once, when the work waits and the pace has passed since its last run; the caller runs
     *  it now. */
    bool take_due()
    {
        if (!asked || (since_last_run.isValid() && since_last_run.elapsed() < pace_ms))
            return false;
        asked = false;
        since_last_run.start();
        return true;
    }

    /** True, once, when the work waits, whatever the pace: for the last run before the program ends. */
    bool take()
    {
        const bool was_asked = asked;
        asked = false;
        return was_asked;
    }

private:
    qint64 pace_ms;
    QElapsedTimer since_last_run;   // invalid before the first run
    bool asked = false;
};
