#include "show/showlog.h"

namespace {

thread_local KeptShowLog *kept = nullptr;

} // namespace

ShowLog::~ShowLog()
{
    // Each value is followed by a blank, as qDebug() writes it; the last one is not.
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (kept)
        kept->lines << text;
    else
        qDebug().noquote() << text;
}

KeptShowLog::KeptShowLog()
    : outer(kept)
{
    kept = this;
}

KeptShowLog::~KeptShowLog()
{
    kept = outer;
}
