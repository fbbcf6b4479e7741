#include "app/paced_config_write.h"

#include "app/configfile.h"
#include "hw/commandrunner.h"
#include "hw/dataroot.h"

#include <QDebug>

namespace {

std::unique_ptr<BackgroundCommand> start_sync()
{
    return CommandRunner::instance().start(QStringLiteral("sync"), {}, CommandRunner::TimeoutMs);
}

QString config_path()
{
    return korval_path(QStringLiteral("config"));
}

} // namespace

PacedConfigWrite::~PacedConfigWrite()
{
    if (writer)
        writer->wait();
}

void PacedConfigWrite::pass()
{
    int exit_code = 0;
    if (sync && sync->hasEnded(exit_code)) {
        sync.reset();
        if (sync_again) {
            sync_again = false;
            sync = start_sync();
        }
    }
    if (writer && writer->isFinished())
        take_written();
    if (writer || !write.take_due())
        return;
    qDebug() << "write_config_file";
    // The values of this moment; the thread touches no setting.
    writer.reset(QThread::create([this, path = config_path(), text = config_text()] {
        written = write_config_bytes(path, text, &write_error);
    }));
    writer->start();
}

void PacedConfigWrite::finish()
{
    if (writer) {
        writer->wait();
        take_written();
    }
    bool wrote = false;
    if (write.take()) {
        qDebug() << "write_config_file";
        wrote = write_config_text(config_path());
    }
    if (!wrote && !sync && !sync_again)
        return;
    sync.reset();
    sync_again = false;
    CommandRunner::instance().run(QStringLiteral("sync"));
}

void PacedConfigWrite::take_written()
{
    writer->wait();
    writer.reset();
    if (!written) {
        qDebug() << "no config file!" << write_error;
        return;
    }
    // A sync that began before this write may miss it.
    if (sync)
        sync_again = true;
    else
        sync = start_sync();
}
