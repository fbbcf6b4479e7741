// Builds the 60-minute show of hourshow.h with the editor's "Create Download File" for the
// controller's loop benchmark, which cannot link the editor (both programs have a MainWindow):
//   hour_show_builder <folder> <name> [--train]
// writes <name>.dot2, <name>.csv and 60 minutes of music, <name>.wav (22,050 Hz, 16-bit mono);
// with --train the fire train of trainshow.h with its DMX cues instead, without music.

#include "hourshow.h"
#include "trainshow.h"
#include "tests/dotbuild.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QTextStream>

namespace {

// Samples per second of the silent music; each 16-bit mono sample takes two bytes.
constexpr quint32 music_Rate = 22050;

QString write_Music(const QString &path)
{
    // Multiplied in qint64 because the show's milliseconds times the rate exceed 32 bits before
    // the division: 1,000 ms gives 22,050 samples, 44,100 bytes.
    const quint32 data_Bytes = quint32(qint64(hour_Show_Ms) * music_Rate / 1000 * 2);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + path;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: the 36 header bytes that follow it plus
    // the samples.
    out << quint32(36 + data_Bytes);
    out.writeRawData("WAVEfmt ", 8);
    // The format chunk: 16 bytes, PCM (1), one channel, the rate, bytes per second (rate × 2), two
    // bytes per frame, 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << music_Rate << quint32(music_Rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << data_Bytes;
    // One second of zeros is written again and again; the last write takes only the bytes still
    // missing, so the file ends exactly at data_Bytes.
    const QByteArray second(int(music_Rate * 2), '\0');
    for (quint32 written = 0; written < data_Bytes; written += quint32(second.size()))
        out.writeRawData(second.constData(), int(qMin<quint32>(quint32(second.size()), data_Bytes - written)));
    // An empty string means the file was written; any other result is the error text main prints.
    return out.status() == QDataStream::Ok && file.flush() ? QString() : QStringLiteral("cannot write ") + path;
}

void fill_Train(DotShow &show)
{
    QVector<DmxDev_t *> devices;
    for (int d = 0; d < train_Devices; ++d) {
        QVector<int> effect(train_Device_Channels);
        for (int k = 0; k < train_Device_Channels; ++k)
            effect[k] = train_Dmx_Value(d, k);
        // Each device starts all channels at 0 and holds a single effect made of the train's
        // values for its channels.
        devices << show.addDevice(train_Dmx_Address(d, 0), train_Device_Channels, QVector<int>(train_Device_Channels, 0),
                                  {effect}, QStringLiteral("Wash %1").arg(d));
    }
    for (int i = 0; i < train_Fires; ++i) {
        // Every fire adds a pyro cue at its module and channel and a DMX cue on one of the
        // devices.
        show.addPyroCue({Addr_t{quint8(train_Module(i)), quint8(train_Channel(i))}}, train_Fire_Time(i), train_Fire_Ms);
        show.addDeviceCue({devices.at(train_Dmx_Device(i))}, train_Dmx_Cue_Time(i), train_Dmx_Cue_Ms);
    }
}

QString build(const QString &folder, const QString &name, bool train)
{
    DotShow show;
    if (train) {
        fill_Train(show);
        return build_Download_Files(show, folder, name);
    }
    fill_Hour_Show(show);
    const QString error = build_Download_Files(show, folder, name);
    // The music is written only after the download files were built without error.
    return error.isEmpty() ? write_Music(folder + QLatin1Char('/') + name + QStringLiteral(".wav")) : error;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // --train counts only as a third argument; anything else gets the usage text and exit code 2,
    // while a failed build exits with 1.
    const bool train = argc == 4 && QByteArray(argv[3]) == "--train";
    if (argc != 3 && !train) {
        QTextStream(stderr) << "usage: hour_show_builder <folder> <name> [--train]\n";
        return 2;
    }
    const QString error = build(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), train);
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
