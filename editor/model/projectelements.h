#pragma once
// What the project reader takes from a file before anything of the open show changes: the
// whole file is read into these, so that a damaged file is refused after one pass over it.

#include "records.h"

#include <QString>
#include <QVector>

/** A usable "device" element: its device type and its "dmx" address list, not yet placed. */
struct DevElement_t {
    Devdata_t type;
    QString dmx;
};

/** A "cue" element of a known type with usable values: the cue, its article and firing
 *  addresses read; for a device cue the device elements it names, not yet placed. */
struct CueElement_t {
    Cuedata_t cue;
    QVector<DevElement_t> devices;
    int file_Timecode = 0;  ///< the time code as written, before any move
};
