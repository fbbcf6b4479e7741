/*
 * Keeps at most one writer thread and at most one waiting name. save either starts a thread or
 * replaces the waiting name, pass collects a finished thread and starts the waiting name, and
 * save_now and the destructor block on the thread instead.
 */
#include "show/currentprojectfile.h"

#include "app/paced_command.h"
#include "show/showfiles.h"
#include "hw/logline.h"

#include <QDebug>

CurrentProjectFile::~CurrentProjectFile()
{
    if (writer)
        writer->wait();
    if (waiting)
        save_current_proj(*waiting);
}

void CurrentProjectFile::save(const QString &entry)
{
    if (writer)
        waiting = entry;
    else
        start(entry);
}

void CurrentProjectFile::save_now(const QString &entry)
{
    if (writer)
        take_written();
    waiting.reset();
    if (save_current_proj(entry))
        sync_storage();
}

void CurrentProjectFile::pass()
{
    if (writer && writer->isFinished())
        take_written();
    if (!writer && waiting) {
        start(*waiting);
        waiting.reset();
    }
}

void CurrentProjectFile::start(const QString &entry)
{
    // The thread captures this, so it must finish before the object is destroyed, which the
    // destructor makes sure of.
    writer.reset(QThread::create([this, entry] {
        KeptLog log;
        written = save_current_proj(entry);
        write_log = log.lines.join(QLatin1Char('\n'));
    }));
    writer->start();
}

void CurrentProjectFile::take_written()
{
    // written and write_log are set by the thread, so they are read only after this wait.
    writer->wait();
    writer.reset();
    if (written)
        sync_storage();
    else
        qDebug().noquote() << write_log;
}
