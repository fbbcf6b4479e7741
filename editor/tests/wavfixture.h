#pragma once
// Builds RIFF/WAVE files byte by byte, independently of the program's reader.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

struct WavSpec {
    quint16 format = 1;
    quint16 channels = 1;
    quint32 rate = 8000;
    quint16 bits = 16;
    QByteArray before_Fmt;      ///< whole chunks placed before "fmt "
    QByteArray before_Data;     ///< whole chunks placed between "fmt " and "data"
    int fmt_Size = 16;          ///< declared size of the fmt chunk (extra bytes are zero)
    qint64 declared_Data = -1;  ///< data size written into the header; -1: the real size
    bool with_Data = true;
};

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

inline QByteArray le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian<quint16>(v, b.data());
    return b;
}

/** One chunk with its pad byte. */
inline QByteArray wav_Chunk(const QByteArray &id, const QByteArray &content)
{
    QByteArray c = id + le32(quint32(content.size())) + content;
    if (content.size() % 2)
        c += '\0';
    return c;
}

inline QByteArray wav_Bytes(const WavSpec &spec, const QByteArray &samples)
{
    const quint32 block = spec.channels * (spec.bits / 8);
    QByteArray fmt = le16(spec.format) + le16(spec.channels) + le32(spec.rate) + le32(spec.rate * block)
                     + le16(quint16(block)) + le16(spec.bits);
    fmt = fmt.left(qMin(spec.fmt_Size, 16));
    fmt.append(QByteArray(qMax(0, spec.fmt_Size - 16), '\0'));
    QByteArray body = "WAVE" + spec.before_Fmt + wav_Chunk("fmt ", fmt) + spec.before_Data;
    if (spec.with_Data) {
        const quint32 declared = spec.declared_Data < 0 ? quint32(samples.size()) : quint32(spec.declared_Data);
        body += "data" + le32(declared) + samples;
    }
    return "RIFF" + le32(quint32(body.size())) + body;
}

inline bool write_Wav(const QString &path, const WavSpec &spec, const QByteArray &samples)
{
    const QByteArray bytes = wav_Bytes(spec, samples);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
