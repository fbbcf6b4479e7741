#include "e2e_show.h"

#include "dotbuild.h"

#include <QDataStream>
#include <QFile>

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

} // namespace

QString build_end_to_end_show(const QString &folder, const QString &name)
{
    DotShow show;
    const QVector<QVector<int>> effects{{e2e::kBeamEffect[0], e2e::kBeamEffect[1], e2e::kBeamEffect[2]}};
    const auto rest = [](const int (&values)[3]) { return QVector<int>{values[0], values[1], values[2]}; };
    DmxDev_t *first = show.addDevice(e2e::kFirstBeamAddress, 3, rest(e2e::kFirstBeamRest), effects);
    DmxDev_t *second = show.addDevice(e2e::kSecondBeamAddress, 3, rest(e2e::kSecondBeamRest), effects);
    show.addDeviceCue({first, second}, e2e::kDeviceCueMs, e2e::kDeviceCueSpanMs);
    for (const e2e::Fire &fire : e2e::kFires)
        show.addPyroCue({Addr_t{quint8(fire.module), quint8(fire.channel)}}, fire.timeMs, 200);

    const QString error = build_Download_Files(show, folder, name);
    return error.isEmpty() ? write_music(folder + QLatin1Char('/') + name + QStringLiteral(".wav")) : error;
}
