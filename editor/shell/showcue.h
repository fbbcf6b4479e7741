#pragma once

#include "model/records.h"

#include <QMetaType>
#include <QVector>

/** What the preview plays of one cue: a copy taken in the GUI thread, so that the preview
 *  and its workers never read a cue that the editor changes or deletes meanwhile. */
struct ShowCue {
    /** The show's cue this copy was taken of: a key for the cue table, never read here. */
    Cuedata_t *key = nullptr;
    quint8 type = 0;
    int timecode = 0;
    int prefire = 0;
    int length = 0;
    QVector<DmxEvent_t> dmx_Events;
    QVector<FireEvent_t> fire_Events;
};

using ShowCues = QVector<ShowCue>;

/** Copies of the cues of list, in list order. */
ShowCues show_Copy(const QVector<Cuedata_t *> &list);

Q_DECLARE_METATYPE(ShowCues)
Q_DECLARE_METATYPE(Cuedata_t *)
