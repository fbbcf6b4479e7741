#pragma once
// A project file of a large show as a designer makes one with the cue dialog: four device types
// of 16 devices each, every device cue on devices of one type, pyro cues of articles with names
// and details of their own on firing addresses each used once, and notes, at heights across the
// cue area; the device and pyro cues carry a position and an angle, as every column of the cue
// table shows something.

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
    return QStringLiteral("<device page=\"0\" name=\"Beam %1\" power=\"%2 W\" size=\"%3 cm\" weight=\"%4 kg\" "
                          "safe=\"%5 m\" channelnum=\"%6\" dmx=\"%7\">%8</device>")
        .arg(type)
        .arg(150 + type * 75)
        .arg(30 + type * 4)
        .arg(8 + type)
        .arg(3 + type % 2)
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
            const int article = pyro_Cues % 97;
            cue->pyro.name = QStringLiteral("Comet %1 mm red %2").arg(25 + i % 5 * 5).arg(article);
            cue->pyro.quantity = 1 + article % 12;
            cue->pyro.art = QStringLiteral("C%1-%2").arg(25 + i % 5 * 5).arg(article, 3, 10, QLatin1Char('0'));
            cue->pyro.supplier = QStringLiteral("Supplier %1").arg(article % 7);
            cue->pyro.price1 = QString::number(2.5 + article % 40 * 0.75, 'f', 2);
            cue->pyro.price2 = QString::number(3.0 + article % 40 * 0.9, 'f', 2);
            cue->pyro.height = QStringLiteral("%1 m").arg(20 + article % 9 * 10);
            cue->pyro.color = QStringList{QStringLiteral("red"), QStringLiteral("gold"), QStringLiteral("green"),
                                          QStringLiteral("blue"), QStringLiteral("white")}
                                  .at(article % 5);
            cue->pyro.type = article % 3 ? QStringLiteral("Comet") : QStringLiteral("Mine");
            cue->pyro.cal = QStringLiteral("%1 mm").arg(25 + i % 5 * 5);
            cue->pyro.fanshape = QStringLiteral("%1 deg").arg(article % 4 * 15);
            cue->pyro.f_class = QStringLiteral("F%1").arg(2 + article % 3);
            cue->pyro.weight = QStringLiteral("%1 g").arg(40 + article % 23 * 5);
            cue->pyro.safe = QStringLiteral("%1 m").arg(15 + article % 6 * 5);
            cue->pyro.Group = QStringLiteral("G%1").arg(article % 11);
            cue->pyro.note1 = QStringLiteral("Rack %1").arg(article % 13);
            cue->pyro.note2 = QStringLiteral("Lot %1").arg(article * 37 % 101);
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
        if (cue->type != 3) {
            cue->position = QStringLiteral("P%1").arg(i % 24);
            cue->angle = QString::number(i * 15 % 180);
        }
        show.addCue->cue_List << cue;
    }
    if (!show.project->write_Pro(path))
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace show_project
