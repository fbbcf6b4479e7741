/*
 * Drives the config file through one PacedRequest and at most one writer thread. pass() starts a
 * write when one is due, and a later pass reaps it and asks for the paced "sync". finish() waits
 * for that writer, writes any change still waiting on the calling thread, then runs or finishes
 * the sync.
 */
#include "app/paced_config_write.h"

#include "app/configfile.h"
#include "app/paced_command.h"
#include "hw/dataroot.h"

#include <QDebug>

namespace {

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
    // Reaps a finished writer first, so that a write that is already due can start in this same
    // pass.
    if (writer && writer->isFinished())
        take_written();
    // While a writer runs, take_due() is not called, so a new ask stays waiting instead of being
    // used up.
    if (writer || !write.take_due())
        return;
    qDebug() << "write_config_file";
    // The values of this moment; the thread touches no setting.
    writer.reset(QThread::create([this, path = config_path(), text = config_text()] {
        // written and write_error are set here and read only in take_written(), after wait().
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
    // take() ignores the pace: a change asked just after the last write still reaches the file.
    if (write.take()) {
        qDebug() << "write_config_file";
        wrote = write_config_text(config_path());
    }
    if (wrote)
        paced_sync().run_now(QStringLiteral("sync"));
    else
        paced_sync().finish();
}

void PacedConfigWrite::take_written()
{
    // The thread has finished, so this returns at once. Afterwards the thread's stores to written
    // and write_error are seen here.
    writer->wait();
    writer.reset();
    if (!written) {
        qDebug() << "no config file!" << write_error;
        return;
    }
    paced_sync().ask(QStringLiteral("sync"));
}
