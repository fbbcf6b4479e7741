#pragma once
// The 60-minute show of the benchmarks, as a designer builds it in the editor: 5,000 cues on 32
// sixteen-channel devices of 8 types and 64 firing modules, every other cue a device cue of four
// devices of one type repeated twice, every other a pyro cue of four addresses.

#include "tests/dotshow.h"

constexpr int hour_Show_Ms = 3'600'000;
constexpr int hour_Cue_Count = 5000;
/** Devices named by the device cues, four each. */
constexpr int hour_Device_Refs = hour_Cue_Count / 2 * 4;

inline void fill_Hour_Show(DotShow &show)
{
    constexpr int type_Count = 8;
    QVector<DmxDev_t *> devices;
    for (int d = 0; d < 32; ++d) {
        const int type = d % type_Count;
        QVector<QVector<int>> effects;
        for (int e = 0; e < 4; ++e) {
            QVector<int> values(16);
            for (int k = 0; k < 16; ++k)
                values[k] = (type * 7 + e * 31 + k * 13) % 256;
            effects << values;
        }
        devices << show.addDevice(1 + 16 * d, 16, QVector<int>(16, 0), effects, QStringLiteral("Beam %1").arg(type));
    }
    for (int i = 0; i < hour_Cue_Count; ++i) {
        const int timecode = int(qint64(i) * hour_Show_Ms / hour_Cue_Count);
        if (i % 2 == 0) {
            Cuedata_t *cue = show.addCue(1, timecode, 2000);
            // Devices type_Count apart share their type.
            for (int k = 0; k < 4; ++k)
                cue->devices << devices.at((i / 2 + k * type_Count) % 32);
            cue->effindex = i % 4;
            cue->mode = 1;
            cue->inter = 100;
            cue->times = 2;
            cue->cycf = 3000;
            dmx_Cue_Expand(cue);
        } else {
            QVector<Addr_t> addrs;
            for (int k = 0; k < 4; ++k)
                addrs << Addr_t{quint8((i + k * 16) % 64), quint8(i % 16)};
            show.addPyroCue(addrs, timecode, 500);
        }
    }
}
