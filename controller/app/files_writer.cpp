/*
 * Writes files and runs other work in the order asked, beside the loop, as the jobs of one key.
 * ask() adds each step under a mutex to a list shared with the jobs and asks for a job. That job
 * takes every waiting step at once, runs them, and returns what they came to. Back on the loop's
 * thread, the job's finish syncs storage if any step wrote, then runs each hand-over. writes
 * keeps, for each path, a count of unfinished writes and the newest bytes, which is what pending()
 * answers.
 */
#include "app/files_writer.h"

#include "app/loopjobs.h"
#include "app/paced_command.h"
#include "files/save_whole_file.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

/** The steps asked and not yet taken by a job, shared with the jobs. */
struct FilesWriter::Steps
{
    std::mutex mutex;
    std::vector<std::function<Done()>> waiting;

    std::vector<std::function<Done()>> take_all()
    {
        const std::lock_guard<std::mutex> held(mutex);
        // The list is emptied under the lock, so a step asked after this goes to the next job and
        // is never run twice.
        return std::exchange(waiting, {});
    }
};

FilesWriter::FilesWriter(JobKey key)
    : key(std::move(key))
    , steps(std::make_shared<Steps>())
{
}

FilesWriter::~FilesWriter() = default;

void FilesWriter::write(const QString &path, const QByteArray &bytes, std::function<void(bool)> written)
{
    // Two writes of A and then B to one path leave the count at 2 and pending() at B. The first
    // hand-over lowers the count to 1, and the second erases the entry.
    auto &asked = writes[path];
    ++asked.first;
    asked.second = bytes;
    ask([this, path, bytes, written = std::move(written)]() -> Done {
        const bool saved = save_whole_file(path, bytes);
        return {[this, path, saved, written] {
                    auto found = writes.find(path);
                    if (found != writes.end() && --found->first == 0)
                        writes.erase(found);
                    if (written)
                        written(saved);
                },
                saved};
    });
}

void FilesWriter::run(std::function<Done()> work)
{
    ask(std::move(work));
}

std::optional<QByteArray> FilesWriter::pending(const QString &path) const
{
    const auto found = writes.constFind(path);
    if (found == writes.constEnd())
        return std::nullopt;
    return found->second;
}

void FilesWriter::ask(std::function<Done()> step)
{
    ++steps_asked;
    {
        const std::lock_guard<std::mutex> held(steps->mutex);
        steps->waiting.push_back(std::move(step));
    }
    // A job that waits takes everything asked by the time it starts; the one that runs ends first,
    // and at quit the newest still runs (the key's rules).
    loop_jobs().run(key, [steps = steps](const JobStop &) {
        std::vector<Done> done;
        for (const auto &work : steps->take_all())
            done.push_back(work());
        return done;
    }, [this](const std::vector<Done> &done) {
        if (std::any_of(done.cbegin(), done.cend(), [](const Done &step) { return step.wrote; }))
            sync_storage();
        for (const Done &step : done) {
            // Each step that was run gives one Done, so steps_asked comes back down by exactly as
            // many as ask() added.
            --steps_asked;
            step.hand_over();
        }
    });
}
