#pragma once
// What a window asked to run beside its loop, waited for: the commands and the writes of its own
// files (the mixer, the sync, the settings file, the current project), which follow on later passes.

#include "app/configfile.h"
#include "app/loopjobs.h"
#include "app/paced_command.h"
#include "show/audio_output.h"
#include "show/showfiles.h"
#include "waitfor.h"

/** True when no command or file write asked beside the loop waits or runs. */
inline bool writes_settled()
{
    for (const JobKey &key : {SyncJob, MixerJob, ConfigJob, CurrentProjectJob}) {
        if (loop_jobs().busy(key))
            return false;
    }
    return true;
}

/** Runs the event loop (and so the window's passes) until the commands and writes asked for ran. */
inline void settle_writes()
{
    QVERIFY(QTest::qWaitFor(writes_settled, generous_Wait_Ms));
}

/** Runs the event loop until nothing the window asked for beside its loop waits or runs: a job
 *  that ends lets go of the files and pipes it held. */
inline void settle_side_jobs()
{
    QVERIFY(QTest::qWaitFor([] { return loop_jobs().idle(); }, generous_Wait_Ms));
}

/** Without a window to take them: takes the jobs asked beside the loop, as the window's passes
 *  would, until none waits or runs. */
inline void take_side_jobs()
{
    QVERIFY(QTest::qWaitFor(
        [] {
            loop_jobs().take();
            return loop_jobs().idle();
        },
        generous_Wait_Ms));
}
