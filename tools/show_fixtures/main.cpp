// Builds the small shows the controller's playback tests load, with the editor's own download file
// builder, into the folder given as the only argument: <name>.dot2 and <name>.csv per show.
//   show_fixtures controller/tests/fixtures/shows

#include "dotshow.h"
#include "testseams.h"

#include "shell/dot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <functional>

namespace {

// Builds the show that fill() places, under name, into folder; false after printing why.
bool build(const QString &folder, const QString &name, qint64 musicOffset, const std::function<void(DotShow &)> &fill)
{
    RecordingPresenter messages;
    DotProject project;
    DotShow show;
    fill(show);
    music_Offset = musicOffset;
    Dot dot;
    dot.set_Show(&show.cues, &show.devices);
    dot.create_Down_File();
    for (const RecordingPresenter::Shown &box : messages.shown)
        QTextStream(stderr) << name << ": " << box.text << '\n';
    for (const QString &extension : {QStringLiteral(".dot2"), QStringLiteral(".csv")}) {
        const QString target = folder + QLatin1Char('/') + name + extension;
        QFile::remove(target);
        if (!QFile::copy(project.download(QStringLiteral("empty") + extension), target)) {
            QTextStream(stderr) << "could not write " << target << '\n';
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: show_fixtures <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // Devices at 1-3 (rest 5, 6, 7) and at 5-6 (rest 0); a device cue, two pyro cues at one time,
    // one pyro cue across the boundary of the second and third 16-slot blocks, and a note.
    const bool demo = build(folder, QStringLiteral("demo"), 1234, [](DotShow &show) {
        DmxDev_t *beam = show.addDevice(1, 3, {5, 6, 7}, {{10, 20, 30}});
        DmxDev_t *spot = show.addDevice(5, 2, {}, {{0, 99}}, QStringLiteral("Spot"));
        show.addDeviceCue({beam, spot}, 400, 200);
        show.addPyroCue({Addr_t{0, 3}}, 1000, 200);
        show.addPyroCue({Addr_t{2, 10}}, 1000, 200);
        show.addPyroCue({Addr_t{0, 0}}, 1240, 120);
        show.addCue(3, 1500);
    });
    const bool dmxOnly = build(folder, QStringLiteral("dmxonly"), 0, [](DotShow &show) {
        DmxDev_t *beam = show.addDevice(1, 3, {1, 2, 3}, {{10, 20, 30}});
        show.addDeviceCue({beam}, 80, 120);
    });
    const bool pyroOnly = build(folder, QStringLiteral("pyroonly"), 0, [](DotShow &show) {
        show.addPyroCue({Addr_t{1, 15}}, 120, 80);
    });
    return demo && dmxOnly && pyroOnly ? 0 : 1;
}
