#pragma once
// Records freed by the thousand at once, as a show closes or a large paste leaves the redo
// history, are freed on a thread of the global pool: the window goes on, or goes away, without
// waiting for the allocator, and the program's end waits for the pool.

#include "threadhandoff.h"

#include <QThreadPool>
#include <QVector>

#include <algorithm>
#include <functional>
#include <memory>

/** Deletes each of objects once, beside the caller; nothing else may refer to them any more. */
template <typename T> void delete_Beside(QVector<T *> objects)
{
    start_handed_over(*QThreadPool::globalInstance(), [objects = std::move(objects)]() mutable {
        // Each once: side by side in a sorted copy, without a set built for the purpose.
        std::sort(objects.begin(), objects.end(), std::less<T *>());
        qDeleteAll(objects.begin(), std::unique(objects.begin(), objects.end()));
    });
}

/** Deletes object beside the caller; nothing else may refer to it any more. */
template <typename T> void delete_Beside(std::unique_ptr<T> object)
{
    start_handed_over(*QThreadPool::globalInstance(), [object = object.release()] { delete object; });
}
