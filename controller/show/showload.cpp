/*
 * Runs one show reading at a time on its own QThread and keeps at most one newer name waiting
 * behind it. ask() either starts a reading or marks the current one stopped and remembers the
 * name. take_read(), called each pass, joins a finished thread and hands over its result only if
 * it was not stopped, then starts the waiting name. The loop and the thread share only the
 * Reading's atomic flags, and the result once the thread has finished.
 */
#include "show/showload.h"

#include <QDebug>

ShowLoad::~ShowLoad()
{
    if (!reading)
        return;
    reading->stopped = true;
    reading->thread->wait();
}

void ShowLoad::ask(const QString &name)
{
    if (!reading)
        return start(name);
    asked = name;
    reading->stopped = true;
}

void ShowLoad::drop()
{
    asked.reset();
    if (reading)
        reading->stopped = true;
}

std::unique_ptr<ShowRead> ShowLoad::take_read()
{
    std::unique_ptr<ShowRead> taken;
    if (reading && reading->thread->isFinished()) {
        reading->thread->wait();
        if (reading->stopped) {
            qDebug() << "show load superseded:" << reading->name;
        } else {
            taken = std::move(reading->read);
        }
        reading.reset();
    }
    if (!reading && asked) {
        start(*std::move(asked));
        asked.reset();
    }
    return taken;
}

bool ShowLoad::take_many_rows()
{
    if (!reading || reading->many_rows_told || !reading->many_rows)
        return false;
    reading->many_rows_told = true;
    return true;
}

void ShowLoad::start(const QString &name)
{
    reading = std::make_unique<Reading>();
    reading->name = name;
    // run is a plain pointer, so the lambda owns nothing. The Reading is reset only after its
    // thread has been waited for, so run stays valid for the whole run.
    Reading *run = reading.get();
    reading->thread.reset(QThread::create([run] {
        run->read = read_show_files(
            run->name, [run] { return bool(run->stopped); }, [run] { run->many_rows = true; });
    }));
    reading->thread->start();
}
