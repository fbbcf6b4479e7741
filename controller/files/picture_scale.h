#pragma once
// files/: pictures converted and scaled on the calling thread alone. Qt hands the pieces of a large
// picture's conversion or smooth scaling to its global thread pool and waits for them; a piece
// whose thread cannot be made (the address space short, as a large picture leaves it) is never
// run, and the caller waits for ever. So the pictures from outside are converted a few rows at a
// time, each piece below what Qt splits, and scaled here.

#include <QImage>
#include <QSize>

/** picture in format, converted a few rows at a time; a null picture once the job that converts it
 *  is told to stop. */
QImage converted_in_rows(const QImage &picture, QImage::Format format);

/** picture, in ARGB32 premultiplied or RGB32, scaled to exactly size: a pixel made smaller is the
 *  average of the pixels it covers, one made larger is interpolated between its neighbours, across
 *  and down apart. A null picture once the job that scales it is told to stop. */
QImage smoothly_scaled(const QImage &picture, const QSize &size);
