#include "hw/logline.h"

namespace {

thread_local KeptLog *kept = nullptr;

} // namespace

LogLine::~LogLine()
{
    // Each value is followed by a blank, as qDebug() writes it; the last one is not.
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (kept)
        kept->lines << text;
    else if (type == QtWarningMsg)
        qWarning().noquote() << text;
    else
        qDebug().noquote() << text;
}

KeptLog::KeptLog()
    : outer(kept)
{
    kept = this;
}

KeptLog::~KeptLog()
{
    kept = outer;
}
