#pragma once
// files/: what decoding a picture's data costs, read from its bytes without decoding them. A
// decoder's work follows its data, not the size its header states: a PNG's data inflate, a GIF's
// codes expand and a progressive JPEG goes over the whole picture once per scan, so a file of a
// few hundred kilobytes can hold seconds of work. Each walk reads the data as the decoder would
// and stops at the bound.

#include <QSize>
#include <QString>

class QIODevice;

/** The size a PNG's header states; invalid when device holds no whole and valid header. Qt reads
 *  the header together with the chunks before the image data, and inflates the compressed ones. */
QSize png_size(QIODevice *device);

/** The size a GIF's screen states, the size Qt decodes its frames to; invalid when device holds
 *  no GIF header. Qt's own reading of it walks every frame first. */
QSize gif_size(QIODevice *device);

/** Why the PNG on device may not be decoded: its image data inflate to more than its header's
 *  size and depth need, or its compressed texts and colour profile to more than textBytesMax
 *  together; empty when it may. */
QString png_data_refusal(QIODevice *device, qint64 textBytesMax);

/** Frames a GIF may hold. A picture shows its first, but readers that count the frames (Qt's
 *  size and frame count among them) walk every one of them. */
constexpr int GIF_FRAMES_MAX = 1024;
/** The pixels of a GIF's frames together, in pictures of its bound: what walking them costs. */
constexpr int GIF_BOUNDS_OF_FRAMES_MAX = 8;

/** Why the GIF on device may not be decoded: a frame larger than bound, one whose codes decode
 *  to more pixels than the frame holds, more than GIF_FRAMES_MAX frames, or frames of more than
 *  GIF_BOUNDS_OF_FRAMES_MAX times bound's pixels together; empty when it may. */
QString gif_data_refusal(QIODevice *device, const QSize &bound);

/** The scans (start-of-scan segments) of the JPEG on device, counted up to one more than limit. */
int jpeg_scans(QIODevice *device, int limit);
