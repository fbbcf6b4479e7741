#pragma once
// The one writer of a family of files (the manual-fire scenes): what is asked to be written there,
// and other work on those files (a copy from a stick), runs beside the loop in the order asked, as
// the jobs of one key. A job takes every step asked by the time it starts, so that a job asked
// while another waits loses nothing when it takes that one's place. Readers beside the loop ask
// pending() first: a file whose write is still to run is to hold those bytes.

#include "app/loopjobs.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FilesWriter
{
public:
    /** What a step beside the loop hands to the loop's thread. */
    using HandOver = std::function<void()>;
    /** What a step came to: its hand-over, and whether it wrote (the job then syncs). */
    struct Done
    {
        HandOver hand_over;
        bool wrote = false;
    };

    /** The writer whose jobs are those of key (of FileWriterRules: one after another, the newest
     *  still run at quit). */
    explicit FilesWriter(JobKey key);
    ~FilesWriter();
    Q_DISABLE_COPY(FilesWriter)

    /** Replaces path with bytes, whole or not at all, beside the loop after the steps asked
     *  before; written(true) on the loop's thread once it was, written(false) when it could not be
     *  (the old file kept). */
    void write(const QString &path, const QByteArray &bytes, std::function<void(bool written)> written = {});
    /** Runs work beside the loop after the steps asked before; the hand-over it returns runs on
     *  the loop's thread. work takes what it needs by value and touches nothing of the loop's. */
    void run(std::function<Done()> work);

    /** The bytes path is to hold once the writes asked for it have run; none while none waits. */
    std::optional<QByteArray> pending(const QString &path) const;
    /** True from a step's asking until what it handed over has run. */
    bool busy() const { return steps_asked > 0; }

private:
    struct Steps;
    void ask(std::function<Done()> step);

    const JobKey key;
    std::shared_ptr<Steps> steps;
    int steps_asked = 0;
    /** For each file with writes asked and not yet handed over: how many, and the newest bytes. */
    QHash<QString, QPair<int, QByteArray>> writes;
};
