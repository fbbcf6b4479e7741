#include "show/showload.h"

#include "hw/commandrunner.h"

#include <QDebug>

ShowLoad::~ShowLoad()
{
    if (!reading)
        return;
    reading->stopped = true;
    reading->thread->wait();
}

void ShowLoad::ask(const QString &entry, const QString &name)
{
    if (!reading)
        return start(Request{entry, name});
    asked = Request{entry, name};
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
    take_sync_end();
    std::unique_ptr<ShowRead> taken;
    if (reading && reading->thread->isFinished()) {
        reading->thread->wait();
        if (reading->stopped) {
            qDebug() << "show load superseded:" << reading->request.name;
        } else {
            taken = std::move(reading->read);
            if (taken->current_proj_saved)
                sync_saved_project();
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

void ShowLoad::start(Request request)
{
    reading = std::make_unique<Reading>();
    reading->request = std::move(request);
    Reading *run = reading.get();
    reading->thread.reset(QThread::create([run] {
        run->read = read_show_files(
            run->request.entry, run->request.name, [run] { return bool(run->stopped); },
            [run] { run->many_rows = true; });
    }));
    reading->thread->start();
}

void ShowLoad::take_sync_end()
{
    int exit_code = 0;
    if (!sync || !sync->hasEnded(exit_code))
        return;
    sync.reset();
    if (sync_again) {
        sync_again = false;
        sync_saved_project();
    }
}

// A sync that began before the file was saved may miss it.
void ShowLoad::sync_saved_project()
{
    if (sync)
        sync_again = true;
    else
        sync = CommandRunner::instance().start(QStringLiteral("sync"), {}, CommandRunner::TimeoutMs);
}
