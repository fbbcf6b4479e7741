#include "showcue.h"

ShowCues show_Copy(const QVector<Cuedata_t *> &list)
{
    // Filled in place: a copy appended would share and let go of its event lists once more.
    ShowCues copies(list.size());
    ShowCue *copy = copies.data();
    for (Cuedata_t *cue : list) {
        copy->key = cue;
        copy->type = cue->type;
        copy->timecode = cue->timecode;
        copy->prefire = cue->prefire;
        copy->length = cue->length;
        copy->dmx_Events = cue->dmx_Events;
        copy->fire_Events = cue->fire_Events;
        ++copy;
    }
    return copies;
}
