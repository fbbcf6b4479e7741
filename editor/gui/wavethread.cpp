#include "wavethread.h"

#include "model/errorlog.h"
#include "waverun.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstring>

WaveThread::WaveThread(std::shared_ptr<WaveRun> run) : run(std::move(run))
{
}

QVector<qint16> WaveThread::first_Channel(const WaveRun &run, const uchar *data, qint64 bytes)
{
    const int sample_Bytes = run.header.bits / 8;
    const qint64 frame_Bytes = qint64(run.header.channels) * sample_Bytes;
    const qint64 frames = bytes / frame_Bytes;
    QVector<qint16> samples(int(frames), 0);
    for (qint64 i = 0; i < frames; ++i) {
        const uchar *sample = data + i * frame_Bytes;
        qint16 value;
        if (sample_Bytes == 1) {
            value = qint16(int(sample[0]) - 128);
        } else if (run.header.is_Float()) {
            float f;
            std::memcpy(&f, sample, sizeof f);
            value = qint16(std::isfinite(f) ? qBound(-1.0f, f, 1.0f) * 32767.0f : 0.0f);
        } else {
            // The two most significant bytes, so wider samples keep their 16-bit scale.
            value = qFromLittleEndian<qint16>(sample + sample_Bytes - 2);
        }
        samples[int(i)] = value;
    }
    return samples;
}

void WaveThread::compute_Piece(const WaveRun &run, const QVector<qint16> &samples, int count, int piece,
                               QVector<double> &x, QVector<double> &y, QVector<double> &y2)
{
    const double scale = run.header.bits == 8 ? 128.0 : 32768.0;
    const int step = int(run.header.sample_Rate / 100);
    x.reserve(count);
    y.reserve(count);
    y2.reserve(count);
    for (int i = 0; i < count; ++i) {
        int peak = 0;
        if (step > 0) {
            peak = samples[i * step];
            for (int k = i * step + 1; k < (i + 1) * step; ++k)
                peak = qMax(peak, int(samples[k]));
        }
        const double v = std::trunc(double(qint64(peak * 400) * run.boots) * 0.5 / scale);
        x.append(run.offset_Ms / 1000.0 + (piece * WaveRun::piece_Seconds + i / 100.0));
        y.append(v);
        y2.append(-v);
    }
}

void WaveThread::reduce_Piece(QFile &file, int piece, qint64 bytes)
{
    QVector<qint16> samples;
    if (bytes > 0) {
        const qint64 offset = run->header.data_Pos + qint64(piece) * run->piece_Bytes;
        uchar *data = file.map(offset, bytes);
        if (!data) {
            LOG_ERR(QStringLiteral("map failed,num:%1").arg(piece));
            return;
        }
        samples = first_Channel(*run, data, bytes);
        file.unmap(data);
    }
    const int count = int(samples.size() / qint64(run->header.sample_Rate)) * 100;
    auto *x = new QVector<double>;
    auto *y = new QVector<double>;
    auto *y2 = new QVector<double>;
    compute_Piece(*run, samples, count, piece, *x, *y, *y2);
    emit set_Music_Data_Sig(x, y, y2);
}

void WaveThread::child_Start()
{
    QFile file(run->path);
    int piece = 0;
    qint64 bytes = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        // Completion is still reported below, so the computation always ends.
        if (run->claim_Piece(piece, bytes))
            LOG_ERR(QStringLiteral("打开文件失败,num:%1").arg(piece));
    } else {
        while (run->claim_Piece(piece, bytes))
            reduce_Piece(file, piece, bytes);
    }
    emit delete_Thread_Sig(this);
}
