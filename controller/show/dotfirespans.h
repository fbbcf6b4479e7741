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

#include <utility>

/** Where each fire of the pyro rows of a cue list (the CSV twin) begins, by firing address
 *  (module x 16 + channel): which cue a fire of the download file belongs to. */
class CueFires
{
public:
    CueFires() = default;
    /** The fires of the pyro rows of cues, for slots of slot_ms. */
    CueFires(const QList<autofire_cue> &cues, int slot_ms);

    /** What placed no fire in the rows read (a prefire or trigger delay that is no time, an address
     *  that is none), in words for the log; empty when every row was read. */
    const QString &unreadable() const { return why; }
    /** The row of the cue whose fire of address begins nearest ms, within the reach of its row's
     *  texts; -1 when none does. */
    int row_of(int address, qint64 ms) const;

    /** Where one fire begins, and how far from a slot its row's texts may place it. */
    struct Fire
    {
        qint64 ms;
        qint64 tolerance_ms;
        int row;
        bool operator<(const Fire &other) const { return ms < other.ms; }
    };
    /** The fires of each address, in time order. */
    const QMap<int, QVector<Fire>> &by_address() const { return fires; }

private:
    QMap<int, QVector<Fire>> fires;
    qint64 widest = 0;   // the widest reach of a fire
    QString why;
};

/** A fire bit of a download file that is set in slot and clear in the slot before. */
struct FireRise
{
    int slot;
    int address;   ///< module x 16 + channel
};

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
    /** Where every span begins, in slot order. */
    QVector<FireRise> take_rises() { return std::move(rises); }

    /** The first difference between the fires of the pyro rows and these spans of slots of
     *  slot_ms, in words for the log; empty when every fire a row describes begins within a span
     *  of its address and every span begins with such a fire. A row's times are read as the twin
     *  writes them, seconds in hundredths, so a fire may lie a slot and those hundredths from its
     *  span. */
    QString difference(const CueFires &cues, int slot_ms) const;

private:
    struct Span
    {
        int first;   ///< first slot with the bit set
        int end;     ///< the slot after the last
    };

    QMap<int, QVector<Span>> spans;    // by address, module x 16 + channel, in slot order
    QHash<int, int> open;              // address -> first slot of a span not ended yet
    QVector<FireRise> rises;
    u8 previous[2 * 256] = {};
};
