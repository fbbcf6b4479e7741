#pragma once
// Cue records and placed devices for the timeline tests.

#include "model/cueexpand.h"
#include "model/records.h"

#include <QStringList>
#include <memory>

/** A placed device of type name with one effect per text, at a DMX address. */
inline std::unique_ptr<DmxDev_t> make_Device(const QString &name, const QStringList &effects, int address)
{
    auto device = std::make_unique<DmxDev_t>();
    device->devdata = new Devdata_t;
    device->devdata->name = name;
    device->devdata->channelnum = 1;
    for (const QString &effect : effects)
        device->devdata->effects.append({effect, 1000, QString(), {255}});
    device->address = address;
    return device;
}

/** A cue at timecode (ms) whose box top is at widget row y; device and pyro cues get
 *  their events expanded. */
inline Cuedata_t *make_Cue(int type, int timecode, double y, const QVector<DmxDev_t *> &devices = {},
                           const QVector<Addr_t> &addrs = {})
{
    auto *cue = new Cuedata_t;
    cue->type = quint8(type);
    cue->timecode = timecode;
    cue->y = y;
    cue->durf = 1000;
    cue->times = 1;
    cue->devices = devices;
    cue->addrs = addrs;
    cue->pyro.name = QStringLiteral("Comet");
    if (type == 1)
        dmx_Cue_Expand(cue);
    else if (type == 2)
        pyro_Cue_Expand(cue);
    return cue;
}
