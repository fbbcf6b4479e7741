#pragma once
// Qt keeps what the style draws (the buttons' pictures, panels, icons) in its pixmap cache, and
// while the cache holds anything a timer of Qt's trims it every 10 to 30 s: for minutes after a
// paint it woke an editor that nothing changed.

#include <QObject>

/** Empties the pixmap cache each time the thread it lives in has run its events and is about to
 *  wait for more, which stops the cache's timer: an idle thread is woken by nothing of the cache's.
 *  What the cache held is made anew by the next paint that needs it, within that paint kept. */
class RestingPixmapCache : public QObject
{
public:
    /** On the thread's event dispatcher, which must exist; the GUI thread's, for the style's cache. */
    explicit RestingPixmapCache(QObject *parent = nullptr);
};
