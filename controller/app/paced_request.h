#pragma once
// Work that peers may ask for far faster than it is needed (a setting written to its file, the show
// files reloaded, the mixer set): a request asked while one waits is merged into it, and the loop
// runs the work after its own, at most once a pace.

#include <QtGlobal>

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
     *  it at now_ms. */
    bool take_due(qint64 now_ms)
    {
        if (!asked || (has_run && now_ms - last_run_ms < pace_ms))
            return false;
        asked = false;
        has_run = true;
        last_run_ms = now_ms;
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
    qint64 last_run_ms = 0;
    bool has_run = false;
    bool asked = false;
};
