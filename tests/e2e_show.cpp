/*
 * Builds the shows of the end-to-end tests: a named filler puts devices and cues into a DotShow,
 * build_Download_Files writes the show's download files into a folder, and for the shows that have
 * music a mono 16-bit PCM WAV file is written beside them. The fillers differ only in which cues
 * they place and when, taking addresses, times and durations from the e2e constants, so the tests
 * and the shows share one set of numbers. Each filler works on a fresh DotShow, and the device
 * pointers it gets back are handed straight to the cues it adds.
 */
#include "e2e_show.h"

#include "dotbuild.h"

#include <QDataStream>
#include <QFile>
#include <QMap>

#include <cmath>
#include <functional>
#include <iterator>

namespace {

QString write_wave(const QString &path, const QByteArray &samples)
{
    // A 44-byte canonical header. The RIFF size counts the 36 header bytes after it plus the
    // samples, and the format is PCM, one channel, two bytes per sample, so the byte rate is twice
    // the sample rate.
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(e2e::kMusicRate) << quint32(e2e::kMusicRate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    QFile file(path);
    // Returns an empty string on success and a message otherwise, as build_end_to_end_show does.
    if (!file.open(QIODevice::WriteOnly) || file.write(header + samples) != header.size() + samples.size())
        return QStringLiteral("cannot write ") + path;
    return {};
}

// Each 40 ms piece holds its own number in every byte, so that a recording shows which played.
QByteArray numbered_pieces()
{
    // The sample rate times two bytes is one second of audio, and a 25th of that is 40 ms; at a
    // rate of 8000 a piece would be 640 bytes.
    const int pieceBytes = e2e::kMusicRate * 2 / 25;
    QByteArray samples;
    for (int piece = 0; piece < e2e::kMusicMs / 40; ++piece)
        samples.append(QByteArray(pieceBytes, char(piece)));
    return samples;
}

// A tune to listen to: a rising scale of half-second notes, each fading out.
QByteArray scale_tune()
{
    static const double notesHz[] = {262, 294, 330, 349, 392, 440, 494, 523};
    const int noteSamples = e2e::kMusicRate / 2;
    QByteArray samples;
    QDataStream out(&samples, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Every 500 ms starts a new note, cycling through the eight pitches, and each note fades
    // linearly from 8000 down towards zero.
    for (int ms = 0; ms < e2e::kDemoMs; ms += 500) {
        const double hz = notesHz[(ms / 500) % int(std::size(notesHz))];
        for (int i = 0; i < noteSamples; ++i) {
            const double fade = 1.0 - double(i) / noteSamples;
            out << qint16(8000 * fade * std::sin(2 * M_PI * hz * i / e2e::kMusicRate));
        }
    }
    return samples;
}

// One effect whose three channel values are the beam effect's values.
const QVector<QVector<int>> kEffects{{e2e::kBeamEffect[0], e2e::kBeamEffect[1], e2e::kBeamEffect[2]}};

QVector<int> values(const int (&list)[3])
{
    return {list[0], list[1], list[2]};
}

// Every channel of count modules from first on.
QVector<Addr_t> whole_modules(int first, int count)
{
    QVector<Addr_t> addresses;
    // The address list is ordered by module and then by channel 0 to 15. For example, first 2 and
    // count 1 gives 2:0 up to 2:15.
    for (int module = first; module < first + count; ++module)
        for (int channel = 0; channel < 16; ++channel)
            addresses << Addr_t{quint8(module), quint8(channel)};
    return addresses;
}

void fill_e2e(DotShow &show)
{
    DmxDev_t *first = show.addDevice(e2e::kFirstBeamAddress, 3, values(e2e::kFirstBeamRest), kEffects);
    DmxDev_t *second = show.addDevice(e2e::kSecondBeamAddress, 3, values(e2e::kSecondBeamRest), kEffects);
    show.addDeviceCue({first, second}, e2e::kDeviceCueMs, e2e::kDeviceCueSpanMs);
    for (const e2e::Fire &fire : e2e::kFires)
        show.addPyroCue({Addr_t{quint8(fire.module), quint8(fire.channel)}}, fire.timeMs, 200);
}

void fill_long(DotShow &show)
{
    fill_e2e(show);
    // The long show is the e2e show plus a wash device whose cue runs from kLongWashFromMs to the
    // end of the long show.
    DmxDev_t *wash = show.addDevice(e2e::kLongWashAddress, 3, values(e2e::kFirstBeamRest), kEffects);
    show.addDeviceCue({wash}, e2e::kLongWashFromMs, e2e::kLongShowMs - e2e::kLongWashFromMs);
}

QByteArray silence()
{
    // Bytes per millisecond times the length gives all-zero 16-bit samples.
    return QByteArray(e2e::kMusicRate * 2 / 1000 * e2e::kLongMusicMs, '\0');
}

void fill_salvo(DotShow &show)
{
    // Two salvos, each firing every channel of its range of modules in one cue.
    show.addPyroCue(whole_modules(0, e2e::kSalvoModules), e2e::kSalvoMs, 200);
    show.addPyroCue(whole_modules(e2e::kLaterSalvoFirstModule, e2e::kLaterSalvoModules), e2e::kLaterSalvoMs, 200);
}

void fill_dense_end(DotShow &show)
{
    show.addPyroCue(whole_modules(0, e2e::kDenseModules), e2e::kDenseMs, 200);
}

void fill_cue_at_zero(DotShow &show)
{
    DmxDev_t *beam = show.addDevice(e2e::kFirstBeamAddress, 3, values(e2e::kFirstBeamRest), kEffects);
    show.addDeviceCue({beam}, 0, 40);
    const e2e::Fire &fire = e2e::kFireAtZero;
    show.addPyroCue({Addr_t{quint8(fire.module), quint8(fire.channel)}}, fire.timeMs, 200);
    show.addCue(3, 400);   // a note keeps the show going after slot 0
}

void fill_short_fire(DotShow &show)
{
    const e2e::Fire &fire = e2e::kShortFire;
    show.addPyroCue({Addr_t{quint8(fire.module), quint8(fire.channel)}}, fire.timeMs, e2e::kShortFireMs);
}

void add_fire(DotShow &show, const e2e::Fire &fire, int durationMs)
{
    show.addPyroCue({Addr_t{quint8(fire.module), quint8(fire.channel)}}, fire.timeMs, durationMs);
}

void fill_train(DotShow &show)
{
    for (int i = 0; i < e2e::kTrainFires; ++i)
        add_fire(show, e2e::trainFire(i), e2e::kTrainFireMs);
}

void fill_minute_train(DotShow &show)
{
    for (int i = 0; i < e2e::kTrainFires; ++i)
        add_fire(show, e2e::trainFire(i, e2e::kMinuteTrainFirstMs), e2e::kTrainFireMs);
}

void fill_cold_start(DotShow &show)
{
    DmxDev_t *beam = show.addDevice(e2e::kFirstBeamAddress, 3, values(e2e::kFirstBeamRest), kEffects);
    show.addDeviceCue({beam}, 0, 40);
    for (int i = 0; i < e2e::kColdStartFires; ++i)
        add_fire(show, e2e::coldStartFire(i), e2e::kTrainFireMs);
}

void fill_demo(DotShow &show)
{
    DmxDev_t *first = show.addDevice(e2e::kFirstBeamAddress, 3, values(e2e::kFirstBeamRest), kEffects);
    DmxDev_t *second = show.addDevice(e2e::kSecondBeamAddress, 3, values(e2e::kSecondBeamRest), kEffects);
    show.addDeviceCue({first, second}, 1000, 2000);
    // Sixteen shots every 500 ms from 2000 ms, alternating between the two demo modules and using
    // the shot number as the channel, so the last one is at 9500 ms.
    for (int shot = 0; shot < 16; ++shot) {
        const quint8 module = e2e::kDemoModules[shot % 2];
        show.addPyroCue({Addr_t{module, quint8(shot)}}, 2000 + shot * 500, 200);
    }
}

void fill_addressless(DotShow &show)
{
    show.addPyroCue({}, 0, 500);
}

void fill_orders(DotShow &show)
{
    // One cue for each mode from 0 to 4 at 1000, 2000 and up to 5000 ms. The module number equals
    // the mode, and channels run from 0 up to below kOrderAddresses.
    for (quint8 mode = 0; mode < 5; ++mode) {
        QVector<Addr_t> addresses;
        for (quint8 channel = 0; channel < e2e::kOrderAddresses; ++channel)
            addresses << Addr_t{mode, channel};
        Cuedata_t *cue = show.addPyroCue(addresses, 1000 + 1000 * mode, 100, 250);
        // mode and inter are set on the cue before pyro_Cue_Expand runs on it.
        cue->mode = mode;
        cue->inter = 130;
        pyro_Cue_Expand(cue);
    }
}

} // namespace

QString build_end_to_end_show(const QString &folder, const QString &name)
{
    // The keys of this map are the show names the tests pass in. An unknown name gets an error
    // that lists them, in the map's sorted order.
    static const QMap<QString, std::function<void(DotShow &)>> shows{
        {"e2e", fill_e2e}, {"salvo", fill_salvo}, {"dense_end", fill_dense_end},
        {"cue_at_zero", fill_cue_at_zero}, {"short_fire", fill_short_fire}, {"train", fill_train},
        {"minute_train", fill_minute_train}, {"cold_start", fill_cold_start},
        {"addressless", fill_addressless}, {"demo", fill_demo}, {"orders", fill_orders}, {"long", fill_long}};
    static const QMap<QString, std::function<QByteArray()>> music{
        {"e2e", numbered_pieces}, {"demo", scale_tune}, {"long", silence}};
    if (!shows.contains(name))
        return QStringLiteral("no show called %1; the shows are %2").arg(name, QStringList(shows.keys()).join(QStringLiteral(", ")));
    DotShow show;
    shows.value(name)(show);
    const QString error = build_Download_Files(show, folder, name);
    // A build error is returned as it stands. A show with no entry in the music map is complete
    // once its download files are built, and the result is an empty string.
    if (!error.isEmpty() || !music.contains(name))
        return error;
    return write_wave(folder + QLatin1Char('/') + name + QStringLiteral(".wav"), music.value(name)());
}
