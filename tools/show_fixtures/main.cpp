// Builds the small shows the controller's playback tests load, with the editor's own download file
// builder and its outside-CSV conversion, into the folder given as the only argument: <name>.dot2
// and <name>.csv per show.
//   show_fixtures controller/tests/fixtures/shows

#include "dotshow.h"
#include "testseams.h"

#include "shell/dot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

bool copyFiles(const QString &from, const QString &folder, const QString &name)
{
    for (const QString &extension : {QStringLiteral(".dot2"), QStringLiteral(".csv")}) {
        const QString target = folder + QLatin1Char('/') + name + extension;
        QFile::remove(target);
        if (!QFile::copy(from + extension, target)) {
            QTextStream(stderr) << "could not write " << target << '\n';
            return false;
        }
    }
    return true;
}

void printRefusals(const QString &name, const RecordingPresenter &messages)
{
    for (const RecordingPresenter::Shown &box : messages.shown) {
        if (box.icon == QMessageBox::Critical)
            QTextStream(stderr) << name << ": " << box.text << '\n';
    }
}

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
    printRefusals(name, messages);
    return copyFiles(project.download(QStringLiteral("empty")), folder, name);
}

// Converts the outside show-design cue list csv, saved as name.csv, with "Download Csv(finale 3d)".
bool convert(const QString &folder, const QString &name, const QByteArray &csv)
{
    RecordingPresenter messages;
    FakeFilePicker picker;
    QTemporaryDir input;
    QFile file(input.filePath(name + QStringLiteral(".csv")));
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.flush()) {
        QTextStream(stderr) << "could not write " << file.fileName() << '\n';
        return false;
    }
    file.close();
    picker.answer = file.fileName();
    Dot dot;
    dot.down_Csv_Finale();
    printRefusals(name, messages);
    return copyFiles(input.filePath(QStringLiteral("download/")) + name, folder, name);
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
    // The demo's show as an outside show-design program exports it: rest values 5, 6, 7 on channels
    // 1 to 3, their effect from 400 to 600 ms, and the three fires.
    const bool converted = convert(folder, QStringLiteral("converted"),
                                   "Device,Name,Time,Address,Duration,Prefire,Position,Angle\r\n"
                                   "SAFETY,rest,00:00:00:000,5;6;7,0,0,,\r\n"
                                   "DMX,Beam,00:00:00:400,0A;14;1E,0.2,0,stage,0\r\n"
                                   "Pyro,Comet,00:00:01:000,003;02A,0.2,0,left,45\r\n"
                                   "Pyro,Mine,00:00:01:240,000,0.12,0,right,90\r\n");
    return demo && dmxOnly && pyroOnly && converted ? 0 : 1;
}
