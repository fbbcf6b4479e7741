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

/** Why the PNG on device may not be decoded: its image data inflate to more than its header's
 *  size and depth need, or its compressed texts and colour profile to more than textBytesMax
 *  together; empty when it may. */
QString png_data_refusal(QIODevice *device, qint64 textBytesMax);

/** Why the GIF on device may not be decoded: a frame larger than bound, or one whose codes decode
 *  to more pixels than the frame holds; empty when it may. */
QString gif_data_refusal(QIODevice *device, const QSize &bound);

/** The scans (start-of-scan segments) of the JPEG on device, counted up to one more than limit. */
int jpeg_scans(QIODevice *device, int limit);
