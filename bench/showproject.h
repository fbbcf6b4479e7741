#pragma once
// A project file of a large show as a designer makes one with the cue dialog: four device types
// of 16 devices each, every device cue on devices of one type, pyro cues of articles with names
// of their own on firing addresses each used once, and notes, at heights across the cue area.

#include "tests/projectshow.h"

#include <QStringList>

namespace show_project {

constexpr int type_Count = 4;
constexpr int devices_Per_Type = 16;
constexpr int channels = 8;

inline QString device_Xml(int type, const QStringList &addresses)
{
    QString effects;
    for (int e = 0; e < 4; ++e) {
        QStringList values;
        for (int k = 0; k < channels; ++k)
            values << QString::number((type * 31 + e * 17 + k * 13) % 256);
        effects += QStringLiteral("<Effect effectName=\"Sweep %1\" duration=\"1000\" content=\"%2\"/>").arg(e).arg(values.join(','));
    }
    return QStringLiteral("<device page=\"0\" name=\"Beam %1\" channelnum=\"%2\" dmx=\"%3\">%4</device>")
        .arg(type)
        .arg(channels)
        .arg(addresses.join(','), effects);
}

/** The rows of the cues' box tops, from the first: 180 to 779. */
constexpr int default_Rows = 600;

/** Writes a project of cue_Count cues over show_Ms to path: of every five cues two are device
 *  cues, two pyro cues and one a note; their box tops on rows 180 to 180 + rows - 1. */
inline void write(const QString &path, int cue_Count, int show_Ms, int rows = default_Rows)
{
    ProjectShow show;
    QVector<QStringList> addresses(type_Count);
    for (int d = 0; d < type_Count * devices_Per_Type; ++d)
        addresses[d % type_Count] << QString::number(1 + d * channels);
    for (int t = 0; t < type_Count; ++t)
        show.place(device_Xml(t, addresses.at(t)));

    // The devices of one type, as the cue dialog lists them.
    QVector<QVector<DmxDev_t *>> of_Type(type_Count);
    for (DmxDev_t *device : show.dmx->dev_List())
        of_Type[((device->address - 1) / channels) % type_Count] << device;
    int pyro_Cues = 0;
    for (int i = 0; i < cue_Count; ++i) {
        auto *cue = new Cuedata_t;
        cue->timecode = int(qint64(i) * show_Ms / cue_Count);
        cue->y = 180 + (i * 37) % rows;
        cue->mode = 1 + i % 4;
        cue->inter = 100;
        cue->times = 1;
        const int kind = i % 5;
        if (kind < 2) {
            const QVector<DmxDev_t *> &devices = of_Type.at(i / 5 % type_Count);
            cue->type = 1;
            cue->durf = 2000;
            cue->times = 2;
            cue->cycf = 3000;
            cue->effindex = i % 4;
            for (int k = 0; k < 4; ++k)
                cue->devices << devices.at((i / 5 + k * 4) % devices.size());
        } else if (kind < 4) {
            cue->type = 2;
            cue->durf = 500;
            cue->pyro.name = QStringLiteral("Comet %1 mm red %2").arg(25 + i % 5 * 5).arg(pyro_Cues % 97);
            cue->pyro.quantity = 4;
            // Each firing address once, as far as the 255 modules of 16 channels go.
            for (int k = 0; k < 4; ++k) {
                const int address = (pyro_Cues * 4 + k) % (255 * 16);
                cue->addrs << Addr_t{quint8(address / 16), quint8(address % 16)};
            }
            ++pyro_Cues;
        } else {
            cue->type = 3;
            cue->angle = QStringLiteral("Note %1").arg(i);
        }
        show.addCue->cue_List << cue;
    }
    if (!show.project->write_Pro(path))
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace show_project
