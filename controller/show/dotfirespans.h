#pragma once
// The fires a download file holds, as spans of slots per firing address, compared with the fires
// the pyro rows of its cue list (the CSV twin) describe: a twin left from another show must not
// stand beside the download file.

#include "app/globals.h"

#include <QHash>
#include <QMap>
#include <QList>
#include <QString>
#include <QVector>

/** For each firing address of a download file, the spans of slots in which its fire bit is set. */
class DotFireSpans
{
public:
    /** Forgets every span. */
    void clear();
    /** Takes the fire masks of slot, the slot after the last one taken (bytes: two a module, the
     *  low byte first, bit k of byte 2m + h is channel 8h + k of module m). */
    void take_slot(int slot, const u8 *masks, int bytes);
    /** Ends the spans still set after the last slot. */
    void finish(int slot_count);

    /** The first difference between the pyro rows of cues and these spans, in words for the log;
     *  empty when every fire a row describes begins within a span of its address and every span
     *  begins with such a fire. A row's times are read as the twin writes them, seconds in
     *  hundredths, so a fire may lie a slot and those hundredths from its span. */
    QString difference(const QList<autofire_cue> &cues, int slot_ms) const;

private:
    struct Span
    {
        int first;   ///< first slot with the bit set
        int end;     ///< the slot after the last
    };

    QMap<int, QVector<Span>> spans;    // by address, module x 16 + channel, in slot order
    QHash<int, int> open;              // address -> first slot of a span not ended yet
    u8 previous[2 * 256] = {};
};
