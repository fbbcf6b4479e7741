#pragma once
// A small show and a project folder for the download file tests.

#include "model/cueexpand.h"
#include "model/globals.h"
#include "model/records.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>

/** The show's lists as the device dialog and the cue dialog hold them. */
struct DotShow {
    QVector<Cuedata_t *> cues;
    QVector<DmxDev_t *> devices;

    DotShow() = default;
    DotShow(const DotShow &) = delete;
    DotShow &operator=(const DotShow &) = delete;
    ~DotShow()
    {
        qDeleteAll(cues);
        qDeleteAll(devices);
    }

    /** A placed device with one effect per entry of effects. */
    DmxDev_t *addDevice(int address, int channels, const QVector<int> &safe = {},
                        const QVector<QVector<int>> &effects = {}, const QString &name = QStringLiteral("Beam"))
    {
        auto *dev = new DmxDev_t;
        dev->address = address;
        dev->devdata = new Devdata_t;
        dev->devdata->name = name;
        dev->devdata->channelnum = channels;
        dev->devdata->safechannel = safe;
        dev->devdata->safechannel.resize(channels);
        for (int i = 0; i < effects.size(); ++i)
            dev->devdata->effects.append({QStringLiteral("Effect %1").arg(i), 1000, QString(), effects.at(i)});
        devices.append(dev);
        std::stable_sort(devices.begin(), devices.end(), comp_Dev_Addr);
        return dev;
    }

    Cuedata_t *addDeviceCue(const QVector<DmxDev_t *> &devs, int timecode, int durf, int effindex = 0,
                            int prefire = 0)
    {
        Cuedata_t *cue = addCue(1, timecode, durf, prefire);
        cue->devices = devs;
        cue->effindex = effindex;
        dmx_Cue_Expand(cue);
        return cue;
    }

    Cuedata_t *addPyroCue(const QVector<Addr_t> &addrs, int timecode, int durf, int prefire = 0)
    {
        Cuedata_t *cue = addCue(2, timecode, durf, prefire);
        cue->addrs = addrs;
        cue->pyro.name = QStringLiteral("Comet");
        pyro_Cue_Expand(cue);
        return cue;
    }

    /** A note (type 3) or an empty cue (type 0). */
    Cuedata_t *addCue(int type, int timecode, int durf = 1000, int prefire = 0)
    {
        auto *cue = new Cuedata_t;
        cue->type = quint8(type);
        cue->timecode = timecode;
        cue->durf = durf;
        cue->prefire = prefire;
        cue->times = 1;
        cues.append(cue);
        return cue;
    }
};

/** A project folder in a temporary directory: project_Dir points at its project file. */
struct DotProject {
    QTemporaryDir dir;
    DotProject()
    {
        project_Dir = dir.path() + QStringLiteral("/show.pro");
        music_Path.clear();
        QDir(dir.path()).mkdir(QStringLiteral("download"));
    }
    ~DotProject() { project_Dir.clear(); music_Path.clear(); }
    QString download(const QString &file) const { return dir.path() + QStringLiteral("/download/") + file; }
    QStringList downloadFiles() const { return QDir(dir.path() + QStringLiteral("/download")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
};
