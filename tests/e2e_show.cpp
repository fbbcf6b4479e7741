#include "e2e_show.h"

#include "dotbuild.h"

#include <QDataStream>
#include <QFile>
#include <QMap>

#include <functional>

namespace {

QString write_music(const QString &path)
{
    const int pieceBytes = e2e::kMusicRate * 2 / 25;
    QByteArray samples;
    for (int piece = 0; piece < e2e::kMusicMs / 40; ++piece)
        samples.append(QByteArray(pieceBytes, char(piece)));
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
    if (!file.open(QIODevice::WriteOnly) || file.write(header + samples) != header.size() + samples.size())
        return QStringLiteral("cannot write ") + path;
    return {};
}

const QVector<QVector<int>> kEffects{{e2e::kBeamEffect[0], e2e::kBeamEffect[1], e2e::kBeamEffect[2]}};

QVector<int> values(const int (&list)[3])
{
    return {list[0], list[1], list[2]};
}

// Every channel of count modules from first on.
QVector<Addr_t> whole_modules(int first, int count)
{
    QVector<Addr_t> addresses;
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

void fill_salvo(DotShow &show)
{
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

void fill_train(DotShow &show)
{
    for (int i = 0; i < e2e::kTrainFires; ++i) {
        const e2e::Fire fire = e2e::trainFire(i);
        show.addPyroCue({Addr_t{quint8(fire.module), quint8(fire.channel)}}, fire.timeMs, e2e::kTrainFireMs);
    }
}

void fill_addressless(DotShow &show)
{
    show.addPyroCue({}, 0, 500);
}

} // namespace

QString build_end_to_end_show(const QString &folder, const QString &name)
{
    static const QMap<QString, std::function<void(DotShow &)>> shows{
        {"e2e", fill_e2e}, {"salvo", fill_salvo}, {"dense_end", fill_dense_end},
        {"cue_at_zero", fill_cue_at_zero}, {"short_fire", fill_short_fire}, {"train", fill_train},
        {"addressless", fill_addressless}};
    if (!shows.contains(name))
        return QStringLiteral("no show called ") + name;
    DotShow show;
    shows.value(name)(show);
    const QString error = build_Download_Files(show, folder, name);
    if (!error.isEmpty() || name != QLatin1String("e2e"))
        return error;
    return write_music(folder + QLatin1Char('/') + name + QStringLiteral(".wav"));
}
