#include "show/wavheader.h"

#include "app/globals.h"

#include <QByteArray>
#include <QDebug>
#include <QtEndian>

namespace {

constexpr int kCanonicalHeader = 44;
constexpr int kTagSearch = 1024;

quint32 le32(const QByteArray &bytes, int at)
{
    return bytes.size() >= at + 4 ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

quint16 le16(const QByteArray &bytes, int at)
{
    return bytes.size() >= at + 2 ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}

} // namespace

bool read_wav_header(QIODevice &file)
{
    const QByteArray header = file.read(kCanonicalHeader);
    if (header.size() < kCanonicalHeader)
        no_wav_file = true;
    wav_channels = le16(header, 22);
    wav_sample_rate = int(le32(header, 24));
    wav_bitrate = int(le32(header, 28));
    wav_bits = le16(header, 34);

    if (wav_bits == 16) {
        wav_format = kAfmtS16Le;
        wav_buffer_size = wav_channels * wav_sample_rate * 2 / 25;
    } else if (wav_bits == 8) {
        wav_format = kAfmtU8;
        wav_buffer_size = wav_channels * wav_sample_rate / 25;
    } else {
        qDebug() << "---------------------Error: wav_bits!=16 and wav_bits!=8 ------------------------------";
        no_wav_file = true;
    }

    qint64 data_length = 0;
    bool found = false;
    if (header.mid(36, 4) == "data") {
        data_length = le32(header, 40);
        wav_head_length = kCanonicalHeader;
        found = true;
    } else {
        const QByteArray more = header.size() == kCanonicalHeader ? file.read(kTagSearch) : QByteArray();
        const int tag = more.indexOf("data");
        if (tag >= 0 && more.size() >= tag + 8) {
            data_length = le32(more, tag + 4);
            wav_head_length = kCanonicalHeader + tag + 8;
            found = true;
        }
    }
    if (!found) {
        wav_head_length = 0;
        no_wav_file = true;
    }
    // A header that would make the feed divide by zero or read nothing is no music.
    if (wav_bitrate <= 0 || wav_buffer_size <= 0 || wav_buffer_size > int(sizeof wav_buffer))
        no_wav_file = true;
    wav_time_max = wav_bitrate > 0 ? int(data_length * 1000 / wav_bitrate) : 0;
    return found;
}
