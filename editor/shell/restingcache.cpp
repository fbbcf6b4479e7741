#include "restingcache.h"

#include <QAbstractEventDispatcher>
#include <QPixmapCache>

RestingPixmapCache::RestingPixmapCache(QObject *parent)
    : QObject(parent)
{
    // Emptying an empty cache costs next to nothing: no record of paints is needed.
    connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this,
            &QPixmapCache::clear);
}
