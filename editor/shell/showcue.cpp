#include "showcue.h"

ShowCues show_Copy(const QVector<Cuedata_t *> &list)
{
    ShowCues copies;
    copies.reserve(list.size());
    for (Cuedata_t *cue : list) {
        ShowCue copy;
        copy.key = cue;
        copy.type = cue->type;
        copy.timecode = cue->timecode;
        copy.prefire = cue->prefire;
        copy.length = cue->length;
        copy.dmx_Events = cue->dmx_Events;
        copy.fire_Events = cue->fire_Events;
        copies.append(copy);
    }
    return copies;
}
